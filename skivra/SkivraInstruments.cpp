#include "skivra/SkivraInstruments.h"

#include "spaceplane/VirtualCockpit.h"

namespace SkivraInstruments {

namespace {

// Scales: markers 170 pixels along, a 5-pixel marker kept inside.
constexpr int kScaleLength = 170;
constexpr int kScaleLastX = 165;

}  // namespace

void HorizontalMarker(SURFHANDLE surf, double value, double fullScale) {
    int x = Pixels(value / fullScale * kScaleLength);
    if (x > kScaleLastX) x = kScaleLastX;
    if (x == 0) x = 1;
    spaceplane::FillRGB(surf, 210, 210, 210, x, 0, 5, 15);
}

void VerticalMarker(SURFHANDLE surf, int y) { spaceplane::FillRGB(surf, 210, 210, 210, 0, y, 50, 5); }

}  // namespace SkivraInstruments
