// The Dovrane's commands, motion systems, thrust law and payload release.
#include <cmath>

#include "dovrane_fixture.h"

namespace {

// Status 1 is rest at the extended end and 2 is travel towards 0; the folding test below goes on
// to reach 0, at rest folded.
TEST_F(DovraneTest, GearAndWingsAreRefusedOnTheGround) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    OnGround(v, true);
    // The key reports 1, handled, even though the command is refused, so only the unchanged status
    // shows that nothing moved.
    EXPECT_EQ(sim::pressKey(OAPI_KEY_G), 1);
    EXPECT_EQ(sim::pressKey(OAPI_KEY_W), 1);
    EXPECT_EQ(S(v)->Gear().Status(), 1);
    EXPECT_EQ(S(v)->Wings().Status(), 1);
    OnGround(v, false);
    sim::pressKey(OAPI_KEY_G);
    sim::pressKey(OAPI_KEY_W);
    EXPECT_EQ(S(v)->Gear().Status(), 2);
    EXPECT_EQ(S(v)->Gear().Motion().Lever(), 1);
    EXPECT_EQ(S(v)->Wings().Status(), 2);
    EXPECT_EQ(S(v)->Wings().Motion().Lever(), 1);
}

// The travel runs from 1 to 0 at 0.15 a second, so a full fold takes 1 / 0.15, about 6.67 seconds.
TEST_F(DovraneTest, WingsFoldInAboutSixPointSevenSecondsAndTheAreasFollow) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    OnGround(v, false);
    ASSERT_EQ(sim::pressKey(OAPI_KEY_W), 1);
    Run(3.3, 0.1);
    // 3.3 s at 0.15 a second takes 0.495 off the starting 1. The wing area follows in proportion:
    // 300 + 150 * 0.505 = 375.75.
    EXPECT_NEAR(S(v)->Wings().Position(), 0.505, 1e-9);
    EXPECT_NEAR(v->airfoils[0]->S, 300 + 150 * 0.505, 1e-9);
    Run(3.4, 0.1);
    // By 6.7 s the travel would be 1.005, so the position must be held at exactly 0. The status
    // still reads moving here, since it settles one step after the end is reached.
    EXPECT_EQ(S(v)->Wings().Position(), 0);
    EXPECT_EQ(S(v)->Wings().Status(), 2);
    sim::step(0.1);
    EXPECT_EQ(S(v)->Wings().Status(), 0);
    EXPECT_EQ(v->airfoils[0]->S, 300);
    EXPECT_EQ(v->airfoils[1]->S, 300);
    EXPECT_EQ(v->airfoils[6]->S, 145);
    EXPECT_EQ(Anim(v, S(v)->Wings().Animation()), 0);
    EXPECT_EQ(Anim(v, S(v)->Wings().LeverAnimation()), 1);
    // Toggled again, they go back out.
    sim::pressKey(OAPI_KEY_W);
    // Status 3 is the travel back towards 1, and the lever returns to 0 as soon as the key is
    // pressed.
    EXPECT_EQ(S(v)->Wings().Status(), 3);
    EXPECT_EQ(S(v)->Wings().Motion().Lever(), 0);
}

// The rate is 0.05 a second: the first step of 0.1 s and the following 19.9 s make up the 20 s.
TEST_F(DovraneTest, GearRetractsInTwentySecondsOntoTheBellyPoints) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    OnGround(v, false);
    sim::pressKey(OAPI_KEY_G);
    sim::step(0.1);
    // The touchdown points, friction and steering switch on the first step of the travel, not when
    // the gear is fully up.
    EXPECT_EQ(v->touchdown[0].y, -1.61);
    EXPECT_EQ(v->frictionLng, 0.4);
    EXPECT_FALSE(v->nosewheelSteering);
    Run(19.9, 0.1);
    // Near rather than equal, because many small steps add up rounding errors.
    EXPECT_NEAR(S(v)->Gear().Position(), 0, 1e-9);
    sim::step(0.1);
    EXPECT_EQ(S(v)->Gear().Status(), 0);
    EXPECT_EQ(Anim(v, S(v)->Gear().Animation()), 0);
    EXPECT_EQ(Anim(v, S(v)->Gear().LeverAnimation()), 1);
}

// Maximum thrust of each engine at a pinned altitude, airspeed and Mach
// number, after one step.
double Thrust(sim::Vessel* v, double alt, double speed, double mach) {
    sim::pin(v, sim::FlightQty::Altitude, alt);
    sim::pin(v, sim::FlightQty::Airspeed, speed);
    sim::pin(v, sim::FlightQty::Mach, mach);
    // The pinned values reach the engines only when a step runs, so the limits are read after it.
    sim::step(0.02);
    double max0 = v->thrusters[0]->maxth0;
    // The engines must agree exactly, which lets the one returned value stand for them all.
    for (const auto& t : v->thrusters) EXPECT_EQ(t->maxth0, max0);
    return max0;
}

