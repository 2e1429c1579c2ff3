// The Dovrane module: entry points, and the vessel's construction and
// destruction.
#include "dovrane/Dovrane.h"

#include <new>

#include "DlgCtrl.h"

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
