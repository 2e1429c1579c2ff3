// The Dovrane's test entry: the commands that the cockpit will reach and no
// key does, by name, so that tests can drive them on a Dovrane the host
// loaded.
#include <cstring>

#include "dovrane/Dovrane.h"
#include "spaceplane/TestCommands.h"

namespace {

using Command = spaceplane::TestCommand<Dovrane>;

const struct {
    const char* name;
    Dovrane::LightGroup group;
} kLightSwitches[] = {
    {"nav", Dovrane::kNavLights},
    {"beacon", Dovrane::kBeaconLights},
    {"strobe", Dovrane::kStrobeLights},
};

const Command kCommands[] = {
    {"jettison-button",
     [](Dovrane& d, const char*) {
         d.PressJettisonButton();
         return 0;
     }},
    {"reset-master-alarm",
     [](Dovrane& d, const char*) {
         d.ResetMasterAlarm();
         return 0;
     }},
    // A cockpit light switch: "nav", "beacon" or "strobe".
    {"light-switch",
     [](Dovrane& d, const char* group) {
         for (const auto& s : kLightSwitches) {
             if (std::strcmp(group, s.name) != 0) continue;
             d.FlipLightSwitch(s.group);
             return 0;
         }
         return spaceplane::kTestCommandBadArgs;
     }},
};

}  // namespace

DLLCLBK int DovraneTestCommand(VESSEL* v, const char* command, const char* args) {
    return spaceplane::RunTestCommand(kCommands, static_cast<Dovrane*>(v), command, args);
}
