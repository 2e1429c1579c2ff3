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
// world is large, and again for what it has grown by since. Where huge pages
// are off or not known, the calls fail and nothing changes: what a vessel
// holds and how it moves are the same either way.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "sim/core.h"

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
    static uintptr_t advised = (start + kHugePage - 1) & ~(kHugePage - 1);  // the whole huge pages done
    if (!start) return;
    // The break is the heap's end; below the first huge page boundary past
    // what was advised, there is nothing new to ask for.
    const uintptr_t top = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(kHugePage - 1);
    if (top <= advised) return;
    void* from = reinterpret_cast<void*>(advised);
    const size_t size = top - advised;
    // For pages still to come, then for those the heap holds already.
    if (madvise(from, size, MADV_HUGEPAGE) == 0) madvise(from, size, MADV_COLLAPSE);
    advised = top;
#endif
}

}  // namespace sim
