// Shared by the loader's parts.
#pragma once

#include <stdio.h>

class VESSEL;

namespace orlaq_loader {
// Where the call log goes.
extern FILE* log;
// The one vessel the loader makes, its name and class.
extern const char* vesselName;
extern const char* className;
extern VESSEL* vesselInterface;
// The clock: simulation time and step [s], and the date (MJD).
extern double simt, simdt, mjd;
}  // namespace orlaq_loader

namespace orlaq_stub {
void NameHandle(const void* p, const char* name);
}
