/*
 * Runs the add-crew dialog as a small state machine and words the results of EVA and transfer.
 * PollCrewDialog opens a box and moves to a waiting step, CrewInputCallback stores the answer and
 * moves to the matching got step, and the next poll goes on from there. Both work on the same
 * CrewDialog, which must outlive an open box because the box holds its address. Without an answer
 * the dialog stays in its waiting step until StartCrewDialog resets it.
 */
#include "spaceplane/CrewDialog.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "spaceplane/Text.h"

namespace spaceplane {

namespace {

constexpr size_t kMinAnswer = 2;
// With its terminator the longest answer takes 39 characters, so it fits the 40-character fields
// of CrewDialog uncut.
constexpr size_t kMaxAnswer = 38;
constexpr int kMinAge = 5;
constexpr int kMaxAge = 100;
constexpr int kNewPulse = 70;
constexpr int kNewWeight = 70;

// The host takes the title as a writable text.
void OpenBox(CrewDialog& dialog, const char* title) {
    char text[64];
    CopyText(text, sizeof text, title);
    oapiOpenInputBox(text, CrewInputCallback, nullptr, 30, &dialog);
}

}  // namespace

void StartCrewDialog(CrewDialog& dialog) {
    dialog = CrewDialog();
    dialog.step = CrewDialog::kStart;
}

int CrewDialogAge(const char* text) {
    errno = 0;
    char* end = nullptr;
    // Text after the digits is ignored, so "42 years" gives 42. An overflowing number comes back
    // as the limit of long and is then held to 100 or 5 by its sign.
    long v = text ? strtol(text, &end, 10) : 0;
    if (!text || end == text) v = 0;
    if (v < kMinAge) return kMinAge;
    if (v > kMaxAge) return kMaxAge;
    return static_cast<int>(v);
}

bool PollCrewDialog(CrewDialog& dialog, UmmuCrew& crew, char* msg, size_t size) {
    switch (dialog.step) {
    case CrewDialog::kStart:
        // The step changes before the box opens, so later polls fall to the default case and open
        // no second box, and the callback finds the step it expects.
        dialog.step = CrewDialog::kWaitName;
        OpenBox(dialog, "Enter new crew's name (or escape)");
        return false;
    case CrewDialog::kGotName:
        dialog.step = CrewDialog::kWaitAge;
        OpenBox(dialog, "Enter crew's age");
        return false;
    case CrewDialog::kGotAge:
        dialog.step = CrewDialog::kWaitFunction;
        OpenBox(dialog, "Enter function (Capt,Sec,Vip,Sci,Doc,Tech,Crew,Pax)");
        return false;
    case CrewDialog::kGotFunction: {
        // The dialog ends here whether or not the roster takes the member, so the outcome is
        // reported once and a refused member has to be entered anew.
        dialog.step = CrewDialog::kIdle;
        int age = CrewDialogAge(dialog.age);
        if (crew.AddMember(dialog.name, age, kNewPulse, kNewWeight, dialog.function) == 1)
            snprintf(msg, size, "Crew \"%s\" aged %i added to vessel", dialog.name, age);
        else
            CopyText(msg, size, "ERROR: Crew not added (vessel full?)");
        return true;
    }
    default:  // idle, or waiting for an answer
        return false;
    }
}

bool CrewInputCallback(void*, char* str, void* usrdata) {
    if (!str || !usrdata) return false;
    // Counting stops at 39, which is enough to tell that an answer is too long without reading
    // further.
    size_t n = strnlen(str, kMaxAnswer + 1);
    if (n < kMinAnswer || n > kMaxAnswer) return false;
    CrewDialog& dialog = *static_cast<CrewDialog*>(usrdata);
    switch (dialog.step) {
    case CrewDialog::kWaitName:
        CopyText(dialog.name, sizeof dialog.name, str);
        dialog.step = CrewDialog::kGotName;
        break;
    case CrewDialog::kWaitAge:
        CopyText(dialog.age, sizeof dialog.age, str);
        dialog.step = CrewDialog::kGotAge;
        break;
    case CrewDialog::kWaitFunction:
        // A code the roster would cut or change (over 4 characters, or with
        // characters its saved line cannot hold) is asked for again, so the
        // member gets the function the pilot typed.
        if (!FunctionCodeStoredAsTyped(str)) return false;
        CopyText(dialog.function, sizeof dialog.function, str);
        dialog.step = CrewDialog::kGotFunction;
        break;
    default: break;
    }
    return true;
}

bool FormatEvaResult(int result, const char* departed, char* msg, size_t size) {
    switch (result) {
    case UmmuCrew::kEvaOut: snprintf(msg, size, "EVA OK - %s left the ship", departed ? departed : ""); return true;
    case UmmuCrew::kEvaTransferred: snprintf(msg, size, "Transfer to docked ship Ok - %s transfered", departed ? departed : ""); return true;
    default: break;
    }
    // Indexed by the negated result, so the order of the texts must follow the result codes: -2
    // picks the third text. The range check below keeps the index inside the table.
    static const char* const kErrors[7] = {
        "Error, no one on board, unable to EVA",
        "Error, airlock is closed, unable to EVA",
        "Error, docked ship's airlock is closed, unable to transfer",
        "Error, docked ship is already full transfer failed",
        "Error, no crew by this name in ship",
        "Error, docked ship do not use UMmu 2.0, ask author to add it",
        "Misc error with UMMU install it again",
    };
    if (result > UmmuCrew::kEvaNobodyAboard || result < UmmuCrew::kEvaFailed) return false;
    CopyText(msg, size, kErrors[-result]);
    return true;
}

int SendSelectedMemberOut(UmmuCrew& crew, int& selected, char* msg, size_t size) {
    const int result = crew.SendMemberOut(crew.MemberName(selected));
    char text[kEvaMessageSize];
    // The departed member's name is read only after the send, and msg keeps its former text when
    // the result has no message.
    if (FormatEvaResult(result, crew.LastDepartureName(), text, sizeof text)) CopyText(msg, size, text);
    // After a refusal the selection stays, so the same member can be tried again.
    if (result == UmmuCrew::kEvaOut || result == UmmuCrew::kEvaTransferred) selected = 0;
    return result;
}

}  // namespace spaceplane
