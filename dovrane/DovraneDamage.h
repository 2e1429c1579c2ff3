// The Dovrane's damage model: random structural failures beyond the lift
// load, dynamic pressure and hull temperature limits, the gear lost at speed
// or on a hard touchdown, the latched warning lights with the master alarm
// and its reset, and the dynamic pressure scale.
#pragma once

#include "dovrane/DovraneSubsystem.h"
#include "spaceplane/Warnings.h"

class DovraneDamage : public DovraneSubsystem {
public:
    explicit DovraneDamage(Dovrane& v) : DovraneSubsystem(v) {}

    // The warning lights, in the order their animations are made.
    enum Light {
        kMasterAlarmLight,
        kCanardLight,
        kRightElevonLight,
        kLeftElevonLight,
        kRightWingLight,
        kLeftWingLight,
        kDynPressureLight,
        kLiftLoadLight,
        kGearSpeedLight,
        kOverheatLight,
        kLightCount
    };
    // What a structural failure breaks, as the failure draw numbers them.
    enum Structure { kLeftWing, kRightWing, kLeftElevon, kRightElevon, kCanard, kStructureCount };
    // The warnings the master alarm latches with.
    enum Warning { kDynPressure, kLiftLoad, kGearSpeed, kOverheat, kWarningCount };

    void DefineCockpitAnimations() override;
    void PostStep(double simt, double simdt, double mjd) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;
    bool VCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    // Only while the master alarm is set: darkens and clears it and the
    // dynamic-pressure, lift-load and overheat warnings that are set, and
    // clears the gear-speed warning, darkening its light unless the gear is
    // lost. Damage lights stay lit, and a condition that still holds latches
    // again in the next step.
    void ResetMasterAlarm();

    bool MasterAlarm() const { return warnings_.masterAlarm; }
    bool Warned(Warning w) const { return warnings_.*kLatches[w]; }
    bool Broken(Structure s) const { return broken_[s]; }
    UINT LightAnimation(Light l) const { return lights_[l]; }

private:
    void CheckStructuralLoads();
    void Break(int kind);
    void CheckGearOverload();
    void CheckGearCollapse();
    void UpdateWarningLights();

    // Each warning's latch among the shared ones.
    static constexpr bool spaceplane::WarningLatches::*kLatches[kWarningCount] = {
        &spaceplane::WarningLatches::dynPressure, &spaceplane::WarningLatches::liftLoad,
        &spaceplane::WarningLatches::gearSpeed, &spaceplane::WarningLatches::overheat};
    spaceplane::WarningLatches warnings_;
    bool broken_[kStructureCount] = {};
    UINT lights_[kLightCount] = {};
};
