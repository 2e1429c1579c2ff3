// Rotation in the flight model: rotational drag in the air, and the weight's
// moment about the main wheels on the ground.
#include <cmath>

#include "sim/world/core.h"
#include "sim/tests/flight_fixture.h"

using namespace flighttest;

namespace {

class Rotation : public ::testing::Test {
protected:
    void SetUp() override {
        sim::resetWorld(std::string());
        v = addVessel("Turner");
        v->iface = v->plain.get();
        v->iface->SetEmptyMass(1000);
        v->iface->SetPMI(_V(1, 1, 1));
        v->iface->SetSize(10);
    }
    void TearDown() override { sim::resetWorld(std::string()); }
    sim::Vessel* v = nullptr;
};

TEST_F(Rotation, RotationalDragDampsTurnsInTheAirOnly) {
    v->iface->SetRotDrag(_V(1, 2, 0));
    v->rpos = _V(sim::kEarthRadius + 1100e3, 0, 0);  // above the air
    v->iface->SetAngularVel(_V(0.1, 0.1, 0.1));
    sim::step(0.02);
    VECTOR3 w;
    v->iface->GetAngularVel(w);
    EXPECT_NEAR(length(w - _V(0.1, 0.1, 0.1)), 0, 1e-9);  // no air
    // q 10 Pa on the size squared (100 m2): -w q S r / I per second.
    sim::pin(v, sim::FlightQty::DynPressure, 10);
    for (int i = 0; i < 50; i++) sim::step(0.02);
    v->iface->GetAngularVel(w);
    EXPECT_NEAR(w.x, 0.1 * std::exp(-10 * 100 * 1 * 1.0 / 1000), 1e-9);
    EXPECT_NEAR(w.y, 0.1 * std::exp(-10 * 100 * 2 * 1.0 / 1000), 1e-9);
    EXPECT_NEAR(w.z, 0.1, 1e-9);
    // Strong drag slows a turn to nearly nothing within the step, but never
    // reverses it.
    sim::pin(v, sim::FlightQty::DynPressure, 1e6);
    sim::step(0.02);
    v->iface->GetAngularVel(w);
    EXPECT_GE(w.x, 0);
    EXPECT_LT(w.x, 1e-9);
    EXPECT_GE(w.y, 0);
    EXPECT_LT(w.y, 1e-9);
}

// Under a steady moment in strong rotational drag the turn settles where
// the moment and the damping balance (M / (q S r)), whatever the step: the
// drag takes no more than it should, so controls still turn a vessel in
// thick air.
TEST_F(Rotation, ASteadyMomentInStrongDragTurnsAtTheBalancedRate) {
    v->iface->SetRotDrag(_V(2, 2, 2));
    v->rpos = _V(sim::kEarthRadius + 1100e3, 0, 0);
    sim::pin(v, sim::FlightQty::DynPressure, 20000);  // k = q S r / I = 4000 per second
    const double moment = 1e6;                         // about x: q S r w balances it at 0.25 rad/s
    for (double dt : {0.005, 0.02, 0.1}) {
        v->iface->SetAngularVel(_V(0, 0, 0));
        for (int i = 0; i < 20; i++) {
            v->iface->AddForce(_V(0, moment / 2, 0), _V(0, 0, -1));  // nose up: +x in the simulator's sense
            v->iface->AddForce(_V(0, -moment / 2, 0), _V(0, 0, 1));
            sim::step(dt);
        }
        VECTOR3 w;
        v->iface->GetAngularVel(w);
        EXPECT_NEAR(std::fabs(w.x), moment / (20000 * 100 * 2), 1e-6) << "dt " << dt;
    }
}

// Nose up on its main wheels with nothing holding it up: the weight's
// moment about them brings the nose down onto its wheel, the springs and
// dampers settle it, and it stands landed, level on its touchdown plane.
TEST_F(Rotation, ARaisedNoseComesDownOnItsWheelAndTheVesselStandsLanded) {
    v->iface->SetPMI(_V(10, 10, 5));
    v->iface->SetTouchdownPoints(_V(0, -2, 5), _V(-2, -2, -3), _V(2, -2, -3));
    const double a = 0.1, c = std::cos(a), s = std::sin(a);
    v->rot = mul(sim::landedRotation(v, 0, 0, 0), _M(1, 0, 0, 0, c, s, 0, -s, c));
    v->rpos = sim::surfacePoint(0, 0, sim::kEarthRadius + 2 * c + 3 * s - 1e-3);
    v->rvel = sim::surfaceVelocity(sim::bodyOf(v), sim::world().mjd, v->rpos);
    EXPECT_TRUE(v->iface->GroundContact());  // on its main wheels, a millimetre in
    double lowest = a;
    for (int i = 0; i < 100; i++) {
        sim::step(0.02);
        lowest = std::min(lowest, v->iface->GetPitch());
    }
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(lowest, -0.05);  // onto its nose wheel, not through it
    for (int i = 0; i < 1000 && !v->landed; i++) sim::step(0.02);
    EXPECT_TRUE(v->landed);
    EXPECT_NEAR(v->iface->GetPitch(), 0, 1e-9);
    EXPECT_NEAR(v->iface->GetAltitude(), 2, 1e-6);
    EXPECT_NEAR(v->iface->GetBank(), 0, 1e-9);
}

// A light vessel with small moments of inertia on the host's default
// springs (1e6 N/m), dropped from a metre at each step length the runner
// takes: the springs are held to what a step keeps stable, so it bounces,
// settles and stands landed instead of swinging up.
TEST_F(Rotation, ALightVesselOnStiffDefaultSpringsSettlesAtEveryStepLength) {
    for (double dt : {0.01, 0.02, 0.05}) {
        sim::resetWorld(std::string());
        v = addVessel("Pebble");
        v->iface = v->plain.get();
        v->iface->SetEmptyMass(10);
        v->iface->SetPMI(_V(0.01, 0.01, 0.01));
        v->iface->SetTouchdownPoints(_V(0, -0.5, 0.5), _V(-0.5, -0.5, -0.5), _V(0.5, -0.5, -0.5));
        v->rot = mul(sim::landedRotation(v, 0, 0, 0), _M(1, 0, 0, 0, 0.995, 0.0998, 0, -0.0998, 0.995));
        v->rpos = sim::surfacePoint(0, 0, sim::kEarthRadius + 1.5);
        v->rvel = sim::surfaceVelocity(sim::bodyOf(v), sim::world().mjd, v->rpos);
        for (int i = 0; i < (int)(60 / dt) && !v->landed; i++) sim::step(dt);
        EXPECT_TRUE(v->landed) << dt;
        EXPECT_FALSE(v->stateBroken) << dt;
        EXPECT_NEAR(v->iface->GetAltitude(), 0.5, 1e-6) << dt;
    }
}

}  // namespace
