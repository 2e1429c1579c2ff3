// The markers the Dovrane's painted scales draw: a grey bar across a
// vertical scale or up a horizontal one, at a pixel position.
#pragma once

#include "Orbitersdk.h"

namespace DovraneScales {

// The last column a horizontal scale's marker may start at.
constexpr int kHorizontalMax = 130;

// A scale position in pixels, truncated towards zero. Positions far outside
// any area (and a value that is not a number) are held at a distance so the
// conversion stays defined; such a marker falls outside the area anyway.
int Pixel(double x);

// A 35 x 7 marker at row y of a vertical scale; a 7 x 21 one at column x of
// a horizontal scale.
void VerticalMarker(SURFHANDLE surf, int y);
void HorizontalMarker(SURFHANDLE surf, int x);

}  // namespace DovraneScales
