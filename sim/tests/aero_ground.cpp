// Ground contact: the elevation of the vessel origin above its touchdown
// plane, contact by the touchdown points, the springs' stiffness and the
// horizon-frame airspeed.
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

TEST(Ground, ContactWhenLandedOrATouchdownPointReachesTheSurface) {
    sim::Vessel* v = addVessel("Lander");
    VESSEL* vs = vi(v);
    vs->SetSize(10);
    vs->SetTouchdownPoints(_V(0, -2.663, 6.073), _V(-2.263, -2.663, -3.482), _V(2.263, -2.663, -3.482));
    v->rpos = _V(0, sim::kEarthRadius + 10, 0);  // vessel y is up
    struct {
        double alt, pitchDeg;
        bool contact;
    } table[] = {
        {3.0, 0, false},
        {2.663, 0, true},
        // Nose-high by 10 degrees: the main wheels hang lower, the nose higher.
        {2.663 * std::cos(10 * RAD) + 3.482 * std::sin(10 * RAD) - 0.01, 10, true},
        {2.663 * std::cos(10 * RAD) + 3.482 * std::sin(10 * RAD) + 0.01, 10, false},
        // Beyond twice its size from the surface nothing touches.
        {20.5, 90, false},
    };
    for (auto& c : table) {
        sim::pin(v, sim::FlightQty::Altitude, c.alt);
        double a = c.pitchDeg * RAD;
        v->rot = _M(1, 0, 0, 0, std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a));  // nose (+z) up
        EXPECT_EQ(vs->GroundContact(), c.contact) << c.alt << " at " << c.pitchDeg;
    }
    sim::pin(v, sim::FlightQty::Altitude, 500);
    v->landed = true;
    EXPECT_TRUE(vs->GroundContact());
}

TEST(Ground, StiffnessFollowsTheEmptyMassAtTheTouchdownCall) {
    sim::Vessel* v = addVessel("Roller");
    VESSEL* vs = vi(v);
    const VECTOR3 p[3] = {{0, -2, 6}, {-2, -2, -3}, {2, -2, -3}};
    struct {
        double mass, stiffness;
    } table[] = {{0, 1e6}, {1000, 1e6}, {10000, 2e5}, {25000, 5e5}};
    for (auto& c : table) {
        vs->SetEmptyMass(c.mass);
        vs->SetTouchdownPoints(p[0], p[1], p[2]);
        EXPECT_EQ(v->touchdownStiffness, c.stiffness) << c.mass;
    }
    vs->SetEmptyMass(50000);  // kept until the points are set again
    EXPECT_EQ(v->touchdownStiffness, 5e5);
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
