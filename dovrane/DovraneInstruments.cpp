#include "dovrane/DovraneInstruments.h"

#include <iterator>

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "dovrane/DovraneScales.h"
#include "spaceplane/Text.h"
#include "spaceplane/VirtualCockpit.h"

namespace {

using namespace DovraneAreas;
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

// The panel images' bitmap resources, in the order of Image.
constexpr int kImageResources[] = {1000, 1001, 1002, 1003};
static_assert(std::size(kImageResources) == DovraneInstruments::kImageCount, "one resource an image");

}  // namespace

DovraneInstruments::~DovraneInstruments() { spaceplane::ReleasePanelSurfaces(images_, std::size(images_)); }

// The last load's images go.
void DovraneInstruments::LoadVC(int) {
    spaceplane::ReleasePanelSurfaces(images_, std::size(images_));
    for (int i = 0; i < kImageCount; i++) images_[i] = spaceplane::LoadPanelSurface(moduleInstance, kImageResources[i]);
}

bool DovraneInstruments::VCRedrawEvent(int id, int, SURFHANDLE surf) {
    switch (id) {
    case kFuelScale: PaintFuelScale(surf); return true;
    case kFuelCounter: return PaintFuelCounter(surf);
    case kPayloadLamp: PaintPayloadLamp(surf); return true;
    default: return false;
    }
}

void DovraneInstruments::PaintFuelScale(SURFHANDLE surf) const {
    oapiBltPanelAreaBackground(kFuelScale, surf);
    const double full = vessel.GetPropellantMass(vessel.Engines().Tank()) / DovraneEngines::kTankMass;
    const int y = Pixel(kFuelScaleRange - kFuelScaleRange * full);
    if (y < kFuelLowY)
        spaceplane::FillRGB(surf, kGrey, kGrey, kGrey, 0, y, kFuelMarkerW, kFuelMarkerH);
    else if (y <= kFuelEmptyingY)
        spaceplane::FillRGB(surf, 255, 255, 0, 0, y, kFuelMarkerW, kFuelMarkerH);
    else
        spaceplane::FillRGB(surf, 255, 0, 0, 0, y, kFuelMarkerW, kFuelMarkerH);
}

// Repainted only when the whole-kilogram mass changes.
bool DovraneInstruments::PaintFuelCounter(SURFHANDLE surf) {
    double kg = vessel.GetPropellantMass(vessel.Engines().Tank()) + 0.5;
    if (!(kg > 0)) kg = 0;
    if (kg > kCounterMax) kg = kCounterMax;
    const int mass = static_cast<int>(kg);
    if (mass == shownFuelMass_ || !images_[kDigitStrip]) return false;
    shownFuelMass_ = mass;
    char text[12];
    spaceplane::FormatPadded(text, sizeof text, mass, 6);
    for (int i = 0; text[i]; i++) {
        if (text[i] < '0' || text[i] > '9') continue;
        oapiBlt(surf, images_[kDigitStrip], kDigitW * i, 0, kDigitPitch * (text[i] - '0'), 0, kDigitW, kDigitH);
    }
    return true;
}

void DovraneInstruments::PaintPayloadLamp(SURFHANDLE surf) const {
    const DovranePayload& payload = vessel.Payload();
    SURFHANDLE lamp = images_[kBlankLamp];
    if (vessel.GetAttachmentStatus(payload.Attachment())) lamp = images_[payload.Armed() ? kArmedLamp : kSecuredLamp];
    if (lamp) oapiBlt(surf, lamp, 0, 0, 0, 0, kLampW, kLampH);
}
