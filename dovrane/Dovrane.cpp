// The Dovrane module: entry points, and the vessel's construction and
// destruction.
// The simulator's SDK defines the module's build-date export (ModuleDate)
// in the one source of the module that defines ORBITER_MODULE first.
#define ORBITER_MODULE
#include "dovrane/Dovrane.h"

#include <iterator>
#include <new>

#include "DlgCtrl.h"
#include "spaceplane/VirtualCockpit.h"

HINSTANCE moduleInstance = nullptr;

Dovrane::Dovrane(OBJHANDLE hVessel, int flightmodel) : VESSEL2(hVessel, flightmodel) {
    gearProc = wingProc = 1;
    liftRefZ = -2;
    gearStatus = wingStatus = 1;
    // The host calls clbkSetClassCaps only after the animations exist.
    DefineAnimations();
    for (SURFHANDLE& s : vcSurfaces) s = nullptr;
}

Dovrane::~Dovrane() { spaceplane::ReleasePanelSurfaces(vcSurfaces, std::size(vcSurfaces)); }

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
