/*
 * Heats four surfaces from the airflow, turns heat and aerodynamic load into random failures, and
 * shows the result on lights and scales. UpdateTemperatures works on temps_, which the heat check,
 * the overheat warning and the gauges read. Failures set flags in damage_ and have the vessel's
 * surfaces removed; UpdateWarningLights turns those flags and the current loads into lights. Two
 * values carry over between steps: the Reynolds number recorded from outside, and the vertical
 * speed, which must be recorded after CheckCrash so that the check sees the speed before contact.
 */
#include "skivra/SkivraHull.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kit/HostCalls.h"
#include "skivra/Skivra.h"
#include "skivra/SkivraInstruments.h"
#include "skivra/SkivraMeshGroups.h"
#include "spaceplane/Heating.h"
#include "spaceplane/StateLines.h"
#include "spaceplane/Text.h"
#include "spaceplane/TwoPosition.h"
#include "spaceplane/VirtualCockpit.h"

namespace {

using namespace SkivraAreas;

constexpr double kHeatLimit = 1500;    // K: above it a surface takes heat damage
constexpr double kHeatCertainty = 15;  // s above the limit until a failure is certain
constexpr double kOverheatWarning = 1425;
constexpr double kSpaceAirTemp = 240;  // K, used above 157 km
constexpr double kSpaceAltitude = 157000;
constexpr double kSurfaceHeatCapacity = 2349;
constexpr double kLiftLoadDivisor = 190;
constexpr double kCrashSinkRate = -6;  // m/s at the step before touching down
constexpr double kFullTemperature = 1500;  // K, the right end of the cockpit scales
constexpr DWORD kHiddenGroupFlag = 0x2;

// A failed elevon hides the mesh group of the opposite side: by the
// vessel's rule the left elevon's failure hides the right-hand group, and
// the right one's the left-hand group.
constexpr UINT kGroupHiddenForLeftElevon = SkivraGroups::kElevonRight;
constexpr UINT kGroupHiddenForRightElevon = SkivraGroups::kElevonLeft;

// The saved lines of the surfaces, in the order of HullSurface.
const char* const kTempKeys[kHullSurfaces] = {"TEMP", "BTEMP", "TTEMP", "WTEMP"};

// Angle-of-attack law of a surface's heat-transfer coefficient: windward
// surfaces (the heat shield) heat more with a larger angle, the others less.
double AoaLaw(double c, double alpha, bool windward) {
    // Adding 1 keeps the factor at 1 for zero angle, so the two branches meet there. At alpha 0.5
    // rad a windward coefficient is multiplied by 1.5 and any other divided by it; at -0.5 they
    // swap.
    double f = std::fabs(alpha) + 1;
    bool more = windward ? alpha >= 0 : alpha < 0;
    return more ? c * f : c / f;
}

// Green below 1200 K, red above 1350 K and yellow between, so the digits turn red before the
// overheat warning at 1425 K.
COLORREF TemperatureColour(double t) {
    double ratio = t / kFullTemperature;
    if (ratio > 0.9) return SkivraInstruments::kTextRed;
    if (ratio < 0.8) return SkivraInstruments::kTextGreen;
    return SkivraInstruments::kTextYellow;
}

int Index(HullSurface s) { return static_cast<int>(s); }

}  // namespace

SkivraHull::SkivraHull(Skivra& v) : SubsystemOf(v) {}

bool SkivraHull::ParseScenarioLine(const char* line) {
    for (int i = 0; i < kHullSurfaces; i++) {
        if (!spaceplane::Keyword(line, kTempKeys[i])) continue;
        const char* p = line + strlen(kTempKeys[i]);
        double d;
        // A value that cannot be read or held leaves the earlier temperature, 288 K by default,
        // but the line still counts as handled.
        if (spaceplane::NextDouble(p, d) && spaceplane::TemperatureHeld(d)) temps_[i] = d;
        return true;
    }
    return false;
}

void SkivraHull::SaveState(FILEHANDLE scn) {
    for (int i = 0; i < kHullSurfaces; i++) kit::WriteScenarioFloat(scn, kTempKeys[i], temps_[i]);
}

// --- Temperatures ------------------------------------------------------------

