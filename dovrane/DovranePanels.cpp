// The Dovrane's instruments painted into its cockpit texture: the fuel scale
// and counter, the payload lamp, the trim and lift-reference scales and the
// dynamic pressure, hull temperature and heat flux scales.
#include <cmath>

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "dovrane/DovraneScales.h"
#include "spaceplane/Text.h"
#include "spaceplane/VirtualCockpit.h"

namespace {

using namespace DovraneAreas;
using DovraneScales::HorizontalMarker;
using DovraneScales::kHorizontalMax;
using DovraneScales::Pixel;

// Markers on the scales are marker grey unless said otherwise.
constexpr DWORD kGrey = 210;

// The fuel scale: 160 pixels from full (0) to empty, a 35 x 5 marker, yellow
// from y 120 (a quarter left) and red below y 145.
constexpr int kFuelScaleRange = 160;
constexpr int kFuelMarkerW = 35, kFuelMarkerH = 5;
constexpr int kFuelLowY = 120, kFuelEmptyingY = 145;

// The counter's digits: 6 x 9 pixels each, digit d at x = 7 d of the strip.
constexpr int kDigitW = 6, kDigitH = 9, kDigitPitch = 7;
constexpr double kCounterMax = 999999;  // six digits
// The lamp images cover the whole lamp area.
constexpr int kLampW = 55, kLampH = 28;

}  // namespace

bool Dovrane::clbkVCRedrawEvent(int id, int event, SURFHANDLE surf) {
    if (!surf) return false;  // an area without a texture to paint
    for (DovranePart* p : parts_)
        if (p->VCRedrawEvent(id, event, surf)) return true;
    switch (id) {
    case kFuelScale: {
        oapiBltPanelAreaBackground(id, surf);
        const int y = Pixel(kFuelScaleRange - kFuelScaleRange * (GetPropellantMass(engines_.Tank()) / DovraneEngines::kTankMass));
        if (y < kFuelLowY)
            spaceplane::FillRGB(surf, kGrey, kGrey, kGrey, 0, y, kFuelMarkerW, kFuelMarkerH);
        else if (y <= kFuelEmptyingY)
            spaceplane::FillRGB(surf, 255, 255, 0, 0, y, kFuelMarkerW, kFuelMarkerH);
        else
            spaceplane::FillRGB(surf, 255, 0, 0, 0, y, kFuelMarkerW, kFuelMarkerH);
        return true;
    }
    case kFuelCounter: {
        // Repainted only when the whole-kilogram mass changes.
        double kg = GetPropellantMass(engines_.Tank()) + 0.5;
        if (!(kg > 0)) kg = 0;
        if (kg > kCounterMax) kg = kCounterMax;
        const int mass = static_cast<int>(kg);
        if (mass == shownFuelMass || !vcSurfaces[0]) return false;
        shownFuelMass = mass;
        char text[12];
        spaceplane::FormatPadded(text, sizeof text, mass, 6);
        for (int i = 0; text[i]; i++) {
            if (text[i] < '0' || text[i] > '9') continue;
            oapiBlt(surf, vcSurfaces[0], kDigitW * i, 0, kDigitPitch * (text[i] - '0'), 0, kDigitW, kDigitH);
        }
        return true;
    }
    case kPayloadLamp: {
        SURFHANDLE lamp = vcSurfaces[1];
        if (GetAttachmentStatus(payload_.Attachment())) lamp = vcSurfaces[payload_.Armed() ? 3 : 2];
        if (lamp) oapiBlt(surf, lamp, 0, 0, 0, 0, kLampW, kLampH);
        return true;
    }
    default: return false;
    }
}
