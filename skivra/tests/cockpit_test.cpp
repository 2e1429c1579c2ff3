// The Skivra's virtual cockpit as the host loads it and clicks it: the two
// positions, the areas, and what every control does.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "skivra_fixture.h"

namespace {

using namespace SkivraAreas;

constexpr double kEps = 1e-12;

class SkivraCockpitTest : public SkivraTest {
protected:
    static std::vector<std::string> MfdEvents() {
        std::vector<std::string> e;
        for (const sim::MfdEvent& m : sim::cockpit().mfdEvents) e.push_back(std::to_string(m.mfd) + " " + m.what);
        sim::cockpit().mfdEvents.clear();
        return e;
    }
    static double Level(sim::Vessel* v, THRUSTER_HANDLE th) { return v->iface->GetThrusterLevel(th); }
    // The throttle lever gripped at v (0 aft, 1 forward).
    static bool Throttle(sim::Vessel* v, double at, int event = PANEL_MOUSE_LBDOWN) {
        return Click(v, kThrottleLever, event, _V(0.5, at, 0));
    }
};

TEST_F(SkivraCockpitTest, PilotPositionRegistersEveryAreaWithItsShape) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(LoadVC(v, 0));
    const sim::Cockpit& c = sim::cockpit();
    EXPECT_EQ(c.areas.size(), 76u);
    EXPECT_EQ(std::vector<int>(c.neighbours, c.neighbours + 4), (std::vector<int>{-1, -1, -1, 1}));
    EXPECT_TRUE(c.hasHud);
    EXPECT_EQ(c.hud.ngroup, 2u);
    EXPECT_EQ(c.hud.size, 0.239);
    ASSERT_EQ(c.mfds.size(), 2u);
    EXPECT_EQ(c.mfds.at(0).ngroup, 0u);
    EXPECT_EQ(c.mfds.at(1).ngroup, 1u);
    EXPECT_EQ(v->cameraOffset.y, 1.0);
    EXPECT_EQ(v->cameraOffset.z, 5.9);
    // Shapes and flags of one area of each kind.
    const sim::CockpitArea* mfd = sim::findArea(kMfdRightButtonsLeft);
    ASSERT_NE(mfd, nullptr);
    EXPECT_EQ(mfd->shape, sim::CockpitArea::Quad);
    EXPECT_EQ(mfd->mouse, 65);
    EXPECT_EQ(mfd->quad[0].x, 0.04);
    EXPECT_EQ(mfd->quad[2].y, 0.589);
    const sim::CockpitArea* trim = sim::findArea(kTrimUp);
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->shape, sim::CockpitArea::Sphere);
    EXPECT_EQ(trim->mouse, 19);
    EXPECT_EQ(trim->redraw, 1);
    const sim::CockpitArea* hudOff = sim::findArea(kHudModeLast);
    ASSERT_NE(hudOff, nullptr);
    EXPECT_NEAR(hudOff->cnt.x, 0.37 + 3 * 0.037, kEps);
    const sim::CockpitArea* crew = sim::findArea(kCrewList);
    ASSERT_NE(crew, nullptr);
    EXPECT_TRUE(crew->painted);
    EXPECT_EQ(crew->bkmode, PANEL_MAP_BGONREQUEST);
    EXPECT_EQ(crew->rect.left, 20);
    EXPECT_EQ(crew->rect.bottom, 143);
    EXPECT_EQ(crew->tgt, oapiGetTextureHandle(S(v)->vcMesh, 20));
    const sim::CockpitArea* bar = sim::findArea(kMainTankBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->tgt, oapiGetTextureHandle(S(v)->vcMesh, 10));
}

