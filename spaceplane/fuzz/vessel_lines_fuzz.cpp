// Feeds arbitrary state lines to a vessel of the class FUZZ_VESSEL_CLASS
// names through the stand-in host: load, bring it into line, one step,
// save, destroy. Each vessel module with state lines builds it as its own
// target.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/host.h"

#ifndef FUZZ_VESSEL_CLASS
#error "FUZZ_VESSEL_CLASS names the vessel class to feed"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        sim::resetWorld(ORLAQ_ROOT);
        return true;
    }();
    (void)ready;

    // The host hands a vessel lines of up to 255 characters.
    std::vector<std::string> lines = sim::splitLines(reinterpret_cast<const char*>(data), size);
    for (std::string& line : lines) line.resize(std::min<size_t>(line.size(), 255));

    sim::Vessel* v = sim::createVessel("FUZZ", FUZZ_VESSEL_CLASS, &lines, nullptr);
    if (v) {
        sim::postCreate(v);
        sim::step(0.02);
        sim::step(60);  // a long step as well: the vessel's state stays finite
        for (const std::string& l : sim::savedLines(v))
            if (sim::hasNonFiniteNumber(l)) __builtin_trap();
        if (sim::saveMetNonFinite()) __builtin_trap();
        sim::destroyVessel(v);
    }
    sim::world().reports.clear();
    return 0;
}
