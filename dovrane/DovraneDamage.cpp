// The Dovrane's damage model: hull temperature, random structural failures
// beyond the load, pressure and temperature limits, gear loss at speed or
// on a hard touchdown, and the latched warning lights.
#include <cmath>
#include <cstdlib>

#include "dovrane/Dovrane.h"
#include "kit/HostCalls.h"
#include "spaceplane/Heating.h"
#include "spaceplane/Text.h"
#include "spaceplane/TwoPosition.h"

namespace {

constexpr double kLiftLoadDivisor = 190;     // lift load = lift (N) / 190
constexpr double kFailLiftLoadHigh = 50000;
constexpr double kFailLiftLoadLow = -15000;
constexpr double kFailDynPressure = 50000;   // Pa
constexpr double kFailHullTemp = 650;        // K
constexpr double kWarnDynPressure = 40000;   // Pa
constexpr double kWarnLiftLoadHigh = 40000;
constexpr double kWarnLiftLoadLow = -12000;
constexpr double kGearWarnDynPressure = 17600;  // Pa, gear down
constexpr double kGearLossDynPressure = 22000;  // Pa, gear down
constexpr double kWarnHullTemp = 552.5;      // K
constexpr double kCollapseSpeed = -3;        // m/s, vertical at ground contact
constexpr double kHullHeatCapacity = 2349;

enum FailureKind { kLeftWing, kRightWing, kLeftElevon, kRightElevon, kCanard, kFailureKinds };

}  // namespace

void Dovrane::DebugLine(const char* text) { spaceplane::CopyText(oapiDebugString(), kit::kStatusLineSize, text); }

// --- Temperature -----------------------------------------------------------

// The hull takes the stagnation temperature through a convective term that
// grows with the Reynolds number and loses heat by radiation.
void Dovrane::UpdateHullTemperature(double dt) {
    const ATMCONST* atm = oapiGetPlanetAtmConstants(GetSurfaceRef());
    const double gamma = atm ? atm->gamma : 1.4;
    const double mach = GetMachNumber();
    const double ta = GetAtmTemperature();
    const double t0 = ta * (1 + (gamma - 1) / 2 * mach * mach);
    const double k = std::pow(lastReynolds, 0.8) * 0.023 * 0.9 * 0.0261 / 15;
    heatFlux = spaceplane::HeatSurface(hullTemp, t0, ta, k, 0.5, dt, kHullHeatCapacity);
}

// --- Structural failures -----------------------------------------------------

// Beyond any limit, a failure comes at a random rate each step; which part
// fails is chosen among five with equal chance.
void Dovrane::CheckStructuralLoads() {
    const double dt = oapiGetSimStep();
    const double load = GetLift() / kLiftLoadDivisor;
    const double q = GetDynPressure();
    if (!(load > kFailLiftLoadHigh || load < kFailLiftLoadLow || q > kFailDynPressure || hullTemp > kFailHullTemp))
        return;
    const double rate = oapiRand();
    if (!(oapiRand() < 1 - std::exp(-rate * dt))) return;

    using S = DovraneSurfaces;
    DovraneSurfaces& parts = surfaces_;
    switch (std::rand() % kFailureKinds) {
    case kLeftWing:
        parts.Drop(S::kLeftMainWing);
        parts.Drop(S::kRightAileron);
        parts.Drop(S::kRightElevator);
        DebugLine("Left wing Broken");
        leftWingBroken = leftElevonBroken = true;
        break;
    case kRightWing:
        parts.Drop(S::kRightMainWing);
        parts.Drop(S::kLeftAileron);
        parts.Drop(S::kLeftElevator);
        DebugLine("Right wing Broken");
        rightWingBroken = rightElevonBroken = true;
        break;
    case kLeftElevon:
        if (parts.Handle(S::kRightAileron)) {
            parts.Drop(S::kRightAileron);
            parts.Drop(S::kRightElevator);
            DebugLine("Left Elevon Broken");
        }
        leftElevonBroken = true;
        break;
    case kRightElevon:
        if (parts.Handle(S::kLeftAileron)) {
            parts.Drop(S::kLeftAileron);
            parts.Drop(S::kLeftElevator);
            DebugLine("Right Elevon Broken");
        }
        rightElevonBroken = true;
        break;
    default:
        parts.Drop(S::kCanard);
        DebugLine("Canard Broken");
        canardBroken = true;
        break;
    }
}

