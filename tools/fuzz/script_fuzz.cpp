// Fuzz target: any text as a runner script, read and checked by the
// runner's own commands. The events kept are in time order and name known
// commands.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tools/runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    std::vector<std::string> lines = sim::splitLines(reinterpret_cast<const char*>(data), size);
    std::vector<orlaq::ScriptEvent> events;
    std::ostringstream err;
    orlaq::readScriptLines(lines, "fuzz.txt", events, err);
    for (size_t i = 0; i < events.size(); i++) {
        if (!orlaq::hasCommand(events[i].command)) __builtin_trap();
        if (i > 0 && events[i].t < events[i - 1].t) __builtin_trap();
    }
    return 0;
}
