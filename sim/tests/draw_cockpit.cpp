// The virtual cockpit: painted areas with their kept background, redraw
// flags, mouse routing and the registrations a cockpit makes.
#include <vector>

#include "sim/tests/dds_fixture.h"
#include "sim/tests/flight_fixture.h"
#include "tests/support/temp_folder.h"

using namespace flighttest;

namespace {

class Cockpit : public ::testing::Test {
protected:
    void SetUp() override {
        sim::resetWorld(std::string());
        v = addVessel("Pilot", &tv);
        sim::world().focus = v;  // the camera is in its cockpit
        tex = oapiCreateSurface(64, 64);
        oapiColourFill(tex, oapiGetColour(50, 50, 50));
        oapiColourFill(tex, oapiGetColour(0, 0, 200), 10, 10, 4, 4);  // printed on the texture
        tv->loadVC = [this](int id) {
            if (id != 0) return false;
            oapiVCRegisterArea(38, _R(10, 10, 30, 20), PANEL_REDRAW_ALWAYS, PANEL_MOUSE_IGNORE,
                               PANEL_MAP_BGONREQUEST, tex);
            oapiVCRegisterArea(14, PANEL_REDRAW_USER, PANEL_MOUSE_LBDOWN | PANEL_MOUSE_RBDOWN);
            oapiVCSetAreaClickmode_Spherical(14, _V(-0.49, 0.687, 6.607), 0.02);
            oapiVCRegisterArea(11, PANEL_REDRAW_NEVER, PANEL_MOUSE_LBDOWN | PANEL_MOUSE_LBPRESSED);
            oapiVCSetAreaClickmode_Quadrilateral(11, _V(0, 0, 0), _V(1, 0, 0), _V(0, 1, 0), _V(1, 1, 0));
            // Overlaps 14, as the Skivra's engine selector does its RCS selector.
            oapiVCRegisterArea(23, PANEL_REDRAW_NEVER, PANEL_MOUSE_LBDOWN | PANEL_MOUSE_RBDOWN);
            oapiVCSetAreaClickmode_Spherical(23, _V(-0.49, 0.697, 6.624), 0.02);
            // Held events of both buttons, the release of the left one.
            oapiVCRegisterArea(29, PANEL_REDRAW_NEVER,
                               PANEL_MOUSE_LBDOWN | PANEL_MOUSE_RBDOWN | PANEL_MOUSE_LBUP | PANEL_MOUSE_LBPRESSED |
                                   PANEL_MOUSE_RBPRESSED);
            oapiVCSetAreaClickmode_Spherical(29, _V(0.487, 0.59, 6.569), 0.01);
            oapiVCRegisterArea(5, PANEL_REDRAW_NEVER, PANEL_MOUSE_LBDOWN | PANEL_MOUSE_LBPRESSED | PANEL_MOUSE_ONREPLAY);
            oapiVCSetNeighbours(-1, -1, -1, 1);
            VCHUDSPEC hud = {1, 2, {0, 1.002, 6.597}, 0.239};
            oapiVCRegisterHUD(&hud);
            VCMFDSPEC mfd = {1, 0};
            oapiVCRegisterMFD(0, &mfd);
            return true;
        };
        tv->redraw = [this](int id, int event, SURFHANDLE surf) {
            redraws.push_back({id, event});
            if (id != 38) return false;
            // Restore the background, then a bar of width w.
            EXPECT_TRUE(oapiBltPanelAreaBackground(38, surf));
            oapiColourFill(surf, oapiGetColour(2, 165, 2), 0, 5, barWidth, 5);
            return true;
        };
        tv->mouse = [this](int id, int event, VECTOR3& p) {
            clicks.push_back({id, event});
            points.push_back(p);
            lastPoint = p;
            return true;
        };
    }
    void TearDown() override { sim::resetWorld(std::string()); }
    DWORD texel(int x, int y) {
        DWORD c = 0;
        sim::surfacePixel(tex, x, y, c);
        return c;
    }
    TestVessel* tv = nullptr;
    sim::Vessel* v = nullptr;
    SURFHANDLE tex = nullptr;
    int barWidth = 15;
    std::vector<std::pair<int, int>> redraws, clicks;
    std::vector<VECTOR3> points;
    VECTOR3 lastPoint{};
    // One frame as the runner plays it: the step's time, then the cockpit.
    void frame(double dt = 0.1) {
        sim::world().simt += dt;
        sim::cockpitFrame();
    }
};

TEST_F(Cockpit, PaintedAreasDrawIntoTheirRectangleOverTheKeptBackground) {
    ASSERT_TRUE(sim::loadCockpit(v, COCKPIT_VIRTUAL, 0));
    EXPECT_EQ(sim::world().cockpitMode, COCKPIT_VIRTUAL);
    EXPECT_EQ(texel(10 + 14, 10 + 6), 0x02A502u);  // bar inside the area
    EXPECT_EQ(texel(10, 10), 0x0000C8u);           // background kept
    barWidth = 3;
    sim::cockpitFrame();
    EXPECT_EQ(texel(10 + 14, 10 + 6), 0x323232u);  // the old bar is gone
    EXPECT_EQ(texel(10 + 2, 10 + 6), 0x02A502u);
    EXPECT_EQ(texel(9, 16), 0x323232u);  // nothing outside the rectangle
    EXPECT_EQ(texel(30, 16), 0x323232u);
    // The same pixels relative to the area.
    DWORD px = 0;
    EXPECT_TRUE(sim::areaPixel(38, 2, 6, px));
    EXPECT_EQ(px, 0x02A502u);
    EXPECT_TRUE(sim::areaPixel(38, 19, 9, px));
    EXPECT_FALSE(sim::areaPixel(38, 20, 0, px));  // the rectangle's right edge is outside
    EXPECT_FALSE(sim::areaPixel(38, -1, 0, px));
    EXPECT_FALSE(sim::areaPixel(14, 0, 0, px));   // paints no texture
    sim::Cockpit& c = sim::cockpit();
    EXPECT_EQ(c.neighbours[3], 1);
    EXPECT_TRUE(c.hasHud);
    EXPECT_EQ(c.hud.ngroup, 2u);
    EXPECT_EQ(c.mfds.count(0), 1u);
}

TEST_F(Cockpit, RedrawFlagsDecideWhenAreasArePainted) {
    sim::loadCockpit(v, COCKPIT_VIRTUAL, 0);
    // At load every area with redraw flags is painted once.
    EXPECT_EQ(redraws, (std::vector<std::pair<int, int>>{{38, PANEL_REDRAW_INIT}, {14, PANEL_REDRAW_INIT}}));
    redraws.clear();
    sim::cockpitFrame();
    EXPECT_EQ(redraws, (std::vector<std::pair<int, int>>{{38, PANEL_REDRAW_ALWAYS}}));
    redraws.clear();
    oapiVCTriggerRedrawArea(-1, 14);
    oapiVCTriggerRedrawArea(-1, 99);  // no such area
    sim::cockpitFrame();
    EXPECT_EQ(redraws, (std::vector<std::pair<int, int>>{{38, PANEL_REDRAW_ALWAYS}, {14, PANEL_REDRAW_USER}}));
}

// Only a cockpit the camera is in is painted: outside it, or another
// vessel's cockpit, a frame paints nothing and a request waits; a look at it
// paints what is due once, in no time.
TEST_F(Cockpit, OnlyASeenCockpitIsPainted) {
    sim::loadCockpit(v, COCKPIT_VIRTUAL, 0);
    EXPECT_TRUE(sim::cockpitSeen());
    redraws.clear();
    sim::setCameraInternal(false);
    EXPECT_FALSE(sim::cockpitSeen());
    oapiVCTriggerRedrawArea(-1, 14);
    sim::cockpitFrame();
    sim::cockpitFrame();
    EXPECT_TRUE(redraws.empty());
    double stepSeen = -1;
    tv->redraw = [&](int id, int event, SURFHANDLE) {
        redraws.push_back({id, event});
        stepSeen = oapiGetSimStep();
        return false;
    };
    sim::world().simdt = 0.1;
    sim::paintUnseenCockpit();
    EXPECT_EQ(redraws, (std::vector<std::pair<int, int>>{{38, PANEL_REDRAW_ALWAYS}, {14, PANEL_REDRAW_USER}}));
    EXPECT_EQ(stepSeen, 0.0);
    EXPECT_EQ(sim::world().simdt, 0.1);
    redraws.clear();
    sim::paintUnseenCockpit();  // painted since: nothing
    EXPECT_TRUE(redraws.empty());
    sim::setCameraInternal(true);
    sim::cockpitFrame();
    EXPECT_EQ(redraws, (std::vector<std::pair<int, int>>{{38, PANEL_REDRAW_ALWAYS}}));
    // The camera in another vessel's cockpit.
    redraws.clear();
    sim::world().focus = addVessel("Other");
    EXPECT_FALSE(sim::cockpitSeen());
    sim::cockpitFrame();
    EXPECT_TRUE(redraws.empty());
}

// A painter that deletes its own vessel: the areas after it in the frame
// are not asked, and the vessel is gone once the frame is painted.
TEST_F(Cockpit, AVesselDeletedByItsPainterIsNotAskedAgain) {
    tv->loadVC = [this](int) {
        for (int id : {38, 39})
            oapiVCRegisterArea(id, _R(10, 10, 30, 20), PANEL_REDRAW_ALWAYS, PANEL_MOUSE_IGNORE, PANEL_MAP_BGONREQUEST,
                               tex);
        return true;
    };
    bool deleteNow = false;
    OBJHANDLE h = v;
    tv->redraw = [&](int id, int event, SURFHANDLE) {
        redraws.push_back({id, event});
        if (deleteNow && id == 38) oapiDeleteVessel(h);
        return false;
    };
    ASSERT_TRUE(sim::loadCockpit(v, COCKPIT_VIRTUAL, 0));
    redraws.clear();
    deleteNow = true;
    sim::cockpitFrame();
    EXPECT_EQ(redraws, (std::vector<std::pair<int, int>>{{38, PANEL_REDRAW_ALWAYS}}));
    EXPECT_EQ(sim::world().fromHandle(h), nullptr);
    EXPECT_EQ(sim::world().vessels.size(), 0u);
    sim::cockpitFrame();  // nobody's cockpit: nothing asked
    EXPECT_EQ(redraws.size(), 1u);
}

TEST_F(Cockpit, MouseEventsReachOnlyAreasThatAskForThem) {
    sim::loadCockpit(v, COCKPIT_VIRTUAL, 0);
    EXPECT_TRUE(sim::cockpitMouse(11, PANEL_MOUSE_LBDOWN, _V(0.25, 0.75, 0)));
    EXPECT_DOUBLE_EQ(lastPoint.y, 0.75);
    EXPECT_TRUE(sim::cockpitMouse(11, PANEL_MOUSE_LBPRESSED, _V(0.25, 0.8, 0)));
    EXPECT_FALSE(sim::cockpitMouse(11, PANEL_MOUSE_RBDOWN, _V(0, 0, 0)));
    EXPECT_FALSE(sim::cockpitMouse(38, PANEL_MOUSE_LBDOWN, _V(0, 0, 0)));  // painted only
    EXPECT_FALSE(sim::cockpitMouse(77, PANEL_MOUSE_LBDOWN, _V(0, 0, 0)));
    sim::world().playback = true;  // areas without the playback flag are quiet
    EXPECT_FALSE(sim::cockpitMouse(14, PANEL_MOUSE_LBDOWN, _V(0, 0, 0)));
    sim::world().playback = false;
    EXPECT_TRUE(sim::cockpitMouse(14, PANEL_MOUSE_RBDOWN, _V(0, 0, 0)));
    EXPECT_EQ(clicks.size(), 3u);
    sim::CockpitArea* sphere = sim::findArea(14);
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->shape, sim::CockpitArea::Sphere);
    EXPECT_DOUBLE_EQ(sphere->rad, 0.02);
}

