// The Skivra's thermal and damage model: surface temperatures, heat and
// load failures of hull, wings and elevons, gear overload and collapse,
// latched warnings, cabin air and the crash rule.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "skivra/Skivra.h"
#include "spaceplane/Heating.h"
#include "spaceplane/Text.h"
#include "spaceplane/TwoPosition.h"
#include "spaceplane/Warnings.h"

namespace {

constexpr double kHeatLimit = 1500;      // K: above it a surface takes heat damage
constexpr double kHeatCertainty = 15;    // s above the limit until a failure is certain
constexpr double kOverheatWarning = 1425;
constexpr double kSpaceAirTemp = 240;    // K, used above 157 km
constexpr double kSpaceAltitude = 157000;
constexpr double kSurfaceHeatCapacity = 2349;
constexpr double kLiftLoadDivisor = 190;
constexpr double kAirPerMember = 2.1e-6;  // per second
constexpr UINT kLeftElevonGroup = 11, kRightElevonGroup = 12;
constexpr DWORD kHiddenGroupFlag = 0x2;
// EditAirfoil flags: reference point and wing area.
constexpr DWORD kEditReference = 0x01, kEditArea = 0x08;

// Angle-of-attack law of a surface's heat-transfer coefficient: windward
// surfaces (the heat shield) heat more with a larger angle, the others less.
double AoaLaw(double c, double alpha, bool windward) {
    // The added 1 makes the factor 1 at zero angle, where both kinds of surface get c. At 0.5 rad
    // a windward surface gets 1.5 c and the others c / 1.5; at -0.5 rad the two change places.
    double f = std::fabs(alpha) + 1;
    bool more = windward ? alpha >= 0 : alpha < 0;
    return more ? c * f : c / f;
}

}  // namespace

// --- Temperatures ------------------------------------------------------------

void Skivra::UpdateTemperatures(double dt) {
    // Stands in when there is no reference body or it has no atmosphere constants.
    double gamma = 1.4;
    if (OBJHANDLE body = GetSurfaceRef())
        if (const ATMCONST* atm = oapiGetPlanetAtmConstants(body)) gamma = atm->gamma;
    double mach = GetMachNumber();
    double ta = GetAltitude() > kSpaceAltitude ? kSpaceAirTemp : GetAtmTemperature();
    double alpha = GetAOA();
    // Stagnation temperature of the flow. At Mach 5 in 240 K air with gamma 1.4 it is 240 × (1 +
    // 0.2 × 25) = 1440 K.
    double t0 = ta * (1 + (gamma - 1) / 2 * mach * mach);
    // Uses the Reynolds number as last stored. With the 0.8 power, doubling it raises the
    // coefficients about 1.74 times.
    double h0 = std::pow(lastReynolds, 0.8) * 0.023 * 0.9;

    // Pointers to members let one loop serve four separate temperature fields. The table is built
    // anew on each call because its coefficients depend on h0.
    struct Surface {
        double Skivra::*temp;
        double coefficient;
        bool windward;
        double emissivity;
    };
    const Surface surfaces[4] = {
        {&Skivra::fuselageTemp, h0 * 0.0161 / 5, false, 0.9},
        {&Skivra::heatShieldTemp, h0 * 0.03 / 10, true, 0.9},
        {&Skivra::topTemp, h0 * 0.0161 / 5, false, 0.9},
        {&Skivra::wingTemp, h0 * 0.0175 / 5, false, 0.5},
    };
    for (const Surface& s : surfaces) {
        double k = AoaLaw(s.coefficient, alpha, s.windward);
        spaceplane::HeatSurface(this->*s.temp, t0, ta, k, s.emissivity, dt, kSurfaceHeatCapacity);
    }
}

// --- Heat damage -----------------------------------------------------------------

void Skivra::CheckHeatDamage() {
    double dt = oapiGetSimStep();
    struct HullPart {
        double Skivra::*temp;
        double Skivra::*heatTime;
        const char* message;
    };
    static const HullPart kHull[3] = {
        {&Skivra::fuselageTemp, &Skivra::fuselageHeatTime, "Fuselage Breach Due to Excessive Heat"},
        {&Skivra::heatShieldTemp, &Skivra::heatShieldHeatTime, "Heatshield Breach Due to Excessive Heat"},
        {&Skivra::topTemp, &Skivra::topHeatTime, "Upper Fusealge Breach Due to Excessive Heat"},
    };
    for (const HullPart& h : kHull) {
        if (this->*h.temp > kHeatLimit) {
            this->*h.heatTime += dt;
            // The chance is drawn once per step and grows with the time spent above the limit:
            // about 0.7 % at 10 s, 37 % at 14 s and practically certain from 15 s. A single step
            // at or below the limit sets the clock back to 0.
            if (oapiRand() < std::exp(this->*h.heatTime - kHeatCertainty)) {
                hullBreached = true;
                spaceplane::CopyText(StatusLine(), kStatusLineSize, h.message);
            }
        } else {
            this->*h.heatTime = 0;
        }
    }
    if (wingTemp > kHeatLimit) {
        wingHeatTime += dt;
        // Both wings share one temperature, so the side that breaks is drawn at random. A break
        // does not reset the clock; if the heat lasts, later draws can take the other wing too.
        if (oapiRand() < std::exp(wingHeatTime - kHeatCertainty)) BreakWing(rand() % 2 == 0, true);
    } else {
        wingHeatTime = 0;
    }
}

