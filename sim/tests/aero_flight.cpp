// The flight model: airfoils and their coefficient functions, control
// surfaces, drag elements, thrust and propellant, the drag helpers.
#include <cmath>
#include <string>
#include <vector>

#include "sim/tests/flight_fixture.h"

using namespace flighttest;

namespace {

// Drives the flight model one step at a time and compares the forces with values worked out by
// hand. A test adds airfoils, surfaces, drag elements or thrusters through the vessel interface,
// usually fixes the air state with pinAir, then calls sim::externalForce, which moves the
// surfaces, burns propellant and returns the force in ship axes. The recording coefficient
// function writes its arguments to two file-level vectors, so these must be emptied before each
// test.
struct CoeffCall {
    VESSEL* vessel;
    double angle, M, Re;
    void* context;
};
std::vector<CoeffCall> calls;
std::vector<int> order;

void recordingCoeff(VESSEL* v, double angle, double M, double Re, void* ctx, double* cl, double* cm, double* cd) {
    calls.push_back({v, angle, M, Re, ctx});
    order.push_back(*static_cast<int*>(ctx));
    *cl = 0.5;
    *cm = -0.01;
    *cd = 0.05;
}

// Has the short signature, without vessel, Reynolds number or context. It leaves no trace in
// calls, so an empty vector shows that the recording function was not used.
void plainCoeff(double, double, double, double* cl, double* cm, double* cd) {
    *cl = 2;
    *cm = 0;
    *cd = 0.1;
}

class Aero : public ::testing::Test {
protected:
    void SetUp() override {
        // The vectors outlive a single test, so calls left from an earlier one would upset the
        // counts.
        calls.clear();
        order.clear();
        v = addVessel("Glider");
        vs = vi(v);
        v->rpos = _V(sim::kEarthRadius + 3e5, 0, 0);  // clear of the ground
    }
    sim::Vessel* v = nullptr;
    VESSEL* vs = nullptr;
    // Each element serves as an airfoil's context: its value gives the call order and its address
    // shows that the pointer came through unchanged.
    int ctx[3] = {0, 1, 2};
};

TEST_F(Aero, CoefficientFunctionsGetAngleMachAndReynoldsOfTheAir) {
    AIRFOILHANDLE vert = vs->CreateAirfoil3(LIFT_VERTICAL, _V(0, 0, 1), recordingCoeff, &ctx[0], 28.5, 135.33, 0.45);
    AIRFOILHANDLE hor = vs->CreateAirfoil3(LIFT_HORIZONTAL, _V(0, 0, -4), recordingCoeff, &ctx[1], 5, 30, 1.5);
    ASSERT_TRUE(vert && hor);
    // Speed 200 m/s, density 0.5, Mach 0.6, angle of attack 0.1 and slip -0.05. The two angles
    // differ in size and sign, so a swap between the vertical and the horizontal airfoil would
    // show.
    pinAir(v, 200, 0.5, 0.6, 0.1, -0.05);
    sim::externalForce(v, 0.1);
    // An assertion that ends the test, since the lines below index both entries.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].vessel, vs);
    EXPECT_NEAR(calls[0].angle, 0.1, 1e-12);
    EXPECT_NEAR(calls[1].angle, -0.05, 1e-12);
    for (auto& c : calls) EXPECT_DOUBLE_EQ(c.M, 0.6);
    // Reynolds number is density times speed times chord over viscosity, so the two airfoils
    // differ by their chords, 28.5 and 5, in the same air.
    EXPECT_NEAR(calls[0].Re, 0.5 * 200 * 28.5 / 1.7894e-5, 1.0);
    EXPECT_NEAR(calls[1].Re, 0.5 * 200 * 5 / 1.7894e-5, 1.0);
    EXPECT_EQ(calls[1].context, &ctx[1]);
}

TEST_F(Aero, AnglesComeFromTheShipAirspeedVector) {
    // A vessel 5 km up, moving down and to the left through the air.
    v->rpos = _V(sim::kEarthRadius + 5000, 0, 0);
    v->rot = _M(0, 1, 0, 0, 0, 1, 1, 0, 0);  // nose east... any fixed frame will do
    v->rvel = _V(0, 150, 30);
    vs->CreateAirfoil3(LIFT_VERTICAL, _V(0, 0, 0), recordingCoeff, &ctx[0], 7.5, 5.625, 1.34);
    vs->CreateAirfoil3(LIFT_HORIZONTAL, _V(0, 0, 0), recordingCoeff, &ctx[1], 5, 30, 1.5);
    // Nothing is pinned here: the air state follows from the position and velocity set above.
    sim::externalForce(v, 0.1);
    VECTOR3 a;
    vs->GetShipAirspeedVector(a);
    // With no airspeed both sides of the angle checks could be zero and agree without proving
    // anything.
    ASSERT_GT(length(a), 0);
    ASSERT_EQ(calls.size(), 2u);
    // The minus sign makes the angle positive when the ship moves towards its own -y, that is,
    // when the air meets it from below.
    EXPECT_NEAR(calls[0].angle, std::atan2(-a.y, a.z), 1e-9);
    EXPECT_NEAR(calls[1].angle, std::atan2(-a.x, a.z), 1e-9);
    EXPECT_NEAR(calls[0].M, vs->GetMachNumber(), 1e-12);
    double re = vs->GetAtmDensity() * vs->GetAirspeed() * 7.5 / 1.7894e-5;
    EXPECT_NEAR(calls[0].Re, re, re * 1e-9);
}

TEST_F(Aero, LiftAndDragAreDynamicPressureTimesAreaTimesCoefficient) {
    vs->CreateAirfoil3(LIFT_VERTICAL, _V(0, 0, 0), recordingCoeff, &ctx[0], 10, 100, 1);
    vs->CreateAirfoil3(LIFT_VERTICAL, _V(0, 0, 0), recordingCoeff, &ctx[1], 10, 20, 1);
    pinAir(v, 100, 1.0, 0.3, 0, 0);  // q = 5000 Pa
    VECTOR3 M;
    VECTOR3 F = sim::externalForce(v, 0.02, &M);
    // Both airfoils add up: 5000 Pa on 100 + 20 square metres with a coefficient of 0.5 gives
    // 300000 N.
    EXPECT_NEAR(vs->GetLift(), 5000 * 120 * 0.5, 1e-6);
    // CM -0.01 pitches the nose down: a moment about +x of q S c |CM|.
    EXPECT_NEAR(M.x, 5000 * 120 * 10 * 0.01, 1e-6);
    EXPECT_NEAR(vs->GetDrag(), 5000 * 120 * 0.05, 1e-6);
    // Straight flight: lift up, drag aft.
    EXPECT_NEAR(F.y, 5000 * 120 * 0.5, 1e-6);
    EXPECT_NEAR(F.z, -5000 * 120 * 0.05, 1e-6);
    EXPECT_EQ(order, (std::vector<int>{0, 1}));  // creation order
}

TEST_F(Aero, NoAirNoCoefficientCallsAndNoLift) {
    vs->CreateAirfoil3(LIFT_VERTICAL, _V(0, 0, 0), recordingCoeff, &ctx[0], 10, 100, 1);
    // Orbital speed with zero density: the dynamic pressure is zero however fast the vessel goes,
    // and the coefficient functions must not be called at all.
    pinAir(v, 7700, 0, 0, 0, 0);
    sim::externalForce(v, 0.02);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(vs->GetLift(), 0);
}

TEST_F(Aero, EditAirfoilChangesOnlyTheFlaggedParameters) {
    // EditAirfoil's flag bits
    const DWORD kRef = 0x01, kFunc = 0x02, kChord = 0x04, kArea = 0x08, kAspect = 0x10;
    AIRFOILHANDLE af = vs->CreateAirfoil3(LIFT_VERTICAL, _V(0, 0, 0.75), recordingCoeff, &ctx[0], 28.5, 135.33, 0.45);
    // Only the reference flag is set, so the null function and the zeros for chord, area and
    // aspect ratio must be ignored, not stored.
    vs->EditAirfoil(af, kRef, _V(0, 0, 0.76), nullptr, 0, 0, 0);
    // A borrowed pointer to the record that the vessel's list owns. It sees later edits in place,
    // but must not be used once DelAirfoil has removed the record.
    sim::Airfoil* rec = v->airfoils[0].get();
    EXPECT_DOUBLE_EQ(rec->ref.z, 0.76);
    EXPECT_DOUBLE_EQ(rec->c, 28.5);
    EXPECT_DOUBLE_EQ(rec->S, 135.33);
    EXPECT_TRUE(rec->cfEx != nullptr);
    vs->EditAirfoil(af, kRef | kArea, _V(0, 0, 1), nullptr, 0, 50, 0);
    EXPECT_DOUBLE_EQ(rec->ref.z, 1);
    EXPECT_DOUBLE_EQ(rec->S, 50);
    EXPECT_DOUBLE_EQ(rec->A, 0.45);
    // A plain coefficient function replaces the extended one.
    vs->EditAirfoil(af, kFunc | kChord | kAspect, _V(0, 0, 0), plainCoeff, 3, 0, 2);
    pinAir(v, 100, 1.0, 0.3, 0, 0);
    sim::externalForce(v, 0.02);
    EXPECT_TRUE(calls.empty());
    // The area is still 50, because the last edit passed 0 without the area flag: 5000 * 50 * 2 =
    // 500000 N.
    EXPECT_NEAR(vs->GetLift(), 5000 * 50 * 2, 1e-6);
    EXPECT_DOUBLE_EQ(rec->c, 3);
    EXPECT_DOUBLE_EQ(rec->A, 2);

    int notAnAirfoil = 0;
    vs->EditAirfoil(&notAnAirfoil, kArea, _V(0, 0, 0), nullptr, 0, 1, 0);  // not one of the vessel's: ignored
    EXPECT_DOUBLE_EQ(rec->S, 50);
    EXPECT_FALSE(vs->DelAirfoil(&notAnAirfoil));
    EXPECT_TRUE(vs->DelAirfoil(af));
    // The handle has already left the list, so a second delete reports failure.
    EXPECT_FALSE(vs->DelAirfoil(af));
    EXPECT_TRUE(v->airfoils.empty());
}

TEST_F(Aero, ControlSurfacesFollowTheirCommandAtOneUnitPerSecond) {
    UINT anim = vs->CreateAnimation(0.5);
    vs->CreateControlSurface2(AIRCTRL_ELEVATOR, 2, 1, _V(0, 0, -10), AIRCTRL_AXIS_XPOS, anim);
    vs->SetControlSurfaceLevel(AIRCTRL_ELEVATOR, 1);
    sim::externalForce(v, 0.25);
    EXPECT_NEAR(vs->GetControlSurfaceLevel(AIRCTRL_ELEVATOR), 0.25, 1e-12);
    // The animation maps levels -1 to 1 onto 0 to 1, so level 0.25 gives (0.25 + 1) / 2 = 0.625.
    EXPECT_NEAR(vs->GetAnimation(anim), 0.625, 1e-12);
    // Ten steps offer 2.5 units of travel where 0.75 remain, so the level must stop exactly at its
    // target.
    for (int i = 0; i < 10; i++) sim::externalForce(v, 0.25);
    EXPECT_DOUBLE_EQ(vs->GetControlSurfaceLevel(AIRCTRL_ELEVATOR), 1);
    // Full travel the other way takes 2 s.
    vs->SetControlSurfaceLevel(AIRCTRL_ELEVATOR, -5);  // clamped to -1
    // Seven steps of 0.25 s take the level from 1 down by 1.75 to -0.75; the eighth reaches the
    // stop.
    for (int i = 0; i < 7; i++) sim::externalForce(v, 0.25);
    EXPECT_NEAR(vs->GetControlSurfaceLevel(AIRCTRL_ELEVATOR), -0.75, 1e-12);
    sim::externalForce(v, 0.25);
    EXPECT_DOUBLE_EQ(vs->GetControlSurfaceLevel(AIRCTRL_ELEVATOR), -1);
    EXPECT_NEAR(vs->GetAnimation(anim), 0, 1e-12);
    EXPECT_EQ(vs->GetControlSurfaceLevel(AIRCTRL_RUDDER), 0);  // levels are per type
}

TEST_F(Aero, ControlSurfaceForcesBySignOfTheAxis) {
    vs->CreateControlSurface2(AIRCTRL_AILERON, 2, 1, _V(4, 0, -11), AIRCTRL_AXIS_XPOS);
    vs->CreateControlSurface2(AIRCTRL_AILERON, 2, 1, _V(-4, 0, -11), AIRCTRL_AXIS_XNEG);
    vs->SetControlSurfaceLevel(AIRCTRL_AILERON, 0.5);
    pinAir(v, 100, 1.0, 0.3, 0, 0);  // q = 5000
    // One second is enough for the ailerons to reach 0.5, so the measured step below starts with
    // the surfaces at rest.
    sim::externalForce(v, 1);
    VECTOR3 M;
    VECTOR3 F = sim::externalForce(v, 0.02, &M);
    // Equal and opposite lift: no net lift, a rolling moment, drag of both.
    EXPECT_NEAR(F.y, 0, 1e-6);
    EXPECT_NEAR(F.z, -2 * 0.5 * 2 * 5000, 1e-6);
    // Each aileron lifts 0.5 * 2 * 5000 = 5000 N at an arm of 4 m, and the opposite signs add up
    // to 40000 Nm. The direction of roll is left open by taking the magnitude.
    EXPECT_NEAR(std::fabs(M.z), 2 * 4 * 0.5 * 2 * 5000, 1e-6);
    EXPECT_NEAR(vs->GetDrag(), 2 * 0.5 * 2 * 5000, 1e-6);
    EXPECT_EQ(vs->GetLift(), 0);  // lift counts the airfoils only
}

TEST_F(Aero, PilotInputHonoursTheAerodynamicControlMode) {
    v->adCtrlMode = 1;  // elevator only
    sim::pilotControl(v, AIRCTRL_RUDDER, 1);
    sim::pilotControl(v, AIRCTRL_ELEVATOR, -1);
    sim::pilotControl(v, AIRCTRL_ELEVATORTRIM, 0.5);
    // Two seconds cover the full travel, so a level still at 0 means that the command was refused,
    // not that the surface is on its way. The trim command passes even in elevator-only mode.
    sim::externalForce(v, 2);
    EXPECT_EQ(vs->GetControlSurfaceLevel(AIRCTRL_RUDDER), 0);
    EXPECT_EQ(vs->GetControlSurfaceLevel(AIRCTRL_ELEVATOR), -1);
    EXPECT_EQ(vs->GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM), 0.5);
    v->adCtrlMode = 7;
    sim::pilotControl(v, AIRCTRL_RUDDER, 1);
    sim::externalForce(v, 2);
    EXPECT_EQ(vs->GetControlSurfaceLevel(AIRCTRL_RUDDER), 1);
}

