// The Skivra on the host's ground: touchdowns nose-high on the main wheels,
// hard and soft, the nose coming down by its weight, and the wheel brakes
// stopping it as the host's friction law gives.
#include <cmath>
#include <string>
#include <vector>

#include "sim/flight/pilot.h"
#include "sim/world/core.h"
#include "skivra_fixture.h"

namespace {

// On runway 33 with its main tank used up, as it comes back to land.
const std::vector<std::string> kRunway = {"STATUS Landed Earth", "POS -80.6824205 28.5966720", "HEADING 330.14",
                                          "PRPLEVEL 0:0.000000 1:1.000000 2:1.000000", "GEAR 1 1.0000",
                                          "ENGINE 2", "UMMUCREW Capt-Oren_Vale-41-65-74"};
constexpr double kDt = 0.02;
constexpr double kMainsBack = 3.482, kWheelsDown = 2.663;  // the main wheels from the origin

class SkivraGroundTest : public SkivraTest {
protected:
    // A Skivra over the runway, pitched nose-up by `pitch` (rad) with its
    // main wheels `gap` metres above the surface, moving along its heading
    // at `speed` and sinking at `sink` (m/s) relative to the ground.
    sim::Vessel* Approach(double pitch, double gap, double speed, double sink, const char* heading = "330.14") {
        std::vector<std::string> lines = kRunway;
        lines[2] = std::string("HEADING ") + heading;
        sim::Vessel* v = MakeSkivra("SK", lines);
        if (!v) return nullptr;
        VECTOR3 up = unit(v->rpos);
        VECTOR3 fwd = mul(v->rot, _V(0, 0, 1));
        double c = std::cos(pitch), s = std::sin(pitch);
        v->landed = false;
        v->rot = mul(v->rot, _M(1, 0, 0, 0, c, s, 0, -s, c));
        double height = kWheelsDown * c + kMainsBack * s + gap;
        v->rpos = up * (sim::kEarthRadius + height);
        v->rvel = sim::surfaceVelocity(sim::bodyOf(v), sim::world().mjd, v->rpos) + fwd * speed + up * sink;
        return v;
    }
    // No air: only the ground and gravity act.
    static void NoAir(sim::Vessel* v) { sim::pin(v, sim::FlightQty::AtmDensity, 0); }
    static double GroundSpeed(sim::Vessel* v) { return length(sim::airVelocity(v)); }
};

TEST_F(SkivraGroundTest, NoseHighTouchdownTooHardCollapsesTheGearThenKillsTheCrew) {
    sim::Vessel* v = Approach(10 * RAD, 0.05, 100, -6.8);
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    std::vector<std::string> shown;
    for (int i = 0; i < 200 && shown.size() < 2; i++) {
        sim::step(kDt);
        if (*s->statusLine && (shown.empty() || shown.back() != s->statusLine)) shown.push_back(s->statusLine);
    }
    ASSERT_EQ(shown.size(), 2u) << (shown.empty() ? "" : shown[0]);
    EXPECT_EQ(shown[0], "Gear Collapsed");
    EXPECT_EQ(shown[1], "Oooh no ! Crash - All crew aboard killed");
    EXPECT_TRUE(s->gear.Collapsed());
    EXPECT_EQ(s->crew.Roster().members[0].pulse, 0);
    EXPECT_FALSE(v->crashed);  // hard, but not beyond what the host calls an impact
}

TEST_F(SkivraGroundTest, SoftNoseHighTouchdownRollsAndTheNoseComesDownByItself) {
    sim::Vessel* v = Approach(10 * RAD, 0.05, 60, -1);
    ASSERT_NE(v, nullptr);
    NoAir(v);
    Skivra* s = S(v);
    bool touched = false, noseUp = false;
    for (int i = 0; i < 5; i++) {
        sim::step(kDt);
        touched = touched || v->iface->GroundContact();
    }
    EXPECT_TRUE(touched);
    noseUp = v->iface->GetPitch() > 8 * RAD;
    EXPECT_TRUE(noseUp) << "on the main wheels first";
    Run(5);
    EXPECT_STREQ(s->statusLine, "");
    EXPECT_FALSE(s->gear.Collapsed());
    EXPECT_TRUE(v->iface->GroundContact());
    // Down on its nose wheel, within what the springs' give tilts it.
    EXPECT_NEAR(v->iface->GetPitch(), 0, 1 * RAD);
    EXPECT_GT(GroundSpeed(v), 55);
    EXPECT_EQ(s->crew.Roster().members[0].pulse, 65);
}

// With both brakes held the main wheels slide at the lateral coefficient
// (0.4), the nose wheel rolls at 0.05; each point's friction is mu times
// 0.1 m of its spring (20 times the 25 t empty mass), the whole way sunk
// deeper than that, fading as sqrt(0.1 v) below 10 m/s. Rolling west, the
// pull of the Earth's turn on its round surface (0.014 m/s2 towards the
// equator) acts across the run, not along it. The steps of 0.02 s, the
// crew's 74 kg in the empty mass the springs were set with (0.3 %), and
// the landed stop at 5 cm/s put the stop within a few metres of the
// integral: 1 % holds them all and fails any wrong coefficient or load.
TEST_F(SkivraGroundTest, BrakesStopItOnThreeWheelsInTheDistanceOfTheFrictionLaw) {
    sim::Vessel* v = Approach(0, 0, 30, 0, "270.00");
    ASSERT_NE(v, nullptr);
    NoAir(v);
    Run(3);  // settled on its springs
    ASSERT_FALSE(v->landed);
    double m = v->iface->GetMass();
    double k = 20 * 25000, force = (0.4 + 0.4 + 0.05) * 0.1 * k;
    double a0 = force / m, v0 = GroundSpeed(v);
    ASSERT_GT(v0, 10);
    // Constant deceleration down to 10 m/s, then dv/ds = -a0 sqrt(0.1 v) / v.
    double expected = (v0 * v0 - 100) / (2 * a0) + (2.0 / 3.0) * std::pow(10.0, 1.5) / (a0 * std::sqrt(0.1));
    VECTOR3 start = sim::bodyFixedPos(v);
    int steps = 0;
    for (; steps < 20000 && !v->landed; steps++) {
        sim::holdKey(OAPI_KEY_COMMA, kDt);
        sim::holdKey(OAPI_KEY_PERIOD, kDt);
        sim::step(kDt);
    }
    ASSERT_TRUE(v->landed) << GroundSpeed(v);
    double distance = length(sim::bodyFixedPos(v) - start);
    EXPECT_NEAR(distance, expected, 0.01 * expected);
    EXPECT_EQ(v->iface->GetAirspeed(), 0);
    // Standing, it stays put with the surface.
    VECTOR3 here = sim::bodyFixedPos(v);
    Run(10);
    EXPECT_LT(length(sim::bodyFixedPos(v) - here), 1e-6);
    EXPECT_TRUE(v->landed);
}

TEST_F(SkivraGroundTest, ParkedOnTheRunwayItStaysPutWithTheSurface) {
    sim::Vessel* v = MakeSkivra("SK", kRunway);
    ASSERT_NE(v, nullptr);
    VECTOR3 here = sim::bodyFixedPos(v);
    for (double dt : {0.01, 0.02, 0.05}) {
        Run(200, dt);
        EXPECT_TRUE(v->landed) << dt;
        EXPECT_LT(length(sim::bodyFixedPos(v) - here), 1e-6) << dt;  // rounding on the body's radius
        EXPECT_EQ(length(sim::airVelocity(v)), 0) << dt;
    }
}

TEST_F(SkivraGroundTest, AnImpactAtOrbitalSpeedStopsWhereItHits) {
    sim::Vessel* v = Approach(-5 * RAD, 1, 4400, -100);
    ASSERT_NE(v, nullptr);
    NoAir(v);  // what it hits with is all its own
    VECTOR3 hit = sim::bodyFixedPos(v);
    Run(1);
    EXPECT_TRUE(v->crashed);
    EXPECT_NEAR(v->impactSpeed, std::hypot(4400.0, 100.0), 5);
    EXPECT_TRUE(v->landed);
    EXPECT_LT(length(sim::bodyFixedPos(v) - hit), 200);  // where it hit, not kilometres on
    EXPECT_EQ(GroundSpeed(v), 0);
    Run(5);
    EXPECT_LT(length(sim::bodyFixedPos(v) - hit), 200);
    int reported = 0;
    for (const sim::Report& r : sim::world().reports) reported += r.text.find("SK: crashed into the ground") == 0;
    EXPECT_EQ(reported, 1) << Reports();
}

}  // namespace
