// The Dovrane's crew: the default members and airlock, selection, EVA and
// transfer, the airlock door, the head count, the add-crew dialog and the
// messages for members coming aboard. Every outcome is a crew message.
#include <cstdio>

#include "dovrane/Dovrane.h"
#include "spaceplane/CrewArrivals.h"
#include "spaceplane/CrewDialog.h"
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

char* Dovrane::CrewMessage() {
    crewMessageTimer = kMessageTime;
    return crewMessage;
}

// The airlock is a box under the nose; members leave just below it.
void Dovrane::SetUpCrew() {
    crew.Init(GetHandle());
    crew.SetAirlockBox(1, -3, 3, -4, 0, 7, 10);
    crew.SetEvaExitPoint(_V(0, -3.25, 8.292), _V(0, 0, 0));
    crew.SetMaxSeats(kMaxSeats);
    for (const auto& m : kDefaultCrew) crew.AddMember(m.name, m.age, m.pulse, m.weight, m.function);
    crewMessageTimer = 0;
    selectedCrew = 0;
    spaceplane::CopyText(CrewMessage(), kCrewMessageSize,
                         "Welcome aboard ! E=EVA 1,2=select UMmu A=Open/Close airlock S=info M=add crew");
    crewDialog.step = 0;
}

// Step 1 starts the dialog afresh; step 0 (every step) moves it on.
void Dovrane::AddCrewDialog(int step) {
    if (step == 1) {
        spaceplane::StartCrewDialog(crewDialog);
        return;
    }
    char message[kCrewMessageSize];
    if (spaceplane::PollCrewDialog(crewDialog, crew, message, sizeof(message)))
        spaceplane::CopyText(CrewMessage(), kCrewMessageSize, message);
}

namespace {

void AnnounceSelection(Dovrane& d) {
    const char* name = d.crew.MemberName(d.selectedCrew);
    const char* function = d.crew.MemberFunction(d.selectedCrew);
    snprintf(d.CrewMessage(), Dovrane::kCrewMessageSize,
             "Slot %i %s \"%s\" aged %i Selected for EVA or Transfer, please press \"E\" to EVA", d.selectedCrew,
             function ? function : "", name ? name : "", d.crew.MemberAge(d.selectedCrew));
}

}  // namespace

bool Dovrane::SelectNextCrew() {
    const int count = crew.CountMembers();
    if (count <= 0) {
        spaceplane::CopyText(CrewMessage(), kCrewMessageSize, "Sorry no one aboard unable to select");
        return true;
    }
    if (selectedCrew >= count - 1) return false;
    selectedCrew++;
    AnnounceSelection(*this);
    return true;
}

bool Dovrane::SelectPreviousCrew() {
    if (crew.CountMembers() <= 0) {
        spaceplane::CopyText(CrewMessage(), kCrewMessageSize, "Sorry no one aboard unable to select");
        return true;
    }
    if (selectedCrew <= 0) return false;
    selectedCrew--;
    AnnounceSelection(*this);
    return true;
}

void Dovrane::EvaSelectedCrew() {
    spaceplane::SendSelectedMemberOut(crew, selectedCrew, CrewMessage(), kCrewMessageSize);
}

void Dovrane::ToggleAirlock() {
    crew.SetAirlockOpen(crew.IsAirlockOpen() == 0 ? 1 : 0);
    spaceplane::CopyText(CrewMessage(), kCrewMessageSize,
                         crew.IsAirlockOpen() == 1 ? "Airlock is now open" : "Airlock is now closed");
}

void Dovrane::ReportSouls() {
    snprintf(CrewMessage(), kCrewMessageSize, "%i souls aboard ship %s", crew.CountMembers(), GetName());
}

void Dovrane::ReportArrivals() {
    char message[kCrewMessageSize];
    if (spaceplane::FormatArrival(crew.PollArrivals(), crew, message, sizeof(message)))
        spaceplane::CopyText(CrewMessage(), kCrewMessageSize, message);
}
