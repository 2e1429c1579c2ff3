// The entry points of a spaceplane module, once for both: each module's
// exported InitModule, ovcInit and ovcExit hand over to these.
#pragma once

#include <new>

#include "Orbitersdk.h"

// The module handle received by InitModule; the cockpit loads its bitmaps
// from it. Each module has its own.
extern HINSTANCE moduleInstance;

namespace spaceplane {

// Keeps the module handle and registers the dialog controls the add-crew
// box uses.
void InitModule(HINSTANCE hModule);

// A new vessel of class V for the host (null when out of memory), and its
// deletion as that class: the host's vessel interface has no virtual
// destructor.
template <class V>
VESSEL* NewVessel(OBJHANDLE hVessel, int flightmodel) {
    return new (std::nothrow) V(hVessel, flightmodel);
}
template <class V>
void DeleteVessel(VESSEL* vessel) {
    if (!vessel) return;
    delete static_cast<V*>(vessel);
}

}  // namespace spaceplane
