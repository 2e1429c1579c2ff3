// The Skivra's on-board systems: commands, gear and bay-door motion, the
// engine selector, lights, lift trim, payload release, ground steering and
// the per-step driver.
#include <algorithm>
#include <cstdio>

#include "kit/HostCalls.h"
#include "skivra/Skivra.h"
#include "spaceplane/GroundSteering.h"
#include "spaceplane/Jettison.h"
#include "spaceplane/SpeedBrake.h"
#include "spaceplane/Text.h"
#include "spaceplane/TwoPosition.h"

namespace {

// Rates are fractions of full travel per second, so a 0.02 s step moves the gear by 0.05 * 0.02 =
// 0.001.
constexpr double kGearRate = 0.05;   // per second: 20 s full travel
constexpr double kBayRate = 0.015;   // per second: about 67 s full travel
constexpr double kTrimStep = 0.01;   // m
// The trim range is 3.75 + 2.25 = 6 m, which is 600 steps of kTrimStep from end to end.
constexpr double kTrimForwardLimit = 3.75;
constexpr double kTrimAftLimit = -2.25;

const VECTOR3 kWheelNose = {0, -2.663, 6.073};
const VECTOR3 kWheelLeft = {-2.263, -2.663, -3.482};
const VECTOR3 kWheelRight = {2.263, -2.663, -3.482};
// With the gear not fully down, this height replaces the wheels' y of -2.663, so the vessel rests
// 1.478 m lower at the same x and z.
constexpr double kBellyY = -1.185;

}  // namespace

// --- Speed brake -------------------------------------------------------------

void Skivra::IncreaseSpeedBrake() { spaceplane::RaiseSpeedBrake(speedBrake); }

// Only the stored brake value changes here; UpdateSpeedBrakeSurfaces turns it into surface
// positions in the per-step driver.
void Skivra::DecreaseSpeedBrake() { spaceplane::LowerSpeedBrake(speedBrake); }

// --- Gear and bay doors --------------------------------------------------------

void Skivra::SetGear(int code) {
    // A collapsed gear ignores every command, and so does a gear that carries the vessel on the
    // ground. Both tests come before the first write, so a refused command leaves status and lever
    // as they were.
    if (gearCollapsed) return;
    if (GroundContact()) return;
    // This only starts the motion: MoveGear advances gearProc step by step, while the lever takes
    // its new target at once.
    gearStatus = code;
    gearLever = spaceplane::LeverFor(code);
}

// Going through SetGear keeps its ground and collapse guards in force for the toggle too.
void Skivra::ToggleGear() { SetGear(spaceplane::ToggleTarget(gearStatus)); }

// Unlike the gear, the bay doors accept a command on the ground. MoveBayDoors carries out the
// motion.
void Skivra::SetBayDoors(int code) {
    bayStatus = code;
    bayLever = spaceplane::LeverFor(code);
}

void Skivra::ToggleBayDoors() { SetBayDoors(spaceplane::ToggleTarget(bayStatus)); }

void Skivra::SetGearTouchdown(double gearPos) {
    // The comparison is exact: at 0.99 the vessel still rests on its belly points, and the wheels
    // count only once the travel has ended at 1.0. A collapsed gear gets the belly points even at
    // 1.0.
    if (gearPos == 1.0 && !gearCollapsed) {
        // The points must stay in the order nose, left, right, because their order tells the host
        // which side of the contact plane is up.
        SetTouchdownPoints(kWheelNose, kWheelLeft, kWheelRight);
        // Wheels roll easily lengthwise (0.05) but grip sideways (0.4); the belly below drags
        // equally both ways.
        SetSurfaceFrictionCoeff(0.05, 0.4);
        SetNosewheelSteering(true);
    } else {
        SetTouchdownPoints(_V(kWheelNose.x, kBellyY, kWheelNose.z), _V(kWheelLeft.x, kBellyY, kWheelLeft.z),
                           _V(kWheelRight.x, kBellyY, kWheelRight.z));
        SetSurfaceFrictionCoeff(0.4, 0.4);
        SetNosewheelSteering(false);
    }
}

// --- Attitude, aerodynamic and engine modes --------------------------------------

bool Skivra::RcsModeDown() {
    int mode = GetAttitudeMode();
    // The host's modes run from 0 (RCS_NONE) to 2, so stepping below 0 is refused. False tells the
    // caller that nothing changed.
    if (mode == RCS_NONE) return false;
    SetAttitudeMode(mode - 1);
    return true;
}

