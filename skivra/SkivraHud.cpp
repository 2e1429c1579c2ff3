// The Skivra's head-up display marks: gear symbol, cockpit status lines and
// the two timed message lines.
#include <cstring>

#include "skivra/Skivra.h"
#include "spaceplane/HudMarks.h"
#include "spaceplane/TwoPosition.h"

namespace {

void Text(HDC hDC, int x, int y, const char* text) { TextOutA(hDC, x, y, text, static_cast<int>(strlen(text))); }

}  // namespace

void Skivra::clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hDC) {
    VESSEL2::clbkDrawHUD(mode, hps, hDC);
    // The base class has drawn its own marks by now; without a paint spec there is no height to
    // place ours by.
    if (!hps) return;
    spaceplane::DrawGearSymbol(hDC, *hps, gearStatus, oapiGetSimTime());

    if (oapiCockpitMode() == COCKPIT_VIRTUAL) {
        if (bayStatus == spaceplane::kStoppedAt1) Text(hDC, 0, hps->H - 50, "BAY");
        switch (GetAttitudeMode()) {
        case RCS_NONE: Text(hDC, 0, hps->H - 37, "RCS OFF"); break;
        case RCS_ROT: Text(hDC, 0, hps->H - 37, "RCS ROT"); break;
        case RCS_LIN: Text(hDC, 0, hps->H - 37, "RCS LIN"); break;
        default: break;
        }
        Text(hDC, 0, hps->H - 25, engineMode == kEngineOms ? "OMS" : (engineMode == kEngineOff ? "ENGINE OFF" : "MAIN"));
        // A null text means nothing to show, so this line stays blank.
        if (const char* brake = spaceplane::SpeedBrakeText(speedBrake)) Text(hDC, 0, hps->H - 13, brake);
    }

    // Integer division comes first, so heights go in steps: with H = 768, 768 / 60 is 12, putting
    // the crew line at y = 180 and the cargo line above it at 144.
    spaceplane::DrawTimedMessage(hDC, 5, (hps->H / 60) * 15, crewMessage, crewMessageTimer);
    spaceplane::DrawTimedMessage(hDC, 5, (hps->H / 60) * 12, cargoMessage, cargoMessageTimer);
}
