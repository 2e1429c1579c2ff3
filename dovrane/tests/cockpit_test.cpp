// The Dovrane's virtual cockpit: both seats and their areas, and what a click
// on each control does.
#include <tuple>

#include "dovrane_fixture.h"

namespace {

using namespace DovraneAreas;

// Each test starts with a new Dovrane whose virtual cockpit is loaded at seat 0, the left one. The
// helpers read the one cockpit that sim::cockpit() returns, so what they report belongs to the
// last load and not to a particular vessel.
class DovraneCockpitTest : public DovraneTest {
protected:
    // The base fixture is set up first, and the vessel has to exist before its cockpit can load. A
    // failed ASSERT here keeps GoogleTest from running the test body, so the tests can use v and d
    // without checking them.
    void SetUp() override {
        DovraneTest::SetUp();
        v = MakeDovrane("DV");
        ASSERT_NE(v, nullptr);
        d = D(v);
        ASSERT_TRUE(sim::loadCockpit(v, COCKPIT_VIRTUAL, 0));
    }

    // What the host holds of every area: id, shape, flags, rectangle and
    // geometry, in registration order.
    using AreaRecord = std::tuple<int, int, int, int, int, long, long, long, long, double, double, double, double>;
    // Flattens each area into a tuple so that two loads compare with a plain ==, which also checks
    // the registration order. The geometry is sampled by the centre's x, the radius and one
    // coordinate each of corners 0 and 3. The result is a copy, so it outlives the next cockpit
    // load.
    static std::vector<AreaRecord> Areas() {
        std::vector<AreaRecord> r;
        for (const sim::CockpitArea& a : sim::cockpit().areas)
            r.emplace_back(a.id, (int)a.shape, a.redraw, a.mouse, a.bkmode, a.rect.left, a.rect.top, a.rect.right,
                           a.rect.bottom, a.cnt.x, a.rad, a.quad[0].x, a.quad[3].y);
        return r;
    }
    // An unknown id fails the test but still yields a valid reference, to a static empty area, so
    // the caller's further checks can run. EXPECT is used because ASSERT needs a function that
    // returns void.
    static const sim::CockpitArea& Area(int id) {
        const sim::CockpitArea* a = sim::findArea(id);
        EXPECT_NE(a, nullptr) << "no area " << id;
        static const sim::CockpitArea none;
        return a ? *a : none;
    }
    // Returns the events as "mfd what" strings and empties the host's list, so each call reports
    // only what has happened since the previous one.
    std::vector<std::string> MfdEvents() {
        std::vector<std::string> r;
        for (const sim::MfdEvent& e : sim::cockpit().mfdEvents) r.push_back(std::to_string(e.mfd) + " " + e.what);
        sim::cockpit().mfdEvents.clear();
        return r;
    }
    double ThrustLevel(int engine) const { return d->GetThrusterLevel(S(v)->Engines().Engine(engine)); }

