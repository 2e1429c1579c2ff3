// Parts of the crew client shared between its source files.
#pragma once

#include <cstdio>

#include "UmmuCrew.h"

namespace crew {

// Host files of the crew add-on.
extern const char* const kAddOnModuleFile;   // checked for presence at Init
extern const char* const kAddOnModuleLoad;   // loaded for the action table
extern const char* const kVersionFile;
extern const char* const kEvaHandoverFile;
extern const char* const kTransferHandoverFile;
extern const char* const kIdFilePattern;

// Resets the record for a vessel and checks that the add-on is installed:
// 1, -999 without the add-on's module file, -1 without a vessel interface.
int InitAirlockRecord(AirlockRecord& rec, OBJHANDLE vesselHandle);
// Sets the three vectors of the "UMmu" point from the record, when it exists.
void UpdateAirlockAttachment(const AirlockRecord& rec);
// Builds the module's identity table once.
void EnsureCrewIdTable();

// Hand-over files: written whole, read as far as they go.
bool WriteHandoverFile(const char* hostPath, const EvaHandoverRecord& rec);
bool ReadHandoverFile(const char* hostPath, EvaHandoverRecord& rec);

// A double from the host as an int, 0 when it does not fit.
int ToInt(double d);

}  // namespace crew
