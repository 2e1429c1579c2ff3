// The Skivra's painted instruments, read back from the cockpit textures the
// host paints them into.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "skivra_fixture.h"

namespace {

using namespace SkivraAreas;

constexpr DWORD kMarkerGrey = 0xD2D2D2, kBarGreen = 0x02A502, kBarYellow = 0xFFFF00;
constexpr DWORD kTextGreen = 0x00FE00, kTextYellow = 0xFEFE00, kTextRed = 0xFE0000, kTextGrey = 0xD0D0D0;
constexpr DWORD kWhite = 0xFFFFFF, kBlack = 0x000000, kBracketRed = 0xFF0000;

using Ink = std::set<std::pair<int, int>>;

class SkivraPanelsTest : public SkivraTest {
protected:
    void Load(sim::Vessel* v) {
        ASSERT_TRUE(LoadVC(v));
        sim::cockpitFrame();
    }
    static DWORD Px(int area, int x, int y) { return AreaPixel(area, x, y); }
    // Where in the w x h box at (x, y) of an area the colour stands, from
    // the box's corner.
    static Ink InkIn(int area, int x, int y, int w, int h, DWORD colour) {
        Ink ink;
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++)
                if (Px(area, x + i, y + j) == colour) ink.insert({i, j});
        return ink;
    }
    // Where the host's bold Arial puts the fully covered pixels of a text,
    // written at the corner of a blank surface the given way.
    static Ink TextInk(const std::string& text, int height, DWORD colour, bool highlighted, int w, int h) {
        SURFHANDLE s = oapiCreateSurface(w, h);
        oapiColourFill(s, 0x123456);
        HDC hdc = oapiGetDC(s);
        HFONT font = CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(hdc, font);
        SetBkMode(hdc, highlighted ? OPAQUE : TRANSPARENT);
        SetBkColor(hdc, RGB(255, 255, 255));
        SetTextColor(hdc, RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
        TextOutA(hdc, 0, 0, text.c_str(), (int)text.size());
        SelectObject(hdc, old);
        DeleteObject(font);
        oapiReleaseDC(s, hdc);
        Ink ink;
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++) {
                DWORD px = 0;
                if (sim::surfacePixel(s, i, j, px) && px == colour) ink.insert({i, j});
            }
        oapiDestroySurface(s);
        return ink;
    }
    // Whether the area shows the text at (x, y) in that colour (black on
    // white when highlighted) and size.
    static bool ShowsText(int area, int x, int y, const std::string& text, int height, DWORD colour,
                          bool highlighted = false, int w = 200, int h = 0) {
        const sim::CockpitArea* a = sim::findArea(area);
        if (!a) return false;
        w = std::min<int>(w, a->rect.right - a->rect.left - x);
        if (!h) h = std::min<int>(height + 2, a->rect.bottom - a->rect.top - y);
        DWORD ink = highlighted ? kBlack : colour;
        Ink want = TextInk(text, height, ink, highlighted, w, h);
        Ink got = InkIn(area, x, y, w, h, ink);
        EXPECT_FALSE(want.empty()) << text;
        EXPECT_EQ(got, want) << "area " << area << " text \"" << text << "\"";
        if (highlighted) {
            EXPECT_FALSE(InkIn(area, x, y, w, h, kWhite).empty()) << text;
        }
        return got == want;
    }
};

