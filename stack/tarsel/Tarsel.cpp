// The Tarsel module: entry points and the vessel's construction.
// The simulator's SDK defines the module's build-date export (ModuleDate)
// in the one source of the module that defines ORBITER_MODULE first.
#define ORBITER_MODULE
#include "stack/tarsel/Tarsel.h"

#include <new>

Tarsel::Tarsel(OBJHANDLE hVessel, int flightmodel)
    : VESSEL2(hVessel, flightmodel), parentAttachment(nullptr), rcsThrusters(), rcsGroupList(), mainThruster(nullptr) {}

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) {
    return new (std::nothrow) Tarsel(hvessel, flightmodel);
}

DLLCLBK void ovcExit(VESSEL* vessel) {
    if (!vessel) return;
    delete static_cast<Tarsel*>(vessel);
}