TEST_F(Cockpit, ClicksAtAPointGoToTheAreaThere) {
    sim::loadCockpit(v, COCKPIT_VIRTUAL, 0);
    // On the quadrilateral: coordinates along its edges.
    EXPECT_TRUE(sim::cockpitClickAt(_V(0.25, 0.75, 0.005), PANEL_MOUSE_LBDOWN));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, 11);
    EXPECT_NEAR(lastPoint.x, 0.25, 1e-12);
    EXPECT_NEAR(lastPoint.y, 0.75, 1e-12);
    // Off its plane, beside it, or nowhere near an area: nothing.
    EXPECT_FALSE(sim::cockpitClickAt(_V(0.25, 0.75, 0.05), PANEL_MOUSE_LBDOWN));
    EXPECT_FALSE(sim::cockpitClickAt(_V(1.2, 0.5, 0), PANEL_MOUSE_LBDOWN));
    EXPECT_FALSE(sim::cockpitClickAt(_V(5, 5, 5), PANEL_MOUSE_LBDOWN));
    // Inside the sphere: its offset from the centre.
    EXPECT_TRUE(sim::cockpitClickAt(_V(-0.48, 0.687, 6.607), PANEL_MOUSE_RBDOWN));
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1], std::make_pair(14, (int)PANEL_MOUSE_RBDOWN));
    EXPECT_NEAR(lastPoint.x, 0.01, 1e-9);
}

