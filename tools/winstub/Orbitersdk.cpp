// Stand-in of the SDK's static library for the cross build: the DLL entry,
// the module's version export and dummy(), which the code that ORBITER_MODULE
// brings into a module calls so that this one object, and with it the entry
// and the export, is linked in.
#include <windows.h>

#include "OrbiterAPI.h"

void dummy();
void dummy() {}

// The date of the interface the modules are written for, Jun  6 2010, as the
// simulator's date integer (yymmdd).
DLLCLBK int GetModuleVersion() { return 100606; }

// On unload the module's exit function is called, "ExitModule" or else
// "opcDLLExit", where the module exports one.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_DETACH) return TRUE;
    FARPROC exit = GetProcAddress(module, "ExitModule");
    if (!exit) exit = GetProcAddress(module, "opcDLLExit");
    typedef void (*ExitFunc)(HINSTANCE);
    // Through the generic function type, which any function pointer type converts to and from.
    if (exit) reinterpret_cast<ExitFunc>(reinterpret_cast<void (*)()>(exit))(module);
    return TRUE;
}