// The cabin seat shows HUD and MFDs but has nothing to click or paint; any
// other seat is refused after the common calls.
TEST_F(SkivraCockpitTest, CabinHasNoAreasAndOtherPositionsAreRefused) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(LoadVC(v, 1));
    const sim::Cockpit& c = sim::cockpit();
    EXPECT_TRUE(c.areas.empty());
    EXPECT_TRUE(c.hasHud);
    EXPECT_EQ(c.mfds.size(), 2u);
    EXPECT_EQ(std::vector<int>(c.neighbours, c.neighbours + 4), (std::vector<int>{-1, -1, 0, -1}));
    EXPECT_EQ(v->cameraOffset.y, 0.739);
    EXPECT_EQ(v->cameraOffset.z, 2.847);
    int gear = S(v)->gear.Status();
    EXPECT_FALSE(sim::cockpitMouse(kGearLever, PANEL_MOUSE_LBDOWN, _V(0, 0, 0)));
    EXPECT_FALSE(sim::cockpitClickAt(_V(-0.39, 0.69, 6.62), PANEL_MOUSE_LBDOWN));
    EXPECT_EQ(S(v)->gear.Status(), gear);

    v->cameraOffset = _V(0, 0, 0);
    EXPECT_FALSE(LoadVC(v, 2));
    EXPECT_TRUE(c.areas.empty());
    EXPECT_TRUE(c.hasHud);
    EXPECT_EQ(c.mfds.size(), 2u);
    EXPECT_EQ(v->cameraOffset.z, 5.9);
}

// n = v × 23 / 4 buttons from the top; the lower quarter of each slot is a
// gap. The right MFD's columns list their corners inward, to the same effect.
TEST_F(SkivraCockpitTest, MfdColumnsPressTheButtonUnderTheClick) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    struct Case {
        int area;
        double v;
        const char* event;  // "" for none
    } cases[] = {
        {kMfdLeftButtonsLeft, 0.1, "0 button 0 1"},   {kMfdLeftButtonsLeft, 1.0, ""},
        {kMfdLeftButtonsRight, 0.1, "0 button 6 1"},  {kMfdRightButtonsLeft, 0.4, "1 button 2 1"},
        {kMfdRightButtonsRight, 0.5, ""},              {kMfdRightButtonsRight, 0.9, "1 button 11 1"},
        {kMfdRightButtonsRight, 0.0, "1 button 6 1"},
    };
    for (const Case& k : cases) {
        MfdEvents();
        EXPECT_TRUE(Click(v, k.area, PANEL_MOUSE_LBDOWN, _V(0.5, k.v, 0))) << k.area << " " << k.v;
        std::vector<std::string> want;
        if (*k.event) want.push_back(k.event);
        EXPECT_EQ(MfdEvents(), want) << k.area << " " << k.v;
    }
    // Power, mode select (F1) and menu (grave accent) below each MFD.
    for (int area : {kMfdLeftPower, kMfdLeftSelect, kMfdLeftMenu, kMfdRightPower, kMfdRightSelect, kMfdRightMenu})
        EXPECT_TRUE(Click(v, area));
    EXPECT_EQ(MfdEvents(),
              (std::vector<std::string>{"0 toggle", "0 key 59", "0 key 41", "1 toggle", "1 key 59", "1 key 41"}));
    // The MFD areas are delivered during playback too.
    sim::world().playback = true;
    EXPECT_TRUE(Click(v, kMfdLeftButtonsLeft, PANEL_MOUSE_LBDOWN, _V(0, 0.1, 0)));
    EXPECT_FALSE(Click(v, kTrimUp));
    sim::world().playback = false;
    EXPECT_EQ(MfdEvents(), std::vector<std::string>{"0 button 0 1"});
}

