/*
 * Stores the module handle for later resource loading, then registers the custom dialog controls.
 */
#include "spaceplane/ModuleEntry.h"

#include "DlgCtrl.h"

HINSTANCE moduleInstance = nullptr;

namespace spaceplane {

void InitModule(HINSTANCE hModule) {
    moduleInstance = hModule;
    oapiRegisterCustomControls(hModule);
}

}  // namespace spaceplane