bool Skivra::RcsModeUp() {
    int mode = GetAttitudeMode();
    // RCS_ROT is 1, so 0 and 1 step up and 2 is refused.
    if (mode > RCS_ROT) return false;
    SetAttitudeMode(mode + 1);
    return true;
}

bool Skivra::AeroModeDown() {
    DWORD mode = GetADCtrlMode();
    if (mode == 0) return false;
    // The selector has three stops, 0, 1 and 7. Any value above 1 counts as the top stop, so down
    // goes 7, 1, 0, and a value such as 3 also lands on 1.
    SetADCtrlMode(mode > 1 ? 1 : 0);
    return true;
}

bool Skivra::AeroModeUp() {
    DWORD mode = GetADCtrlMode();
    if (mode > 1) return false;
    SetADCtrlMode(mode == 0 ? 1 : 7);
    return true;
}

// Main group of the OMS pair, the idle thruster (off) or the three main
// engines.
void Skivra::MakeMainGroup(int engines) {
    int n = 1;
    if (engines == kEngineOms) {
        mainGroupList[0] = omsThrusters[0];
        mainGroupList[1] = omsThrusters[1];
        n = 2;
    } else if (engines == kEngineMain) {
        // The thruster handles are copied into the shared list, whose first entry also drives the
        // throttle lever.
        for (int i = 0; i < 3; i++) mainGroupList[i] = mainThrusters[i];
        n = 3;
    } else {
        mainGroupList[0] = idleThruster;
    }
    // Only the first n entries count: after a change from main to OMS, the third slot still holds
    // a main engine but stays out of the group.
    CreateThrusterGroup(mainGroupList, n, THGROUP_MAIN);
}

// Going to OMS or main replaces the main group; going to off only removes it.
void Skivra::SwitchEngines(int newMode) {
    // False deletes the group but keeps its thrusters, whose handles are needed when the same
    // engines are selected again.
    DelThrusterGroup(THGROUP_MAIN, false);
    if (newMode == kEngineOms) {
        MakeMainGroup(kEngineOms);
        SetDefaultPropellantResource(omsTank);
    } else if (newMode == kEngineMain) {
        MakeMainGroup(kEngineMain);
        SetDefaultPropellantResource(mainTank);
    } else {
        SetDefaultPropellantResource(rcsTank);
    }
    engineMode = newMode;
}

// A selector value other than OMS and main (only a scenario can give one)
// counts as off, which is what clbkPostCreation made of it.
bool Skivra::EngineModeDown() {
    if (engineMode == kEngineOms) return false;
    // The stops lie in the order OMS, off, main, so down from main gives off and down again gives
    // OMS. At the end stop nothing is rebuilt.
    SwitchEngines(engineMode == kEngineMain ? kEngineOff : kEngineOms);
    return true;
}

bool Skivra::EngineModeUp() {
    if (engineMode == kEngineMain) return false;
    SwitchEngines(engineMode == kEngineOms ? kEngineOff : kEngineMain);
    return true;
}

// --- Lights ------------------------------------------------------------------------

void Skivra::SetLights(BeaconRange range, bool on) {
    spaceplane::SetLights(beacons, range, on);
}

void Skivra::SetNavLights(bool on) { SetLights(kNavLights, on); }

void Skivra::SetBeaconLights(bool on) { SetLights(kBeaconLights, on); }

void Skivra::SetStrobeLights(bool on) { SetLights(kStrobeLights, on); }

// --- Lift trim ---------------------------------------------------------------------

void Skivra::MoveLiftReference() {
    const DWORD kEditForcePoint = 0x01;  // EditAirfoil flag: only the force attack point changes
    // The null and the zeros fill parameters that the flag leaves unused.
    EditAirfoil(bodyAirfoil, kEditForcePoint, _V(0, 0, liftRefZ), nullptr, 0, 0, 0);
}

void Skivra::AeroTrimForward() {
    // The limit is tested before the step, so 3.745 still moves to 3.755 and then stops. A value
    // already beyond this limit can still be trimmed back the other way.
    if (liftRefZ < kTrimForwardLimit) {
        liftRefZ += kTrimStep;
        MoveLiftReference();
    }
}

void Skivra::AeroTrimAft() {
    if (liftRefZ > kTrimAftLimit) {
        liftRefZ -= kTrimStep;
        MoveLiftReference();
    }
}

// --- Payload -----------------------------------------------------------------------

