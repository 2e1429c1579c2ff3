/*
 * Turns crew commands and per-step polling into one line of text for the HUD. The commands work on
 * the shared crew_ list and the selected_ slot, then write their outcome through Say or straight
 * into the buffer from NewMessage, so a newer text replaces the one showing. PostStep adds the
 * news that no key press brings. SetClassCaps has to come first, since it ties the list to the
 * vessel and sets the dialog idle.
 */
#include "dovrane/DovraneCrew.h"

#include <cstdio>

#include "dovrane/Dovrane.h"
#include "spaceplane/CrewArrivals.h"
#include "spaceplane/HudMarks.h"
#include "spaceplane/Text.h"

namespace {

constexpr int kMaxSeats = 4;

const struct {
    const char* name;
    int age, pulse, weight;
    const char* function;
} kDefaultCrew[] = {
    {"Per Solden", 41, 65, 74, "Capt"},
    {"Lina Harrow", 27, 67, 55, "Eng"},
};

}  // namespace

char* DovraneCrew::NewMessage() {
    messageTimer_ = kMessageTime;
    return message_;
}

void DovraneCrew::Say(const char* text) { spaceplane::CopyText(NewMessage(), kMessageSize, text); }

// The airlock is a box under the nose; members leave just below it.
void DovraneCrew::SetClassCaps() {
    crew_.Init(vessel.GetHandle());
    crew_.SetAirlockBox(1, -3, 3, -4, 0, 7, 10);
    crew_.SetEvaExitPoint(_V(0, -3.25, 8.292), _V(0, 0, 0));
    crew_.SetMaxSeats(kMaxSeats);
    for (const auto& m : kDefaultCrew) crew_.AddMember(m.name, m.age, m.pulse, m.weight, m.function);
    messageTimer_ = 0;
    selected_ = 0;
    Say("Welcome aboard ! E=EVA 1,2=select UMmu A=Open/Close airlock S=info M=add crew");
    dialog_.step = spaceplane::CrewDialog::kIdle;
}

bool DovraneCrew::ParseScenarioLine(const char* line) { return crew_.LoadCrewFromScenarioLine(line) == 1; }

void DovraneCrew::SaveState(FILEHANDLE scn) { crew_.SaveCrewToScenario(scn); }

// When both speak in one step, the dialog's text replaces the arrival's.
void DovraneCrew::PostStep(double, double, double) {
    ReportArrivals();
    PollDialog();
}

void DovraneCrew::AddCrewDialog() { spaceplane::StartCrewDialog(dialog_); }

// Every step moves the dialog on.
void DovraneCrew::PollDialog() {
    // Formatted in a local buffer, because NewMessage would restart the display time even in steps
    // with nothing to say.
    char message[kMessageSize];
    if (spaceplane::PollCrewDialog(dialog_, crew_, message, sizeof(message))) Say(message);
}

void DovraneCrew::AnnounceSelection() {
    const char* name = crew_.MemberName(selected_);
    const char* function = crew_.MemberFunction(selected_);
    // A missing name or function prints as empty text, since a null pointer must not reach %s.
    snprintf(NewMessage(), kMessageSize,
             "Slot %i %s \"%s\" aged %i Selected for EVA or Transfer, please press \"E\" to EVA", selected_,
             function ? function : "", name ? name : "", crew_.MemberAge(selected_));
}

bool DovraneCrew::SelectNextCrew() {
    const int count = crew_.CountMembers();
    if (count <= 0) {
        Say("Sorry no one aboard unable to select");
        return true;
    }
    // Stops at the last slot without wrapping: with two aboard, slot 0 moves to 1 and the next
    // call returns false.
    if (selected_ >= count - 1) return false;
    selected_++;
    AnnounceSelection();
    return true;
}

bool DovraneCrew::SelectPreviousCrew() {
    if (crew_.CountMembers() <= 0) {
        Say("Sorry no one aboard unable to select");
        return true;
    }
    if (selected_ <= 0) return false;
    selected_--;
    AnnounceSelection();
    return true;
}

void DovraneCrew::EvaSelectedCrew() { spaceplane::SendSelectedMemberOut(crew_, selected_, NewMessage(), kMessageSize); }

void DovraneCrew::ToggleAirlock() {
    crew_.SetAirlockOpen(crew_.IsAirlockOpen() == 0 ? 1 : 0);
    // Reads the state back, so the message tells what the door did, not what was asked.
    Say(crew_.IsAirlockOpen() == 1 ? "Airlock is now open" : "Airlock is now closed");
}

void DovraneCrew::ReportSouls() {
    snprintf(NewMessage(), kMessageSize, "%i souls aboard ship %s", crew_.CountMembers(), vessel.GetName());
}

void DovraneCrew::ReportArrivals() {
    char message[kMessageSize];
    if (spaceplane::FormatArrival(crew_.PollArrivals(), crew_, message, sizeof(message))) Say(message);
}

void DovraneCrew::DrawMessage(HDC hDC, int x, int y) {
    spaceplane::DrawTimedMessage(hDC, x, y, message_, messageTimer_);
}
