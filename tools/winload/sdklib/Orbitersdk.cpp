// Our stand-in of the simulator's static SDK library (Orbitersdk.lib), linked
// into every module of the MSVC-target build: the DLL entry point, the
// module's interface version that the simulator looks up, and the function
// the SDK's ORBITER_MODULE block calls to pull this library in. The build
// passes ORLAQ_INTERFACE_DATE, the date of the interface the module is built
// for, in the compiler's "Mmm dd yyyy" form.
#include <windows.h>

#include "sim/date_code.h"

#ifndef ORLAQ_INTERFACE_DATE
#error "ORLAQ_INTERFACE_DATE must name the interface date"
#endif

// Called by the SDK's ORBITER_MODULE block; it only makes the linker take
// this library.
void dummy() {}

// On unload, the module's exit function, "ExitModule" or else "opcDLLExit",
// when it exports one.
extern "C" BOOL WINAPI DllMain(HINSTANCE hModule, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_DETACH) {
        typedef void (*ExitFunc)(HINSTANCE);
        FARPROC exitFunc = GetProcAddress(hModule, "ExitModule");
        if (!exitFunc) exitFunc = GetProcAddress(hModule, "opcDLLExit");
        if (exitFunc) reinterpret_cast<ExitFunc>(reinterpret_cast<void (*)()>(exitFunc))(hModule);
    }
    return TRUE;
}

extern "C" __declspec(dllexport) int GetModuleVersion() {
    static int version = 0;
    if (!version) version = sim::dateCode(ORLAQ_INTERFACE_DATE);
    return version;
}
