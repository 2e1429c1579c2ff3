// The table walk behind a spaceplane module's exported test entry: tests
// name a command that has no key or cockpit click yet, and the module's one
// table of such commands runs it on the vessel.
#pragma once

#include <cstddef>
#include <cstring>

namespace spaceplane {

// Results of the entry besides a command's own (commands that give no
// result return 0).
constexpr int kTestCommandUnknown = -1;  // no such command, or no vessel
constexpr int kTestCommandBadArgs = -2;  // the command's arguments could not be read

template <class Vessel>
struct TestCommand {
    const char* name;
    int (*run)(Vessel& vessel, const char* args);  // args is never null
};

template <class Vessel, size_t N>
int RunTestCommand(const TestCommand<Vessel> (&table)[N], Vessel* vessel, const char* command, const char* args) {
    if (!vessel || !command) return kTestCommandUnknown;
    for (const TestCommand<Vessel>& c : table)
        if (std::strcmp(c.name, command) == 0) return c.run(*vessel, args ? args : "");
    return kTestCommandUnknown;
}

}  // namespace spaceplane