// --- Gear loss -------------------------------------------------------------------

void Dovrane::CheckGearOverload() {
    if (!(GetDynPressure() > kGearLossDynPressure && gear_.Status() == spaceplane::kStoppedAt1)) return;
    masterAlarm = gearSpeedWarning = true;
    gear_.BreakOff();
    DebugLine("Gear Mechanism Broken");
}

void Dovrane::CheckGearCollapse() {
    if (!GroundContact()) return;
    VECTOR3 v;
    GetHorizonAirspeedVector(v);
    if (!(v.y < kCollapseSpeed)) return;
    masterAlarm = gearSpeedWarning = true;
    gear_.Collapse();
    DebugLine("Gear Collapsed due to impact");
}

// --- Warning lights ----------------------------------------------------------------

void Dovrane::UpdateWarningLights() {
    struct Latched {
        bool Dovrane::*flag;
        UINT Dovrane::*light;
    };
    static const Latched kLatched[] = {
        {&Dovrane::masterAlarm, &Dovrane::animLightMasterAlarm},
        {&Dovrane::canardBroken, &Dovrane::animLightCanard},
        {&Dovrane::rightElevonBroken, &Dovrane::animLightRightElevon},
        {&Dovrane::leftElevonBroken, &Dovrane::animLightLeftElevon},
        {&Dovrane::rightWingBroken, &Dovrane::animLightRightWing},
        {&Dovrane::leftWingBroken, &Dovrane::animLightLeftWing},
    };
    for (const Latched& l : kLatched)
        if (this->*l.flag) SetAnimation(this->*l.light, 1);

    const double q = GetDynPressure();
    const double load = GetLift() / kLiftLoadDivisor;
    if (q > kWarnDynPressure) {
        SetAnimation(animLightDynPressure, 1);
        masterAlarm = dynPressureWarning = true;
    }
    if (load > kWarnLiftLoadHigh || load < kWarnLiftLoadLow) {
        SetAnimation(animLightLiftLoad, 1);
        masterAlarm = liftLoadWarning = true;
    }
    if (gear_.Status() == spaceplane::kStoppedAt1 && q > kGearWarnDynPressure) {
        gearSpeedWarning = masterAlarm = true;
        SetAnimation(animLightGearSpeed, 1);
    } else if (gearSpeedWarning) {
        SetAnimation(animLightGearSpeed, 1);
    }
    if (hullTemp > kWarnHullTemp) {
        SetAnimation(animLightOverheat, 1);
        masterAlarm = overheatWarning = true;
    }
}

// Only while the master alarm is set: darkens and clears it and the
// dynamic-pressure, lift-load and overheat warnings that are set, and clears
// the gear-speed warning, darkening its light unless the gear is lost.
// Damage lights stay lit, and a condition that still holds latches again in
// the next step.
void Dovrane::ResetMasterAlarm() {
    if (!masterAlarm) return;
    SetAnimation(animLightMasterAlarm, 0);
    masterAlarm = false;
    const struct {
        bool Dovrane::*flag;
        UINT Dovrane::*light;
    } kWarnings[] = {
        {&Dovrane::dynPressureWarning, &Dovrane::animLightDynPressure},
        {&Dovrane::liftLoadWarning, &Dovrane::animLightLiftLoad},
        {&Dovrane::overheatWarning, &Dovrane::animLightOverheat},
    };
    for (const auto& w : kWarnings) {
        if (!(this->*w.flag)) continue;
        SetAnimation(this->*w.light, 0);
        this->*w.flag = false;
    }
    if (gearSpeedWarning && !gear_.Lost()) SetAnimation(animLightGearSpeed, 0);
    gearSpeedWarning = false;
}