// The lever moves the level by twice the grip's travel since the previous
// throttle event; below 0.025 it is 0, above 1 it is 1.
TEST_F(SkivraCockpitTest, ThrottleDragClampsAndDrivesTheSelectedEngines) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    ASSERT_TRUE(Click(v, kEngineSelector, PANEL_MOUSE_RBDOWN));  // off -> main
    ASSERT_EQ(s->engines.Mode(), EngineMode::kMain);
    Throttle(v, 0.5);  // the grip's reference, from wherever it was
    for (THRUSTER_HANDLE th : s->engines.MainThrusters()) v->iface->SetThrusterLevel(th, 0);
    Throttle(v, 0.51, PANEL_MOUSE_LBPRESSED);  // 0.02
    for (THRUSTER_HANDLE th : s->engines.MainThrusters()) EXPECT_EQ(Level(v, th), 0);
    Throttle(v, 0.6, PANEL_MOUSE_LBPRESSED);  // 0 + 0.18
    for (THRUSTER_HANDLE th : s->engines.MainThrusters()) EXPECT_NEAR(Level(v, th), 0.18, 1e-9);
    EXPECT_NEAR(Anim(v, s->anim.throttleLever), 0.18, 1e-9);
    for (THRUSTER_HANDLE th : s->engines.MainThrusters()) v->iface->SetThrusterLevel(th, 0.9);
    Throttle(v, 0.8, PANEL_MOUSE_LBPRESSED);  // 0.9 + 0.4
    for (THRUSTER_HANDLE th : s->engines.MainThrusters()) EXPECT_EQ(Level(v, th), 1);
    // A new drag starts from where the last one ended: gripped aft at 0.3,
    // the lever goes back by 1.
    Throttle(v, 0.3);
    for (THRUSTER_HANDLE th : s->engines.MainThrusters()) EXPECT_EQ(Level(v, th), 0);
    Throttle(v, 0.3, PANEL_MOUSE_LBUP);  // not a throttle event
    EXPECT_FALSE(Throttle(v, 0.9, PANEL_MOUSE_RBDOWN));
    for (THRUSTER_HANDLE th : s->engines.MainThrusters()) EXPECT_EQ(Level(v, th), 0);

    // OMS: its two engines, the main ones untouched.
    ASSERT_TRUE(Click(v, kEngineSelector));  // main -> off
    ASSERT_TRUE(Click(v, kEngineSelector));  // off -> OMS
    ASSERT_EQ(s->engines.Mode(), EngineMode::kOms);
    Throttle(v, 0.55);
    for (THRUSTER_HANDLE th : s->engines.OmsThrusters()) EXPECT_NEAR(Level(v, th), 0.5, 1e-9);
    for (THRUSTER_HANDLE th : s->engines.MainThrusters()) EXPECT_EQ(Level(v, th), 0);
}

TEST_F(SkivraCockpitTest, EnginesOffTheLeverDrivesOnlyTheFirstHandle) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    ASSERT_EQ(s->engines.Mode(), EngineMode::kOff);
    ASSERT_EQ(s->engines.MainGroupFirst(), s->engines.IdleThruster());
    Throttle(v, 0.2);
    v->iface->SetThrusterLevel(s->engines.IdleThruster(), 0);
    Throttle(v, 0.45, PANEL_MOUSE_LBPRESSED);
    EXPECT_NEAR(Level(v, s->engines.IdleThruster()), 0.5, 1e-9);
    for (THRUSTER_HANDLE th : s->engines.MainThrusters()) EXPECT_EQ(Level(v, th), 0);
    for (THRUSTER_HANDLE th : s->engines.OmsThrusters()) EXPECT_EQ(Level(v, th), 0);
}

