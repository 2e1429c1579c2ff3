// The Dovrane's head-up display marks: the gear symbol, the speed-brake line
// in the virtual cockpit and the timed crew message.
#include <cstring>

#include "dovrane/Dovrane.h"
#include "spaceplane/HudMarks.h"

void Dovrane::clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hDC) {
    VESSEL2::clbkDrawHUD(mode, hps, hDC);
    if (!hps) return;
    spaceplane::DrawGearSymbol(hDC, *hps, gear_.Status(), oapiGetSimTime());
    if (oapiCockpitMode() == COCKPIT_VIRTUAL) {
        if (const char* brake = spaceplane::SpeedBrakeText(surfaces_.SpeedBrake()))
            TextOutA(hDC, 0, hps->H - 13, brake, static_cast<int>(strlen(brake)));
    }
    crew_.DrawMessage(hDC, 5, (hps->H / 60) * 15);
}
