/*
 * Holds one number, the lift point's place along the vessel's axis, and passes each change on to
 * the main wings. The scenario line, the keys and the cockpit buttons all end in Move, which hands
 * z_ to the surfaces; saving and the scale only read it.
 */
#include "dovrane/DovraneLiftReference.h"

#include <cmath>

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "dovrane/DovraneScales.h"
#include "kit/HostCalls.h"
#include "spaceplane/StateLines.h"

namespace {

constexpr double kStep = 0.01;  // m
constexpr double kForwardLimit = 3;
constexpr double kAftLimit = -7;

}  // namespace

// A reference outside the vessel's size leaves it where it is.
bool DovraneLiftReference::ParseScenarioLine(const char* line) {
    if (!spaceplane::Keyword(line, "COG")) return false;
    const char* p = line + 3;
    double d;
    // The vessel's size, not the trim limits, bounds a loaded value; a missing number also keeps
    // the old z_, and the line still counts as read.
    if (spaceplane::NextDouble(p, d) && std::fabs(d) <= vessel.GetSize()) {
        z_ = d;
        Move();
    }
    return true;
}

void DovraneLiftReference::SaveState(FILEHANDLE scn) { kit::WriteScenarioFloat(scn, "COG", z_); }

bool DovraneLiftReference::VCMouseEvent(int id, int, VECTOR3&) {
    if (id == DovraneAreas::kLiftRefForward) {
        AeroTrimForward();
        return true;
    }
    if (id == DovraneAreas::kLiftRefAft) {
        AeroTrimAft();
        return true;
    }
    return false;
}

bool DovraneLiftReference::VCRedrawEvent(int id, int, SURFHANDLE surf) {
    if (id != DovraneAreas::kLiftRefScale) return false;
    oapiBltPanelAreaBackground(id, surf);
    // Maps the trim range to 0..140: -7 gives 0, the starting -2 gives 70 and 3 gives 140.
    DovraneScales::VerticalMarker(surf, DovraneScales::Pixel((z_ + 2) / 5 * 70 + 70));
    return true;
}

void DovraneLiftReference::AeroTrimForward() {
    if (z_ < kForwardLimit) {
        z_ += kStep;
        Move();
    }
}

void DovraneLiftReference::AeroTrimAft() {
    if (z_ > kAftLimit) {
        z_ -= kStep;
        Move();
    }
}

void DovraneLiftReference::Move() { vessel.Surfaces().MoveMainWingLift(z_); }
