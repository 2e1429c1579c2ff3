// The Skivra flown through the host's pilot controls: what it keeps from
// its scenario lines at the start, and which way its rudder turns it.
#include <cmath>

#include "sim/flight/pilot.h"
#include "skivra/tests/skivra_fixture.h"

namespace {

// A scenario's crew lines replace the default crew: the captain flies.
const std::vector<std::string> kRunway = {"STATUS Landed Earth", "POS -80.6824205 28.5966720", "HEADING 330.14",
                                          "PRPLEVEL 0:1.000000 1:1.000000 2:1.000000", "GEAR 1 1.0000",
                                          "ENGINE 2", "UMMUCREW Capt-Oren_Vale-41-65-74"};

double headingChange(double from, double to) {
    double d = std::fmod(to - from + 3 * PI, 2 * PI) - PI;
    return d;
}

TEST_F(SkivraTest, LoadedTrimAndSeatHoldFromTheStart) {
    std::vector<std::string> lines = kRunway;
    lines.push_back("TRIM 0.25");
    sim::Vessel* v = MakeSkivra("SK", lines);
    ASSERT_NE(v, nullptr);
    // Saved before the first step: standing on its wheels, trim as loaded.
    EXPECT_EQ(Value(v, "TRIM"), "0.25");
    EXPECT_EQ(SavedLine(v, "ALT"), "ALT 2.663");
    Run(0.1);
    EXPECT_EQ(Value(v, "TRIM"), "0.25");
    EXPECT_EQ(SavedLine(v, "ALT"), "ALT 2.663");
}

TEST_F(SkivraTest, RudderTurnsTheNoseTheSameWayOnTheRunwayAndInTheAir) {
    // On the runway: rolling at about 30 m/s, then yaw right on the stick.
    sim::Vessel* ground = MakeSkivra("SK-G", kRunway);
    ASSERT_NE(ground, nullptr);
    sim::setFocus(ground);
    ground->iface->SetThrusterGroupLevel(THGROUP_MAIN, 0.2);
    for (int i = 0; i < 500 && ground->iface->GetAirspeed() < 30; i++) sim::step(0.02);
    ground->iface->SetThrusterGroupLevel(THGROUP_MAIN, 0);
    ASSERT_GT(ground->iface->GetAirspeed(), 30) << Reports();
    ASSERT_TRUE(ground->iface->GroundContact());
    double h0 = ground->iface->GetYaw();
    sim::setStick(0, 1, 0);
    Run(2);
    double onGround = headingChange(h0, ground->iface->GetYaw());
    EXPECT_GT(onGround, 2 * RAD);

    // In the air, 3 km up at 150 m/s along its nose.
    sim::setStick(0, 0, 0);
    sim::Vessel* air = MakeSkivra("SK-A", kRunway);
    ASSERT_NE(air, nullptr);
    sim::setFocus(air);
    VECTOR3 up = unit(air->rpos);
    air->landed = false;
    air->rpos += up * 3000;
    // 150 m/s through the air, which turns with the Earth.
    air->rvel = mul(air->rot, _V(0, 0, 150)) + sim::surfaceVelocity(sim::bodyOf(air), sim::world().mjd, air->rpos);
    h0 = air->iface->GetYaw();
    sim::setStick(0, 1, 0);
    Run(2);
    double inAir = headingChange(h0, air->iface->GetYaw());
    EXPECT_GT(inAir, 0.5 * RAD);
    EXPECT_GT(air->ctrlLevel[AIRCTRL_RUDDER], 0);  // yaw right is a positive rudder
}

}  // namespace
