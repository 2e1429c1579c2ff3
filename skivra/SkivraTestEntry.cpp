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

// A message line as the HUD shows it, for tools that print what the pilot
// sees: line 0 is the crew line, 1 the cargo line. Copies its text into
// text (cut to size bytes) and gives the seconds it was last set to show in
// timer. 1 done; 0 no such line or no room.
DLLCLBK int SkivraMessageLine(VESSEL* v, int line, char* text, int size, double* timer) {
    if (!v || !text || size <= 0 || !timer || (line != 0 && line != 1)) return 0;
    Skivra* s = static_cast<Skivra*>(v);
    // The buffers themselves: their accessors are for writing and restart
    // the display, which a reader must not do.
    spaceplane::CopyText(text, static_cast<size_t>(size), line == 0 ? s->crewMessage : s->cargoMessage);
    *timer = line == 0 ? s->crewMessageTimer : s->cargoMessageTimer;
    return 1;
}