TEST_F(Cockpit, OverlappingSpheresGiveTheClickToTheAreaItLiesDeepestIn) {
    sim::loadCockpit(v, COCKPIT_VIRTUAL, 0);
    const struct {
        VECTOR3 at;
        int area;
    } cases[] = {
        {_V(-0.49, 0.687, 6.607), 14},   // 14's centre, inside 23 too
        {_V(-0.49, 0.697, 6.624), 23},   // 23's centre, inside 14 too
        {_V(-0.49, 0.692, 6.6155), 14},  // half-way: the first registered
        {_V(-0.49, 0.71, 6.635), 23},    // in 23 only
    };
    for (const auto& c : cases) {
        int area = 0;
        clicks.clear();
        EXPECT_TRUE(sim::cockpitClickAt(c.at, PANEL_MOUSE_RBDOWN, &area));
        EXPECT_EQ(area, c.area) << c.at.y;
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].first, c.area);
    }
    int area = 0;
    EXPECT_FALSE(sim::cockpitClickAt(_V(5, 5, 5), PANEL_MOUSE_LBDOWN, &area));
    EXPECT_EQ(area, -1);
}

TEST_F(Cockpit, ASlantedQuadrilateralGivesCoordinatesAlongItsEdges) {
    tv->loadVC = [](int) {
        // Corner 3 lies up and to the right of corner 1: edges not at right angles.
        oapiVCRegisterArea(12, PANEL_REDRAW_NEVER, PANEL_MOUSE_LBDOWN);
        oapiVCSetAreaClickmode_Quadrilateral(12, _V(0, 0, 2), _V(1, 0, 2), _V(0.5, 1, 2), _V(1.5, 1, 2));
        return true;
    };
    sim::loadCockpit(v, COCKPIT_VIRTUAL, 0);
    EXPECT_TRUE(sim::cockpitClickAt(_V(0.5 * 0.5 + 0.25, 0.5, 2.004), PANEL_MOUSE_LBDOWN));
    EXPECT_NEAR(lastPoint.x, 0.25, 1e-12);
    EXPECT_NEAR(lastPoint.y, 0.5, 1e-12);
    EXPECT_FALSE(sim::cockpitClickAt(_V(0.1, 0.9, 2), PANEL_MOUSE_LBDOWN));  // left of the slanted edge
}

