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

// The EVA hand-over file: one record, written whole.
bool WriteHandoverFile(const char* hostPath, const EvaHandoverRecord& rec);

// Transfers still on their way. Several may be under way at once (two
// members sent across within one scan of the receiver), so the transfer
// file holds one 104-byte record per figure, one after the other; a reader
// that knows only one record reads the first. The record of a transfer
// names its figure in the mesh field, which transfers leave unused
// otherwise; an empty field (an older sender) fits any figure.
struct HandoverQueue {
    static const int kMaxRecords = 100;
    EvaHandoverRecord records[kMaxRecords];
    int count;
};
// The whole records of the file, at most kMaxRecords; an empty queue when
// there is no file.
void ReadHandoverQueue(const char* hostPath, HandoverQueue& q);
// Writes the queue; an empty one deletes the file.
bool WriteHandoverQueue(const char* hostPath, const HandoverQueue& q);
// The record for a figure: the first naming it, else the first naming
// none; -1 when there is neither.
int FindHandoverRecord(const HandoverQueue& q, const char* figureName);
void RemoveHandoverRecord(HandoverQueue& q, int index);
// True when figureName is the name of a hand-over figure sent to the vessel
// named vesselName: "UMmuT" and that name (spaces as "_", cut to 38
// characters), then nothing or the number a taken name gets.
bool IsTransferFigureFor(const char* figureName, const char* vesselName);
// The vessel a hand-over figure was sent to. Names alone may fit several
// vessels (one name cut to 38 characters, "Beta" numbered 1 and "Beta1"),
// so of the vessels whose name the figure's fits, the one whose airlock box
// centre it stands nearest is taken: the sender puts it there. Null when
// none fits.
OBJHANDLE TransferFigureReceiver(OBJHANDLE figure, const char* figureName);

// EVA figures sent out under a numbered name because their own was taken
// ("UMmu_Capt-Oren_Vale1"): the member text each stands for, so that the
// member comes back under his own name. Module-wide, kept while the module
// is loaded; a figure that is gone is forgotten.
void NoteNumberedFigure(const char* figureName, const char* memberText);
// The member text of a numbered figure, forgotten as it is given; false
// for a figure that was not noted.
bool TakeNumberedFigure(const char* figureName, char* memberText, size_t size);

// A double from the host as an int, 0 when it does not fit.
int ToInt(double d);

}  // namespace crew
