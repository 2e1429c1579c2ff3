// The host's navigation modes acting through the attitude and hover groups.
#include <cmath>

#include "sim/world/core.h"
#include "sim/tests/pilot_fixture.h"

using namespace pilottest;

namespace {

double angleBetween(const VECTOR3& a, const VECTOR3& b) {
    return std::acos(std::max(-1.0, std::min(1.0, dotp(unit(a), unit(b)))));
}

TEST_F(PilotTest, KillRotationStopsATumbleAndSwitchesOff) {
    sim::Vessel* v = Craft();
    v->iface->SetAngularVel(_V(0.2, -0.3, 0.15));
    ASSERT_TRUE(v->iface->ActivateNavmode(NAVMODE_KILLROT));
    // 100 N couples at 2 m on 2000 kg: 0.1 rad/s^2 on each axis.
    Run(8);
    VECTOR3 w;
    v->iface->GetAngularVel(w);
    EXPECT_LT(length(w), 2e-3);
    EXPECT_FALSE(v->iface->GetNavmodeState(NAVMODE_KILLROT));
    // At rest it stays at rest: nothing fires.
    double fuel = v->iface->GetTotalPropellantMass();
    Run(1);
    EXPECT_EQ(v->iface->GetTotalPropellantMass(), fuel);
}

TEST_F(PilotTest, PointingModesTurnTheNoseOntoTheirDirection) {
    struct {
        int mode;
        VECTOR3 dir;  // global frame; the orbit runs east (+z) over x
    } cases[] = {
        {NAVMODE_PROGRADE, {0, 0, 1}},  {NAVMODE_RETROGRADE, {0, 0, -1}}, {NAVMODE_NORMAL, {0, 1, 0}},
        {NAVMODE_ANTINORMAL, {0, -1, 0}}, {NAVMODE_HLEVEL, {}},
    };
    for (const auto& c : cases) {
        sim::resetWorld(std::string());
        sim::Vessel* v = Craft();
        // Nose 60 degrees off, pitched up and yawed, and banked.
        v->rot = mul(v->rot, sim::rotationOf(_V(0.6, 0.7, 0.5)));
        ASSERT_TRUE(v->iface->ActivateNavmode(c.mode));
        Run(60);
        // The velocity has turned with the orbit by about 4 degrees.
        VECTOR3 want = c.dir;
        if (c.mode == NAVMODE_PROGRADE || c.mode == NAVMODE_RETROGRADE) want = v->rvel * c.dir.z;
        EXPECT_TRUE(v->iface->GetNavmodeState(c.mode));
        if (c.mode != NAVMODE_HLEVEL) {
            EXPECT_LT(angleBetween(mul(v->rot, _V(0, 0, 1)), want), 0.5 * RAD) << "mode " << c.mode;
        } else {
            // Level with the horizon on the heading it had.
            EXPECT_GT(std::fabs(v->iface->GetYaw()), 0.1);
            EXPECT_LT(std::fabs(v->iface->GetBank()), 0.5 * RAD);
            EXPECT_LT(std::fabs(v->iface->GetPitch()), 0.5 * RAD);
        }
    }
}

TEST_F(PilotTest, ModesDropOutWhenTheirGoalCannotBeHeld) {
    // No attitude thrusters, no hover engines that lift.
    sim::Vessel* v = Craft("Bare", false);
    v->iface->ActivateNavmode(NAVMODE_PROGRADE);
    v->iface->ActivateNavmode(NAVMODE_HOLDALT);
    v->rot = mul(v->rot, sim::rotationOf(_V(PI, 0, 0)));  // upside down: hover pushes down
    sim::step(0.02);
    EXPECT_FALSE(v->iface->GetNavmodeState(NAVMODE_PROGRADE));
    EXPECT_FALSE(v->iface->GetNavmodeState(NAVMODE_HOLDALT));
    // Each says why, for the run's output.
    auto noted = [](const std::string& text) {
        for (const sim::FlightNote& n : sim::world().flightNotes)
            if (n.text == text) return true;
        return false;
    };
    EXPECT_TRUE(noted("navmode prograde off: no attitude thrust"));
    EXPECT_TRUE(noted("navmode holdalt off: no hover thrust"));
    EXPECT_EQ(sim::world().flightNotes.size(), 2u);
    // At rest relative to the body there is no prograde to point at.
    sim::resetWorld(std::string());
    v = Craft();
    v->rvel = VECTOR3{};
    v->iface->ActivateNavmode(NAVMODE_RETROGRADE);
    sim::step(0.02);
    EXPECT_FALSE(v->iface->GetNavmodeState(NAVMODE_RETROGRADE));
    EXPECT_TRUE(noted("navmode retrograde off: nothing to point at"));
    // Out of propellant.
    v->iface->SetPropellantMass(v->iface->GetPropellantHandleByIndex(0), 0);
    v->iface->SetAngularVel(_V(0.1, 0, 0));
    v->iface->ActivateNavmode(NAVMODE_KILLROT);
    sim::step(0.02);
    EXPECT_FALSE(v->iface->GetNavmodeState(NAVMODE_KILLROT));
    EXPECT_TRUE(noted("navmode killrot off: no attitude thrust"));
}

TEST_F(PilotTest, HoldAltitudeKeepsTheAltitudeOnTheHoverEngines) {
    sim::Vessel* v = Craft();
    // 2 km up, level, at rest: 30 kN of hover holds the 2000 kg.
    v->rpos = _V(sim::kEarthRadius + 2000, 0, 0);
    v->rvel = VECTOR3{};
    ASSERT_TRUE(v->iface->ActivateNavmode(NAVMODE_HOLDALT));
    Run(5);
    v->rpos = _V(sim::kEarthRadius + 1950, 0, 0);  // knocked down 50 m
    Run(40);
    EXPECT_NEAR(v->iface->GetAltitude(), 2000, 1.0);
    EXPECT_NEAR(Level(v, THGROUP_HOVER), v->iface->GetMass() * 9.8 / 30e3, 0.01);  // its weight
    EXPECT_TRUE(v->iface->GetNavmodeState(NAVMODE_HOLDALT));
}

}  // namespace
