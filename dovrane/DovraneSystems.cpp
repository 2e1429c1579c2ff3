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

constexpr double kTrimStep = 0.01;  // m
constexpr double kTrimForwardLimit = 3;
constexpr double kTrimAftLimit = -7;
constexpr double kReleaseSpeed = -5;  // m/s along the payload point's direction

}  // namespace

// --- Lift trim ---------------------------------------------------------------------

void Dovrane::MoveLiftReference() { surfaces_.MoveMainWingLift(liftRefZ); }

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

void Dovrane::UpdateHudModeLights() {
    spaceplane::ShowHudMode(*this, animBtnHudOff, animBtnHudOrbit, animBtnHudSurface, animBtnHudDocking);
}

void Dovrane::clbkPreStep(double simt, double simdt, double mjd) {
    for (DovranePart* p : parts_) p->PreStep(simt, simdt, mjd);
}

// --- The per-step driver -----------------------------------------------------------------

// The thrust law comes first, so the host's next step uses this step's
// limits; the damage model sees the gear and wings where this step left
// them, and the crew steps come last.
void Dovrane::clbkPostStep(double simt, double simdt, double mjd) {
    engines_.PostStep(simt, simdt, mjd);
    gear_.PostStep(simt, simdt, mjd);
    DropPayloadAirfoils();
    spaceplane::JettisonArming{jettisonArmed, jettisonArmTime}.Expire(simt);
    UpdatePayloadMass();
    wings_.PostStep(simt, simdt, mjd);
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
    surfaces_.DropPayloadAirfoils();
}

// The carried payload adds its mass to the empty mass.
void Dovrane::UpdatePayloadMass() {
    OBJHANDLE payload = GetAttachmentStatus(payloadAttachment);
    SetEmptyMass(kEmptyMass + (payload ? oapiGetMass(payload) : 0));
}
