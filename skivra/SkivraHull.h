// The Skivra's hull, its thermal and damage model: the four surface
// temperatures and their heating, heat and load failures of hull, wings and
// elevons, the latched warnings with the master alarm, the damaged groups
// of the exterior mesh, and the crash rule.
#pragma once

#include "Orbitersdk.h"
#include "spaceplane/Subsystem.h"
#include "spaceplane/Warnings.h"

class Skivra;

// The heated surfaces, in the order of their saved lines.
enum class HullSurface : int { kFuselage = 0, kHeatShield = 1, kTop = 2, kWing = 3 };
constexpr int kHullSurfaces = 4;

// Damage stays once done.
struct HullDamage {
    bool hullBreached = false;
    bool rightElevonBroken = false, leftElevonBroken = false;
    bool rightWingBroken = false, leftWingBroken = false;
};

// Warnings latch until the master alarm is reset.
using HullWarnings = spaceplane::WarningLatches;

class SkivraHull : public spaceplane::SubsystemOf<Skivra> {
public:
    explicit SkivraHull(Skivra& v);

    double Temperature(HullSurface s) const { return temps_[static_cast<int>(s)]; }
    // Seconds the surface has been above the heat limit.
    double HeatTime(HullSurface s) const { return heatTimes_[static_cast<int>(s)]; }
    const HullDamage& Damage() const { return damage_; }
    const HullWarnings& Warnings() const { return warnings_; }
    double LastReynolds() const { return lastReynolds_; }

    // Set-ups of a test.
    void HoldTemperature(HullSurface s, double kelvin) { temps_[static_cast<int>(s)] = kelvin; }
    void HoldHeatTime(HullSurface s, double seconds) { heatTimes_[static_cast<int>(s)] = seconds; }
    void HoldHullBreached() { damage_.hullBreached = true; }
    void HoldLeftWingBroken() { damage_.leftWingBroken = true; }
    void HoldDynPressureWarning() { warnings_.dynPressure = true; }

    void RecordReynolds(double reynolds) { lastReynolds_ = reynolds; }
    // Only while the master alarm is set: darkens and clears it and the
    // dynamic-pressure, lift-load and overheat warnings that are set, and
    // clears the gear-speed warning, darkening its light unless the gear is
    // lost. Damage lights stay lit.
    void ResetMasterAlarm();
    // The gear was overloaded: the gear-speed warning and the master alarm.
    void LatchGearSpeedWarning();

    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;
    bool VCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    // Steps of the vessel's driver.
    void CheckStructuralLoads();
    void CheckHeatDamage();
    void HideDamagedGroups();
    void UpdateWarningLights();
    void UpdateTemperatures(double dt);
    void CheckCrash();
    void RecordVerticalSpeed();

private:
    void BreakWing(bool left, bool byHeat);
    void BreakElevon(bool left);
    void ApplyBreachDrag();
    void PaintTemperatures(SURFHANDLE surf) const;

    double temps_[kHullSurfaces] = {288, 288, 288, 288};
    double heatTimes_[kHullSurfaces] = {};
    HullDamage damage_;
    HullWarnings warnings_;
    double lastReynolds_ = 0;
    double lastVerticalSpeed_ = 0;
};
