// Fuzz target: any text as a scenario file, loaded into a fresh world with
// the installation tree's classes, then every vessel saved.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < size; i++) {
        char c = (char)data[i];
        if (c == '\n') {
            if (!cur.empty() && cur.back() == '\r') cur.pop_back();
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    sim::resetWorld(ORLAQ_ROOT);
    sim::loadScenarioLines(lines, "fuzz.scn");
    for (const auto& v : sim::world().vessels) sim::savedLines(v.get());
    return 0;
}
