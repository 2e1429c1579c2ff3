// The Dovrane's painted instruments, read back from the cockpit texture.
#include <algorithm>
#include <functional>

#include "dovrane_fixture.h"

namespace {

using namespace DovraneAreas;

constexpr DWORD kGrey = 0xD2D2D2, kYellow = 0xFFFF00, kRed = 0xFF0000;

class DovranePanelsTest : public DovraneTest {
protected:
    void SetUp() override {
        DovraneTest::SetUp();
        v = MakeDovrane("DV");
        ASSERT_NE(v, nullptr);
        d = D(v);
    }
    void Load(int seat = 0) { ASSERT_TRUE(sim::loadCockpit(v, COCKPIT_VIRTUAL, seat)); }
    // A new vessel in place of the first, made with the given scenario
    // lines, its cockpit shown.
    void Remake(const std::vector<std::string>& lines) {
        sim::destroyVessel(v);
        v = MakeDovrane("DV", lines);
        ASSERT_NE(v, nullptr);
        d = D(v);
        Load();
    }
    // A panel image of the vessel's last cockpit load.
    SURFHANDLE Image(int i) { return S(v)->Instruments().PanelImage(DovraneInstruments::Image(i)); }
    void SetFuel(double kg) { d->SetPropellantMass(S(v)->Engines().Tank(), kg); }

    // A pixel of the cockpit texture, relative to an area's top left.
    static DWORD Px(int area, int x, int y) {
        const sim::CockpitArea* a = sim::findArea(area);
        EXPECT_TRUE(a && a->painted) << "area " << area;
        DWORD rgb = 0xDEADBEEF;
        if (a) {
            EXPECT_TRUE(sim::surfacePixel(a->tgt, a->rect.left + x, a->rect.top + y, rgb)) << x << "," << y;
        }
        return rgb;
    }
    static DWORD SurfPx(SURFHANDLE s, int x, int y) {
        DWORD rgb = 0xDEADBEEF;
        EXPECT_TRUE(sim::surfacePixel(s, x, y, rgb));
        return rgb;
    }
    // Whether the w x h block at (x, y) of an area shows the block at
    // (sx, sy) of a surface.
    static bool Shows(int area, int x, int y, SURFHANDLE src, int sx, int sy, int w, int h) {
        for (int j = 0; j < h; j++)
            for (int i = 0; i < w; i++)
                if (Px(area, x + i, y + j) != SurfPx(src, sx + i, sy + j)) return false;
        return true;
    }
    // The area's rows as they stand now.
    static std::vector<DWORD> Block(int area) {
        const sim::CockpitArea* a = sim::findArea(area);
        std::vector<DWORD> px;
        if (!a) return px;
        for (int y = 0; y < a->rect.bottom - a->rect.top; y++)
            for (int x = 0; x < a->rect.right - a->rect.left; x++) px.push_back(Px(area, x, y));
        return px;
    }