// One grip reference for the module: a drag on one Skivra's lever sets
// where the next Skivra's drag starts from.
TEST_F(SkivraCockpitTest, ThrottleReferenceIsSharedByEverySkivra) {
    sim::Vessel* a = InOrbit("SK-A");
    sim::Vessel* b = InOrbit("SK-B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    Throttle(a, 0.8);
    THRUSTER_HANDLE idleB = S(b)->engines.IdleThruster();
    b->iface->SetThrusterLevel(idleB, 0.5);
    Throttle(b, 0.7);  // B's cockpit now: 0.5 + (0.7 - 0.8) × 2
    EXPECT_EQ(sim::cockpit().vessel, b);
    EXPECT_NEAR(Level(b, idleB), 0.3, 1e-9);
    a->iface->SetThrusterLevel(S(a)->engines.IdleThruster(), 0);
    Throttle(a, 0.9);  // back in A's: from B's 0.7
    EXPECT_NEAR(Level(a, S(a)->engines.IdleThruster()), 0.4, 1e-9);
}

// Every lever, selector and switch changes its state and, by the next
// step, its animation.
TEST_F(SkivraCockpitTest, LeversSelectorsAndSwitchesChangeStateAndAnimation) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    v->iface->SetAttitudeMode(RCS_ROT);
    v->iface->SetADCtrlMode(1);
    sim::step(0.02);
    struct Case {
        const char* what;
        int area, event;
        UINT anim;
        double animAfter;
    } cases[] = {
        {"gear", kGearLever, PANEL_MOUSE_LBDOWN, s->anim.gearLever, 0},
        {"bay", kBayLever, PANEL_MOUSE_LBDOWN, s->anim.bayLever, 0},
        {"rcs down", kRcsSelector, PANEL_MOUSE_LBDOWN, s->anim.rcsSelector, 0},
        {"rcs up", kRcsSelector, PANEL_MOUSE_RBDOWN, s->anim.rcsSelector, 0.5},
        {"aero up", kAeroSelector, PANEL_MOUSE_RBDOWN, s->anim.aeroSelector, 1},
        {"aero down", kAeroSelector, PANEL_MOUSE_LBDOWN, s->anim.aeroSelector, 0.5},
        {"engine up", kEngineSelector, PANEL_MOUSE_RBDOWN, s->anim.engineSelector, 1},
        {"nav lights", kNavLightSwitch, PANEL_MOUSE_LBDOWN, s->anim.navLightSwitch, 1},
        {"beacons", kBeaconSwitch, PANEL_MOUSE_RBDOWN, s->anim.beaconSwitch, 1},
        {"strobes", kStrobeSwitch, PANEL_MOUSE_LBDOWN, s->anim.strobeSwitch, 1},
        {"spare", kSpareSwitch, PANEL_MOUSE_LBDOWN, s->anim.spareSwitch, 0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Click(v, c.area, c.event)) << c.what;
        sim::step(0.02);
        EXPECT_EQ(Anim(v, c.anim), c.animAfter) << c.what;
    }
    EXPECT_EQ(s->gear.Status(), 3);
    EXPECT_EQ(s->bay.Status(), 3);
    EXPECT_EQ(v->iface->GetAttitudeMode(), RCS_ROT);
    EXPECT_EQ(v->iface->GetADCtrlMode(), 1u);
    EXPECT_EQ(s->engines.Mode(), EngineMode::kMain);
    for (int i = 0; i < SkivraLights::kBeaconCount; i++) EXPECT_TRUE(s->lights.Beacon(i).active) << i;
    EXPECT_EQ(s->lights.SpareSwitch(), 0);
    // Each switch back again.
    for (int area : {kNavLightSwitch, kBeaconSwitch, kStrobeSwitch, kSpareSwitch}) EXPECT_TRUE(Click(v, area));
    for (int i = 0; i < SkivraLights::kBeaconCount; i++) EXPECT_FALSE(s->lights.Beacon(i).active) << i;
    EXPECT_EQ(s->lights.SpareSwitch(), 1);
    for (UINT anim : {s->anim.navLightSwitch, s->anim.beaconSwitch, s->anim.strobeSwitch, s->anim.spareSwitch})
        EXPECT_EQ(Anim(v, anim), anim == s->anim.spareSwitch ? 1 : 0);
    // A selector at its end refuses and says so.
    EXPECT_FALSE(Click(v, kEngineSelector, PANEL_MOUSE_RBDOWN));
}