TEST_F(DovraneTest, ThrustFallsWithHeightAndFadesOutAboveMachThreePointTwoFive) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    // At rest at sea level the law leaves 0.9934 * 0.9977 of 372000, which is about 368695, or the
    // 368.7 checked on the next line.
    EXPECT_NEAR(Thrust(v, 0, 0, 0), 0.9934 * 0.9977 * 372000, 1e-6);
    EXPECT_NEAR(Thrust(v, 0, 0, 0) / 1000, 368.7, 0.05);
    const double below = Thrust(v, 20000, 1000, 3.2);
    EXPECT_GT(below, 0);
    // The fade runs linearly from Mach 3.25 to 3.75, so at 3.5 the factor is (3.75 - 3.5) / 0.5 =
    // 0.5. Mach 3.2 still has the full value and serves as the reference.
    EXPECT_NEAR(Thrust(v, 20000, 1000, 3.5), below / 2, 1e-6);
    EXPECT_EQ(Thrust(v, 20000, 1000, 3.75), 0);
    EXPECT_EQ(Thrust(v, 20000, 1000, 5), 0);
    // Above h = 60000 (about 45.7 km) nothing is left.
    EXPECT_EQ(Thrust(v, 46000, 300, 1), 0);
    EXPECT_GT(Thrust(v, 45000, 300, 1), 0);
}

TEST_F(DovraneTest, TrimStopsAtItsLimitsAndMovesBothMainWings) {
    // Starting at 2.995, just short of the limit of 3, makes a single trim step of 0.01 cross it.
    sim::Vessel* v = MakeDovrane("DV", {"COG 2.995"});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(sim::pressKey(OAPI_KEY_PRIOR), 1);
    // The limit is tested before the step is added, so the position may end up to one step past 3.
    // The second press then finds it beyond 3 and changes nothing.
    EXPECT_NEAR(S(v)->LiftReference().Position(), 3.005, 1e-12);
    sim::pressKey(OAPI_KEY_PRIOR);  // already beyond 3
    EXPECT_NEAR(S(v)->LiftReference().Position(), 3.005, 1e-12);
    EXPECT_NEAR(v->airfoils[0]->ref.z, 3.005, 1e-12);
    EXPECT_NEAR(v->airfoils[1]->ref.z, 3.005, 1e-12);
    EXPECT_EQ(v->airfoils[2]->ref.z, 22.731);  // the canard stays
    EXPECT_EQ(sim::pressKey(OAPI_KEY_NEXT), 1);
    EXPECT_NEAR(S(v)->LiftReference().Position(), 2.995, 1e-12);
}

TEST_F(DovraneTest, LightSwitchTurnsTheGroupOnAndOffAndTheStateIsSaved) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    const DovraneLights& lights = S(v)->Lights();
    EXPECT_TRUE(Click(v, DovraneAreas::kNavLightSwitch));
    // The navigation switch drives beacons 0 to 2 as one group; beacon 3 belongs to another and
    // must stay dark.
    EXPECT_TRUE(lights.Beacon(0).active && lights.Beacon(1).active && lights.Beacon(2).active);
    EXPECT_FALSE(lights.Beacon(3).active);
    EXPECT_EQ(Anim(v, lights.SwitchAnimation(DovraneLights::kNavLights)), 1);
    // One figure is saved per switch: the first is the navigation group and the third the strobes.
    EXPECT_EQ(Value(v, "LIGHTS"), "1 0 0");
    Click(v, DovraneAreas::kStrobeSwitch, PANEL_MOUSE_RBDOWN);  // either button
    EXPECT_EQ(Value(v, "LIGHTS"), "1 0 1");
    Click(v, DovraneAreas::kNavLightSwitch);
    Click(v, DovraneAreas::kStrobeSwitch);
    EXPECT_FALSE(lights.Beacon(0).active || lights.Beacon(6).active);
    EXPECT_EQ(Anim(v, lights.SwitchAnimation(DovraneLights::kNavLights)), 0);
    // With every group off, the lookup finds no LIGHTS entry at all, rather than "0 0 0".
    EXPECT_EQ(Value(v, "LIGHTS"), "<none>");
}

TEST_F(DovraneTest, SpeedBrakeStepsInTenths) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    // Two presses more than the ten needed check that the brake stops at exactly 1 and that the
    // key is still reported as handled there.
    for (int i = 0; i < 12; i++) EXPECT_EQ(sim::pressKey(OAPI_KEY_B), 1);
    EXPECT_EQ(S(v)->Surfaces().SpeedBrake(), 1);
    EXPECT_EQ(sim::pressKey(OAPI_KEY_V), 1);
    EXPECT_NEAR(S(v)->Surfaces().SpeedBrake(), 0.9, 1e-12);
}

