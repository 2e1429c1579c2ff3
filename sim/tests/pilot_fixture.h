// A craft with every kind of thruster group for the pilot control and
// autopilot tests: main, retro and hover engines, and attitude thrusters in
// couples that turn it the way their group is named.
#pragma once

#include "sim/flight/pilot.h"
#include "sim/tests/flight_fixture.h"

namespace pilottest {

using flighttest::TestVessel;

const double kOrbitR = sim::kEarthRadius + 300e3;

struct GroupDef {
    THGROUP_TYPE type;
    VECTOR3 pos[2], dir[2];
    double thrust;
};

// Attitude couples 2 m out; the simulator's left-handed sense: a push up
// at the nose pitches up, a push left at the nose yaws left, a push down
// on the right wing banks right.
const GroupDef kGroups[] = {
    {THGROUP_MAIN, {{0, 0, -2}, {0, 0, -2}}, {{0, 0, 1}, {0, 0, 1}}, 5e3},
    {THGROUP_RETRO, {{0, 0, 2}, {0, 0, 2}}, {{0, 0, -1}, {0, 0, -1}}, 5e3},
    {THGROUP_HOVER, {{0, -1, 0}, {0, -1, 0}}, {{0, 1, 0}, {0, 1, 0}}, 30e3},
    {THGROUP_ATT_PITCHUP, {{0, 0, 2}, {0, 0, -2}}, {{0, 1, 0}, {0, -1, 0}}, 100},
    {THGROUP_ATT_PITCHDOWN, {{0, 0, 2}, {0, 0, -2}}, {{0, -1, 0}, {0, 1, 0}}, 100},
    {THGROUP_ATT_YAWLEFT, {{0, 0, 2}, {0, 0, -2}}, {{-1, 0, 0}, {1, 0, 0}}, 100},
    {THGROUP_ATT_YAWRIGHT, {{0, 0, 2}, {0, 0, -2}}, {{1, 0, 0}, {-1, 0, 0}}, 100},
    {THGROUP_ATT_BANKLEFT, {{2, 0, 0}, {-2, 0, 0}}, {{0, 1, 0}, {0, -1, 0}}, 100},
    {THGROUP_ATT_BANKRIGHT, {{2, 0, 0}, {-2, 0, 0}}, {{0, -1, 0}, {0, 1, 0}}, 100},
    {THGROUP_ATT_UP, {{0, 0, 0}, {0, 0, 0}}, {{0, 1, 0}, {0, 1, 0}}, 100},
    {THGROUP_ATT_DOWN, {{0, 0, 0}, {0, 0, 0}}, {{0, -1, 0}, {0, -1, 0}}, 100},
    {THGROUP_ATT_LEFT, {{0, 0, 0}, {0, 0, 0}}, {{-1, 0, 0}, {-1, 0, 0}}, 100},
    {THGROUP_ATT_RIGHT, {{0, 0, 0}, {0, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}, 100},
    {THGROUP_ATT_FORWARD, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, 1}, {0, 0, 1}}, 100},
    {THGROUP_ATT_BACK, {{0, 0, 0}, {0, 0, 0}}, {{0, 0, -1}, {0, 0, -1}}, 100},
};

class PilotTest : public ::testing::Test {
protected:
    void SetUp() override { sim::resetWorld(std::string()); }
    void TearDown() override { sim::resetWorld(std::string()); }

    // A 1000 kg craft with the focus, in a circular equatorial orbit
    // eastwards, nose along its velocity. With `attitude` false it has no
    // attitude thrusters.
    sim::Vessel* Craft(const char* name = "Craft", bool attitude = true) {
        sim::Vessel* v = flighttest::addVessel(name, &iface);
        v->iface = v->plain.get();
        VESSEL* vs = v->iface;
        vs->SetEmptyMass(1000);
        vs->SetPMI(_V(1, 1, 1));
        PROPELLANT_HANDLE tank = vs->CreatePropellantResource(1000);
        for (const GroupDef& g : kGroups) {
            if (!attitude && g.type >= THGROUP_ATT_PITCHUP) continue;
            THRUSTER_HANDLE th[2];
            for (int i = 0; i < 2; i++) th[i] = vs->CreateThruster(g.pos[i], g.dir[i], g.thrust / 2, tank, 3000);
            vs->CreateThrusterGroup(th, 2, g.type);
        }
        v->rpos = _V(kOrbitR, 0, 0);
        v->rvel = _V(0, 0, std::sqrt(sim::kEarthGM / kOrbitR));
        v->rot = _M(0, 1, 0, -1, 0, 0, 0, 0, 1);  // nose east (global z), up outwards (global x)
        sim::setFocus(v);
        return v;
    }
    // Steps the world for a simulated time.
    static void Run(double seconds, double dt = 0.02) {
        long n = std::lround(seconds / dt);
        for (long i = 0; i < n; i++) sim::step(dt);
    }
    static double Level(sim::Vessel* v, THGROUP_TYPE type) { return v->iface->GetThrusterGroupLevel(type); }
    TestVessel* iface = nullptr;
};

}  // namespace pilottest
