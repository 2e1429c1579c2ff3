/*
 * Clears latches and darkens their lights together, pairing each plain warning with its light in a
 * table; gear speed is handled apart because its light may have to outlive its latch.
 */
#include "spaceplane/Warnings.h"

namespace spaceplane {

void ResetMasterAlarm(VESSEL& v, WarningLatches& w, const WarningLightIds& lights, bool gearLost) {
    if (!w.masterAlarm) return;
    v.SetAnimation(lights.masterAlarm, 0);
    w.masterAlarm = false;
    const struct {
        bool WarningLatches::*flag;
        UINT light;
    } kCleared[3] = {
        {&WarningLatches::dynPressure, lights.dynPressure},
        {&WarningLatches::liftLoad, lights.liftLoad},
        {&WarningLatches::overheat, lights.overheat},
    };
    for (const auto& c : kCleared) {
        // A light whose latch is not set is left alone.
        if (!(w.*c.flag)) continue;
        v.SetAnimation(c.light, 0);
        w.*c.flag = false;
    }
    if (w.gearSpeed && !gearLost) v.SetAnimation(lights.gearSpeed, 0);
    w.gearSpeed = false;
}

}  // namespace spaceplane