// w = mass / capacity × 260 + 1: one yellow pixel when empty, the whole
// 261 pixels green when full, green from 52 pixels on.
TEST_F(SkivraPanelsTest, TankBarsGrowWithTheirMassAndTurnGreenAt52Pixels) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    Load(v);
    const struct {
        int area;
        PROPELLANT_HANDLE tank;
        double kg;
        int w;
        DWORD colour;
    } cases[] = {
        {kMainTankBar, s->engines.MainTank(), 0, 1, kBarYellow},      {kMainTankBar, s->engines.MainTank(), 75000, 261, kBarGreen},
        {kMainTankBar, s->engines.MainTank(), 14700, 51, kBarYellow},  // 19.6 %
        {kOmsTankBar, s->engines.OmsTank(), 981, 52, kBarGreen},       {kOmsTankBar, s->engines.OmsTank(), 961, 50, kBarYellow},
        {kRcsTankBar, s->engines.RcsTank(), 750, 131, kBarGreen},
    };
    for (const auto& c : cases) {
        v->iface->SetPropellantMass(c.tank, c.kg);
        sim::cockpitFrame();
        for (int y : {0, 16}) {
            EXPECT_EQ(Px(c.area, 0, y), c.colour) << c.kg;
            EXPECT_EQ(Px(c.area, c.w - 1, y), c.colour) << c.kg;
        }
        if (c.w < 261) {
            EXPECT_NE(Px(c.area, c.w, 8), c.colour) << c.kg;
        }
    }
}

TEST_F(SkivraPanelsTest, TankDigitsShowTheMassToTheNearestKilogram) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Load(v);
    v->iface->SetPropellantMass(S(v)->engines.MainTank(), 74999.5);
    v->iface->SetPropellantMass(S(v)->engines.OmsTank(), 12.4);
    sim::cockpitFrame();
    EXPECT_TRUE(ShowsText(kMainTankDigits, 20, 0, "75000", 20, kTextGreen, false, 69, 17));
    EXPECT_TRUE(ShowsText(kOmsTankDigits, 20, 0, "00012", 20, kTextGreen, false, 69, 17));
    EXPECT_TRUE(ShowsText(kRcsTankDigits, 20, 0, "01500", 20, kTextGreen, false, 69, 17));
}

// x = value / full scale × 170, 1 at 0, held at 165 from full scale on.
TEST_F(SkivraPanelsTest, ScaleMarkersSitAtTheirValues) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    Load(v);
    const struct {
        double q;
        int x;
    } pressures[] = {{0, 1}, {37500, 85}, {75000, 165}, {80000, 165}};
    for (const auto& c : pressures) {
        sim::pin(v, sim::FlightQty::DynPressure, c.q);
        sim::cockpitFrame();
        for (int dx : {0, 4}) EXPECT_EQ(Px(kDynPressureScale, c.x + dx, 14), kMarkerGrey) << c.q;
        if (c.x > 0) {
            EXPECT_NE(Px(kDynPressureScale, c.x - 1, 7), kMarkerGrey) << c.q;
        }
        if (c.x < 165) {
            EXPECT_NE(Px(kDynPressureScale, c.x + 5, 7), kMarkerGrey) << c.q;
        }
        EXPECT_NE(Px(kDynPressureScale, c.x, 15), kMarkerGrey) << c.q;
    }
    // Each temperature scale follows its own temperature.
    s->hull.HoldTemperature(HullSurface::kFuselage, 750);
    s->hull.HoldTemperature(HullSurface::kHeatShield, 1500);
    s->hull.HoldTemperature(HullSurface::kWing, 0);
    s->hull.HoldTemperature(HullSurface::kTop, 3000);
    sim::cockpitFrame();
    EXPECT_EQ(Px(kFuselageTempScale, 85, 7), kMarkerGrey);
    EXPECT_EQ(Px(kHeatShieldTempScale, 165, 7), kMarkerGrey);
    EXPECT_EQ(Px(kWingTempScale, 1, 7), kMarkerGrey);
    EXPECT_EQ(Px(kTopTempScale, 169, 7), kMarkerGrey);
    EXPECT_NE(Px(kFuselageTempScale, 1, 7), kMarkerGrey);
    // Vertical: trim -1 at the top, +1 at 184; lift reference -2.25 m at
    // the top, 0.75 m at 92, 3.75 m at 184.
    const struct {
        double trim, lift;
        int trimY, liftY;
    } vertical[] = {{-1, -2.25, 0, 0}, {0, 0.75, 92, 92}, {1, 3.75, 184, 184}, {0.5, 2.25, 138, 138}};
    for (const auto& c : vertical) {
        v->ctrlLevel[AIRCTRL_ELEVATORTRIM] = v->ctrlActual[AIRCTRL_ELEVATORTRIM] = c.trim;
        s->surfaces.HoldLiftReference(c.lift);
        sim::cockpitFrame();
        for (int dy : {0, 4}) {
            EXPECT_EQ(Px(kTrimScale, 49, c.trimY + dy), kMarkerGrey) << c.trim;
            EXPECT_EQ(Px(kLiftRefScale, 0, c.liftY + dy), kMarkerGrey) << c.lift;
        }
        EXPECT_NE(Px(kTrimScale, 25, c.trimY + 5), kMarkerGrey) << c.trim;
        EXPECT_NE(Px(kLiftRefScale, 25, c.liftY + 5), kMarkerGrey) << c.lift;
    }
}

