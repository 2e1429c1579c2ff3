// The Skivra module: entry points and the vessel's construction.
// The simulator's SDK defines the module's build-date export (ModuleDate)
// in the one source of the module that defines ORBITER_MODULE first.
#define ORBITER_MODULE
#include "skivra/Skivra.h"

#include "spaceplane/ModuleEntry.h"
#include "spaceplane/VirtualCockpit.h"

Skivra::Skivra(OBJHANDLE hVessel, int flightmodel) : VESSEL2(hVessel, flightmodel) {
    gearProc = bayProc = 0;
    bayLever = gearLever = 1;
    gearStatus = bayStatus = 0;
    engineMode = kEngineOff;
    liftRefZ = 0.75;
    spareSwitch = 1;
    cabinAir = 10.5;
    // The host calls clbkSetClassCaps only after the animations exist.
    DefineAnimations();
    for (SURFHANDLE& s : vcSurfaces) s = nullptr;
}

Skivra::~Skivra() { spaceplane::ReleasePanelSurfaces(vcSurfaces, 3); }

DLLCLBK void InitModule(HINSTANCE hModule) { spaceplane::InitModule(hModule); }

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) {
    return spaceplane::NewVessel<Skivra>(hvessel, flightmodel);
}

DLLCLBK void ovcExit(VESSEL* vessel) { spaceplane::DeleteVessel<Skivra>(vessel); }