TEST_F(Cockpit, AHeldButtonRepeatsItsEventEveryFrameUntilReleased) {
    sim::loadCockpit(v, COCKPIT_VIRTUAL, 0);
    typedef std::vector<std::pair<int, int>> Events;
    EXPECT_TRUE(sim::cockpitMouse(29, PANEL_MOUSE_LBDOWN, _V(0, 0.01, 0)));
    frame();
    frame();
    EXPECT_TRUE(sim::cockpitMouse(29, PANEL_MOUSE_LBUP, _V(0, 0, 0)));
    frame();
    EXPECT_EQ(clicks, (Events{{29, PANEL_MOUSE_LBDOWN},
                              {29, PANEL_MOUSE_LBPRESSED},
                              {29, PANEL_MOUSE_LBPRESSED},
                              {29, PANEL_MOUSE_LBUP}}));
    EXPECT_DOUBLE_EQ(points[1].y, 0.01);  // held where it was pressed
    // The right button the same; its release ends the hold though the area
    // takes no right release.
    clicks.clear();
    sim::cockpitMouse(29, PANEL_MOUSE_RBDOWN, _V(0, 0, 0));
    frame();
    EXPECT_FALSE(sim::cockpitMouse(29, PANEL_MOUSE_RBUP, _V(0, 0, 0)));
    frame();
    EXPECT_EQ(clicks, (Events{{29, PANEL_MOUSE_RBDOWN}, {29, PANEL_MOUSE_RBPRESSED}}));
    // An area without held events (14), or a press of the other button (11
    // holds only the left one), holds nothing.
    clicks.clear();
    sim::cockpitMouse(14, PANEL_MOUSE_LBDOWN, _V(0, 0, 0));
    frame();
    EXPECT_EQ(clicks, (Events{{14, PANEL_MOUSE_LBDOWN}}));
    // A new press moves the hold; a cockpit loaded again drops it.
    clicks.clear();
    sim::cockpitMouse(29, PANEL_MOUSE_LBDOWN, _V(0, 0, 0));
    sim::cockpitMouse(11, PANEL_MOUSE_LBDOWN, _V(0, 0.5, 0));
    frame();
    sim::loadCockpit(v, COCKPIT_VIRTUAL, 0);
    frame();
    EXPECT_EQ(clicks, (Events{{29, PANEL_MOUSE_LBDOWN}, {11, PANEL_MOUSE_LBDOWN}, {11, PANEL_MOUSE_LBPRESSED}}));
}