// Each readout in °C, coloured by its own temperature: red above 90 % of
// 1500 K, green below 80 %, yellow between.
TEST_F(SkivraPanelsTest, TemperatureReadoutsChangeColourAtTheirThresholds) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    Load(v);
    const struct {
        double wing, top, shield, fuselage;
    } rounds[] = {{1350, 1351, 1199, 1200}, {1351, 1199, 1200, 1350}, {1199, 1200, 1350, 1351},
                  {200, 272.5, 100000, 1}};  // below 0 C the digits carry a minus sign
    for (const auto& r : rounds) {
        s->hull.HoldTemperature(HullSurface::kWing, r.wing);
        s->hull.HoldTemperature(HullSurface::kTop, r.top);
        s->hull.HoldTemperature(HullSurface::kHeatShield, r.shield);
        s->hull.HoldTemperature(HullSurface::kFuselage, r.fuselage);
        sim::cockpitFrame();
        const struct {
            double t;
            int x, y;
        } readouts[] = {{r.wing, 0, 0}, {r.top, 5, 20}, {r.shield, 5, 55}, {r.fuselage, 100, 25}};
        for (const auto& o : readouts) {
            DWORD colour = o.t > 1350 ? kTextRed : (o.t < 1200 ? kTextGreen : kTextYellow);
            char digits[8];
            std::snprintf(digits, sizeof digits, "%05d", (int)(o.t - 273));
            EXPECT_TRUE(ShowsText(kTempReadouts, o.x, o.y, digits, 18, colour, false, 90, 19)) << o.t;
        }
    }
}

TEST_F(SkivraPanelsTest, FrequenciesShowBothReceivers) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    v->iface->SetNavRecv(0, 20);
    v->iface->SetNavRecv(1, 639);
    Load(v);
    EXPECT_TRUE(ShowsText(kNav0Frequency, 50, 0, "109.00", 40, kTextGreen, false, 158, 40));
    EXPECT_TRUE(ShowsText(kNav1Frequency, 50, 0, "139.95", 40, kTextGreen, false, 159, 40));
}