void SkivraHull::UpdateTemperatures(double dt) {
    double gamma = 1.4;
    if (OBJHANDLE body = vessel.GetSurfaceRef())
        if (const ATMCONST* atm = oapiGetPlanetAtmConstants(body)) gamma = atm->gamma;
    double mach = vessel.GetMachNumber();
    double ta = vessel.GetAltitude() > kSpaceAltitude ? kSpaceAirTemp : vessel.GetAtmTemperature();
    double alpha = vessel.GetAOA();
    // The stagnation temperature drives the heating: at Mach 5 in 240 K air with gamma 1.4 it is
    // 240 * (1 + 0.2 * 25) = 1440 K.
    double t0 = ta * (1 + (gamma - 1) / 2 * mach * mach);
    // Zero until a Reynolds number is recorded, which makes all four coefficients below zero too.
    double h0 = std::pow(lastReynolds_, 0.8) * 0.023 * 0.9;

    struct Surface {
        double coefficient;
        bool windward;
        double emissivity;
    };
    const Surface surfaces[kHullSurfaces] = {
        {h0 * 0.0161 / 5, false, 0.9},  // fuselage
        {h0 * 0.03 / 10, true, 0.9},    // heat shield
        {h0 * 0.0161 / 5, false, 0.9},  // upper fuselage
        {h0 * 0.0175 / 5, false, 0.5},  // wings
    };
    for (int i = 0; i < kHullSurfaces; i++) {
        const Surface& s = surfaces[i];
        double k = AoaLaw(s.coefficient, alpha, s.windward);
        spaceplane::HeatSurface(temps_[i], t0, ta, k, s.emissivity, dt, kSurfaceHeatCapacity);
    }
}

// --- Heat damage -----------------------------------------------------------------

void SkivraHull::CheckHeatDamage() {
    double dt = oapiGetSimStep();
    // The hull's surfaces breach; the wings break.
    static const struct {
        HullSurface surface;
        const char* message;
    } kHullParts[3] = {
        {HullSurface::kFuselage, "Fuselage Breach Due to Excessive Heat"},
        {HullSurface::kHeatShield, "Heatshield Breach Due to Excessive Heat"},
        {HullSurface::kTop, "Upper Fusealge Breach Due to Excessive Heat"},
    };
    for (const auto& part : kHullParts) {
        const int i = Index(part.surface);
        if (temps_[i] > kHeatLimit) {
            heatTimes_[i] += dt;
            // Drawn anew on each step above the limit: the chance is exp(-5), about 0.7 %, at 10 s
            // and reaches 1 at 15 s. Cooling to 1500 K or less restarts the count.
            if (oapiRand() < std::exp(heatTimes_[i] - kHeatCertainty)) {
                damage_.hullBreached = true;
                spaceplane::CopyText(vessel.StatusLine(), Skivra::kStatusLineSize, part.message);
            }
        } else {
            heatTimes_[i] = 0;
        }
    }
    const int wing = Index(HullSurface::kWing);
    if (temps_[wing] > kHeatLimit) {
        heatTimes_[wing] += dt;
        // One temperature stands for both wings, so a coin toss picks the side that breaks.
        if (oapiRand() < std::exp(heatTimes_[wing] - kHeatCertainty)) BreakWing(rand() % 2 == 0, true);
    } else {
        heatTimes_[wing] = 0;
    }
}

// --- Wings and elevons --------------------------------------------------------------

void SkivraHull::BreakWing(bool left, bool byHeat) {
    vessel.surfaces.RemoveWing(left);
    const char* message = left ? (byHeat ? "Left Wing Broken Due to Excessive Heat" : "Left wing Broken")
                               : (byHeat ? "Right Wing Broken Due to Excessive Heat" : "Right wing Broken");
    spaceplane::CopyText(vessel.StatusLine(), Skivra::kStatusLineSize, message);
    (left ? damage_.leftWingBroken : damage_.rightWingBroken) = true;
    (left ? damage_.leftElevonBroken : damage_.rightElevonBroken) = true;
    // Losing a wing takes its elevon too. In a load failure the elevon text replaces the wing text
    // when this call returns true; a heat failure keeps its own message.
    if (vessel.surfaces.RemoveElevonSurfaces(left) && !byHeat)
        spaceplane::CopyText(vessel.StatusLine(), Skivra::kStatusLineSize,
                             left ? "Left Elevon Broken" : "Right Elevon Broken");
}

void SkivraHull::BreakElevon(bool left) {
    if (vessel.surfaces.RemoveElevonSurfaces(left))
        spaceplane::CopyText(vessel.StatusLine(), Skivra::kStatusLineSize,
                             left ? "Left Elevon Broken" : "Right Elevon Broken");
    (left ? damage_.leftElevonBroken : damage_.rightElevonBroken) = true;
}

