// Our stand-in of the simulator's static SDK library (Orbitersdk.lib), linked
// into every module of the MSVC-target build: the DLL entry point, the
// module's interface version that the simulator looks up, and the function
// the SDK's ORBITER_MODULE block calls to pull this library in. The build
// passes ORLAQ_INTERFACE_DATE, the date of the interface the module is built
// for, in the compiler's "Mmm dd yyyy" form.
#include <stdio.h>
#include <string.h>
#include <windows.h>

#ifndef ORLAQ_INTERFACE_DATE
#error "ORLAQ_INTERFACE_DATE must name the interface date"
#endif

namespace {

// "Mmm dd yyyy" as yymmdd; 0 for any other text.
int DateToInt(const char* date) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char mon[4] = {0};
    int day = 0, year = 0;
    char extra = 0;
    if (sscanf(date, "%3s %d %d %c", mon, &day, &year, &extra) != 3) return 0;
    int m = 0;
    for (int i = 0; i < 12; i++)
        if (strcmp(mon, months[i]) == 0) m = i + 1;
    if (!m || day < 1 || day > 31 || year < 2000 || year > 2099) return 0;
    return (year % 100) * 10000 + m * 100 + day;
}

}  // namespace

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
    if (!version) version = DateToInt(ORLAQ_INTERFACE_DATE);
    return version;
}