TEST_F(Aero, DragElementsReadTheModulesVariableEachStep) {
    // The drag element keeps this address and reads it during a step, so the variable has to
    // outlive the element.
    double brake = 0;
    vs->CreateVariableDragElement(&brake, 25, _V(0, 0, -10));
    vs->CreateVariableDragElement(nullptr, 25, _V(0, 0, 0));  // refused
    EXPECT_EQ(v->dragElements.size(), 1u);
    pinAir(v, 40, 1.25, 0.1, 0, 0);  // q = 1000
    sim::externalForce(v, 0.02);
    EXPECT_EQ(vs->GetDrag(), 0);
    brake = 0.5;
    // No call announces the new value; the next step picks it up and gives 0.5 * 25 * 1000 = 12500
    // N.
    VECTOR3 F = sim::externalForce(v, 0.02);
    EXPECT_NEAR(vs->GetDrag(), 0.5 * 25 * 1000, 1e-9);
    EXPECT_NEAR(F.z, -0.5 * 25 * 1000, 1e-9);
    vs->ClearVariableDragElements();
    sim::externalForce(v, 0.02);
    EXPECT_EQ(vs->GetDrag(), 0);
}

TEST_F(Aero, ThrustFallsWithPressureAndBurnsPropellant) {
    PROPELLANT_HANDLE tank = vs->CreatePropellantResource(1000, 1000, 1);
    THRUSTER_HANDLE th = vs->CreateThruster(_V(0, 0, -10), _V(0, 0, 1), 100000, tank, 7000, 3500, 101400);
    vs->SetThrusterLevel(th, 0.5);
    sim::pin(v, sim::FlightQty::AtmPressure, 50700);  // half the reference pressure
    VECTOR3 F = sim::externalForce(v, 1);
    // eta = (7000 - 3500) / (101400 * 7000), factor = 1 - 50700 * eta = 0.75
    EXPECT_NEAR(F.z, 100000 * 0.5 * 0.75, 1e-6);
    // Lower thrust does not lower the flow: the burn is the vacuum thrust at this level over the
    // vacuum Isp, 50000 / 7000, or about 7.14 kg in one second.
    EXPECT_NEAR(vs->GetPropellantMass(tank), 1000 - 100000 * 0.5 / 7000.0, 1e-9);
    // The last of the propellant gives the thrust it can.
    vs->SetPropellantMass(tank, 100000 * 0.5 / 7000.0 / 4);
    F = sim::externalForce(v, 1);
    // A quarter of one second's propellant is left, so the force averaged over the step is 37500 /
    // 4 = 9375 N.
    EXPECT_NEAR(F.z, 100000 * 0.5 * 0.75 / 4, 1e-6);
    EXPECT_EQ(vs->GetPropellantMass(tank), 0);
    F = sim::externalForce(v, 1);
    EXPECT_EQ(F.z, 0);
    // A thruster without a tank gives nothing.
    THRUSTER_HANDLE dry = vs->CreateThruster(_V(0, 0, 0), _V(0, 1, 0), 5000, nullptr, 7000);
    vs->SetThrusterLevel(dry, 1);
    F = sim::externalForce(v, 1);
    EXPECT_EQ(F.y, 0);
}