TEST_F(SkivraCockpitTest, AutopilotHudTrimAndRadioButtons) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    for (int mode = 1; mode <= 6; mode++) {
        int area = kNavModeFirst + mode - 1;
        EXPECT_TRUE(Click(v, area));
        EXPECT_TRUE(v->iface->GetNavmodeState(mode)) << mode;
        EXPECT_TRUE(Click(v, area));
        EXPECT_FALSE(v->iface->GetNavmodeState(mode)) << mode;
    }
    for (int mode = 3; mode >= 0; mode--) {
        EXPECT_TRUE(Click(v, kHudModeFirst + mode));
        EXPECT_EQ(oapiGetHUDMode(), mode);
    }
    // Elevator trim by 0.05 a click, held or not, from where the trim
    // stands; the host moves it there over the next steps.
    const double* trim = &v->ctrlLevel[AIRCTRL_ELEVATORTRIM];
    EXPECT_TRUE(Click(v, kTrimUp));
    EXPECT_NEAR(*trim, 0.05, 1e-9);
    Run(2);
    EXPECT_TRUE(Click(v, kTrimUp, PANEL_MOUSE_LBPRESSED));
    EXPECT_NEAR(*trim, 0.1, 1e-9);
    Run(2);
    EXPECT_TRUE(Click(v, kTrimDown, PANEL_MOUSE_RBDOWN));
    EXPECT_NEAR(*trim, 0.05, 1e-9);
    double lift = s->surfaces.LiftReference();
    EXPECT_TRUE(Click(v, kLiftRefForward));
    EXPECT_NEAR(s->surfaces.LiftReference(), lift + 0.01, 1e-9);
    EXPECT_TRUE(Click(v, kLiftRefAft, PANEL_MOUSE_LBPRESSED));
    EXPECT_TRUE(Click(v, kLiftRefAft));
    EXPECT_NEAR(s->surfaces.LiftReference(), lift - 0.01, 1e-9);
    // Radio: +20, -20, +1, -1 on each receiver; the host refuses a channel
    // below 0 or above 639, so the tuning stops at the ends.
    struct Tune {
        int area;
        DWORD receiver, channel;
    } tunes[] = {
        {kNav0ChannelUp20, 0, 20}, {kNav0ChannelUp1, 0, 21},  {kNav0ChannelDown20, 0, 1}, {kNav0ChannelDown20, 0, 1},
        {kNav0ChannelDown1, 0, 0}, {kNav0ChannelDown1, 0, 0}, {kNav1ChannelUp1, 1, 1},    {kNav1ChannelUp20, 1, 21},
        {kNav1ChannelDown1, 1, 20}, {kNav1ChannelDown20, 1, 0},
    };
    for (const Tune& t : tunes) {
        EXPECT_TRUE(Click(v, t.area, PANEL_MOUSE_RBDOWN));
        EXPECT_EQ(v->iface->GetNavRecv(t.receiver), t.channel) << t.area;
    }
    v->iface->SetNavRecv(0, 630);
    Click(v, kNav0ChannelUp20);
    EXPECT_EQ(v->iface->GetNavRecv(0), 630u);
}

// The jettison button arms, then releases; the alarm reset and the crew and
// cargo buttons call their requests (their outcomes are tested with the
// crew, cargo and damage model).
TEST_F(SkivraCockpitTest, JettisonCrewAndCargoButtonsReachTheirRequests) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    EXPECT_TRUE(Click(v, kJettisonButton));
    EXPECT_TRUE(s->bay.JettisonArmed());
    EXPECT_TRUE(Click(v, kCrewNext, PANEL_MOUSE_RBDOWN));
    EXPECT_EQ(s->crew.Selected(), 1);
    EXPECT_TRUE(Click(v, kCrewPrevious));
    EXPECT_EQ(s->crew.Selected(), 0);
    EXPECT_TRUE(Click(v, kCargoSlotNext));
    EXPECT_EQ(s->cargo.SelectedSlot(), 1);
    EXPECT_TRUE(Click(v, kCargoSlotPrevious));
    EXPECT_EQ(s->cargo.SelectedSlot(), 0);
    EXPECT_TRUE(Click(v, kCargoCatalogueNext));
    EXPECT_STRNE(s->cargo.ShownCatalogueEntry(), "NONE");
    EXPECT_TRUE(Click(v, kCrewAdd));
    EXPECT_EQ(s->crew.Dialog().step, 1);
}

// A click where no area is, or on an id with nothing behind it, does nothing.
TEST_F(SkivraCockpitTest, ClickOutsideEveryAreaDoesNothing) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(LoadVC(v));
    sim::step(0.02);
    std::vector<std::string> before = Saved(v);
    EXPECT_FALSE(sim::cockpitClickAt(_V(0, 0.9, 6.0), PANEL_MOUSE_LBDOWN));
    EXPECT_FALSE(sim::cockpitClickAt(_V(-0.39, 0.69, 6.75), PANEL_MOUSE_LBDOWN));  // behind the gear lever
    EXPECT_FALSE(sim::cockpitMouse(16, PANEL_MOUSE_LBDOWN, _V(0, 0, 0)));
    EXPECT_FALSE(Click(v, kCrewList));  // painted only
    EXPECT_TRUE(MfdEvents().empty());
    EXPECT_EQ(Saved(v), before);
    // The same points routed to their areas: the gear lever's middle, the
    // throttle's forward end.
    EXPECT_TRUE(sim::cockpitClickAt(_V(-0.3895, 0.6925, 6.6215), PANEL_MOUSE_LBDOWN));
    EXPECT_EQ(S(v)->gear.Status(), 3);
}

}  // namespace
