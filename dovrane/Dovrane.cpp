// The Dovrane module: entry points, the vessel's construction and
// destruction, and the test entry for commands that no key reaches.
#include "dovrane/Dovrane.h"

#include <cstring>
#include <new>

HINSTANCE moduleInstance = nullptr;

Dovrane::Dovrane(OBJHANDLE hVessel, int flightmodel) : VESSEL2(hVessel, flightmodel) {
    gearProc = wingProc = 1;
    liftRefZ = -2;
    gearStatus = wingStatus = 1;
    // The host calls clbkSetClassCaps only after the animations exist.
    DefineAnimations();
    for (SURFHANDLE& s : vcSurfaces) s = nullptr;
}

Dovrane::~Dovrane() {
    for (SURFHANDLE& s : vcSurfaces) {
        if (s) oapiDestroySurface(s);
        s = nullptr;
    }
    for (MGROUP_ROTATE*& g : gearSubGroups) {
        delete g;
        g = nullptr;
    }
}

DLLCLBK void InitModule(HINSTANCE hModule) {
    moduleInstance = hModule;
    oapiRegisterCustomControls(hModule);
}

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) {
    return new (std::nothrow) Dovrane(hvessel, flightmodel);
}

DLLCLBK void ovcExit(VESSEL* vessel) {
    if (!vessel) return;
    delete static_cast<Dovrane*>(vessel);
}

// Commands that the cockpit will reach, for tests until it does: the
// jettison button, the master alarm reset and the light switches
// ("nav", "beacon", "strobe"). Each returns 1 when done, 0 for bad
// arguments.
DLLCLBK int DovraneTestCommand(VESSEL* v, const char* command, const char* args) {
    if (!v || !command) return kDovraneUnknownCommand;
    Dovrane* d = static_cast<Dovrane*>(v);
    struct Command {
        const char* name;
        int (*run)(Dovrane&, const char*);
    };
    static const Command kCommands[] = {
        {"jettison-button", [](Dovrane& d, const char*) { d.PressJettisonButton(); return 1; }},
        {"reset-master-alarm", [](Dovrane& d, const char*) { d.ResetMasterAlarm(); return 1; }},
        {"light-switch",
         [](Dovrane& d, const char* a) {
             static const struct {
                 const char* name;
                 Dovrane::LightGroup group;
             } kGroups[] = {{"nav", Dovrane::kNavLights},
                            {"beacon", Dovrane::kBeaconLights},
                            {"strobe", Dovrane::kStrobeLights}};
             for (const auto& g : kGroups) {
                 if (a && strcmp(a, g.name) == 0) {
                     d.FlipLightSwitch(g.group);
                     return 1;
                 }
             }
             return 0;
         }},
    };
    for (const Command& c : kCommands)
        if (strcmp(command, c.name) == 0) return c.run(*d, args);
    return kDovraneUnknownCommand;
}