// A released payload leaves the back upwards at 5 m/s: far above the air,
// where nothing else moves them apart, the gap grows by 5 m a second.
TEST_F(DovraneTest, ReleasedPayloadMovesUpAndAwayFromTheBack) {
    sim::Vessel* v = MakeFlying("DV", 2000e3, 0);
    ASSERT_NE(v, nullptr);
    sim::Vessel* q = sim::createVessel("QV", "Quorvane", nullptr, nullptr);
    ASSERT_NE(q, nullptr);
    sim::postCreate(q);
    // The payload is the child and the Dovrane the parent, joined at attachment point 0 of the
    // payload.
    ASSERT_TRUE(v->iface->AttachChild(q->iface->GetHandle(), S(v)->Payload().Attachment(),
                                      q->iface->GetAttachmentHandle(true, 0)));
    // A step with the payload attached comes before the first measurement, so the carried offset
    // is taken from a settled pair.
    sim::step(0.02);
    // The offset is measured in the Dovrane's own axes, so the orbital motion the two share drops
    // out and y is the direction off its back.
    auto offset = [&] {
        VECTOR3 global, local;
        oapiGetGlobalPos(q->iface->GetHandle(), &global);
        v->iface->Global2Local(global, local);
        return local;
    };
    const VECTOR3 carried = offset();
    sim::setFocus(v);
    ASSERT_EQ(sim::pressKey(OAPI_KEY_J), 1);
    ASSERT_EQ(sim::attachedParent(q), nullptr);
    Run(1, 0.02);
    const VECTOR3 released = offset();
    EXPECT_NEAR(length(released - carried), 5, 0.05);
    // 0.9962 is the cosine of 5 degrees: the push leans slightly from the vertical, and 4.98 of
    // the 5 m goes into y.
    EXPECT_NEAR(released.y - carried.y, 5 * 0.9962, 0.05) << "the payload must rise off the back";
    EXPECT_GT(length(released), length(carried));
}

// The bundled carrier in flight: the Dovrane with the Skivra on its back.
class DovraneCarrier : public DovraneTest {
protected:
    void SetUp() override {
        DovraneTest::SetUp();
        ASSERT_TRUE(sim::loadScenario(sim::world().root + "/Scenarios/Orlaq/DovraneCarrierFlight.scn")) << Reports();
        dv = sim::world().find("DV-01");
        sk = sim::world().find("SK-01");
        ASSERT_TRUE(dv && sk);
        // Each carrier test relies on starting with the Skivra attached, so a scenario that loads
        // without the link fails here.
        ASSERT_EQ(sim::attachedParent(sk), dv);
    }
    sim::Vessel* dv = nullptr;
    sim::Vessel* sk = nullptr;
};

TEST_F(DovraneCarrier, PayloadKeyReleasesAtOnceAndHandsTheFocusOver) {
    sim::step(0.02);
    // Carried: its mass counts and the airfoils under it are gone.
    EXPECT_EQ(dv->airfoils.size(), 4u);
    EXPECT_EQ(S(dv)->Surfaces().Handle(DovraneSurfaces::kBody), nullptr);
    EXPECT_DOUBLE_EQ(dv->emptyMass, 93000 + oapiGetMass(reinterpret_cast<OBJHANDLE>(sk)));
    ASSERT_EQ(sim::world().focus, dv);
    EXPECT_EQ(sim::pressKey(OAPI_KEY_J), 1);
    EXPECT_EQ(sim::attachedParent(sk), nullptr);
    // The payload's mass is taken off within the key press itself, and the step below must not add
    // it again.
    EXPECT_EQ(dv->emptyMass, 93000);
    EXPECT_EQ(sim::world().focus, sk);
    sim::step(0.02);
    EXPECT_EQ(dv->emptyMass, 93000);
    // The airfoils do not come back.
    EXPECT_EQ(dv->airfoils.size(), 4u);
    // With nothing attached the key does nothing more.
    sim::setFocus(dv);
    // The key is still handled with nothing attached, but the focus must stay where it is.
    EXPECT_EQ(sim::pressKey(OAPI_KEY_J), 1);
    EXPECT_EQ(sim::world().focus, dv);
}

// The first press only arms the release. 5.1 s lets the arming lapse, so the next click arms
// afresh; 4.9 s stays inside the window, so the click after it releases the payload and clears the
// arming.
TEST_F(DovraneCarrier, JettisonButtonNeedsTwoPressesWithinFiveSeconds) {
    EXPECT_TRUE(Click(dv, DovraneAreas::kJettisonButton));
    EXPECT_TRUE(S(dv)->Payload().Armed());
    EXPECT_EQ(sim::attachedParent(sk), dv);
    Run(5.1, 0.1);
    EXPECT_FALSE(S(dv)->Payload().Armed());  // expired
    Click(dv, DovraneAreas::kJettisonButton);
    Run(4.9, 0.1);
    EXPECT_EQ(sim::attachedParent(sk), dv);
    Click(dv, DovraneAreas::kJettisonButton);
    EXPECT_FALSE(S(dv)->Payload().Armed());
    EXPECT_EQ(sim::attachedParent(sk), nullptr);
    EXPECT_EQ(sim::world().focus, sk);
}

}  // namespace
