// Helpers for the launch-stack tests: vessels made by the host from their
// class files, and lookups into what their modules defined.
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tests/support/host_fixture.h"

namespace stacktest {

inline void ExpectVec(const VECTOR3& v, double x, double y, double z, const std::string& what = std::string()) {
    EXPECT_NEAR(v.x, x, 1e-9) << what;
    EXPECT_NEAR(v.y, y, 1e-9) << what;
    EXPECT_NEAR(v.z, z, 1e-9) << what;
}

inline int ThrusterIndex(const sim::Vessel* v, const sim::Thruster* t) {
    for (size_t i = 0; i < v->thrusters.size(); ++i)
        if (v->thrusters[i].get() == t) return static_cast<int>(i);
    return -1;
}

inline int TankIndex(const sim::Vessel* v, const sim::Propellant* p) {
    for (size_t i = 0; i < v->tanks.size(); ++i)
        if (v->tanks[i].get() == p) return static_cast<int>(i);
    return -1;
}

inline const sim::ThrusterGroup* Group(const sim::Vessel* v, THGROUP_TYPE type) {
    for (const auto& g : v->groups)
        if (g->type == type) return g.get();
    return nullptr;
}

// Thruster indices of a group, in the group's order.
inline std::vector<int> GroupMembers(const sim::Vessel* v, THGROUP_TYPE type) {
    std::vector<int> out;
    if (const sim::ThrusterGroup* g = Group(v, type))
        for (const sim::Thruster* t : g->thrusters) out.push_back(ThrusterIndex(v, t));
    return out;
}

inline bool InAnyGroup(const sim::Vessel* v, int thruster) {
    for (const auto& g : v->groups)
        for (const sim::Thruster* t : g->thrusters)
            if (ThrusterIndex(v, t) == thruster) return true;
    return false;
}

// What one step of dt at full level of a thruster group does to a vessel at
// rest: its angular velocity after the step over dt (rad/s^2, in the
// simulator's sense: +x pitches the nose up, +y yaws it left, +z banks
// right). No air damps the turn meanwhile; the group is let go again after
// the step.
inline VECTOR3 AngularAcceleration(sim::Vessel* v, THGROUP_TYPE type, double dt) {
    sim::pin(v, sim::FlightQty::DynPressure, 0);
    v->iface->SetThrusterGroupLevel(type, 1.0);
    sim::step(dt);
    v->iface->SetThrusterGroupLevel(type, 0.0);
    sim::unpin(v, sim::FlightQty::DynPressure);
    return v->avel / dt;
}

// The share of a turn about one axis (0 x, 1 y, 2 z) that one step of dt in
// air of dynamic pressure q leaves a vessel.
inline double SpinKept(sim::Vessel* v, int axis, double q, double dt) {
    const double rate = 0.1;  // rad/s
    VECTOR3 w{};
    sim::component(w, axis) = rate;
    v->iface->SetAngularVel(w);
    sim::pin(v, sim::FlightQty::DynPressure, q);
    sim::step(dt);
    sim::unpin(v, sim::FlightQty::DynPressure);
    return sim::component(v->avel, axis) / rate;
}

// What the host's rotational drag leaves of a turn (SpinKept) for a vessel
// of this mass, moments of inertia (per unit mass), rotational drag and
// cross section along y.
inline double ExpectedSpinKept(double mass, const VECTOR3& pmi, const VECTOR3& rotDrag, double crossY, int axis,
                               double q, double dt) {
    return std::exp(-q * crossY * sim::component(rotDrag, axis) * dt / (sim::component(pmi, axis) * mass));
}

// The keyword of a saved line.
inline std::string Keyword(const std::string& line) { return line.substr(0, line.find(' ')); }

// True when every saved line is one the host writes itself.
inline bool OnlyStandardLines(const std::vector<std::string>& lines, std::string* odd = nullptr) {
    static const char* const kStandard[] = {"STATUS", "POS",     "HEADING", "ALT",     "RPOS",     "RVEL",
                                            "AROT",   "VROT",    "ATTACHED", "RCSMODE", "AFCMODE", "PRPLEVEL",
                                            "THLEVEL", "DOCKINFO", "NAVFREQ", "XPDR",   "BASE"};
    for (const std::string& l : lines) {
        std::string k = Keyword(l);
        if (std::find_if(std::begin(kStandard), std::end(kStandard), [&](const char* s) { return k == s; }) ==
            std::end(kStandard)) {
            if (odd) *odd = l;
            return false;
        }
    }
    return true;
}

// The lines of a saved block that start with a keyword.
inline std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& key) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (Keyword(l) == key) out.push_back(l);
    return out;
}

// A scenario vessel in a 300 km circular orbit, as its state block.
inline std::vector<std::string> OrbitBlock(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> lines = {"STATUS Orbiting Earth", "RPOS 6671010.000 0.000 0.000",
                                      "RVEL 0.0000 0.0000 7729.8856", "AROT 0.000 0.000 0.000"};
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
}

}  // namespace stacktest

// Vessels of the stack made by the host from their class files, on a fresh
// world for every test.
class StackTest : public HostTest {
protected:
    // A vessel made as the scenario reader makes it (class file, state
    // block, clbkPostCreation); it gets the focus.
    sim::Vessel* MakeVessel(const std::string& cls, const std::vector<std::string>& lines = stacktest::OrbitBlock(),
                            const std::string& name = std::string()) {
        sim::Vessel* v = Make(name.empty() ? cls + "-1" : name, cls, lines);
        EXPECT_TRUE(v) << "could not make a " << cls << "\n" << Reports();
        if (!v) return nullptr;
        EXPECT_TRUE(v->iface) << cls << " has no module object";
        sim::setFocus(v);
        return v;
    }
};
