// The host's custom dialog controls, which a module registers for its own
// dialogs.
#pragma once

#include "win32.h"

void oapiRegisterCustomControls(HINSTANCE hInst);
void oapiUnregisterCustomControls(HINSTANCE hInst);
