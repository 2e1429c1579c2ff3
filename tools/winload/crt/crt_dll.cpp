// The DLL entry point of the MSVC-target build: on load, the module's exit
// table and the constructors of its globals before its DllMain; on unload,
// its DllMain, then the destructors and exit functions it registered.
#include <corecrt_startup.h>
#include <windows.h>

#include "crt_startup.h"

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID);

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
