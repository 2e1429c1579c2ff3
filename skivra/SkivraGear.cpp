/*
 * Carries one two-position drive from command to drawing, ground contact and steering. Lever
 * clicks and toggles go through SetGear, which filters them; Move then advances the drive and
 * hands its new position to the animations and SetTouchdown. Two load checks end in Collapse,
 * whose latch shuts out later commands and wheel contact. State code and position are separate
 * values, and a collapse may leave them disagreeing.
 */
#include "skivra/SkivraGear.h"

#include <cstdio>

#include "kit/HostCalls.h"
#include "skivra/Skivra.h"
#include "spaceplane/GroundSteering.h"
#include "spaceplane/StateLines.h"
#include "spaceplane/Text.h"

namespace {

constexpr double kGearRate = 0.05;  // per second: 20 s full travel
constexpr double kOverloadPressure = 60000;  // Pa on a lowered gear
constexpr double kCollapseSinkRate = -4;     // m/s at touchdown

const VECTOR3 kWheelNose = {0, -2.663, 6.073};
const VECTOR3 kWheelLeft = {-2.263, -2.663, -3.482};
const VECTOR3 kWheelRight = {2.263, -2.663, -3.482};
// Belly contact height, 1.478 m above the wheels' -2.663; x and z stay those of the wheels.
constexpr double kBellyY = -1.185;

}  // namespace

SkivraGear::SkivraGear(Skivra& v) : SubsystemOf(v), gear_(kGearRate, spaceplane::kStoppedAt0, 0) {}

void SkivraGear::SetGear(int code) {
    if (collapsed_) return;
    if (vessel.GroundContact()) return;
    gear_.Command(code);
}

void SkivraGear::ToggleGear() { SetGear(spaceplane::ToggleTarget(gear_.Status())); }

void SkivraGear::SetClassCaps() { vessel.SetTouchdownPoints(kWheelNose, kWheelLeft, kWheelRight); }

bool SkivraGear::ParseScenarioLine(const char* line) { return spaceplane::ReadTwoPositionLine(line, "GEAR", gear_); }

void SkivraGear::SaveState(FILEHANDLE scn) { spaceplane::WriteTwoPositionLine(scn, "GEAR", gear_); }

void SkivraGear::PreStep(double, double, double) { spaceplane::ApplyGroundSteering(&vessel, gear_.Status()); }

// The click counts as handled even when SetGear refuses the command.
bool SkivraGear::VCMouseEvent(int id, int, VECTOR3&) {
    if (id != SkivraAreas::kGearLever) return false;
    ToggleGear();
    return true;
}

void SkivraGear::PlaceTouchdownPoints() { SetTouchdown(gear_.Position()); }

void SkivraGear::ShowPosition() { vessel.SetAnimation(vessel.anim.gear, gear_.Position()); }

void SkivraGear::ShowLever() {
    gear_.Restore(gear_.Status(), gear_.Position());
    vessel.SetAnimation(vessel.anim.gearLever, gear_.Lever());
}

// On its wheels only when exactly down and whole; else on its belly.
void SkivraGear::SetTouchdown(double position) {
    // The test is exact, so at position 0.95 the vessel still rests on its belly points, with a
    // friction of 0.4 along the track instead of the wheels' 0.05.
    if (position == 1.0 && !collapsed_) {
        vessel.SetTouchdownPoints(kWheelNose, kWheelLeft, kWheelRight);
        vessel.SetSurfaceFrictionCoeff(0.05, 0.4);
        vessel.SetNosewheelSteering(true);
    } else {
        vessel.SetTouchdownPoints(_V(kWheelNose.x, kBellyY, kWheelNose.z), _V(kWheelLeft.x, kBellyY, kWheelLeft.z),
                                  _V(kWheelRight.x, kBellyY, kWheelRight.z));
        vessel.SetSurfaceFrictionCoeff(0.4, 0.4);
        vessel.SetNosewheelSteering(false);
    }
}

void SkivraGear::UpdateNoseWheelIndicator() {
    // Maps rudder level -1..1 to animation 0..1, so a centred rudder gives 0.5. In any other gear
    // state the animation keeps its last value.
    if (gear_.Status() == spaceplane::kStoppedAt1)
        vessel.SetAnimation(vessel.anim.noseWheelSteer, (vessel.GetControlSurfaceLevel(AIRCTRL_RUDDER) + 1) * 0.5);
}

void SkivraGear::Move(double dt) {
    gear_.Advance(dt);
    vessel.SetAnimation(vessel.anim.gear, gear_.Position());
    SetTouchdown(gear_.Position());
    vessel.SetAnimation(vessel.anim.gearLever, gear_.Lever());
}

void SkivraGear::Collapse() {
    vessel.hull.LatchGearSpeedWarning();
    // After an overload the position may still be 1, and only this flag then keeps SetTouchdown
    // from putting the vessel back on its wheels.
    collapsed_ = true;
    SetTouchdown(0);
}

void SkivraGear::CheckOverload() {
    if (vessel.GetDynPressure() > kOverloadPressure && gear_.Status() == spaceplane::kStoppedAt1) Collapse();
}

void SkivraGear::CheckCollapse() {
    if (!vessel.GroundContact()) return;
    VECTOR3 v;
    vessel.GetHorizonAirspeedVector(v);
    // Sinking is negative: -3.9 m/s passes, -4.5 collapses the gear.
    if (v.y >= kCollapseSinkRate) return;
    Collapse();
    // Down on the belly at once; the state code stays as it was.
    *gear_.PositionVariable() = 0;
    vessel.SetAnimation(vessel.anim.gear, 0);
    spaceplane::CopyText(vessel.StatusLine(), Skivra::kStatusLineSize, "Gear Collapsed");
}
