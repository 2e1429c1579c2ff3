// Crew handling shared by the spaceplanes: the add-crew dialog, asked in
// three host input boxes, and the wording of EVA and transfer results.
#pragma once

#include <cstddef>

#include "Orbitersdk.h"
#include "crew/UmmuCrew.h"

namespace spaceplane {

// The add-crew dialog: a step code and the three answers (each up to 38
// characters and a terminator).
struct CrewDialog {
    enum Step : int {
        kIdle = 0,
        kStart = 1,
        kWaitName = 2,
        kGotName = 3,
        kWaitAge = 4,
        kGotAge = 5,
        kWaitFunction = 6,
        kGotFunction = 7,
    };
    int step = kIdle;
    char name[40] = {};
    char age[40] = {};
    char function[40] = {};
};

// Clears the answers and asks for a start on the next poll.
void StartCrewDialog(CrewDialog& dialog);

// One poll of the dialog: opens the box the step calls for or, once all
// three answers are in, adds the member. Returns true when it wrote a crew
// message into msg (of the given size).
bool PollCrewDialog(CrewDialog& dialog, UmmuCrew& crew, char* msg, size_t size);

// The input boxes' callback; usrdata is the dialog. An answer of fewer than
// 2 or more than 38 characters is refused and keeps the box open, and so is
// a function code the roster would not store as typed.
bool CrewInputCallback(void* id, char* str, void* usrdata);

// The age a typed answer gives: its leading decimal digits, held within
// 5..100 (a text without digits gives 5).
int CrewDialogAge(const char* text);

// The crew message for a result of SendMemberOut (departed: the name of the
// member who left). False, with msg untouched, for a result without one.
bool FormatEvaResult(int result, const char* departed, char* msg, size_t size);

// The longest crew message an EVA result makes, with its terminator.
constexpr size_t kEvaMessageSize = 260;

// The EVA command of a spaceplane: sends the selected member out (or over
// to the docked vessel), writes the result's crew message into msg (of the
// given size) when it has one, and selects the first seat again once the
// member has left. Returns the result.
int SendSelectedMemberOut(UmmuCrew& crew, int& selected, char* msg, size_t size);

}  // namespace spaceplane
