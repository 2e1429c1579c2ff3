// Ground contact: the elevation of the vessel origin above its touchdown
// plane, contact, friction and the horizon-frame airspeed.
#include <cmath>

#include "sim/tests/flight_fixture.h"

using namespace flighttest;

namespace {

TEST(Ground, CogElevationIsTheDistanceToTheTouchdownPlane) {
    sim::Vessel* v = addVessel("Lander");
    VESSEL* vs = vi(v);
    struct {
        VECTOR3 nose, left, right;
        double expect;
    } table[] = {
        // Wheels down, then on the belly
        {{0, -2.663, 6.073}, {-2.263, -2.663, -3.482}, {2.263, -2.663, -3.482}, 2.663},
        {{0, -1.185, 6.073}, {-2.263, -1.185, -3.482}, {2.263, -1.185, -3.482}, 1.185},
        // Nose gear longer than the mains: a plane tilted about x.
        // Plane through (0,-2,4) and (+-2,-1,-4): normal (0, 8, 1) / sqrt(65).
        {{0, -2, 4}, {-2, -1, -4}, {2, -1, -4}, 12 / std::sqrt(65.0)},
    };
    for (auto& c : table) {
        vs->SetTouchdownPoints(c.nose, c.left, c.right);
        EXPECT_NEAR(vs->GetCOG_elev(), c.expect, 1e-12);
    }
    VECTOR3 a, b, d;
    vs->GetTouchdownPoints(a, b, d);
    EXPECT_EQ(a.z, 4);
    EXPECT_EQ(d.x, 2);
}

TEST(Ground, ContactWhenLandedOrAtTheTouchdownPlane) {
    sim::Vessel* v = addVessel("Lander");
    VESSEL* vs = vi(v);
    vs->SetTouchdownPoints(_V(0, -2.663, 6.073), _V(-2.263, -2.663, -3.482), _V(2.263, -2.663, -3.482));
    sim::pin(v, sim::FlightQty::Altitude, 3.0);
    EXPECT_FALSE(vs->GroundContact());
    sim::pin(v, sim::FlightQty::Altitude, 2.663);
    EXPECT_TRUE(vs->GroundContact());
    sim::pin(v, sim::FlightQty::Altitude, 500);
    v->landed = true;
    EXPECT_TRUE(vs->GroundContact());
}

TEST(Ground, FrictionOpposesTheGroundSpeedWithoutReversingIt) {
    sim::Vessel* v = addVessel("Roller");
    VESSEL* vs = vi(v);
    vs->SetEmptyMass(10000);
    vs->SetTouchdownPoints(_V(0, -2, 6), _V(-2, -2, -3), _V(2, -2, -3));
    vs->SetSurfaceFrictionCoeff(0.05, 0.4);
    v->landed = true;
    v->rpos = _V(0, sim::kEarthRadius, 0);  // vessel y is up
    double g = sim::kEarthGM / (sim::kEarthRadius * sim::kEarthRadius);
    double m = vs->GetMass();
    ASSERT_GT(m, 0);
    VECTOR3 none{};
    VECTOR3 fast = sim::groundFriction(v, _V(3, 0, 50), 0.02, none);
    EXPECT_NEAR(fast.z, -0.05 * m * g, 1e-6);
    EXPECT_NEAR(fast.x, -0.4 * m * g, 1e-6);
    // Slow sideways drift: stopped within the step, not pushed back.
    VECTOR3 slow = sim::groundFriction(v, _V(-0.001, 0, 0), 0.02, none);
    EXPECT_NEAR(slow.x, m * 0.001 / 0.02, 1e-9);
    // At rest, a push below the friction limit is held; a bigger one is not.
    VECTOR3 held = sim::groundFriction(v, _V(0, 0, 0), 0.02, _V(0, 0, 0.04 * m * g));
    EXPECT_NEAR(held.z, -0.04 * m * g, 1e-6);
    VECTOR3 slips = sim::groundFriction(v, _V(0, 0, 0), 0.02, _V(0, 0, 0.5 * m * g));
    EXPECT_NEAR(slips.z, -0.05 * m * g, 1e-6);
    // Lift takes weight off the wheels.
    VECTOR3 light = sim::groundFriction(v, _V(0, 0, 50), 0.02, _V(0, 0.5 * m * g, 0));
    EXPECT_NEAR(light.z, -0.05 * 0.5 * m * g, 1e-6);
    EXPECT_TRUE(vs->GetNosewheelSteering() == false);
    vs->SetNosewheelSteering(true);
    EXPECT_TRUE(vs->GetNosewheelSteering());
}

TEST(Ground, HorizonAirspeedIsEastUpNorth) {
    sim::Vessel* v = addVessel("Probe");
    VESSEL* vs = vi(v);
    // Over lng 90 degrees east on the equator: up is global +z, east is -x,
    // north is +y.
    v->rpos = _V(0, 0, sim::kEarthRadius + 1000);
    v->rot = identity();
    v->rvel = _V(-100, 20, 5);
    VECTOR3 ship, h;
    vs->GetShipAirspeedVector(ship);
    vs->GetHorizonAirspeedVector(h);
    VECTOR3 same;
    ASSERT_TRUE(vs->GetAirspeedVector(FRAME_HORIZON, same));
    EXPECT_NEAR(length(same - h), 0, 1e-9);
    VECTOR3 g = mul(v->rot, ship);
    EXPECT_NEAR(h.x, -g.x, 1e-6);
    EXPECT_NEAR(h.y, g.z, 1e-6);
    EXPECT_NEAR(h.z, g.y, 1e-6);
    EXPECT_NEAR(length(h), length(ship), 1e-6);
}

}  // namespace