    sim::Vessel* v = nullptr;
    Dovrane* d = nullptr;
};

TEST_F(DovranePanelsTest, FuelMarkerTurnsYellowAtAQuarterAndRedBelowTheLastTenth) {
    Load();
    const DWORD background = Px(kFuelScale, 10, 150);
    const struct {
        double kg;
        int y;
        DWORD colour;
    } cases[] = {
        {125000, 0, kGrey},     // full
        {31250, 120, kYellow},  // 25 %
        {12500, 144, kYellow},  // 10 %
        {10937.5, 146, kRed},   // 8.75 %
        {0, 160, kRed},         // empty
    };
    for (const auto& c : cases) {
        SetFuel(c.kg);
        sim::cockpitFrame();
        EXPECT_EQ(Px(kFuelScale, 0, c.y), c.colour) << c.kg;
        EXPECT_EQ(Px(kFuelScale, 34, c.y + 4), c.colour) << c.kg;
        EXPECT_NE(Px(kFuelScale, 10, c.y + 5), c.colour) << c.kg;
        if (c.y > 0) {
            EXPECT_NE(Px(kFuelScale, 10, c.y - 1), c.colour) << c.kg;
        }
    }
    // The last marker's place shows the scale again once it moves on.
    SetFuel(125000);
    sim::cockpitFrame();
    EXPECT_EQ(Px(kFuelScale, 10, 162), Px(kFuelScale, 10, 100));
    EXPECT_EQ(Px(kFuelScale, 10, 150), background);
}

TEST_F(DovranePanelsTest, CounterAtZeroDrawsNothingUntilTheMassChanges) {
    SetFuel(0);
    // What the texture shows in the counter's place before the cockpit comes up.
    SURFHANDLE tex = oapiGetTextureHandle(S(v)->CockpitMesh(), 13);
    ASSERT_NE(tex, nullptr);
    std::vector<DWORD> before;
    for (int y = 213; y < 222; y++)
        for (int x = 263; x < 299; x++) before.push_back(SurfPx(tex, x, y));
    Load();
    sim::cockpitFrame();
    EXPECT_EQ(Block(kFuelCounter), before);
    EXPECT_EQ(S(v)->Instruments().ShownFuelMass(), 0);

    SetFuel(7.2);
    sim::cockpitFrame();
    EXPECT_EQ(S(v)->Instruments().ShownFuelMass(), 7);
    EXPECT_NE(Block(kFuelCounter), before);
    EXPECT_TRUE(Shows(kFuelCounter, 30, 0, S(v)->Instruments().PanelImage(DovraneInstruments::kDigitStrip), 49, 0, 6,
                      9));  // "000007": the last digit is a 7
}

TEST_F(DovranePanelsTest, CounterRoundsToWholeKilogramsAndRepaintsOnlyOnAChange) {
    SetFuel(124999.6);
    Load();
    EXPECT_EQ(S(v)->Instruments().ShownFuelMass(), 125000);
    SURFHANDLE strip = S(v)->Instruments().PanelImage(DovraneInstruments::kDigitStrip);
    ASSERT_TRUE(sim::isSurface(strip));
    // The strip's digits differ, so each block tells which digit it is.
    ASSERT_FALSE(Shows(kFuelCounter, 0, 0, strip, 14, 0, 6, 9) && Shows(kFuelCounter, 0, 0, strip, 7, 0, 6, 9));
    const char* shown = "125000";
    for (int i = 0; i < 6; i++)
        EXPECT_TRUE(Shows(kFuelCounter, 6 * i, 0, strip, 7 * (shown[i] - '0'), 0, 6, 9)) << "digit " << i;

    // Painted over: the same whole kilogram leaves it as it is.
    const sim::CockpitArea* a = sim::findArea(kFuelCounter);
    ASSERT_NE(a, nullptr);
    oapiColourFill(a->tgt, 0x123456, a->rect.left, a->rect.top, 36, 9);
    SetFuel(125000.2);
    sim::cockpitFrame();
    EXPECT_EQ(Px(kFuelCounter, 0, 0), 0x123456u);
    SetFuel(124998.7);
    sim::cockpitFrame();
    EXPECT_EQ(S(v)->Instruments().ShownFuelMass(), 124999);
    EXPECT_TRUE(Shows(kFuelCounter, 30, 0, strip, 63, 0, 6, 9));  // ends in 9
}

TEST_F(DovranePanelsTest, HorizontalScalesHoldTheirMarkersWithinTheirLimits) {
    Load();
    const struct {
        int area;
        std::function<void()> set;
        int x;
    } cases[] = {
        {kHeatFluxScale, [this] { S(v)->Thermal().ShowHeatFlux(-40); }, 1},
        {kHeatFluxScale, [this] { S(v)->Thermal().ShowHeatFlux(40); }, 130},
        {kHeatFluxScale, [this] { S(v)->Thermal().ShowHeatFlux(0); }, 63},
        {kHullTempScale, [this] { Remake({"TEMP 650"}); }, 125},
        {kHullTempScale, [this] { Remake({"TEMP 900"}); }, 130},
        {kDynPressureScale, [this] { sim::pin(v, sim::FlightQty::DynPressure, 20000); }, 50},
        {kDynPressureScale, [this] { sim::pin(v, sim::FlightQty::DynPressure, 90000); }, 130},
    };
    for (const auto& c : cases) {
        c.set();
        sim::cockpitFrame();
        EXPECT_EQ(Px(c.area, c.x, 0), kGrey) << c.area << " at " << c.x;
        EXPECT_EQ(Px(c.area, c.x + 6, 20), kGrey) << c.area << " at " << c.x;
        EXPECT_NE(Px(c.area, c.x - 1, 10), kGrey) << c.area << " at " << c.x;
        EXPECT_NE(Px(c.area, c.x + 7, 10), kGrey) << c.area << " at " << c.x;
    }
}

TEST_F(DovranePanelsTest, LiftReferenceAndTrimMarkersSpanTheirScales) {
    Load();
    const struct {
        int area;
        std::function<void()> set;
        int y;
    } cases[] = {
        {kLiftRefScale, [this] { Remake({"COG -7"}); }, 0},
        {kLiftRefScale, [this] { Remake({"COG 3"}); }, 140},
        {kLiftRefScale, [this] { Remake({"COG -2"}); }, 70},
        {kTrimScale, [this] { v->ctrlActual[AIRCTRL_ELEVATORTRIM] = -1; }, 0},
        {kTrimScale, [this] { v->ctrlActual[AIRCTRL_ELEVATORTRIM] = 1; }, 140},
    };
    for (const auto& c : cases) {
        c.set();
        sim::cockpitFrame();
        EXPECT_EQ(Px(c.area, 0, c.y), kGrey) << c.area << " at " << c.y;
        EXPECT_EQ(Px(c.area, 34, c.y + 6), kGrey) << c.area << " at " << c.y;
        EXPECT_NE(Px(c.area, 10, c.y + 7), kGrey) << c.area << " at " << c.y;
        if (c.y > 0) {
            EXPECT_NE(Px(c.area, 10, c.y - 1), kGrey) << c.area << " at " << c.y;
        }
    }
}

TEST_F(DovranePanelsTest, PanelImagesAreMadeAnewOnEachLoadAndGoWithTheVessel) {
    Load();
    SURFHANDLE first[4];
    for (int i = 0; i < 4; i++) {
        first[i] = Image(i);
        EXPECT_TRUE(sim::isSurface(first[i])) << i;
    }
    int w = 0, h = 0;
    EXPECT_TRUE(sim::surfaceSize(first[0], w, h));
    EXPECT_EQ(w, 70);
    EXPECT_EQ(h, 10);
    EXPECT_TRUE(sim::surfaceSize(first[3], w, h));
    EXPECT_EQ(w, 55);
    EXPECT_EQ(h, 28);
    Load(1);
    // The last load's surfaces are gone: the host may hand their handles out
    // again, but only to a surface of the new load.
    std::vector<SURFHANDLE> now = {Image(0), Image(1), Image(2), Image(3)};
    for (const sim::CockpitArea& a : sim::cockpit().areas) now.insert(now.end(), {a.work, a.background, a.tgt});
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(sim::isSurface(Image(i))) << i;
        EXPECT_TRUE(!sim::isSurface(first[i]) || std::find(now.begin(), now.end(), first[i]) != now.end()) << i;
    }
    SURFHANDLE second[4];
    for (int i = 0; i < 4; i++) second[i] = Image(i);
    sim::destroyVessel(v);
    for (int i = 0; i < 4; i++) EXPECT_FALSE(sim::isSurface(second[i])) << i;
}

