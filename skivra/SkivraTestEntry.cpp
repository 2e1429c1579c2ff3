// The Skivra's test entry: the commands that have no key or cockpit click
// yet, by name, so that tests can drive them on a Skivra the host loaded.
#include <cstdio>

#include "skivra/Skivra.h"
#include "spaceplane/TestCommands.h"
#include "spaceplane/Text.h"

namespace {

using Command = spaceplane::TestCommand<Skivra>;

int Done(bool changed) { return changed ? 1 : 0; }

const Command kCommands[] = {
    {"engine-up", [](Skivra& s, const char*) { return Done(s.EngineModeUp()); }},
    {"engine-down", [](Skivra& s, const char*) { return Done(s.EngineModeDown()); }},
    {"rcs-up", [](Skivra& s, const char*) { return Done(s.RcsModeUp()); }},
    {"rcs-down", [](Skivra& s, const char*) { return Done(s.RcsModeDown()); }},
    {"aero-up", [](Skivra& s, const char*) { return Done(s.AeroModeUp()); }},
    {"aero-down", [](Skivra& s, const char*) { return Done(s.AeroModeDown()); }},
    {"jettison-button",
     [](Skivra& s, const char*) {
         s.PressJettisonButton();
         return 0;
     }},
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
    // Crew and cargo requests of the cockpit.
    {"eva-selected-crew",
     [](Skivra& s, const char*) {
         s.EvaSelectedCrew();
         return 0;
     }},
    {"next-crew",
     [](Skivra& s, const char*) {
         s.SelectNextCrew();
         return s.selectedCrew;
     }},
    {"previous-crew",
     [](Skivra& s, const char*) {
         s.SelectPreviousCrew();
         return s.selectedCrew;
     }},
    {"add-crew",
     [](Skivra& s, const char*) {
         s.AddCrewDialog(1);
         return 0;
     }},
    {"next-cargo-slot",
     [](Skivra& s, const char*) {
         s.SelectNextCargoSlot();
         return s.selectedCargoSlot;
     }},
    {"previous-cargo-slot",
     [](Skivra& s, const char*) {
         s.SelectPreviousCargoSlot();
         return s.selectedCargoSlot;
     }},
    {"grapple-cargo",
     [](Skivra& s, const char*) {
         s.GrappleSelectedCargo();
         return 0;
     }},
    {"release-cargo",
     [](Skivra& s, const char*) {
         s.ReleaseSelectedCargo();
         return 0;
     }},
    {"next-catalogue-cargo",
     [](Skivra& s, const char*) {
         s.NextCatalogueCargo();
         return 0;
     }},
    {"add-catalogue-cargo",
     [](Skivra& s, const char*) {
         s.AddSelectedCatalogueCargo();
         return 0;
     }},
    {"reset-master-alarm",
     [](Skivra& s, const char*) {
         s.ResetMasterAlarm();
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
