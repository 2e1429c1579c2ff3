// The Dovrane's on-board systems: commands, gear and wing motion with the
// wing areas, the engines' thrust law, lights, lift trim, payload release,
// ground steering and the per-step driver.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "dovrane/Dovrane.h"
#include "kit/HostCalls.h"
#include "spaceplane/GroundSteering.h"
#include "spaceplane/Jettison.h"
#include "spaceplane/SpeedBrake.h"
#include "spaceplane/TwoPosition.h"

namespace {

constexpr double kGearRate = 0.05;   // per second: 20 s full travel
constexpr double kWingRate = 0.15;   // per second: about 6.7 s full travel
constexpr double kTrimStep = 0.01;   // m
constexpr double kTrimForwardLimit = 3;
constexpr double kTrimAftLimit = -7;
constexpr double kReleaseSpeed = -5;  // m/s along the payload point's direction

const VECTOR3 kWheelNose = {0, -4.646, 9.391};
const VECTOR3 kWheelLeft = {-3.093, -4.646, -4.215};
const VECTOR3 kWheelRight = {3.093, -4.646, -4.215};
constexpr double kGearUpY = -1.61;  // the touchdown height with the gear not fully down
constexpr double kBellyY = -1.7;    // the touchdown height once the gear is lost

// Main-wing and horizontal airfoil areas for a wing position.
double MainWingArea(double wingProc) { return 300 + 150 * wingProc; }
double HorizontalArea(double wingProc) { return 145 - 150 * wingProc; }

// The three touchdown points at one height.
void SetTouchdownHeight(const VESSEL* v, double y) {
    v->SetTouchdownPoints(_V(kWheelNose.x, y, kWheelNose.z), _V(kWheelLeft.x, y, kWheelLeft.z),
                          _V(kWheelRight.x, y, kWheelRight.z));
}

}  // namespace

// --- Speed brake -------------------------------------------------------------

void Dovrane::IncreaseSpeedBrake() { spaceplane::RaiseSpeedBrake(speedBrake); }

void Dovrane::DecreaseSpeedBrake() { spaceplane::LowerSpeedBrake(speedBrake); }

// --- Gear and wings ------------------------------------------------------------

void Dovrane::SetGear(int code) {
    if (GroundContact() || gearCollapsed) return;
    gearStatus = code;
    gearLever = spaceplane::LeverFor(code);
}

void Dovrane::ToggleGear() { SetGear(spaceplane::ToggleTarget(gearStatus)); }

void Dovrane::SetWings(int code) {
    if (GroundContact()) return;
    wingStatus = code;
    wingLever = spaceplane::LeverFor(code);
}

void Dovrane::ToggleWings() { SetWings(spaceplane::ToggleTarget(wingStatus)); }

// A lost gear leaves the vessel on its belly whatever the gear position
// says: the gear code and animation stay as they were.
void Dovrane::SetGearTouchdown(double gearPos) {
    if (gearCollapsed) {
        SetBellyTouchdown();
    } else if (gearPos == 1.0) {
        SetTouchdownPoints(kWheelNose, kWheelLeft, kWheelRight);
        SetSurfaceFrictionCoeff(0.05, 0.4);
        SetNosewheelSteering(true);
    } else {
        SetTouchdownHeight(this, kGearUpY);
        SetSurfaceFrictionCoeff(0.4, 0.4);
        SetNosewheelSteering(false);
    }
}

void Dovrane::SetBellyTouchdown() {
    SetTouchdownHeight(this, kBellyY);
    SetSurfaceFrictionCoeff(0.4, 0.4);
    SetNosewheelSteering(false);
}

void Dovrane::SetWingAreas() {
    const double mainArea = MainWingArea(wingProc);
    for (AIRFOILHANDLE wing : {leftMainWingAirfoil, rightMainWingAirfoil})
        if (wing) EditAirfoil(wing, 0x08, _V(0, 0, 0), nullptr, 0, mainArea, 0);
    if (horizontalAirfoil) EditAirfoil(horizontalAirfoil, 0x08, _V(0, 0, 0), nullptr, 0, HorizontalArea(wingProc), 0);
}

// --- Engines ---------------------------------------------------------------------

// The engines lose thrust with height and gain some with speed; above
// Mach 3.25 they fade out, to nothing at Mach 3.75.
void Dovrane::UpdateEngineThrust() {
    const double h = GetAltitude() * 3.28 * 0.4;
    double fa = h > 50000 ? 0.25 * (1 - 0.0001 * (h - 50000)) : 3e-10 * h * h - 3e-5 * h + 0.9934;
    fa = std::max(0.0, fa);
    const double s = GetAirspeed() * 2.236;
    const double fs = std::min(3.0, 1.67e-6 * s * s - 0.00088789 * s + 0.9977);
    double thrust = fa * fs * kEngineThrust;
    const double mach = GetMachNumber();
    if (mach > 3.25) thrust *= 1 - (2 * mach - 6.5);
    thrust = std::max(0.0, thrust);
    for (THRUSTER_HANDLE th : mainThrusters) SetThrusterMax0(th, thrust);
}