TEST_F(Cockpit, DuringPlaybackOnlyAreasWithThePlaybackFlagAreHeld) {
    sim::loadCockpit(v, COCKPIT_VIRTUAL, 0);
    sim::world().playback = true;
    sim::cockpitMouse(29, PANEL_MOUSE_LBDOWN, _V(0, 0, 0));
    frame();
    EXPECT_TRUE(clicks.empty());
    sim::cockpitMouse(5, PANEL_MOUSE_LBDOWN, _V(0, 0, 0));
    frame();
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{5, PANEL_MOUSE_LBDOWN}, {5, PANEL_MOUSE_LBPRESSED}}));
}

TEST_F(Cockpit, ADragMovesTheHeldPointEvenlyAndReleasesAtTheEnd) {
    sim::loadCockpit(v, COCKPIT_VIRTUAL, 0);
    EXPECT_FALSE(sim::cockpitDrag(14, 1, _V(0, 0, 0), _V(0, 1, 0)));  // no held events
    EXPECT_FALSE(sim::cockpitDrag(29, 0, _V(0, 0, 0), _V(0, 1, 0)));
    EXPECT_FALSE(sim::cockpitDrag(99, 1, _V(0, 0, 0), _V(0, 1, 0)));
    EXPECT_TRUE(clicks.empty());
    ASSERT_TRUE(sim::cockpitDrag(29, 0.4, _V(0.5, 0.2, 0), _V(0.5, 0.6, 0)));
    for (int k = 0; k < 6; k++) frame();
    typedef std::vector<std::pair<int, int>> Events;
    const int held = PANEL_MOUSE_LBPRESSED;
    EXPECT_EQ(clicks, (Events{{29, PANEL_MOUSE_LBDOWN}, {29, held}, {29, held}, {29, held}, {29, held},
                              {29, PANEL_MOUSE_LBUP}}));
    ASSERT_EQ(points.size(), 6u);
    const double y[] = {0.2, 0.3, 0.4, 0.5, 0.6, 0.6};
    for (int k = 0; k < 6; k++) {
        EXPECT_NEAR(points[(size_t)k].y, y[k], 1e-9) << k;
        EXPECT_DOUBLE_EQ(points[(size_t)k].x, 0.5);
    }
    // An area that takes no release still has its drag ended.
    clicks.clear();
    ASSERT_TRUE(sim::cockpitDrag(11, 0.2, _V(0, 0, 0), _V(0, 1, 0)));
    for (int k = 0; k < 4; k++) frame();
    EXPECT_EQ(clicks, (Events{{11, PANEL_MOUSE_LBDOWN}, {11, held}, {11, held}}));
    // A release during the drag ends it there.
    clicks.clear();
    ASSERT_TRUE(sim::cockpitDrag(29, 1, _V(0, 0, 0), _V(0, 1, 0)));
    frame();
    sim::cockpitMouse(29, PANEL_MOUSE_LBUP, _V(0, 0.1, 0));
    frame();
    EXPECT_EQ(clicks, (Events{{29, PANEL_MOUSE_LBDOWN}, {29, held}, {29, PANEL_MOUSE_LBUP}}));
}