void Skivra::JettisonPayload() {
    // Without a payload nothing is detached and the mass stays as it is.
    if (!GetAttachmentStatus(payloadAttachment)) return;
    // The negative speed pushes the payload against the attachment's direction at 20 m/s.
    DetachChild(payloadAttachment, -20);
    // The mass is reset before the cargo is applied, so the payload's share drops out at once
    // instead of at the next UpdatePayloadMass.
    SetEmptyMass(kEmptyMass);
    cargo.ApplyCargoMass();
}

void Skivra::PressJettisonButton() {
    // The arming state lives in the two members, not in this temporary object, so it lasts from
    // one press to the next and ExpireJettisonArming works on the same pair. The payload goes only
    // when Press returns true; the first press arms, the second releases.
    if (spaceplane::JettisonArming{jettisonArmed, jettisonArmTime}.Press(oapiGetSimTime())) JettisonPayload();
}

// A gentle release at 0.05 m/s along the attachment's direction, with no arming needed. The mass
// follows at the next UpdatePayloadMass.
void Skivra::ReleasePayload() { DetachChild(payloadAttachment, 0.05); }

// --- Messages ----------------------------------------------------------------------

char* Skivra::CrewMessage() {
    // Asking for the buffer restarts its display time, so call this only to write a message.
    crewMessageTimer = kMessageTime;
    return crewMessage;
}

char* Skivra::CargoMessage() {
    cargoMessageTimer = kMessageTime;
    return cargoMessage;
}

void Skivra::SetUpMessages() {
    crewMessageTimer = 0;
    statusLine[0] = '\0';
    spaceplane::CopyText(CrewMessage(), kCrewMessageSize, "Welcome aboard !");
    // This starts the cargo line's timer as well, but with an empty text.
    CargoMessage()[0] = '\0';
}

// --- Cockpit indicators --------------------------------------------------------------

void Skivra::UpdateThrottleLever() {
    // The first thruster stands for the whole group, since its members are throttled together.
    if (mainGroupList[0]) SetAnimation(animThrottleLever, GetThrusterLevel(mainGroupList[0]));
}

void Skivra::UpdateNavModeLights() {
    UINT Skivra::*const lights[6] = {&Skivra::animBtnKillRot,    &Skivra::animBtnHLevel, &Skivra::animBtnPrograde,
                                     &Skivra::animBtnRetrograde, &Skivra::animBtnNormal, &Skivra::animBtnAntiNormal};
    // All six go dark first, because the code below only switches lights on.
    for (UINT Skivra::*light : lights) SetAnimation(this->*light, 0);
    // Level and kill-rotation together are the one pair that lights two buttons. In other
    // combinations one button wins: with prograde and kill-rotation active, only prograde lights,
    // as kill-rotation comes last in the order.
    if (GetNavmodeState(NAVMODE_HLEVEL) && GetNavmodeState(NAVMODE_KILLROT)) {
        SetAnimation(animBtnKillRot, 1);
        SetAnimation(animBtnHLevel, 1);
        return;
    }
    // The first active mode in this order lights its button.
    static const struct {
        int mode;
        UINT Skivra::*light;
    } kOrder[6] = {{NAVMODE_HLEVEL, &Skivra::animBtnHLevel},        {NAVMODE_PROGRADE, &Skivra::animBtnPrograde},
                   {NAVMODE_RETROGRADE, &Skivra::animBtnRetrograde}, {NAVMODE_NORMAL, &Skivra::animBtnNormal},
                   {NAVMODE_ANTINORMAL, &Skivra::animBtnAntiNormal}, {NAVMODE_KILLROT, &Skivra::animBtnKillRot}};
    for (const auto& m : kOrder) {
        if (GetNavmodeState(m.mode)) {
            SetAnimation(this->*m.light, 1);
            return;
        }
    }
}

void Skivra::UpdateHudModeLights() {
    spaceplane::ShowHudMode(*this, animBtnHudOff, animBtnHudOrbit, animBtnHudSurface, animBtnHudDocking);
}

// --- Ground steering -------------------------------------------------------------------

void Skivra::clbkPreStep(double, double, double) { spaceplane::ApplyGroundSteering(this, gearStatus); }

// --- The per-step driver -----------------------------------------------------------------

