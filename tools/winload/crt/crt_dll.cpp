// The DLL entry point of the MSVC-target build: on load, the module's exit
// table and the constructors of its globals before its DllMain; on unload,
// its DllMain, then the destructors and exit functions it registered.
#include <corecrt_startup.h>
#include <windows.h>

#include "crt_startup.h"

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID);

// A DLL that defines no DllMain (one no SDK library entry is linked into)
// gets this one, which accepts every call, as MSVC's runtime does it.
BOOL WINAPI orlaq_default_DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#pragma comment(linker, "/alternatename:DllMain=orlaq_default_DllMain")

BOOL WINAPI _DllMainCRTStartup(HINSTANCE h, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (_initialize_onexit_table(&orlaq_exit_table) != 0) return FALSE;
        orlaq_run_constructors();
    }
    BOOL ok = DllMain(h, reason, reserved);
    if (reason == DLL_PROCESS_DETACH) _execute_onexit_table(&orlaq_exit_table);
    return ok;
}

}  // extern "C"
