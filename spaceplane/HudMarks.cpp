/*
 * Draws the gear symbol, words the speed-brake line and shows timed messages. Only the message
 * timer is changed here; the rest is worked out afresh from the arguments.
 */
#include "spaceplane/HudMarks.h"

#include <cmath>
#include <cstring>

namespace spaceplane {

void DrawGearSymbol(HDC hDC, const HUDPAINTSPEC& hps, int gearStatus, double simt) {
    bool lit = gearStatus == 1;
    // Lit during the first half of each simulated second.
    if (gearStatus == 2 || gearStatus == 3) lit = simt - std::floor(simt) < 0.5;
    if (!lit) return;
    // A marker size of 40 gives e = 20 and q = 10, so each of the three boxes is 20 by 20.
    int e = hps.Markersize / 2;
    int q = e / 2;
    int cx = hps.CX, cy = hps.CY;
    // Skips the symbol once all its boxes, which reach 3e sideways and from 5e to e above the
    // centre, are outside.
    if (cx < -3 * e || cx >= hps.W + 3 * e || cy < e || cy >= hps.H + 5 * e) return;
    Rectangle(hDC, cx - q, cy - 5 * e, cx + q, cy - 4 * e);
    Rectangle(hDC, cx - 3 * e, cy - 2 * e, cx - 2 * e, cy - e);
    Rectangle(hDC, cx + 2 * e, cy - 2 * e, cx + 3 * e, cy - e);
}

const char* SpeedBrakeText(double s) {
    static const char* const kTexts[] = {"SPEEDBRAKE 10%", "SPEEDBRAKE 20%", "SPEEDBRAKE 30%",
                                         "SPEEDBRAKE 40%", "SPEEDBRAKE 50%", "SPEEDBRAKE 60%",
                                         "SPEEDBRAKE 70%", "SPEEDBRAKE 80%", "SPEEDBRAKE 90%"};
    static const double kFrom[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    if (s == 1.0) return "SPEEDBRAKE 100%";
    const char* text = nullptr;
    // The last threshold reached wins: 0.55 ends at "SPEEDBRAKE 50%".
    for (int i = 0; i < 9; i++)
        if (s >= kFrom[i]) text = kTexts[i];
    return text;
}

void DrawTimedMessage(HDC hDC, int x, int y, const char* text, double& timer) {
    if (!(timer > 0)) return;
    TextOutA(hDC, x, y, text, static_cast<int>(strlen(text)));
    timer -= oapiGetSimStep();
    if (timer < 0) timer = 0;
}

}  // namespace spaceplane
