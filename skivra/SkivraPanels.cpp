// The Skivra's painted cockpit instruments: propellant bars and digits,
// scale markers, temperature readouts, radio frequencies, the payload lamp,
// the crew and cargo lists, the catalogue entry and the cabin air reserve.
#include <cstring>

#include "skivra/Skivra.h"
#include "spaceplane/Text.h"
#include "spaceplane/VirtualCockpit.h"

namespace {

using namespace SkivraAreas;

// Text colours, set on the device context.
const COLORREF kTextGreen = RGB(0, 254, 0);
const COLORREF kTextYellow = RGB(254, 254, 0);
const COLORREF kTextRed = RGB(254, 0, 0);
const COLORREF kTextGrey = RGB(208, 208, 208);

// Scales: markers 170 pixels along, a 5-pixel marker kept inside.
constexpr int kScaleLength = 170;
constexpr int kScaleLastX = 165;
constexpr double kFullTemperature = 1500;  // K

// A text of at most `chars` characters of src.
template <size_t N>
void Cut(char (&dst)[N], const char* src, size_t chars) {
    static_assert(N > 0, "buffer");
    size_t n = 0;
    if (src)
        while (n < chars && n + 1 < N && src[n]) n++;
    if (src) std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// Pixels from a number: truncated towards zero.
int Pixels(double x) { return (int)x; }

void HorizontalMarker(SURFHANDLE surf, double value, double fullScale) {
    int x = Pixels(value / fullScale * kScaleLength);
    if (x > kScaleLastX) x = kScaleLastX;
    if (x == 0) x = 1;
    spaceplane::FillRGB(surf, 210, 210, 210, x, 0, 5, 15);
}

void VerticalMarker(SURFHANDLE surf, int y) { spaceplane::FillRGB(surf, 210, 210, 210, 0, y, 50, 5); }

COLORREF TemperatureColour(double t) {
    double ratio = t / kFullTemperature;
    if (ratio > 0.9) return kTextRed;
    if (ratio < 0.8) return kTextGreen;
    return kTextYellow;
}

// The three tanks: bar and digit areas, and capacity in kg.
struct Tank {
    int bar, digits;
    PROPELLANT_HANDLE Skivra::*handle;
    double capacity;
};
const Tank kTanks[3] = {
    {kMainTankBar, kMainTankDigits, &Skivra::mainTank, 75000},
    {kOmsTankBar, kOmsTankDigits, &Skivra::omsTank, 5000},
    {kRcsTankBar, kRcsTankDigits, &Skivra::rcsTank, 1500},
};
const Tank& TankOf(int id) {
    for (const Tank& t : kTanks)
        if (t.bar == id || t.digits == id) return t;
    return kTanks[0];
}

}  // namespace

// w = mass / capacity × 260 + 1 pixels, yellow while under 52.
void Skivra::PaintTankBar(int id, SURFHANDLE surf) {
    const Tank& tank = TankOf(id);
    int w = Pixels(GetPropellantMass(this->*tank.handle) / tank.capacity * 260 + 1);
    if (w >= 52)
        spaceplane::FillRGB(surf, 2, 165, 2, 0, 0, w, 17);
    else
        spaceplane::FillRGB(surf, 255, 255, 0, 0, 0, w, 17);
}

void Skivra::PaintTankDigits(int id, SURFHANDLE surf) {
    char text[16];
    spaceplane::FormatPadded(text, sizeof text, Pixels(GetPropellantMass(this->*TankOf(id).handle) + 0.5), 5);
    spaceplane::PanelText(surf, 20).Write(20, 0, text, kTextGreen);
}

void Skivra::PaintScale(int id, SURFHANDLE surf) {
    switch (id) {
    case kDynPressureScale: HorizontalMarker(surf, GetDynPressure(), 75000); break;
    case kFuselageTempScale: HorizontalMarker(surf, fuselageTemp, kFullTemperature); break;
    case kHeatShieldTempScale: HorizontalMarker(surf, heatShieldTemp, kFullTemperature); break;
    case kWingTempScale: HorizontalMarker(surf, wingTemp, kFullTemperature); break;
    case kTopTempScale: HorizontalMarker(surf, topTemp, kFullTemperature); break;
    // Trim -1 at the top, +1 at 184; lift reference -2.25 m to 3.75 m.
    case kTrimScale: VerticalMarker(surf, Pixels((GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM) + 1) * 92)); break;
    case kLiftRefScale: VerticalMarker(surf, Pixels(((liftRefZ - 0.75) / 3 + 1) * 92)); break;
    default: break;
    }
}

void Skivra::PaintTemperatures(int, SURFHANDLE surf) {
    const struct {
        double t;
        int x, y;
    } readouts[4] = {{wingTemp, 0, 0}, {topTemp, 5, 20}, {heatShieldTemp, 5, 55}, {fuselageTemp, 100, 25}};
    spaceplane::PanelText text(surf, 18);
    for (const auto& r : readouts) {
        char digits[16];
        spaceplane::FormatPadded(digits, sizeof digits, Pixels(r.t - 273), 5);
        text.Write(r.x, r.y, digits, TemperatureColour(r.t));
    }
}

void Skivra::PaintFrequency(int id, SURFHANDLE surf) {
    DWORD receiver = id == kNav0Frequency ? 0 : 1;
    char text[32];
    spaceplane::FormatFixed(text, sizeof text, GetNavRecvFreq(receiver), 2);
    spaceplane::PanelText(surf, 40).Write(50, 0, text, kTextGreen);
}