// --- Structural loads -------------------------------------------------------------------

void SkivraHull::CheckStructuralLoads() {
    double dt = oapiGetSimStep();
    // Lift in newtons over 190: 3.8 MN gives the upper limit of 20000 tested below.
    double lm = vessel.GetLift() / kLiftLoadDivisor;
    double q = vessel.GetDynPressure();
    if (!(lm > 20000 || lm < -15000 || q > 75000)) return;
    double x = lm > 0 ? lm - 20000 : -15000 - lm;
    // Failures per second, from the worse of the two excesses; the entry test guarantees that at
    // least one is positive. With lm = 30000 and q = 60000, x is 10000, the rates are 0.5 and
    // -0.15, and 0.5 wins.
    double rate = std::max(5e-5 * x, 1e-5 * (q - 75000));
    // Turns the rate into a chance for this step, so that the risk over a second does not depend
    // on the step length: 0.5 per second over 0.1 s gives 1 - exp(-0.05), about 4.9 %.
    if (!(oapiRand() < 1 - std::exp(-rate * dt))) return;
    switch (rand() % 5) {
    case 0: BreakWing(true, false); break;
    case 1: BreakWing(false, false); break;
    case 2: BreakElevon(true); break;
    case 3: BreakElevon(false); break;
    default: spaceplane::CopyText(vessel.StatusLine(), Skivra::kStatusLineSize, "lifting Body Broken"); break;
    }
    warnings_.masterAlarm = true;
    ApplyBreachDrag();
}

// A breached hull disturbs the lifting body: its lift comes from 1 m² at a
// random point to the side of the centre line, at most the vessel's size
// away.
void SkivraHull::ApplyBreachDrag() {
    // Only the heat check or a test's set-up sets this flag, so a load failure moves the lift
    // point only on a hull already breached.
    if (!damage_.hullBreached) return;
    int k = rand() % 32768;
    vessel.surfaces.DisturbBodyLift(vessel.GetSize() * k / 32767.0);
    warnings_.masterAlarm = true;
    HideDamagedGroups();
}

void SkivraHull::HideDamagedGroups() {
    // The hiding bit is ORed in, so the group's other flags survive and repeated calls change
    // nothing more. A null group is skipped.
    if (damage_.leftElevonBroken)
        if (MESHGROUP* g = oapiMeshGroup(vessel.mainMesh, kGroupHiddenForLeftElevon)) g->UsrFlag |= kHiddenGroupFlag;
    if (damage_.rightElevonBroken)
        if (MESHGROUP* g = oapiMeshGroup(vessel.mainMesh, kGroupHiddenForRightElevon)) g->UsrFlag |= kHiddenGroupFlag;
}

// --- Warnings ---------------------------------------------------------------------------------

void SkivraHull::UpdateWarningLights() {
    const SkivraAnimationIds& a = vessel.anim;
    // The flags are copied before the load tests below, so a master alarm first raised there
    // lights its lamp on the next call. Lights are only switched on here; darkening the warnings
    // is left to ResetMasterAlarm.
    const struct {
        bool set;
        UINT light;
    } damageLights[6] = {
        {warnings_.masterAlarm, a.lightMasterAlarm},       {damage_.hullBreached, a.lightHullBreach},
        {damage_.rightElevonBroken, a.lightRightElevon},   {damage_.leftElevonBroken, a.lightLeftElevon},
        {damage_.rightWingBroken, a.lightRightWing},       {damage_.leftWingBroken, a.lightLeftWing},
    };
    for (const auto& l : damageLights)
        if (l.set) vessel.SetAnimation(l.light, 1);

    double q = vessel.GetDynPressure();
    double lm = vessel.GetLift() / kLiftLoadDivisor;
    // Warnings come at 80 % of the failure limits: 60000 of 75000 Pa here, 16000 of 20000 and
    // -12000 of -15000 for lift, 48000 of 60000 Pa for a lowered gear. A load still past its
    // threshold latches again after a reset.
    if (q > 60000) {
        vessel.SetAnimation(a.lightDynPressure, 1);
        warnings_.masterAlarm = warnings_.dynPressure = true;
    }
    if (lm > 16000 || lm < -12000) {
        vessel.SetAnimation(a.lightLiftLoad, 1);
        warnings_.masterAlarm = warnings_.liftLoad = true;
    }
    if (vessel.gear.Status() == spaceplane::kStoppedAt1 && q > 48000)
        warnings_.gearSpeed = warnings_.masterAlarm = true;
    bool overheated = false;
    for (double t : temps_) overheated = overheated || t > kOverheatWarning;
    if (overheated) {
        vessel.SetAnimation(a.lightOverheat, 1);
        warnings_.overheat = warnings_.masterAlarm = true;
    }
    if (warnings_.gearSpeed) vessel.SetAnimation(a.lightGearSpeed, 1);
}