// --- Lift trim ---------------------------------------------------------------------

void Dovrane::MoveLiftReference() {
    for (AIRFOILHANDLE wing : {leftMainWingAirfoil, rightMainWingAirfoil})
        if (wing) EditAirfoil(wing, 0x01, _V(0, 0, liftRefZ), nullptr, 0, 0, 0);
}

void Dovrane::AeroTrimForward() {
    if (liftRefZ < kTrimForwardLimit) {
        liftRefZ += kTrimStep;
        MoveLiftReference();
    }
}

void Dovrane::AeroTrimAft() {
    if (liftRefZ > kTrimAftLimit) {
        liftRefZ -= kTrimStep;
        MoveLiftReference();
    }
}

// --- Payload -----------------------------------------------------------------------

// The released vessel takes the pilot's focus.
void Dovrane::JettisonPayload() {
    OBJHANDLE payload = GetAttachmentStatus(payloadAttachment);
    if (!payload) return;
    DetachChild(payloadAttachment, kReleaseSpeed);
    SetEmptyMass(kEmptyMass);
    oapiSetFocusObject(payload);
}

void Dovrane::PressJettisonButton() {
    if (spaceplane::JettisonArming{jettisonArmed, jettisonArmTime}.Press(oapiGetSimTime())) JettisonPayload();
}

// --- Cockpit indicators --------------------------------------------------------------

void Dovrane::UpdateThrottleLever() {
    const double level = GetThrusterLevel(mainThrusters[0]);
    SetAnimation(animThrottleLever, level);
    snprintf(oapiDebugString(), kit::kStatusLineSize, "ActualThrust:  %f", level);
}

void Dovrane::UpdateHudModeLights() {
    spaceplane::ShowHudMode(*this, animBtnHudOff, animBtnHudOrbit, animBtnHudSurface, animBtnHudDocking);
}

void Dovrane::UpdateNoseWheelIndicator() {
    if (gearStatus == spaceplane::kStoppedAt1)
        SetAnimation(animNoseWheelSteer, (GetControlSurfaceLevel(AIRCTRL_RUDDER) + 1) * 0.5);
}

// --- Ground steering -------------------------------------------------------------------

// A lost gear steers no more.
void Dovrane::clbkPreStep(double, double, double) {
    if (!gearCollapsed) spaceplane::ApplyGroundSteering(this, gearStatus);
}

// --- The per-step driver -----------------------------------------------------------------

// The thrust law comes first, so the host's next step uses this step's
// limits; the damage model sees the gear and wings where this step left
// them, and the crew steps come last.
void Dovrane::clbkPostStep(double simt, double simdt, double) {
    UpdateEngineThrust();
    SetAnimation(animThrottleLever, GetThrusterLevel(mainThrusters[0]));
    UpdateNoseWheelIndicator();
    DropPayloadAirfoils();
    spaceplane::JettisonArming{jettisonArmed, jettisonArmTime}.Expire(simt);
    MoveGear(simdt);
    UpdatePayloadMass();
    MoveWings(simdt);
    CheckStructuralLoads();
    CheckGearOverload();
    CheckGearCollapse();
    UpdateWarningLights();
    UpdateHudModeLights();
    UpdateHullTemperature(simdt);
    crew_.PostStep(simt, simdt, 0);
}

// The body and winglets sit where a payload rides; once one is carried
// they go for good.
void Dovrane::DropPayloadAirfoils() {
    if (!GetAttachmentStatus(payloadAttachment)) return;
    for (AIRFOILHANDLE* af : {&bodyAirfoil, &leftWingletAirfoil, &rightWingletAirfoil}) {
        if (!*af) continue;
        DelAirfoil(*af);
        *af = nullptr;
    }
}

void Dovrane::MoveGear(double dt) {
    spaceplane::AdvanceTwoPosition(gearStatus, gearProc, kGearRate, dt);
    SetAnimation(animGear, gearProc);
    SetGearTouchdown(gearProc);
    SetAnimation(animGearLever, gearLever);
}

// The carried payload adds its mass to the empty mass.
void Dovrane::UpdatePayloadMass() {
    OBJHANDLE payload = GetAttachmentStatus(payloadAttachment);
    SetEmptyMass(kEmptyMass + (payload ? oapiGetMass(payload) : 0));
}

void Dovrane::MoveWings(double dt) {
    if (spaceplane::AdvanceTwoPosition(wingStatus, wingProc, kWingRate, dt)) SetWingAreas();
    SetAnimation(animWings, wingProc);
    SetAnimation(animWingLever, wingLever);
}
