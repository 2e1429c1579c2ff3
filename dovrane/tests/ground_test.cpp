// The Dovrane on the host's ground: a hard touchdown found by its own
// touchdown points, and its nose-wheel steering on its springs.
#include <cmath>
#include <string>

#include "dovrane_fixture.h"
#include "sim/flight/pilot.h"
#include "sim/world/core.h"

namespace {

constexpr double kDt = 0.02;

TEST_F(DovraneTest, HardTouchdownOnItsOwnPointsCollapsesTheGearEvenWhenItIsUp) {
    for (const char* gear : {"GEAR 1 1.0000", "GEAR 0 0.0000"}) {
        // Level, its touchdown points 0.05 m above the runway, 3.5 m/s down.
        sim::Vessel* v = MakeFlying("DV", 100, 80, 3.5, {gear});
        ASSERT_NE(v, nullptr);
        const double wheels = v->iface->GetCOG_elev();
        v->rpos = unit(v->rpos) * (sim::kEarthRadius + wheels + 0.05);
        // Lost on the step its points reach the runway, not before.
        double alt = 0;
        for (int i = 0; i < 10 && !S(v)->Gear().Lost(); i++) {
            sim::step(kDt);
            alt = v->iface->GetAltitude();
        }
        EXPECT_TRUE(S(v)->Gear().Lost()) << gear;
        EXPECT_LT(alt, wheels) << gear;
        EXPECT_GT(alt, wheels - 0.1) << gear;
        EXPECT_EQ(DebugLine(), "Gear Collapsed due to impact") << gear;
        sim::destroyVessel(v);
    }
}

// Rolling at 27 m/s with full right rudder: the nose wheel's law sets the
// yaw rate each step (v tan(angle) / wheelbase, the angle the rudder level
// times 15 degrees less 1/6 degree for each m/s above 10). The host's
// lateral friction at the wheels slows the turn between the steps by a
// fraction of a percent; 3 % leaves room for that and fails a host that
// lifts the wheels off their springs or fights the turn.
TEST_F(DovraneTest, SteersByItsNoseWheelLawOnTheRunway) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->landed);
    sim::setFocus(v);
    v->iface->SetThrusterGroupLevel(THGROUP_MAIN, 0.3);
    for (int i = 0; i < 3000 && v->iface->GetAirspeed() < 27; i++) sim::step(kDt);
    v->iface->SetThrusterGroupLevel(THGROUP_MAIN, 0.05);
    ASSERT_GE(v->iface->GetAirspeed(), 27) << Reports();
    sim::setStick(0, 1, 0);
    Run(1.5);  // the rudder full over
    ASSERT_NEAR(v->iface->GetControlSurfaceLevel(AIRCTRL_RUDDER), 1, 1e-9);
    VECTOR3 nose, left, right;
    v->iface->GetTouchdownPoints(nose, left, right);
    const double wheelbase = nose.z - (left.z + right.z) / 2;
    double law = 0, turned = 0, before = v->iface->GetYaw();
    for (int i = 0; i < 50; i++) {
        double speed = v->iface->GetAirspeed();
        double angle = (15.0 - (speed - 10) / 90 * 15) * RAD;
        law += speed * std::tan(angle) / wheelbase * kDt;
        sim::step(kDt);
        double yaw = v->iface->GetYaw();
        turned += std::remainder(yaw - before, 2 * PI);  // to the right
        before = yaw;
    }
    EXPECT_GT(law, 20 * RAD * 0.9);  // about 24 degrees a second over one second
    EXPECT_NEAR(turned, law, 0.03 * law);
    EXPECT_TRUE(v->iface->GroundContact());
}

}  // namespace
