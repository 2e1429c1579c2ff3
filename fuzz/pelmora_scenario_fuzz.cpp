// Feeds arbitrary bytes to a Pelmora as its scenario state block, then lets
// the host run one step and save the vessel: whatever the lines say, the
// module must neither crash nor leave its shells in a state the motion
// cannot handle.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/host.h"

namespace {

std::vector<std::string> SplitLines(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One world for the whole run: the module stays loaded between inputs.
    static bool ready = [] {
        sim::resetWorld(ORLAQ_ROOT);
        return true;
    }();
    (void)ready;

    std::vector<std::string> lines = SplitLines(data, size);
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