TEST_F(Aero, AddedForcesJoinOneStepOnly) {
    vs->AddForce(_V(10, 0, 0), _V(0, 0, 0));
    // The step that uses the added force also clears it, so a module has to add a lasting force
    // again for every step.
    EXPECT_NEAR(sim::externalForce(v, 0.02).x, 10, 1e-12);
    EXPECT_EQ(sim::externalForce(v, 0.02).x, 0);
}

TEST(AeroHelpers, InducedAndWaveDrag) {
    EXPECT_NEAR(oapiGetInducedDrag(0.41, 1.34, 0.5), 0.41 * 0.41 / (PI * 1.34 * 0.5), 1e-15);
    // An aspect ratio of zero must give no drag instead of a division by zero.
    EXPECT_EQ(oapiGetInducedDrag(1, 0, 0.5), 0);
    struct {
        double M, expect;
    } table[] = {
        {0.5, 0},                                            // below M1
        {0.75, 0},                                           // ramp starts
        {0.875, 0.02},                                       // half way up the ramp
        {1.0, 0.04},                                         // M2
        {1.05, 0.04},                                        // plateau
        {2.0, 0.04 * std::sqrt((1.1 * 1.1 - 1) / (4 - 1))},  // falling beyond M3
    };
    // Halfway from 0.75 to 1.0 gives half of 0.04. Beyond 1.1 the drag follows a square root that
    // starts at 1, so the curve has no jump there; at Mach 2 it is about 0.0106. The Mach number
    // is printed to identify a failing row.
    for (auto& c : table) EXPECT_NEAR(oapiGetWaveDrag(c.M, 0.75, 1.0, 1.1, 0.04), c.expect, 1e-12) << c.M;
}

}  // namespace
