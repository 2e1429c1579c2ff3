// Fuzz target: any text as a runner script, read and checked by the
// runner's own commands and its rules (when, whenever, wait, stop when,
// trace-columns). The events kept name known commands and are in order:
// by the wait section they follow, and by time within one.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tools/runner.h"
#include "tools/script_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    std::vector<std::string> lines = sim::splitLines(reinterpret_cast<const char*>(data), size);
    std::vector<orlaq::ScriptEvent> events;
    std::ostringstream err;
    orlaq::readScriptLines(lines, "fuzz.txt", events, err);
    for (size_t i = 0; i < events.size(); i++) {
        if (!orlaq::hasCommand(events[i].command)) __builtin_trap();
        if (events[i].section < 0 || events[i].section > orlaq::currentSection()) __builtin_trap();
        if (i > 0 && events[i].section < events[i - 1].section) __builtin_trap();
        if (i > 0 && events[i].section == events[i - 1].section && events[i].t < events[i - 1].t) __builtin_trap();
    }
    return 0;
}
