// Fuzz target: any text as a scenario file, loaded with the installation
// tree's classes, stepped, saved, then every vessel removed. No save may
// meet a number that is not finite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    std::vector<std::string> lines = sim::splitLines(reinterpret_cast<const char*>(data), size);
    // One world for the whole run: modules stay loaded between inputs (the
    // fuzzer keeps reading their coverage counters).
    static bool ready = [] {
        sim::resetWorld(ORLAQ_ROOT);
        return true;
    }();
    (void)ready;
    static const std::string saved = [] {
        char tmpl[] = "/tmp/orlaq-scenario-fuzz-XXXXXX";
        if (!mkdtemp(tmpl)) __builtin_trap();
        return std::string(tmpl) + "/saved.scn";
    }();
    sim::loadScenarioLines(lines, "fuzz.scn");
    sim::step(1.0);
    std::vector<sim::Vessel*> made;
    for (const auto& v : sim::world().vessels) made.push_back(v.get());
    for (sim::Vessel* v : made) sim::savedLines(v);
    // Lines the host keeps as read (blocks it does not use, a passive
    // vessel's lines) may hold any text.
    if (sim::saveScenario(saved) && sim::fileHasNonFinite(saved, lines)) __builtin_trap();
    if (sim::saveMetNonFinite()) __builtin_trap();
    for (auto it = made.rbegin(); it != made.rend(); ++it) sim::destroyVessel(*it);
    sim::world().reports.clear();
    return 0;
}