// --- Wings and elevons --------------------------------------------------------------

// A broken side takes the aileron and elevator at the opposite x along (the
// left wing sits at negative x, its surfaces at positive x). True when they
// were still there.
bool Skivra::DeleteElevonSurfaces(bool left) {
    CTRLSURFHANDLE& aileron = left ? rightAileron : leftAileron;
    CTRLSURFHANDLE& elevator = left ? rightElevator : leftElevator;
    // The aileron handle stands for the whole side: null means that its surfaces are already gone.
    // Clearing the handles below keeps a second break from deleting them twice.
    if (!aileron) return false;
    DelControlSurface(aileron);
    DelAnimation(left ? animRightAileron : animLeftAileron);
    aileron = nullptr;
    if (elevator) {
        DelControlSurface(elevator);
        DelAnimation(left ? animRightElevator : animLeftElevator);
        elevator = nullptr;
    }
    return true;
}

void Skivra::BreakWing(bool left, bool byHeat) {
    AIRFOILHANDLE& wing = left ? leftWingAirfoil : rightWingAirfoil;
    // A wing can be picked again after it has broken, so the airfoil is deleted only while its
    // handle is set.
    if (wing) {
        DelAirfoil(wing);
        wing = nullptr;
    }
    const char* message = left ? (byHeat ? "Left Wing Broken Due to Excessive Heat" : "Left wing Broken")
                               : (byHeat ? "Right Wing Broken Due to Excessive Heat" : "Right wing Broken");
    spaceplane::CopyText(StatusLine(), kStatusLineSize, message);
    (left ? leftWingBroken : rightWingBroken) = true;
    (left ? leftElevonBroken : rightElevonBroken) = true;
    // The deletion comes first in the condition so that it runs for heat as well. After a load
    // break the elevon message replaces the wing message if the surfaces were still there; after a
    // heat break the wing message stays.
    if (DeleteElevonSurfaces(left) && !byHeat)
        spaceplane::CopyText(StatusLine(), kStatusLineSize, left ? "Left Elevon Broken" : "Right Elevon Broken");
}

void Skivra::BreakElevon(bool left) {
    // Reports the elevon only if this call removed it, so a repeated break leaves the status line
    // alone.
    if (DeleteElevonSurfaces(left))
        spaceplane::CopyText(StatusLine(), kStatusLineSize, left ? "Left Elevon Broken" : "Right Elevon Broken");
    (left ? leftElevonBroken : rightElevonBroken) = true;
}

// --- Structural loads -------------------------------------------------------------------

void Skivra::CheckStructuralLoads() {
    double dt = oapiGetSimStep();
    double lm = GetLift() / kLiftLoadDivisor;
    double q = GetDynPressure();
    if (!(lm > 20000 || lm < -15000 || q > 75000)) return;
    // The excess over whichever lift limit applies; it is negative while the lift is within limits
    // and only the dynamic pressure is too high.
    double x = lm > 0 ? lm - 20000 : -15000 - lm;
    // Failures per second, taken from the worse of the two loads. A load figure of 30000 gives
    // 5e-5 × 10000 = 0.5, and a pressure of 85000 Pa gives 0.1. At least one limit is exceeded
    // here, so the larger term is positive.
    double rate = std::max(5e-5 * x, 1e-5 * (q - 75000));
    // Turns the rate into a chance for this step, so the risk over a given time does not depend on
    // the step length. At 0.5 per second a step of 0.02 s fails with a chance of about 1 %.
    if (!(oapiRand() < 1 - std::exp(-rate * dt))) return;
    switch (rand() % 5) {
    case 0: BreakWing(true, false); break;
    case 1: BreakWing(false, false); break;
    case 2: BreakElevon(true); break;
    case 3: BreakElevon(false); break;
    default: spaceplane::CopyText(StatusLine(), kStatusLineSize, "lifting Body Broken"); break;
    }
    masterAlarm = true;
    ApplyBreachDrag();
}

// A breached hull disturbs the lifting body: its lift comes from 1 m² at a
// random point to the side of the centre line, at most the vessel's size
// away.
void Skivra::ApplyBreachDrag() {
    if (!hullBreached) return;
    int k = rand() % 32768;
    double side = GetSize() * k / 32767.0;
    // The flags select only the reference point and the area, so the null coefficient function and
    // the zero chord and aspect ratio are not applied.
    EditAirfoil(bodyAirfoil, kEditReference | kEditArea, _V(side, 0, liftRefZ), nullptr, 0, 1, 0);
    masterAlarm = true;
    HideDamagedGroups();
}

void Skivra::HideDamagedGroups() {
    if (leftElevonBroken)
        if (MESHGROUP* g = oapiMeshGroup(mainMesh, kLeftElevonGroup)) g->UsrFlag |= kHiddenGroupFlag;
    if (rightElevonBroken)
        if (MESHGROUP* g = oapiMeshGroup(mainMesh, kRightElevonGroup)) g->UsrFlag |= kHiddenGroupFlag;
}