// Release-payload while armed with a payload aboard, secured with one, blank
// without.
void Skivra::PaintPayloadLamp(int, SURFHANDLE surf) {
    int image = 0;
    if (GetAttachmentStatus(payloadAttachment)) image = jettisonArmed ? 2 : 1;
    if (vcSurfaces[image]) oapiBlt(surf, vcSurfaces[image], 0, 0, 0, 0, 61, 31, SURF_NO_CK);
}

void Skivra::PaintCrewList(int, SURFHANDLE surf) {
    spaceplane::PanelText text(surf, 12);
    for (int i = 0; i < 5; i++) {
        char shortName[24], name[40], function[24];
        Cut(shortName, crew.MemberName(i), 20);
        spaceplane::CopyText(name, sizeof name, shortName);
        if (crew.MemberPulse(i) == 0) {
            const size_t n = std::strlen(name);
            spaceplane::CopyText(name + n, sizeof name - n, "(DECEASED)");
        }
        Cut(function, crew.MemberFunction(i), 20);
        int y = 25 * i;
        if (i == selectedCrew) {
            text.WriteHighlighted(0, y, name);
            text.WriteHighlighted(159, y, function);
        } else {
            text.Write(0, y, name, kTextGrey);
            text.Write(159, y, function, kTextGrey);
        }
    }
}

void Skivra::PaintCargoList(int, SURFHANDLE surf) {
    spaceplane::PanelText text(surf, 12);
    for (int i = 0; i < 6; i++) {
        char row[24];
        Cut(row, cargo.GetSlotCargoDescription(i), 20);
        if (i == selectedCargoSlot)
            text.WriteHighlighted(0, 27 * i, row);
        else
            text.Write(0, 27 * i, row, kTextGrey);
    }
}

// A tick at the selected row joined to a foot at y = 165; red for a loaded
// slot.
void Skivra::PaintSlotBracket(int, SURFHANDLE surf) {
    int s = selectedCargoSlot;
    DWORD r = 210, g = 210, b = 210;
    if (cargo.IsSlotFull(s)) r = 255, g = 0, b = 0;
    spaceplane::FillRGB(surf, r, g, b, 0, 165, 13, 2);
    spaceplane::FillRGB(surf, r, g, b, 0, 29 * s, 2, 165 - 29 * s);
    spaceplane::FillRGB(surf, r, g, b, 2, 29 * s, 10, 2);
}

void Skivra::PaintCatalogueEntry(int, SURFHANDLE surf) {
    char entry[48];
    Cut(entry, shownCatalogueEntry, 40);
    spaceplane::PanelText(surf, 12).Write(0, 0, entry, kTextGrey);
}

// Days of air for the members aboard, right-aligned; with nobody aboard the
// air does not run out and the readout shows dashes.
void Skivra::PaintCabinAir(int, SURFHANDLE surf) {
    char text[32];
    double days = 0;
    if (CabinAirDays(days))
        spaceplane::FormatFixed(text, sizeof text, days, 2);
    else
        spaceplane::CopyText(text, sizeof text, "----");
    spaceplane::PanelText(surf, 18).Write(41 - 7 * (int)std::strlen(text), 0, text, kTextGrey);
}

namespace {

struct Painter {
    int area;
    void (Skivra::*paint)(int id, SURFHANDLE surf);
};
const Painter kPainters[] = {
    {kMainTankBar, &Skivra::PaintTankBar},
    {kOmsTankBar, &Skivra::PaintTankBar},
    {kRcsTankBar, &Skivra::PaintTankBar},
    {kMainTankDigits, &Skivra::PaintTankDigits},
    {kOmsTankDigits, &Skivra::PaintTankDigits},
    {kRcsTankDigits, &Skivra::PaintTankDigits},
    {kDynPressureScale, &Skivra::PaintScale},
    {kFuselageTempScale, &Skivra::PaintScale},
    {kHeatShieldTempScale, &Skivra::PaintScale},
    {kWingTempScale, &Skivra::PaintScale},
    {kTopTempScale, &Skivra::PaintScale},
    {kTrimScale, &Skivra::PaintScale},
    {kLiftRefScale, &Skivra::PaintScale},
    {kTempReadouts, &Skivra::PaintTemperatures},
    {kNav0Frequency, &Skivra::PaintFrequency},
    {kNav1Frequency, &Skivra::PaintFrequency},
    {kPayloadLamp, &Skivra::PaintPayloadLamp},
    {kCrewList, &Skivra::PaintCrewList},
    {kCargoSlotList, &Skivra::PaintCargoList},
    {kSelectedSlotBracket, &Skivra::PaintSlotBracket},
    {kCargoCatalogueEntry, &Skivra::PaintCatalogueEntry},
    {kCabinAir, &Skivra::PaintCabinAir},
};

}  // namespace

bool Skivra::clbkVCRedrawEvent(int id, int, SURFHANDLE surf) {
    for (const Painter& p : kPainters) {
        if (p.area != id) continue;
        // The lamp covers its whole area with an image; every other
        // instrument is drawn over the area as loaded.
        if (id != kPayloadLamp) oapiBltPanelAreaBackground(id, surf);
        (this->*p.paint)(id, surf);
        return true;
    }
    return false;
}
