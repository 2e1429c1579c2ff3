// Feeds arbitrary state lines to a Skivra through the stand-in host: load,
// bring it into line, one step, save, destroy.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        sim::resetWorld(ORLAQ_ROOT);
        return true;
    }();
    (void)ready;

    // The host hands a vessel lines of up to 255 characters.
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i <= size; i++) {
        if (i == size || data[i] == '\n') {
            lines.push_back(line.substr(0, 255));
            line.clear();
        } else {
            line.push_back(static_cast<char>(data[i]));
        }
    }

    sim::Vessel* v = sim::createVessel("SK-FUZZ", "Skivra", &lines, nullptr);
    if (v) {
        sim::postCreate(v);
        sim::step(0.02);
        sim::savedLines(v);
        sim::destroyVessel(v);
    }
    sim::world().reports.clear();
    return 0;
}