void SkivraHull::LatchGearSpeedWarning() { warnings_.masterAlarm = warnings_.gearSpeed = true; }

void SkivraHull::ResetMasterAlarm() {
    const SkivraAnimationIds& a = vessel.anim;
    spaceplane::ResetMasterAlarm(vessel, warnings_,
                                 {a.lightMasterAlarm, a.lightDynPressure, a.lightLiftLoad, a.lightGearSpeed, a.lightOverheat},
                                 vessel.gear.Collapsed());
}

bool SkivraHull::VCMouseEvent(int id, int, VECTOR3&) {
    if (id != kMasterAlarmReset) return false;
    ResetMasterAlarm();
    return true;
}

// --- Crash ---------------------------------------------------------------------------------------

void SkivraHull::CheckCrash() {
    // Uses the recorded speed because contact may already have slowed the vessel. The limit is
    // strict: -6 m/s is survived, -6.5 is not.
    if (!vessel.GroundContact() || !(lastVerticalSpeed_ < kCrashSinkRate)) return;
    UmmuCrew& roster = vessel.crew.Roster();
    for (int slot = 0; slot < roster.CountMembers(); slot++) roster.SetMemberPulse(slot, 0);
    spaceplane::CopyText(vessel.StatusLine(), Skivra::kStatusLineSize, "Oooh no ! Crash - All crew aboard killed");
}

void SkivraHull::RecordVerticalSpeed() {
    VECTOR3 v;
    vessel.GetHorizonAirspeedVector(v);
    // The y axis of the horizon frame is vertical, so sinking is negative.
    lastVerticalSpeed_ = v.y;
}

// --- Instruments ---------------------------------------------------------------------------------

void SkivraHull::PaintTemperatures(SURFHANDLE surf) const {
    const struct {
        HullSurface s;
        int x, y;
    } readouts[4] = {{HullSurface::kWing, 0, 0},
                     {HullSurface::kTop, 5, 20},
                     {HullSurface::kHeatShield, 5, 55},
                     {HullSurface::kFuselage, 100, 25}};
    spaceplane::PanelText text(surf, 18);
    for (const auto& r : readouts) {
        double t = Temperature(r.s);
        char digits[16];
        // Shown in Celsius and cut towards zero, while the colour is chosen from kelvin: 1300 K
        // reads 1027 in yellow.
        spaceplane::FormatPadded(digits, sizeof digits, SkivraInstruments::Pixels(t - 273), 5);
        text.Write(r.x, r.y, digits, TemperatureColour(t));
    }
}

// The temperature scales and readouts, and the dynamic pressure's scale.
bool SkivraHull::VCRedrawEvent(int id, int, SURFHANDLE surf) {
    const struct {
        int area;
        HullSurface s;
    } kScales[4] = {{kFuselageTempScale, HullSurface::kFuselage},
                    {kHeatShieldTempScale, HullSurface::kHeatShield},
                    {kWingTempScale, HullSurface::kWing},
                    {kTopTempScale, HullSurface::kTop}};
    for (const auto& scale : kScales) {
        if (scale.area != id) continue;
        oapiBltPanelAreaBackground(id, surf);
        SkivraInstruments::HorizontalMarker(surf, Temperature(scale.s), kFullTemperature);
        return true;
    }
    if (id == kDynPressureScale) {
        oapiBltPanelAreaBackground(id, surf);
        // Full scale is the 75000 Pa above which structural failures begin, so 37500 Pa puts the
        // marker at pixel 85; higher pressures hold it at the right end.
        SkivraInstruments::HorizontalMarker(surf, vessel.GetDynPressure(), 75000);
        return true;
    }
    if (id == kTempReadouts) {
        oapiBltPanelAreaBackground(id, surf);
        PaintTemperatures(surf);
        return true;
    }
    return false;
}