// The order matters: the status line shows what the steps before it wrote,
// the cargo notice may replace it, and the vertical speed recorded last is
// the next step's touchdown speed.
void Skivra::clbkPostStep(double simt, double simdt, double) {
    UpdateSpeedBrakeSurfaces();
    UpdateNoseWheelIndicator();
    UseCabinAir(simdt);
    PollCrewActionArea();
    FollowBayWithCargoDoors();
    UpdateAirlock();
    ExpireJettisonArming(simt);
    // The gear and doors move before the cockpit indicators and the checks, which then see this
    // step's positions. A collapse recorded later in the step reaches the touchdown points at the
    // next one.
    MoveGear(simdt);
    MoveBayDoors(simdt);
    UpdateCockpitIndicators();
    CheckStructuralLoads();
    CheckHeatDamage();
    HideDamagedGroups();
    UpdateWarningLights();
    CheckGearOverload();
    CheckGearCollapse();
    UpdateTemperatures(simdt);
    UpdatePayloadMass();
    AnnounceArrivals();
    CheckCrash();
    ShowStatusLine();
    CheckCaptainAboard();
    cargo.ShowAddOnNotice("Orlaq Skivra");
    AddCrewDialog(0);
    RecordVerticalSpeed();
}

// On the ground with aerodynamic control off the surfaces are parked.
void Skivra::UpdateSpeedBrakeSurfaces() {
    if (!GroundContact() || GetADCtrlMode() != 0) {
        // A closed brake puts the surfaces at mid-travel, 0.5. At 0.6 the elevons and right fin
        // stand at 0.8 and the left fin, which runs the opposite way, at 0.2.
        double out = 0.5 + 0.5 * speedBrake;
        SetAnimation(animBrakeRightElevon, out);
        SetAnimation(animBrakeLeftElevon, out);
        SetAnimation(animBrakeRightFin, out);
        SetAnimation(animBrakeLeftFin, 0.5 - 0.5 * speedBrake);
    } else {
        SetAnimation(animBrakeRightElevon, 0);
        SetAnimation(animBrakeLeftElevon, 0);
        SetAnimation(animBrakeLeftFin, 0);
        // Because the fins run opposite ways, the right one parks at 1 where the left parks at 0.
        SetAnimation(animBrakeRightFin, 1);
    }
}

void Skivra::UpdateNoseWheelIndicator() {
    if (gearStatus == spaceplane::kStoppedAt1)
        SetAnimation(animNoseWheelSteer, (GetControlSurfaceLevel(AIRCTRL_RUDDER) + 1) * 0.5);
}

void Skivra::ExpireJettisonArming(double simt) {
    spaceplane::JettisonArming{jettisonArmed, jettisonArmTime}.Expire(simt);
}

void Skivra::MoveGear(double dt) {
    spaceplane::AdvanceTwoPosition(gearStatus, gearProc, kGearRate, dt);
    SetAnimation(animGear, gearProc);
    // This runs on every step, moving or not, so the contact points also follow a change of
    // gearCollapsed.
    SetGearTouchdown(gearProc);
    SetAnimation(animGearLever, gearLever);
}

void Skivra::MoveBayDoors(double dt) {
    spaceplane::AdvanceTwoPosition(bayStatus, bayProc, kBayRate, dt);
    SetAnimation(animBayDoorLeft, bayProc);
    SetAnimation(animBayDoorRight, bayProc);
    SetAnimation(animBayLever, bayLever);
}

void Skivra::UpdateCockpitIndicators() {
    UpdateThrottleLever();
    SetAnimation(animRcsSelector, GetAttitudeMode() * 0.5);
    DWORD aero = GetADCtrlMode();
    // Modes 0, 1 and 7 show as 0, 0.5 and 1; the cap at 2 keeps 7 from giving 3.5.
    SetAnimation(animAeroSelector, std::min<DWORD>(aero, 2) * 0.5);
    SetAnimation(animEngineSelector, engineMode == kEngineOms ? 0 : (engineMode == kEngineOff ? 0.5 : 1));
    UpdateNavModeLights();
    UpdateHudModeLights();
}

// The carried payload and the cargo add their masses to the empty mass.
void Skivra::UpdatePayloadMass() {
    OBJHANDLE payload = GetAttachmentStatus(payloadAttachment);
    // The sum starts from the constant kEmptyMass on every step, so the payload's mass cannot pile
    // up, and an empty attachment adds 0. The cargo must come after, since this call overwrites
    // the mass.
    SetEmptyMass(kEmptyMass + (payload ? oapiGetMass(payload) : 0));
    cargo.ApplyCargoMass();
}

void Skivra::ShowStatusLine() {
    // The host has one debug line for all vessels, so only the vessel with the focus writes to it.
    if (GetHandle() == oapiGetFocusObject()) spaceplane::CopyText(oapiDebugString(), kit::kStatusLineSize, statusLine);
}

void Skivra::RecordVerticalSpeed() {
    VECTOR3 v;
    GetHorizonAirspeedVector(v);
    // In the horizon frame y points up, so a descent is stored as a negative value.
    lastVerticalSpeed = v.y;
}
