// Head-up display marks shared by the spaceplanes.
#pragma once

#include "Orbitersdk.h"

namespace spaceplane {

// Draws the landing-gear symbol with the pens the host selected: steady while
// the gear is down (1), blinking once a second while it moves (2, 3), not at
// all when up. Nothing is drawn when the HUD centre lies too far outside.
void DrawGearSymbol(HDC hDC, const HUDPAINTSPEC& hps, int gearStatus, double simt);

// The speed-brake line for a deployment of 0..1 in tenths, rounded down;
// null below 0.1.
const char* SpeedBrakeText(double speedBrake);

// Writes a timed message line at (x, y) while its timer runs, then counts
// the timer down by the simulation step, not below 0. A message thus ages
// only while the HUD is drawn.
void DrawTimedMessage(HDC hDC, int x, int y, const char* text, double& timer);

}  // namespace spaceplane
