// The master alarm reset both spaceplanes' cockpits share. Their vessels
// keep the same latches and indicator animations under the same names.
#pragma once

namespace spaceplane {

// Only while the master alarm is set: darkens and clears it and the
// dynamic-pressure, lift-load and overheat warnings that are set, and clears
// the gear-speed warning, darkening its light unless the gear is lost.
// Damage lights stay lit, and a condition that still holds latches again in
// the next step.
template <class Vessel>
void ResetMasterAlarm(Vessel& v) {
    if (!v.masterAlarm) return;
    v.SetAnimation(v.animLightMasterAlarm, 0);
    v.masterAlarm = false;
    const struct {
        bool Vessel::*flag;
        UINT Vessel::*light;
    } kWarnings[3] = {
        {&Vessel::dynPressureWarning, &Vessel::animLightDynPressure},
        {&Vessel::liftLoadWarning, &Vessel::animLightLiftLoad},
        {&Vessel::overheatWarning, &Vessel::animLightOverheat},
    };
    for (const auto& w : kWarnings) {
        if (!(v.*w.flag)) continue;
        v.SetAnimation(v.*w.light, 0);
        v.*w.flag = false;
    }
    if (v.gearSpeedWarning && !v.gearCollapsed) v.SetAnimation(v.animLightGearSpeed, 0);
    v.gearSpeedWarning = false;
}

}  // namespace spaceplane