// --- Gear ---------------------------------------------------------------------------------

void Skivra::PutOnBelly() { SetGearTouchdown(0); }

void Skivra::CheckGearOverload() {
    if (GetDynPressure() > 60000 && gearStatus == spaceplane::kStoppedAt1) {
        masterAlarm = gearSpeedWarning = gearCollapsed = true;
        PutOnBelly();
    }
}

void Skivra::CheckGearCollapse() {
    if (!GroundContact()) return;
    VECTOR3 v;
    GetHorizonAirspeedVector(v);
    // The vertical component is positive upwards: touching down at 3 m/s leaves the gear standing,
    // at 5 m/s it collapses.
    if (v.y >= -4) return;
    masterAlarm = gearSpeedWarning = gearCollapsed = true;
    PutOnBelly();
    // The gear's stored travel and its animation go to 0 together, so that the drawn gear matches
    // the belly touchdown points.
    gearProc = 0;
    SetAnimation(animGear, 0);
    spaceplane::CopyText(StatusLine(), kStatusLineSize, "Gear Collapsed");
}

// --- Warnings ---------------------------------------------------------------------------------

void Skivra::UpdateWarningLights() {
    struct Latched {
        bool Skivra::*flag;
        UINT Skivra::*light;
    };
    static const Latched kDamageLights[6] = {
        {&Skivra::masterAlarm, &Skivra::animLightMasterAlarm},
        {&Skivra::hullBreached, &Skivra::animLightHullBreach},
        {&Skivra::rightElevonBroken, &Skivra::animLightRightElevon},
        {&Skivra::leftElevonBroken, &Skivra::animLightLeftElevon},
        {&Skivra::rightWingBroken, &Skivra::animLightRightWing},
        {&Skivra::leftWingBroken, &Skivra::animLightLeftWing},
    };
    // Lights are only switched on here, never off. This loop runs before the tests below, so a
    // master alarm they raise lights up on the next call.
    for (const Latched& l : kDamageLights)
        if (this->*l.flag) SetAnimation(this->*l.light, 1);

    double q = GetDynPressure();
    double lm = GetLift() / kLiftLoadDivisor;
    // The load warnings come at 80 % of the failure limits: 60000 of 75000 Pa, 16000 of 20000,
    // -12000 of -15000, and for the lowered gear 48000 of 60000 Pa.
    if (q > 60000) {
        SetAnimation(animLightDynPressure, 1);
        masterAlarm = dynPressureWarning = true;
    }
    if (lm > 16000 || lm < -12000) {
        SetAnimation(animLightLiftLoad, 1);
        masterAlarm = liftLoadWarning = true;
    }
    if (gearStatus == spaceplane::kStoppedAt1 && q > 48000) gearSpeedWarning = masterAlarm = true;
    if (fuselageTemp > kOverheatWarning || heatShieldTemp > kOverheatWarning || topTemp > kOverheatWarning ||
        wingTemp > kOverheatWarning) {
        SetAnimation(animLightOverheat, 1);
        overheatWarning = masterAlarm = true;
    }
    if (gearSpeedWarning) SetAnimation(animLightGearSpeed, 1);
}

void Skivra::ResetMasterAlarm() { spaceplane::ResetMasterAlarm(*this); }

// --- Cabin air and crash -------------------------------------------------------------------------

void Skivra::UseCabinAir(double dt) {
    int members = crew.CountMembers();
    int living = 0;
    for (int slot = 0; slot < members; slot++)
        if (crew.MemberPulse(slot) > 0) living++;
    cabinAir -= living * kAirPerMember * dt;
    // While air is left this is 1 or more and nobody dies. Below zero it falls quickly: at -0.001
    // it is e^-1 = 0.37, which gives each living member a 63 % chance of dying in the step.
    double p = std::exp(1000 * cabinAir);
    for (int slot = 0; slot < members; slot++) {
        if (oapiRand() > p && crew.MemberPulse(slot) > 0) {
            crew.SetMemberPulse(slot, 0);
            snprintf(CrewMessage(), kCrewMessageSize, "%s \" has died due to asphyxiation", crew.MemberName(slot));
        }
    }
}

bool Skivra::CabinAirDays(double& days) const {
    int members = crew.CountMembers();
    if (members <= 0) return false;
    // 0.18 is about one member's use in a day, 2.1e-6 × 86400 s. An overdrawn supply gives 0 days,
    // and the test above keeps the division from meeting zero members.
    days = std::max(0.0, cabinAir / (members * 0.18));
    return true;
}

void Skivra::CheckCrash() {
    // Uses the stored vertical speed, with a stricter limit than the gear's 4 m/s.
    if (!GroundContact() || !(lastVerticalSpeed < -6)) return;
    for (int slot = 0; slot < crew.CountMembers(); slot++) crew.SetMemberPulse(slot, 0);
    spaceplane::CopyText(StatusLine(), kStatusLineSize, "Oooh no ! Crash - All crew aboard killed");
}