    sim::Vessel* v = nullptr;
    Dovrane* d = nullptr;
};

TEST_F(DovraneCockpitTest, LeftSeatHasItsHudTheFourMfdsAndTheRightSeatBeside) {
    const sim::Cockpit& c = sim::cockpit();
    ASSERT_TRUE(c.hasHud);
    EXPECT_EQ(c.hud.nmesh, 1u);
    EXPECT_EQ(c.hud.ngroup, 2u);
    EXPECT_EQ(c.hud.hudcnt.x, -0.432);
    EXPECT_EQ(c.hud.hudcnt.z, 27.99);
    EXPECT_EQ(c.hud.size, 0.239);
    // Slot 0 leads to the seat on the left and slot 1 to the one on the right; -1 means there is
    // none. The right seat's test expects the mirror image.
    EXPECT_EQ(c.neighbours[0], -1);
    EXPECT_EQ(c.neighbours[1], 1);
    EXPECT_EQ(c.neighbours[2], -1);
    EXPECT_EQ(c.neighbours[3], -1);
    // Indexed by MFD number. The mesh groups are not in step with it: group 2 is the left seat's
    // HUD, so MFD 2 shows on group 4.
    const DWORD groups[4] = {0, 1, 4, 3};
    ASSERT_EQ(c.mfds.size(), 4u);
    for (int m = 0; m < 4; m++) {
        EXPECT_EQ(c.mfds.at(m).nmesh, 1u) << m;
        EXPECT_EQ(c.mfds.at(m).ngroup, groups[m]) << m;
    }
    EXPECT_EQ(v->cameraOffset.x, -0.432);
    EXPECT_EQ(v->cameraOffset.z, 27.25);
    EXPECT_EQ(v->cameraDir.z, 1);
    EXPECT_NEAR(v->cameraRange[0], 120 * RAD, 1e-12);
    EXPECT_NEAR(v->cameraRange[2], 70 * RAD, 1e-12);
    EXPECT_EQ(v->cameraShift[1].x, -0.2);
    // Twenty MFD areas, sixteen others and eight painted instruments.
    EXPECT_EQ(c.areas.size(), 44u);
}

TEST_F(DovraneCockpitTest, RightSeatHasTheRightHudAndTheSameAreas) {
    // Taken before the seat changes, because the next load replaces what sim::cockpit() holds.
    const auto left = Areas();
    ASSERT_TRUE(sim::loadCockpit(v, COCKPIT_VIRTUAL, 1));
    const sim::Cockpit& c = sim::cockpit();
    EXPECT_EQ(c.hud.ngroup, 5u);
    EXPECT_EQ(c.hud.hudcnt.x, 0.432);
    EXPECT_EQ(c.hud.hudcnt.y, 2.062);
    EXPECT_EQ(c.hud.size, 0.239);
    EXPECT_EQ(c.neighbours[0], 0);
    EXPECT_EQ(c.neighbours[1], -1);
    EXPECT_EQ(v->cameraOffset.x, 0.432);
    EXPECT_EQ(v->cameraShift[2].x, 0.2);
    EXPECT_EQ(c.mfds.size(), 4u);
    // Clicks are handled by area id, so both seats have to register the same areas in the same
    // order and places; only the HUD, the neighbours and the camera differ.
    EXPECT_EQ(Areas(), left);
    // Back to the left seat.
    ASSERT_TRUE(sim::loadCockpit(v, COCKPIT_VIRTUAL, 0));
    EXPECT_EQ(sim::cockpit().hud.ngroup, 2u);
    EXPECT_EQ(Areas(), left);
}

TEST_F(DovraneCockpitTest, AnyOtherPositionIsRefusedAndLeavesTheCameraWhereItIs) {
    // Starts from the right seat so that an untouched camera can be told apart: its x is 0.432
    // there and -0.432 at the left seat.
    ASSERT_TRUE(sim::loadCockpit(v, COCKPIT_VIRTUAL, 1));
    for (int id : {2, -1, 3, 1000}) {
        EXPECT_FALSE(sim::loadCockpit(v, COCKPIT_VIRTUAL, id)) << id;
        // A refused load still leaves no areas and no HUD from the seat before; the camera offset
        // is what stays.
        EXPECT_TRUE(sim::cockpit().areas.empty()) << id;
        EXPECT_FALSE(sim::cockpit().hasHud) << id;
        EXPECT_EQ(v->cameraOffset.x, 0.432) << id;
    }
}

TEST_F(DovraneCockpitTest, AreasHaveTheirShapesAndFlags) {
    const struct {
        int id;
        sim::CockpitArea::Shape shape;
        // The mouse value is a sum of PANEL_MOUSE bits: 1 for left button down, 2 for right button
        // down, 16 for left held and 64 for events during playback. The throttle's 17 is therefore
        // left down and held, and the trim button's 19 adds the right button. The painted scales
        // have no shape and take no mouse events.
        int redraw, mouse;
    } cases[] = {
        {kMfd0ButtonsLeft, sim::CockpitArea::Quad, 0, 65}, {kMfd3ButtonsRight, sim::CockpitArea::Quad, 0, 65},
        {kMfd1Power, sim::CockpitArea::Sphere, 0, 65},     {kMfd2Menu, sim::CockpitArea::Sphere, 0, 65},
        {kThrottleLever, sim::CockpitArea::Quad, 0, 17},   {kWingLever, sim::CockpitArea::Quad, 0, 65},
        {kGearLever, sim::CockpitArea::Quad, 0, 65},       {kHudModeFirst, sim::CockpitArea::Sphere, 0, 1},
        {kHudModeLast, sim::CockpitArea::Sphere, 0, 1},    {kMasterAlarmReset, sim::CockpitArea::Sphere, 1, 3},
        {kJettisonButton, sim::CockpitArea::Sphere, 1, 3}, {kStrobeSwitch, sim::CockpitArea::Sphere, 1, 3},
        {kTrimDown, sim::CockpitArea::Sphere, 1, 19},      {kLiftRefAft, sim::CockpitArea::Sphere, 1, 19},
        {kFuelScale, sim::CockpitArea::None, 1, 0},        {kHeatFluxScale, sim::CockpitArea::None, 1, 0},
    };
    for (const auto& c : cases) {
        const sim::CockpitArea& a = Area(c.id);
        EXPECT_EQ(a.shape, c.shape) << c.id;
        EXPECT_EQ(a.redraw, c.redraw) << c.id;
        EXPECT_EQ(a.mouse, c.mouse) << c.id;
    }
    // The MFD columns stand upright from y 1.827 down; the spheres sit where
    // their rows put them.
    const sim::CockpitArea& column = Area(kMfd2ButtonsRight);
    // Corners 0 and 1 are the upper edge and corners 2 and 3 the lower one, so this column is
    // 0.028 wide and runs from 1.827 down to 1.64.
    EXPECT_EQ(column.quad[0].x, 0.383);
    EXPECT_EQ(column.quad[0].y, 1.827);
    EXPECT_EQ(column.quad[1].x, 0.411);
    EXPECT_EQ(column.quad[2].y, 1.64);
    EXPECT_EQ(column.quad[3].z, 27.958);
    EXPECT_EQ(Area(kMfd3Select).cnt.x, 0.592);
    EXPECT_EQ(Area(kMfd3Select).cnt.y, 1.589);
    EXPECT_EQ(Area(kMfd3Select).rad, 0.01);
    // The HUD buttons sit 0.037 apart starting at -0.061, so the fourth is at 0.05. The sum is
    // computed, hence the tolerance.
    EXPECT_NEAR(Area(kHudModeLast).cnt.x, -0.061 + 3 * 0.037, 1e-12);
    EXPECT_EQ(Area(kHudModeLast).cnt.z, 27.982);
    EXPECT_EQ(Area(kThrottleLever).quad[2].z, 27.881);  // forward is corner 3
    EXPECT_EQ(Area(kNavLightSwitch).rad, 0.02);
}

TEST_F(DovraneCockpitTest, InstrumentsArePaintedIntoTextureThirteen) {
    SURFHANDLE tex = oapiGetTextureHandle(S(v)->CockpitMesh(), 13);
    ASSERT_NE(tex, nullptr);
    const struct {
        int id;
        RECT rect;
    } cases[] = {
        {kFuelScale, {265, 45, 300, 210}},      {kFuelCounter, {263, 213, 299, 222}},
        {kPayloadLamp, {31, 156, 86, 184}},     {kTrimScale, {200, 70, 240, 220}},
        {kLiftRefScale, {130, 70, 165, 220}},   {kDynPressureScale, {358, 26, 495, 47}},
        {kHullTempScale, {358, 106, 495, 127}}, {kHeatFluxScale, {358, 176, 495, 197}},
    };
    for (const auto& c : cases) {
        const sim::CockpitArea& a = Area(c.id);
        EXPECT_TRUE(a.painted) << c.id;
        EXPECT_EQ(a.tgt, tex) << c.id;
        // With this mode the host does not supply the background unasked; the code that paints the
        // instrument has to request it.
        EXPECT_EQ(a.bkmode, PANEL_MAP_BGONREQUEST) << c.id;
        // RECT has no == of its own, so the four edges are compared as tuples.
        EXPECT_EQ(std::make_tuple(a.rect.left, a.rect.top, a.rect.right, a.rect.bottom),
                  std::make_tuple(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom))
            << c.id;
    }
}

// The slot is the whole part of n = y * 5.75, and it presses only while the fraction is below the
// gap. At y 0.3, n is 1.725, just inside button 1. The right column adds 6, so y 0.99 (n = 5.69)
// gives button 11. The column ends at n = 5.75, so the last slot has no gap within it.
TEST_F(DovraneCockpitTest, MfdButtonsPressBySlotAndTheLowerQuarterOfASlotPressesNothing) {
    // Six slots of 1/5.75 each down a column; the last quarter of each is a gap.
    const struct {
        int area;
        double y;
        const char* event;  // what the MFD gets, or "" for nothing
    } cases[] = {
        {kMfd0ButtonsLeft, 0.0, "0 button 0 1"},
        {kMfd0ButtonsLeft, 0.3, "0 button 1 1"},
        {kMfd0ButtonsLeft, 0.14, ""},  // n = 0.805: the gap below button 0
        {kMfd0ButtonsRight, 0.3, "0 button 7 1"},
        {kMfd1ButtonsLeft, 0.9, "1 button 5 1"},
        {kMfd1ButtonsRight, 0.5, ""},  // n = 2.875
        {kMfd2ButtonsLeft, 0.6, "2 button 3 1"},
        {kMfd2ButtonsRight, 0.1, "2 button 6 1"},
        {kMfd3ButtonsLeft, 0.05, "3 button 0 1"},
        {kMfd3ButtonsRight, 0.99, "3 button 11 1"},
        {kMfd3ButtonsRight, 0.85, ""},  // n = 4.89
    };
    for (const auto& c : cases) {
        // A click in a gap still counts as handled by the area, although the MFD gets nothing.
        EXPECT_TRUE(Click(v, c.area, PANEL_MOUSE_LBDOWN, c.y)) << c.area << " at " << c.y;
        std::vector<std::string> expected;
        if (*c.event) expected.push_back(c.event);
        EXPECT_EQ(MfdEvents(), expected) << c.area << " at " << c.y;
    }
}

TEST_F(DovraneCockpitTest, ButtonsBelowEachMfdToggleItAndSendItsKeys) {
    for (int m = 0; m < kMfdCount; m++) {
        const MfdAreas& a = kMfdAreas[m];
        EXPECT_TRUE(Click(v, a.power));
        EXPECT_TRUE(Click(v, a.select));
        EXPECT_TRUE(Click(v, a.menu));
        const std::string n = std::to_string(m);
        // Power is clicked first, so this also shows that both keys are sent after the MFD has
        // been toggled off.
        EXPECT_EQ(MfdEvents(), (std::vector<std::string>{n + " toggle", n + " key 59", n + " key 41"}));
        EXPECT_FALSE(sim::cockpit().mfdOn[m]);
    }
}

TEST_F(DovraneCockpitTest, GearAndWingLeversMoveTheirSystemsAndLevers) {
    OnGround(v, false);
    EXPECT_TRUE(Click(v, kGearLever));
    // A new vessel has status 1 with gear and wings at position 1. The first click gives status 2,
    // where the position falls from 1; a click during that travel gives status 3, the way back.
    EXPECT_EQ(S(v)->Gear().Status(), 2);
    EXPECT_EQ(S(v)->Gear().Motion().Lever(), 1);
    EXPECT_TRUE(Click(v, kWingLever));
    EXPECT_EQ(S(v)->Wings().Status(), 2);
    EXPECT_EQ(S(v)->Wings().Motion().Lever(), 1);
    // The lever value changes with the click itself, while the animations and positions are read
    // after a time step.
    sim::step(0.1);
    EXPECT_EQ(Anim(v, S(v)->Gear().LeverAnimation()), 1);
    EXPECT_EQ(Anim(v, S(v)->Wings().LeverAnimation()), 1);
    EXPECT_LT(S(v)->Gear().Position(), 1);
    EXPECT_LT(Anim(v, S(v)->Wings().Animation()), 1);
    // Clicked again, each turns back.
    Click(v, kGearLever);
    Click(v, kWingLever);
    EXPECT_EQ(S(v)->Gear().Status(), 3);
    EXPECT_EQ(S(v)->Wings().Status(), 3);
    sim::step(0.1);
    EXPECT_EQ(Anim(v, S(v)->Gear().LeverAnimation()), 0);
    EXPECT_EQ(Anim(v, S(v)->Wings().LeverAnimation()), 0);
    // The levers work in playback too; the HUD buttons do not.
    sim::world().playback = true;
    EXPECT_TRUE(Click(v, kGearLever));
    // The gear was on its way back with status 3, so a change to 2 proves that the click took
    // effect during playback.
    EXPECT_EQ(S(v)->Gear().Status(), 2);
    EXPECT_FALSE(Click(v, kHudModeFirst));
    // The checks above are EXPECTs, which do not end the test, so the flag is cleared even when
    // one of them fails.
    sim::world().playback = false;
}

TEST_F(DovraneCockpitTest, ThrottleDragMovesAllSixEnginesByTwiceTheGripTravel) {
    // The first press counts from 0, where the module's reference starts.
    EXPECT_TRUE(Click(v, kThrottleLever, PANEL_MOUSE_LBDOWN, 0.25));
    // Level = old level + 2 * (y - reference), here 0 + 2 * (0.25 - 0). This holds only if the
    // shared reference stands at 0 when the test begins.
    for (int e = 0; e < 6; e++) EXPECT_DOUBLE_EQ(ThrustLevel(e), 0.5) << e;
    EXPECT_DOUBLE_EQ(Anim(v, S(v)->Engines().ThrottleLeverAnimation()), 0.5);
    EXPECT_STREQ(DebugLine().c_str(), "ActualThrust:  0.500000");
    // Held: each event moves on from the last one's point.
    Click(v, kThrottleLever, PANEL_MOUSE_LBPRESSED, 0.5);
    EXPECT_DOUBLE_EQ(ThrustLevel(5), 1);
    Click(v, kThrottleLever, PANEL_MOUSE_LBPRESSED, 0.8);  // 1.6 becomes 1
    EXPECT_DOUBLE_EQ(ThrustLevel(0), 1);
    Click(v, kThrottleLever, PANEL_MOUSE_LBPRESSED, 0.3);
    // The reference moved to 0.8 although the level was cut off at 1, so the change is 2 * (0.3 -
    // 0.8) = -1.
    EXPECT_DOUBLE_EQ(ThrustLevel(3), 0);  // 1 - 1.0
    Click(v, kThrottleLever, PANEL_MOUSE_LBPRESSED, 0.31);
    EXPECT_DOUBLE_EQ(ThrustLevel(0), 0);  // 0.02 is below 0.025
    Click(v, kThrottleLever, PANEL_MOUSE_LBPRESSED, 0.33);
    // The reference also moved to 0.31 when the small level was dropped to 0, so this is 2 * (0.33
    // - 0.31) = 0.04 and not 0.06.
    EXPECT_NEAR(ThrustLevel(2), 0.04, 1e-12);
    EXPECT_NEAR(Anim(v, S(v)->Engines().ThrottleLeverAnimation()), 0.04, 1e-12);
    // The right button does not move the throttle.
    EXPECT_FALSE(Click(v, kThrottleLever, PANEL_MOUSE_RBDOWN, 1));
    EXPECT_NEAR(ThrustLevel(2), 0.04, 1e-12);
}

TEST_F(DovraneCockpitTest, ThrottleReferenceIsSharedByEveryDovrane) {
    Click(v, kThrottleLever, PANEL_MOUSE_LBDOWN, 0.3);
    sim::Vessel* other = MakeDovrane("DV2");
    ASSERT_NE(other, nullptr);
    // Gripped where the first one's lever was left: no jump.
    EXPECT_TRUE(Click(other, kThrottleLever, PANEL_MOUSE_LBDOWN, 0.3));
    // The change is 2 * (0.3 - 0.3) = 0. With a reference of its own starting at 0, the second
    // vessel would jump to 0.6 here.
    EXPECT_EQ(D(other)->GetThrusterLevel(S(other)->Engines().Engine(0)), 0);
    EXPECT_DOUBLE_EQ(ThrustLevel(0), 0.6);
}

TEST_F(DovraneCockpitTest, HudButtonsSetTheHudModeAndLightTheirButton) {
    const int kButtons[] = {HUD_NONE, HUD_ORBIT, HUD_SURFACE, HUD_DOCKING};
    const struct {
        int mode;
        int lit;  // the mode whose button is lit; -1: none
    } cases[] = {
        {HUD_ORBIT, HUD_ORBIT},
        {HUD_SURFACE, HUD_SURFACE},
        {HUD_DOCKING, HUD_DOCKING},
        {HUD_NONE, -1},
    };
    for (const auto& c : cases) {
        // The area ids follow the numeric order of the HUD modes, so the mode serves as an offset
        // from the first button. Changing either order breaks this.
        EXPECT_TRUE(Click(v, kHudModeFirst + c.mode));
        EXPECT_EQ(oapiGetHUDMode(), c.mode);
        sim::step(0.02);
        // Checks all four buttons after each click, so the one lit before must have gone out. The
        // HUD_NONE button itself stays unlit.
        for (int button : kButtons)
            EXPECT_EQ(Anim(v, S(v)->Hud().ButtonAnimation(button)), button == c.lit ? 1 : 0) << c.mode;
    }
}

TEST_F(DovraneCockpitTest, LightSwitchesFlipTheirGroupsAndSwitches) {
    const struct {
        int area;
        int first, last;
        DovraneLights::Group group;
    } cases[] = {
        {kNavLightSwitch, 0, 2, DovraneLights::kNavLights},
        {kBeaconSwitch, 3, 4, DovraneLights::kBeaconLights},
        {kStrobeSwitch, 5, 6, DovraneLights::kStrobeLights},
    };
    for (const auto& c : cases) {
        // Each switch is clicked on and then off, so the next group starts with all beacons dark.
        // Checking all seven each time shows that a switch leaves the other groups alone.
        for (bool on : {true, false}) {
            EXPECT_TRUE(Click(v, c.area));
            for (int b = 0; b < 7; b++)
                EXPECT_EQ(S(v)->Lights().Beacon(b).active, on && b >= c.first && b <= c.last)
                    << c.area << " beacon " << b;
            EXPECT_EQ(Anim(v, S(v)->Lights().SwitchAnimation(c.group)), on ? 1 : 0) << c.area;
        }
    }
}

TEST_F(DovraneCockpitTest, TrimAndLiftReferenceButtonsStepAndRepeatWhileHeld) {
    EXPECT_TRUE(Click(v, kTrimUp));
    // The click sets a new trim command, and the level is read after a step in which the surface
    // can reach it.
    sim::step(0.1);
    EXPECT_NEAR(d->GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM), 0.05, 1e-12);
    EXPECT_TRUE(Click(v, kTrimDown, PANEL_MOUSE_RBDOWN));
    sim::step(0.1);
    EXPECT_NEAR(d->GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM), 0, 1e-12);
    // Held, each frame's event steps on from the level the trim has reached.
    for (int frame = 0; frame < 3; frame++) {
        Click(v, kTrimDown, PANEL_MOUSE_LBPRESSED);
        sim::step(0.1);
    }
    // Three held events of 0.05 each, starting from 0: -0.05, -0.10, -0.15.
    EXPECT_NEAR(d->GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM), -0.15, 1e-12);

    EXPECT_TRUE(Click(v, kLiftRefForward));
    Click(v, kLiftRefForward, PANEL_MOUSE_LBPRESSED);
    // The press and the held event each move the reference 0.01 forward, from -2 to -1.98. No time
    // step is needed, and the main wing's reference point in the host moves along at once.
    EXPECT_NEAR(S(v)->LiftReference().Position(), -1.98, 1e-12);
    EXPECT_NEAR(v->airfoils[0]->ref.z, -1.98, 1e-12);
    EXPECT_TRUE(Click(v, kLiftRefAft, PANEL_MOUSE_RBDOWN));
    EXPECT_NEAR(S(v)->LiftReference().Position(), -1.99, 1e-12);
}

}  // namespace