TEST_F(Cockpit, TexturesAreNumberedAsTheVesselsMeshesHoldThem) {
    TempFolder root("orlaq-cockpit");
    sim::world().root = root.path();
    for (const char* f : {"Textures/a.dds", "Textures/b.dds", "Textures/c.dds"})
        root.write(f, ddstest::text(ddstest::plain(4, 4, 0x202020)));
    auto m = std::make_unique<sim::Mesh>();
    m->groups.resize(1);
    m->textures = {"a.dds", "b.dds", "c.dds"};
    m->textureSurfaces.assign(3, nullptr);
    MESHHANDLE h = m.get();
    sim::world().meshes.push_back(std::move(m));
    vi(v)->AddMesh(h);
    sim::loadCockpit(v, COCKPIT_VIRTUAL, 0);
    SURFHANDLE third = oapiGetTextureHandle(h, 3);
    ASSERT_TRUE(third);
    EXPECT_EQ(sim::cockpitTextureIndex(third), 3);
    EXPECT_EQ(sim::cockpitTextureIndex(tex), 0);  // a surface of no mesh
}

TEST_F(Cockpit, OtherPositionsAndViewsRegisterNothing) {
    EXPECT_FALSE(sim::loadCockpit(v, COCKPIT_VIRTUAL, 2));
    EXPECT_TRUE(sim::cockpit().areas.empty());
    EXPECT_FALSE(oapiBltPanelAreaBackground(38, tex));
    sim::loadCockpit(v, COCKPIT_PANELS, 0);  // no panels: the generic cockpit
    EXPECT_EQ(sim::world().cockpitMode, COCKPIT_GENERIC);
    EXPECT_EQ(oapiCockpitMode(), COCKPIT_GENERIC);
    sim::cockpitFrame();
    EXPECT_TRUE(redraws.empty());
}

TEST(CockpitMfd, ButtonsKeysAndPowerAreRecorded) {
    sim::Cockpit& c = sim::cockpit();
    EXPECT_TRUE(oapiProcessMFDButton(0, 3, PANEL_MOUSE_LBDOWN));
    oapiToggleMFD_on(0);
    EXPECT_FALSE(oapiSendMFDKey(0, OAPI_KEY_F1));  // switched off
    EXPECT_FALSE(oapiProcessMFDButton(12, 0, 1));   // no such MFD
    ASSERT_EQ(c.mfdEvents.size(), 3u);
    EXPECT_EQ(c.mfdEvents[0].what, "button 3 1");
    EXPECT_EQ(c.mfdEvents[1].what, "toggle");
    EXPECT_EQ(c.mfdEvents[2].what, "key 59");
}

}  // namespace
