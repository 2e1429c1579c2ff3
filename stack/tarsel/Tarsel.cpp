// The Tarsel module: entry points and the vessel's construction.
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
