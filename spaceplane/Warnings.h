// The warnings both spaceplanes latch with their master alarm, and the
// master alarm reset their cockpits share.
#pragma once

#include "Orbitersdk.h"

namespace spaceplane {

// Each warning stays set until the master alarm is reset.
struct WarningLatches {
    bool masterAlarm = false, dynPressure = false, liftLoad = false, gearSpeed = false, overheat = false;
};

// The indicator animations that show them.
struct WarningLightIds {
    UINT masterAlarm, dynPressure, liftLoad, gearSpeed, overheat;
};

// Only while the master alarm is set: darkens and clears it and the
// dynamic-pressure, lift-load and overheat warnings that are set, and clears
// the gear-speed warning, darkening its light unless the gear is lost.
// Damage lights stay lit, and a condition that still holds latches again in
// the next step.
void ResetMasterAlarm(VESSEL& v, WarningLatches& w, const WarningLightIds& lights, bool gearLost);

}  // namespace spaceplane
