// The Dovrane module: entry points, and the vessel's construction and
// destruction.
// The simulator's SDK defines the module's build-date export (ModuleDate)
// in the one source of the module that defines ORBITER_MODULE first.
#define ORBITER_MODULE
#include "dovrane/Dovrane.h"

#include <iterator>

#include "spaceplane/ModuleEntry.h"
#include "spaceplane/VirtualCockpit.h"

Dovrane::Dovrane(OBJHANDLE hVessel, int flightmodel) : VESSEL2(hVessel, flightmodel) {
    gearProc = wingProc = 1;
    liftRefZ = -2;
    gearStatus = wingStatus = 1;
    // The host calls clbkSetClassCaps only after the animations exist.
    DefineAnimations();
    for (DovranePart* p : parts_) p->DefineAnimations();
    for (DovranePart* p : parts_) p->DefineCockpitAnimations();
    for (SURFHANDLE& s : vcSurfaces) s = nullptr;
}

DovraneLights& Dovrane::Lights() { return lights_; }
DovraneCrew& Dovrane::Crew() { return crew_; }

Dovrane::~Dovrane() { spaceplane::ReleasePanelSurfaces(vcSurfaces, std::size(vcSurfaces)); }

DLLCLBK void InitModule(HINSTANCE hModule) { spaceplane::InitModule(hModule); }

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) {
    return spaceplane::NewVessel<Dovrane>(hvessel, flightmodel);
}

DLLCLBK void ovcExit(VESSEL* vessel) { spaceplane::DeleteVessel<Dovrane>(vessel); }
