// The carrier under its engines with the Skivra on its back: the host moves
// it with its own mass, in which the module counts the payload's; the
// payload on the attachment point adds nothing more.
#include <cmath>

#include "dovrane_fixture.h"

namespace {

constexpr double kDt = 0.02;

// One step of the Dovrane's flight: its acceleration along its nose, the
// thrust of its main engines over the step and its mass.
struct Sample {
    double accel, thrust, mass;
};

// The forward thrust the main engines give at their levels now, which the
// host applies over the next step (the module sets each engine's maximum
// after every step).
double MainThrust(VESSEL* vs) {
    double thrust = 0;
    for (DWORD i = 0; i < vs->GetGroupThrusterCount(THGROUP_MAIN); i++) {
        THRUSTER_HANDLE th = vs->GetGroupThruster(THGROUP_MAIN, i);
        VECTOR3 dir;
        vs->GetThrusterDir(th, dir);
        thrust += vs->GetThrusterMax0(th) * vs->GetThrusterLevel(th) * dir.z;
    }
    return thrust;
}

}  // namespace

class DovraneCarrierThrust : public DovraneTest {
protected:
    // A fresh world on the bundled scenario, the main engines at the level
    // and a few steps to settle (the payload's mass joins the empty mass
    // after the first, the carrier rolls off the runway's hold), then one
    // step measured.
    Sample Measure(const std::string& scenario, double level) {
        sim::resetWorld(sim::world().root);
        EXPECT_TRUE(sim::loadScenario(sim::world().root + "/Scenarios/Orlaq/" + scenario)) << Reports();
        sim::Vessel* dv = sim::world().find("DV-01");
        sim::Vessel* sk = sim::world().find("SK-01");
        if (!dv || !sk || sim::attachedParent(sk) != dv) {
            ADD_FAILURE() << scenario << ": no Dovrane carrying the Skivra";
            return {};
        }
        dv->iface->SetThrusterGroupLevel(THGROUP_MAIN, level);
        Run(5 * kDt, kDt);
        const VECTOR3 nose = mul(dv->rot, _V(0, 0, 1));
        const VECTOR3 v0 = dv->rvel;
        const double thrust = MainThrust(dv->iface), mass = dv->iface->GetMass();
        sim::step(kDt);
        return {dotp(dv->rvel - v0, nose) / kDt, thrust, 0.5 * (mass + dv->iface->GetMass())};
    }
};

// Two runs from the same state at two engine levels: the ground's friction,
// the drag, the lift and gravity are the same in both and drop out of the
// difference of the accelerations, which is then the difference of the
// thrusts over the carrier's own mass.
TEST_F(DovraneCarrierThrust, AcceleratesAtThrustOverItsOwnMass) {
    const struct {
        const char* scenario;
        double high, low;  // engine levels, both above what holds it on the runway
        const char* where;
    } cases[] = {
        {"DovraneCarrier.scn", 1.0, 0.5, "on the runway from rest, brakes off"},
        {"DovraneCarrierFlight.scn", 1.0, 0.0, "in level flight at 15 km"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const Sample hi = Measure(c.scenario, c.high), lo = Measure(c.scenario, c.low);
        ASSERT_GT(hi.thrust - lo.thrust, 1e5);
        EXPECT_NEAR(hi.mass, lo.mass, 10);  // what the engines burnt in a tenth of a second
        const double expected = (hi.thrust - lo.thrust) / hi.mass;
        EXPECT_NEAR(hi.accel - lo.accel, expected, 0.01 * expected)
            << "thrust " << hi.thrust << " N and " << lo.thrust << " N, own mass " << hi.mass << " kg";
    }
}
