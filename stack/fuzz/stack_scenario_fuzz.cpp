// Feeds arbitrary bytes to a Tarsel or a Quorvane (FUZZ_CLASS) as its
// scenario state block, then lets the host run one step and save the
// vessel: whatever the lines say, the module must neither crash nor save a
// state it cannot read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One world for the whole run: the module stays loaded between inputs.
    static bool ready = [] {
        sim::resetWorld(ORLAQ_ROOT);
        return true;
    }();
    (void)ready;

    std::vector<std::string> lines = sim::splitLines(reinterpret_cast<const char*>(data), size);
    sim::Vessel* v = sim::createVessel("FUZZ", FUZZ_CLASS, &lines, nullptr);
    if (!v) return 0;
    sim::postCreate(v);
    sim::setFocus(v);
    sim::step(1.0);
    std::vector<std::string> saved = sim::savedLines(v);
    sim::destroyVessel(v);
    // What was saved loads again.
    sim::Vessel* again = sim::createVessel("FUZZ", FUZZ_CLASS, &saved, nullptr);
    if (!again) __builtin_trap();
    sim::destroyVessel(again);
    sim::world().reports.clear();
    return 0;
}
