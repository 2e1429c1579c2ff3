// The Skivra's test entry: what has no key or cockpit click, by name, so
// that tests can drive it on a Skivra the host loaded.
#include <cstdio>

#include "skivra/Skivra.h"
#include "spaceplane/TestCommands.h"
#include "spaceplane/Text.h"

namespace {

using Command = spaceplane::TestCommand<Skivra>;

int Done(bool changed) { return changed ? 1 : 0; }

const Command kCommands[] = {
    // The message lines, written as the crew and cargo handling write them.
    {"crew-message",
     [](Skivra& s, const char* text) {
         spaceplane::CopyText(s.CrewMessage(), Skivra::kCrewMessageSize, text);
         return 0;
     }},
    {"cargo-message",
     [](Skivra& s, const char* text) {
         spaceplane::CopyText(s.CargoMessage(), Skivra::kCargoMessageSize, text);
         return 0;
     }},
    // 1 when the handle written in args ("%p") is the one InitModule kept.
    {"module-instance-is",
     [](Skivra&, const char* handle) {
         void* p = nullptr;
         if (std::sscanf(handle, "%p", &p) != 1) return spaceplane::kTestCommandBadArgs;
         return Done(p == static_cast<void*>(moduleInstance));
     }},
};

}  // namespace

DLLCLBK int SkivraTestCommand(VESSEL* v, const char* command, const char* args) {
    return spaceplane::RunTestCommand(kCommands, static_cast<Skivra*>(v), command, args);
}
