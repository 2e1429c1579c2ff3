// The module entry wrapper, compiled into every module. The build passes
// ORLAQ_INTERFACE_DATE (the host interface date the module was built for) and,
// for modules that export it, ORLAQ_MODULE_DATE (the module's build date).
#include "Orbitersdk.h"

#ifndef ORLAQ_INTERFACE_DATE
#error "ORLAQ_INTERFACE_DATE must name the host interface date"
#endif

// The host library's calls behind the module entry; the simulator's SDK
// library makes the same calls from its own entry code.
void InitLib(HINSTANCE hModule);
int Date2Int(const char* date);

// The host calls this on load and unload, as the system does for a library.
// On load it hands the module handle to the host library; on unload it calls
// the module's exit function, "ExitModule" or else "opcDLLExit", if exported.
DLLCLBK BOOL DllMain(HINSTANCE hModule, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        InitLib(hModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        typedef void (*ExitFunc)(HINSTANCE);
        FARPROC exitFunc = GetProcAddress(hModule, "ExitModule");
        if (!exitFunc) exitFunc = GetProcAddress(hModule, "opcDLLExit");
        // Through the generic function type, which any function pointer type converts to and from.
        if (exitFunc) reinterpret_cast<ExitFunc>(reinterpret_cast<void (*)()>(exitFunc))(hModule);
    }
    return TRUE;
}

DLLCLBK int GetModuleVersion() {
    static int version = 0;
    if (!version) version = Date2Int(ORLAQ_INTERFACE_DATE);
    return version;
}

#ifdef ORLAQ_MODULE_DATE
DLLCLBK const char* ModuleDate() { return ORLAQ_MODULE_DATE; }
#endif