TEST_F(DovranePanelsTest, LampShowsNoPayloadWithNothingAttached) {
    Load();
    EXPECT_TRUE(
        Shows(kPayloadLamp, 0, 0, S(v)->Instruments().PanelImage(DovraneInstruments::kBlankLamp), 0, 0, 55, 28));
}

// The carrier on the runway with the Skivra on its back.
class DovraneCarrierPanels : public DovranePanelsTest {
protected:
    void SetUp() override {
        DovraneTest::SetUp();
        ASSERT_TRUE(sim::loadScenario(sim::world().root + "/Scenarios/Orlaq/DovraneCarrier.scn")) << Reports();
        v = sim::world().find("DV-01");
        ASSERT_NE(v, nullptr);
        d = D(v);
        ASSERT_NE(sim::attachedParent(sim::world().find("SK-01")), nullptr);
        Load();
    }
};

TEST_F(DovraneCarrierPanels, LampShowsThePayloadSecuredThenArmedForRelease) {
    EXPECT_TRUE(
        Shows(kPayloadLamp, 0, 0, S(v)->Instruments().PanelImage(DovraneInstruments::kSecuredLamp), 0, 0, 55, 28));
    EXPECT_FALSE(
        Shows(kPayloadLamp, 0, 0, S(v)->Instruments().PanelImage(DovraneInstruments::kArmedLamp), 0, 0, 55, 28));
    Click(v, kJettisonButton);
    sim::cockpitFrame();
    EXPECT_TRUE(
        Shows(kPayloadLamp, 0, 0, S(v)->Instruments().PanelImage(DovraneInstruments::kArmedLamp), 0, 0, 55, 28));
    Click(v, kJettisonButton);  // released
    // The release hands the focus to the Skivra: the carrier's cockpit is
    // no longer seen, and a look at it paints it.
    sim::cockpitFrame();
    sim::paintUnseenCockpit();
    EXPECT_TRUE(
        Shows(kPayloadLamp, 0, 0, S(v)->Instruments().PanelImage(DovraneInstruments::kBlankLamp), 0, 0, 55, 28));
}

}  // namespace
