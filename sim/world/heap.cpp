// Huge pages for the heap of a large world.
//
// A step reads every vessel's records: its host records and the module's
// object, some tens of kilobytes each. With thousands of vessels that is
// tens of megabytes spread over 4 KiB pages, far more pages than the
// processor's address translation caches hold, so that most reads of a step
// wait for a page table walk as well as for memory. Backed by 2 MiB pages,
// the same heap takes a few dozen translations.
//
// The heap is asked for huge pages (Linux transparent huge pages) once the
// world is large, and again whenever it has grown or shrunk since. Where huge pages
// are off or not known, the calls fail and nothing changes: what a vessel
// holds and how it moves are the same either way.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "sim/world/core.h"

// Older C library headers do not name it (Linux 6.1).
#if defined(__linux__) && !defined(MADV_COLLAPSE)
#define MADV_COLLAPSE 25
#endif

namespace sim {
namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

// The start of the program's heap (its "[heap]" mapping), 0 when not found.
uintptr_t heapStart() {
    uintptr_t start = 0;
    FILE* f = std::fopen("/proc/self/maps", "r");
    if (!f) return 0;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long from = 0, to = 0;
        if (std::strstr(line, "[heap]") && std::sscanf(line, "%lx-%lx", &from, &to) == 2) {
            start = from;
            break;
        }
    }
    std::fclose(f);
    return start;
}

}  // namespace

void adviseHeapPages() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    static const uintptr_t start = heapStart();
    static uintptr_t seen = 0;  // the break when last asked
    if (!start) return;
    // The break is the heap's end. It moves as the heap grows, and back when
    // the heap gives memory back (a world closed); what grows again after
    // that is new memory, not yet asked for. So the whole heap is asked for
    // whenever the break moved; pages already huge are left as they are.
    const uintptr_t brk = reinterpret_cast<uintptr_t>(sbrk(0));
    if (brk == seen) return;
    seen = brk;
    const uintptr_t from = (start + kHugePage - 1) & ~(kHugePage - 1), top = brk & ~(kHugePage - 1);
    if (top <= from) return;
    void* at = reinterpret_cast<void*>(from);
    // For pages still to come, then for those the heap holds already.
    if (madvise(at, top - from, MADV_HUGEPAGE) == 0) madvise(at, top - from, MADV_COLLAPSE);
#endif
}

}  // namespace sim