// Blank without a payload (armed or not), payload secured with one, release
// payload once the jettison button has armed.
TEST_F(SkivraPanelsTest, PayloadLampShowsItsThreeImages) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    Load(v);
    SURFHANDLE images[3];
    for (int i = 0; i < 3; i++) {
        images[i] = s->bay.LampImage(i);
        ASSERT_TRUE(sim::isSurface(images[i])) << "panel image " << 101 + i;
    }
    auto shows = [&](int image) {
        for (int y = 0; y < 31; y++)
            for (int x = 0; x < 61; x++) {
                DWORD want = 0, got = Px(kPayloadLamp, x, y);
                sim::surfacePixel(images[image], x, y, want);
                if (got != want) return false;
            }
        return true;
    };
    const DWORD kGround = 0x354135, kSecuredGreen = 0x189E29, kReleaseYellow = 0xFFF200;
    EXPECT_TRUE(shows(0));
    EXPECT_EQ(InkIn(kPayloadLamp, 0, 0, 61, 31, kGround).size(), 61u * 31u);
    s->bay.ArmJettison(true);
    sim::cockpitFrame();
    EXPECT_TRUE(shows(0));
    s->bay.ArmJettison(false);

    sim::Vessel* q = sim::createVessel("QV", "Quorvane", nullptr, nullptr);
    ASSERT_NE(q, nullptr);
    sim::postCreate(q);
    ASSERT_TRUE(v->iface->AttachChild(q->iface->GetHandle(), s->bay.PayloadAttachment(), q->iface->GetAttachmentHandle(true, 0)));
    sim::cockpitFrame();
    EXPECT_TRUE(shows(1));
    EXPECT_FALSE(InkIn(kPayloadLamp, 0, 0, 61, 31, kSecuredGreen).empty());
    EXPECT_TRUE(Click(v, kJettisonButton));
    sim::cockpitFrame();
    EXPECT_TRUE(shows(2));
    EXPECT_FALSE(InkIn(kPayloadLamp, 0, 0, 61, 31, kReleaseYellow).empty());

    // Loading the pilot seat again makes the images afresh; the vessel
    // leaves no image behind when it goes.
    ASSERT_TRUE(LoadVC(v));
    for (int i = 0; i < 3; i++) EXPECT_TRUE(sim::isSurface(s->bay.LampImage(i))) << i;
    for (int i = 0; i < 3; i++) images[i] = s->bay.LampImage(i);
    sim::destroyVessel(v);
    for (int i = 0; i < 3; i++) EXPECT_FALSE(sim::isSurface(images[i])) << i;
}

// Five rows 25 pixels apart: name (20 characters at most, "(DECEASED)"
// after it for a dead member) and function; the selected row black on white.
TEST_F(SkivraPanelsTest, CrewListShowsNamesFunctionsTheDeadAndTheSelectedRow) {
    sim::Vessel* v = InOrbit("SK", {"UMMUCREW Capt-Abcdefghijklmnopqrstuvwxy-41-65-74", "UMMUCREW Eng-Mira_Calloway-27-67-55"});
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(S(v)->crew.Roster().count, 2);
    S(v)->crew.Roster().members[0].pulse = 0;  // died aboard
    Load(v);
    EXPECT_TRUE(ShowsText(kCrewList, 0, 0, "Abcdefghijklmnopqrst(DECEASED)", 12, kTextGrey, true, 159));
    EXPECT_TRUE(ShowsText(kCrewList, 159, 0, "Capt", 12, kTextGrey, true, 24));
    EXPECT_TRUE(ShowsText(kCrewList, 0, 25, "Mira Calloway", 12, kTextGrey, false, 159));
    EXPECT_TRUE(ShowsText(kCrewList, 159, 25, "Eng", 12, kTextGrey));
    EXPECT_TRUE(InkIn(kCrewList, 0, 50, 191, 41, kTextGrey).empty());  // empty rows
    // The selection moves the highlight.
    EXPECT_TRUE(Click(v, kCrewNext));
    sim::cockpitFrame();
    EXPECT_TRUE(ShowsText(kCrewList, 0, 0, "Abcdefghijklmnopqrst(DECEASED)", 12, kTextGrey, false, 159));
    EXPECT_TRUE(ShowsText(kCrewList, 0, 25, "Mira Calloway", 12, kTextGrey, true, 159));
    EXPECT_TRUE(InkIn(kCrewList, 0, 0, 191, 14, kWhite).empty());
}

