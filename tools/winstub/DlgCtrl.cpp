// Stand-in of the SDK's custom dialog-control library for the cross build:
// the calls the modules make, with the SDK's own declarations. The modules
// open no dialog that uses the custom controls, so there is nothing to
// register; the cross-built DLLs are for checking, not for the simulator.
#include "DlgCtrl.h"

void oapiRegisterCustomControls(HINSTANCE) {}
void oapiUnregisterCustomControls(HINSTANCE) {}
