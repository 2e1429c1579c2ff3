/*
 * Turns scale positions into whole pixels and paints grey marker bars through one shared fill
 * routine.
 */
#include "dovrane/DovraneScales.h"

#include "spaceplane/VirtualCockpit.h"

namespace DovraneScales {

namespace {

constexpr DWORD kGrey = 210;  // marker grey
constexpr int kVerticalMarkerW = 35, kVerticalMarkerH = 7;
constexpr int kHorizontalMarkerW = 7, kHorizontalMarkerH = 21;

}  // namespace

int Pixel(double x) {
    constexpr double kFar = 10000;
    // The negated test also catches a value that is not a number, since every comparison with it
    // is false; it becomes -10000.
    if (!(x > -kFar)) return -static_cast<int>(kFar);
    if (x > kFar) return static_cast<int>(kFar);
    return static_cast<int>(x);
}

void VerticalMarker(SURFHANDLE surf, int y) {
    spaceplane::FillRGB(surf, kGrey, kGrey, kGrey, 0, y, kVerticalMarkerW, kVerticalMarkerH);
}

void HorizontalMarker(SURFHANDLE surf, int x) {
    spaceplane::FillRGB(surf, kGrey, kGrey, kGrey, x, 0, kHorizontalMarkerW, kHorizontalMarkerH);
}

}  // namespace DovraneScales