// Six slot rows 27 pixels apart ("none" for an empty slot), the bracket
// from the selected row down to its foot (red for a loaded slot), the
// catalogue entry ("NONE" before the first click) and the air reserve.
TEST_F(SkivraPanelsTest, CargoListBracketCatalogueAndAir) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    Load(v);
    for (int i = 0; i < 6; i++) EXPECT_TRUE(ShowsText(kCargoSlotList, 0, 27 * i, "none", 12, kTextGrey, i == 0)) << i;
    EXPECT_TRUE(ShowsText(kCargoCatalogueEntry, 0, 0, "NONE", 12, kTextGrey, false, 200, 12));
    // Empty slot 0: grey tick at the top, line down, foot at 165.
    EXPECT_EQ(Px(kSelectedSlotBracket, 11, 0), kMarkerGrey);
    EXPECT_EQ(Px(kSelectedSlotBracket, 0, 100), kMarkerGrey);
    EXPECT_EQ(Px(kSelectedSlotBracket, 12, 166), kMarkerGrey);
    EXPECT_NE(Px(kSelectedSlotBracket, 12, 0), kMarkerGrey);
    // Slot 2 selected and loaded from the catalogue, the bay open.
    s->bay.Place(1);
    sim::step(0.02);
    EXPECT_TRUE(Click(v, kCargoSlotNext));
    EXPECT_TRUE(Click(v, kCargoSlotNext));
    EXPECT_TRUE(Click(v, kCargoCatalogueNext));
    EXPECT_TRUE(Click(v, kCargoCatalogueAdd));
    ASSERT_EQ(s->cargo.Hold().slots[2].full, 1);
    sim::cockpitFrame();
    EXPECT_TRUE(ShowsText(kCargoSlotList, 0, 0, "none", 12, kTextGrey));
    std::string desc = std::string(s->cargo.Hold().slots[2].description).substr(0, 20);
    EXPECT_TRUE(ShowsText(kCargoSlotList, 0, 54, desc, 12, kTextGrey, true));
    std::string entry = std::string(s->cargo.ShownCatalogueEntry()).substr(0, 40);
    EXPECT_TRUE(ShowsText(kCargoCatalogueEntry, 0, 0, entry, 12, kTextGrey, false, 200, 12));
    EXPECT_EQ(Px(kSelectedSlotBracket, 11, 58), kBracketRed);
    EXPECT_EQ(Px(kSelectedSlotBracket, 0, 100), kBracketRed);
    EXPECT_EQ(Px(kSelectedSlotBracket, 12, 165), kBracketRed);
    EXPECT_NE(Px(kSelectedSlotBracket, 0, 57), kBracketRed);
    EXPECT_NE(Px(kSelectedSlotBracket, 0, 57), kMarkerGrey);
    // Air: 10.5 / (3 × 0.18) days, right-aligned.
    EXPECT_TRUE(ShowsText(kCabinAir, 6, 0, "19.44", 18, kTextGrey, false, 35, 16));
}

TEST_F(SkivraPanelsTest, CabinAirWithNobodyAboardShowsDashes) {
    sim::Vessel* v = InOrbit("SK", {"PRPLEVEL 0:1.0"});
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(S(v)->crew.Roster().count, 0);
    Load(v);
    EXPECT_TRUE(ShowsText(kCabinAir, 13, 0, "----", 18, kTextGrey, false, 28, 16));
    EXPECT_TRUE(InkIn(kCrewList, 0, 0, 191, 91, kTextGrey).empty());
    EXPECT_TRUE(InkIn(kCrewList, 0, 0, 191, 91, kBlack).empty());
}

// Position 1 paints nothing: the textures keep what they were loaded with.
TEST_F(SkivraPanelsTest, CabinPositionPaintsNothing) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(LoadVC(v, 1));
    SURFHANDLE tex = oapiGetTextureHandle(S(v)->vcMesh, 10);
    DWORD before = 0, after = 0;
    ASSERT_TRUE(sim::surfacePixel(tex, 98, 60, before));
    v->iface->SetPropellantMass(S(v)->engines.MainTank(), 75000);
    sim::cockpitFrame();
    ASSERT_TRUE(sim::surfacePixel(tex, 98, 60, after));
    EXPECT_EQ(after, before);
    EXPECT_NE(after, kBarGreen);
}

}  // namespace
