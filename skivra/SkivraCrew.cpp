/*
 * Keeps the roster in step with the vessel and passes what happens to it on as text in the
 * vessel's crew message and status line. Commands and cockpit clicks act on the selected seat,
 * while the polling methods pick up dialog input, action areas and arrivals. UpdateAirlock derives
 * the airlock from ground contact and the bay, and CheckCaptainAboard reaches into the engines and
 * control modes. SetClassCaps has to run first, since it ties the roster to the vessel's handle.
 */
#include "skivra/SkivraCrew.h"

#include <cstring>

#include "skivra/Skivra.h"
#include "skivra/SkivraInstruments.h"
#include "spaceplane/CrewArrivals.h"
#include "spaceplane/Text.h"
#include "spaceplane/VirtualCockpit.h"

namespace {

using namespace SkivraAreas;

// Passed to AddActionArea as the area's number and compared with what PollActionArea returns, so
// both uses must keep the same value.
constexpr int kBayDoorArea = 0;
constexpr int kListedMembers = 5;

struct DefaultMember {
    const char* name;
    int age, pulse, weight;
    const char* function;
};
// The function "Capt" is what CheckCaptainAboard looks for. Without it in this table, a vessel
// with only the default crew would have its thrust cut.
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

SkivraCrew::SkivraCrew(Skivra& v) : SubsystemOf(v) {}

void SkivraCrew::SetClassCaps() {
    selected_ = 0;
    dialog_.step = spaceplane::CrewDialog::kIdle;
    roster_.Init(vessel.GetHandle());
    // A starting box and exit only; UpdateAirlock replaces both on the ground or with the bay
    // open.
    roster_.SetAirlockBox(1, -3, 3, -3, 3, -3, 3);
    roster_.SetEvaExitPoint(_V(0, 2, 0), kNoRotation);
    roster_.SetMaxSeats(kSeats);
    roster_.AddActionArea(kBayDoorArea, _V(0, 2, 1.3), 2.5, 1, "action_activated.wav", "Bay boors activated");
    for (const DefaultMember& m : kDefaultCrew) roster_.AddMember(m.name, m.age, m.pulse, m.weight, m.function);
}

bool SkivraCrew::ParseScenarioLine(const char* line) { return roster_.LoadCrewFromScenarioLine(line) == 1; }

void SkivraCrew::SaveState(FILEHANDLE scn) { roster_.SaveCrewToScenario(scn); }

// --- Add-crew dialog ------------------------------------------------------------

void SkivraCrew::AddCrewDialog() { spaceplane::StartCrewDialog(dialog_); }

void SkivraCrew::PollDialog() {
    char msg[Skivra::kCrewMessageSize];
    // The text goes through a local buffer, so the vessel's last crew message stays until the
    // dialog has a new one.
    if (spaceplane::PollCrewDialog(dialog_, roster_, msg, sizeof msg))
        spaceplane::CopyText(vessel.CrewMessage(), Skivra::kCrewMessageSize, msg);
}

// --- EVA, transfer and selection ----------------------------------------------------

void SkivraCrew::EvaSelectedCrew() {
    spaceplane::SendSelectedMemberOut(roster_, selected_, vessel.CrewMessage(), Skivra::kCrewMessageSize);
}

void SkivraCrew::SelectNextCrew() {
    // The selection stays within 0 to kSeats - 1 and stops at the ends instead of wrapping round.
    // It counts seats, not members, so it can rest on an empty one.
    if (selected_ < kSeats - 1) selected_++;
}

void SkivraCrew::SelectPreviousCrew() {
    if (selected_ > 0) selected_--;
}

// --- Airlock ----------------------------------------------------------------------------

void SkivraCrew::ToggleAirlock() {
    // The choice lasts only in flight with the bay open. On the ground UpdateAirlock opens the
    // airlock again, and in flight with the bay closed it shuts it. The message reads the state
    // back from the roster instead of assuming that the change was made.
    roster_.SetAirlockOpen(roster_.IsAirlockOpen() == 1 ? 0 : 1);
    spaceplane::CopyText(vessel.StatusLine(), Skivra::kStatusLineSize,
                         roster_.IsAirlockOpen() == 1 ? "Airlock is now open" : "Airlock is now closed");
}

// Members leave beside the vessel on the ground, through the open bay in
// flight, and not at all in flight with the bay closed.
void SkivraCrew::UpdateAirlock() {
    const AirlockPlace* place = nullptr;
    // Ground contact is tested first, so a landed vessel uses the side exit even with its bay
    // open.
    if (vessel.GroundContact()) {
        roster_.SetAirlockOpen(1);
        place = &kGroundAirlock;
    } else if (vessel.bay.Open()) {
        place = &kBayAirlock;
    } else {
        roster_.SetAirlockOpen(0);
        // The box and exit point keep their last values here, which does not matter while the
        // airlock is closed.
        return;
    }
    roster_.SetAirlockBox(1, place->xMin, place->xMax, place->yMin, place->yMax, place->zMin, place->zMax);
    roster_.SetEvaExitPoint(place->exit, kNoRotation);
}

void SkivraCrew::PollActionArea() {
    if (roster_.PollActionArea() == kBayDoorArea) vessel.bay.ToggleBayDoors();
}

void SkivraCrew::AnnounceArrivals() {
    char msg[Skivra::kCrewMessageSize];
    if (spaceplane::FormatArrival(roster_.PollArrivals(), roster_, msg, sizeof msg))
        spaceplane::CopyText(vessel.CrewMessage(), Skivra::kCrewMessageSize, msg);
}

// --- Captain rule -------------------------------------------------------------------------

void SkivraCrew::CheckCaptainAboard() {
    captainAboard_ = false;
    for (int slot = 0; slot < kSeats; slot++) {
        const char* f = roster_.MemberFunction(slot);
        // The function is tested for null before it is compared. Only these two spellings count,
        // and a captain whose pulse is 0 does not.
        if (f && (strcmp(f, "Capt") == 0 || strcmp(f, "capt") == 0) && roster_.MemberPulse(slot) > 0)
            captainAboard_ = true;
    }
    if (captainAboard_) return;
    // Repeated on each call without a captain, so thrust or a control mode set in between is taken
    // back at the next one.
    vessel.engines.CutAllThrust();
    vessel.modes.AllOff();
}

// --- Cockpit ------------------------------------------------------------------------------

bool SkivraCrew::VCMouseEvent(int id, int, VECTOR3&) {
    switch (id) {
    case kCrewEva: EvaSelectedCrew(); return true;
    case kCrewPrevious: SelectPreviousCrew(); return true;
    case kCrewNext: SelectNextCrew(); return true;
    case kCrewAdd: AddCrewDialog(); return true;
    default: return false;
    }
}

bool SkivraCrew::VCRedrawEvent(int id, int, SURFHANDLE surf) {
    if (id != kCrewList) return false;
    oapiBltPanelAreaBackground(id, surf);
    PaintCrewList(surf);
    return true;
}

// Names cut to 20 characters, the dead marked, the selected seat
// highlighted.
void SkivraCrew::PaintCrewList(SURFHANDLE surf) const {
    using SkivraInstruments::Cut;
    spaceplane::PanelText text(surf, 12);
    for (int i = 0; i < kListedMembers; i++) {
        // A name of 20 characters plus the 10 of the mark and the terminator takes 31 bytes, which
        // fits in the 40 of name. The mark is added after the cut, so a long name cannot push it
        // out.
        char shortName[24], name[40], function[24];
        Cut(shortName, roster_.MemberName(i), 20);
        spaceplane::CopyText(name, sizeof name, shortName);
        if (roster_.MemberPulse(i) == 0) {
            const size_t n = std::strlen(name);
            spaceplane::CopyText(name + n, sizeof name - n, "(DECEASED)");
        }
        Cut(function, roster_.MemberFunction(i), 20);
        int y = 25 * i;
        if (i == selected_) {
            text.WriteHighlighted(0, y, name);
            text.WriteHighlighted(159, y, function);
        } else {
            text.Write(0, y, name, SkivraInstruments::kTextGrey);
            text.Write(159, y, function, SkivraInstruments::kTextGrey);
        }
    }
}
