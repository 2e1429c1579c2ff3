// The module's build-date export, for modules that give one: the build
// passes ORLAQ_MODULE_DATE, the same fixed date the stand-in build's module
// entry wrapper exports (no module source defines ORBITER_MODULE, whose SDK
// block would export the compile date instead).
#include <windows.h>

extern "C" __declspec(dllexport) const char* ModuleDate() { return ORLAQ_MODULE_DATE; }
