// The Skivra's crew: the roster's set-up, the add-crew dialog, EVA and
// transfer, the airlock that follows the vessel's situation, the crew
// action area that opens the bay, arriving members and the captain rule.
#include <cstdio>
#include <cstring>

#include "skivra/Skivra.h"
#include "spaceplane/CrewArrivals.h"
#include "spaceplane/Text.h"
#include "spaceplane/TwoPosition.h"

namespace {

constexpr int kSeats = 4;
constexpr int kBayDoorArea = 0;

struct DefaultMember {
    const char* name;
    int age, pulse, weight;
    const char* function;
};
const DefaultMember kDefaultCrew[3] = {
    {"Oren Vale", 41, 65, 74, "Capt"},
    {"Mira Calloway", 27, 67, 55, "Eng"},
    {"Toma Brisk", 15, 70, 45, "Doc"},
};

// Airlock boxes (door, x, y, z ranges in the vessel frame, m) and exit points.
struct AirlockPlace {
    float xMin, xMax, yMin, yMax, zMin, zMax;
    VECTOR3 exit;
};
const AirlockPlace kGroundAirlock = {-5, -3, -3, 0, -1, 1, {-4, 0, 0}};  // beside the vessel
const AirlockPlace kBayAirlock = {-1, 1, 1, 3, -1, 1, {0, 2, 0}};        // through the open bay
const VECTOR3 kNoRotation = {0, 0, 0};

}  // namespace

void Skivra::SetUpCrew() {
    crew.Init(GetHandle());
    crew.SetAirlockBox(1, -3, 3, -3, 3, -3, 3);
    crew.SetEvaExitPoint(_V(0, 2, 0), kNoRotation);
    crew.SetMaxSeats(kSeats);
    crew.AddActionArea(kBayDoorArea, _V(0, 2, 1.3), 2.5, 1, "action_activated.wav", "Bay boors activated");
    for (const DefaultMember& m : kDefaultCrew) crew.AddMember(m.name, m.age, m.pulse, m.weight, m.function);
}

// --- Add-crew dialog ------------------------------------------------------------

void Skivra::AddCrewDialog(int step) {
    if (step == 1) {
        spaceplane::StartCrewDialog(crewDialog);
        return;
    }
    char msg[kCrewMessageSize];
    if (spaceplane::PollCrewDialog(crewDialog, crew, msg, sizeof msg))
        spaceplane::CopyText(CrewMessage(), kCrewMessageSize, msg);
}

bool Skivra::CrewInputCallback(void* id, char* str, void* usrdata) {
    return spaceplane::CrewInputCallback(id, str, usrdata);
}

// --- EVA, transfer and selection ----------------------------------------------------

void Skivra::EvaSelectedCrew() {
    spaceplane::SendSelectedMemberOut(crew, selectedCrew, CrewMessage(), kCrewMessageSize);
}

void Skivra::SelectNextCrew() {
    if (selectedCrew < kSeats - 1) selectedCrew++;
}

void Skivra::SelectPreviousCrew() {
    if (selectedCrew > 0) selectedCrew--;
}

// --- Airlock ----------------------------------------------------------------------------

void Skivra::ToggleAirlock() {
    crew.SetAirlockOpen(crew.IsAirlockOpen() == 1 ? 0 : 1);
    spaceplane::CopyText(StatusLine(), kStatusLineSize,
                         crew.IsAirlockOpen() == 1 ? "Airlock is now open" : "Airlock is now closed");
}

// Members leave beside the vessel on the ground, through the open bay in
// flight, and not at all in flight with the bay closed.
void Skivra::UpdateAirlock() {
    const AirlockPlace* place = nullptr;
    if (GroundContact()) {
        crew.SetAirlockOpen(1);
        place = &kGroundAirlock;
    } else if (bayStatus == spaceplane::kStoppedAt1) {
        place = &kBayAirlock;
    } else {
        crew.SetAirlockOpen(0);
        return;
    }
    crew.SetAirlockBox(1, place->xMin, place->xMax, place->yMin, place->yMax, place->zMin, place->zMax);
    crew.SetEvaExitPoint(place->exit, kNoRotation);
}

void Skivra::PollCrewActionArea() {
    if (crew.PollActionArea() == kBayDoorArea) ToggleBayDoors();
}

void Skivra::AnnounceArrivals() {
    char msg[kCrewMessageSize];
    if (spaceplane::FormatArrival(crew.PollArrivals(), crew, msg, sizeof msg))
        spaceplane::CopyText(CrewMessage(), kCrewMessageSize, msg);
}

// --- Captain rule -------------------------------------------------------------------------

// Without a living captain aboard no thruster keeps any thrust and the
// attitude and aerodynamic controls stay off.
void Skivra::CheckCaptainAboard() {
    captainAboard = false;
    for (int slot = 0; slot < kSeats; slot++) {
        const char* f = crew.MemberFunction(slot);
        if (f && (strcmp(f, "Capt") == 0 || strcmp(f, "capt") == 0) && crew.MemberPulse(slot) > 0)
            captainAboard = true;
    }
    if (captainAboard) return;
    for (THRUSTER_HANDLE th : mainThrusters) SetThrusterLevel(th, 0);
    for (THRUSTER_HANDLE th : omsThrusters) SetThrusterLevel(th, 0);
    SetThrusterLevel(idleThruster, 0);
    for (THRUSTER_HANDLE th : rcsThrusters) SetThrusterLevel(th, 0);
    SetAttitudeMode(RCS_NONE);
    SetADCtrlMode(0);
    engineMode = 1;
}
