// Feeds arbitrary bytes to a Pelmora as its scenario state block, then lets
// the host run one step and save the vessel: whatever the lines say, the
// module must neither crash nor leave its shells in a state the motion
// cannot handle.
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
    sim::Vessel* v = sim::createVessel("PM-FUZZ", "Pelmora", &lines, nullptr);
    if (!v) return 0;
    sim::postCreate(v);
    sim::setFocus(v);
    sim::pressKey(OAPI_KEY_K);
    sim::step(1.0);
    sim::savedLines(v);
    sim::destroyVessel(v);
    sim::world().reports.clear();
    return 0;
}
