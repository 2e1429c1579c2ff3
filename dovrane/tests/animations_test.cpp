// Where the Dovrane's animations put its parts: for each component, a vertex
// of its group is moved by the host and must land where the component's
// rotation (angle and axis by the right-hand rule, about its reference
// point) or shift puts it, at the start, middle and end of the motion.
#include <cmath>

#include "dovrane_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const VECTOR3 kX = {1, 0, 0}, kY = {0, 1, 0}, kZ = {0, 0, 1};
const VECTOR3 kRudderAxis = {0, 0.9141, -0.4055};
const VECTOR3 kShift = {0, 0, 0.01};

// An animation's id on a vessel.
using AnimOf = UINT (*)(sim::Vessel*);
DovraneSubsystems& Systems(sim::Vessel* v) { return *static_cast<Dovrane*>(v->iface); }
template <DovraneLights::Group G>
UINT Switch(sim::Vessel* v) {
    return Systems(v).Lights().SwitchAnimation(G);
}
template <DovraneSurfaces::Surface S>
UINT Surface(sim::Vessel* v) {
    return Systems(v).Surfaces().Animation(S);
}
template <DovraneDamage::Light L>
UINT Light(sim::Vessel* v) {
    return Systems(v).Damage().LightAnimation(L);
}
template <int Mode>
UINT HudButton(sim::Vessel* v) {
    return Systems(v).Hud().ButtonAnimation(Mode);
}
UINT GearAnim(sim::Vessel* v) { return Systems(v).Gear().Animation(); }
UINT NoseWheel(sim::Vessel* v) { return Systems(v).Gear().NoseWheelAnimation(); }
UINT GearLever(sim::Vessel* v) { return Systems(v).Gear().LeverAnimation(); }
UINT WingsAnim(sim::Vessel* v) { return Systems(v).Wings().Animation(); }
UINT WingLever(sim::Vessel* v) { return Systems(v).Wings().LeverAnimation(); }
UINT Throttle(sim::Vessel* v) { return Systems(v).Engines().ThrottleLeverAnimation(); }

// One component of an animation: the group it moves, and how.
struct Motion {
    const char* name;
    AnimOf anim;
    UINT mesh, group;
    VECTOR3 ref, axis;  // a rotation (axis non-zero) ...
    double angle;       // ... by this many degrees
    VECTOR3 shift;      // or a shift
    double from, to;    // state range of the component
    double initial;     // the animation's initial state
    int parent;         // row of the parent component, or -1
};

Motion Turn(const char* name, AnimOf anim, UINT mesh, UINT group, VECTOR3 ref, VECTOR3 axis, double angle,
            double initial, double from = 0, double to = 1, int parent = -1) {
    return {name, anim, mesh, group, ref, axis, angle, {0, 0, 0}, from, to, initial, parent};
}
Motion Slide(const char* name, AnimOf anim, UINT group) {
    return {name, anim, 1, group, {0, 0, 0}, {0, 0, 0}, 0, kShift, 0, 1, 0, -1};
}

const Motion kMotions[] = {
    // control surfaces
    Turn("right elevator", Surface<DovraneSurfaces::kRightElevator>, 0, 8, {0, 0, -17.8}, kX, 30, 0.5),
    Turn("left elevator", Surface<DovraneSurfaces::kLeftElevator>, 0, 9, {0, 0, -17.8}, kX, 30, 0.5),
    Turn("right aileron", Surface<DovraneSurfaces::kRightAileron>, 0, 8, {0, 0, -17.8}, kX, -30, 0.5),
    Turn("left aileron", Surface<DovraneSurfaces::kLeftAileron>, 0, 9, {0, 0, -17.8}, kX, 30, 0.5),
    Turn("left rudder", Surface<DovraneSurfaces::kLeftRudder>, 0, 10, {-9.443, 0.006, -18.57}, kRudderAxis, -30, 0.5),
    Turn("right rudder", Surface<DovraneSurfaces::kRightRudder>, 0, 11, {9.443, 0.006, -18.57}, kRudderAxis, -30, 0.5),
    // gear: rows 6 to 18; bogies hang on legs, wheels on bogies
    Turn("left main leg", GearAnim, 0, 17, {0, -1.047, -4.194}, kX, -90, 1, 0.15, 0.65),
    Turn("left bogie", GearAnim, 0, 16, {-3.1, -3.381, -4.197}, kY, 90, 1, 0.7, 1, 6),
    Turn("left wheels", GearAnim, 0, 15, {-3.1, -4.007, -4.367}, kX, -90, 1, 0.5, 0.9, 7),
    Turn("right main leg", GearAnim, 0, 21, {0, -1.047, -4.194}, kX, -90, 1, 0.15, 0.65),
    Turn("right bogie", GearAnim, 0, 20, {3.1, -3.381, -4.197}, kY, -90, 1, 0.7, 1, 9),
    Turn("right wheels", GearAnim, 0, 19, {3.1, -4.007, -4.367}, kX, -90, 1, 0.5, 0.9, 10),
    Turn("left side door", GearAnim, 0, 24, {-3.588, -1.602, -6.87}, kZ, -90, 1, 0, 0.2),
    Turn("right side door", GearAnim, 0, 23, {3.588, -1.602, -6.87}, kZ, 90, 1, 0, 0.2),
    Turn("left bay door", GearAnim, 0, 18, {0, -1.602, -3.926}, kX, -100, 1, 0.15, 0.65),
    Turn("right bay door", GearAnim, 0, 22, {0, -1.602, -3.926}, kX, -100, 1, 0.15, 0.65),
    Turn("nose strut", GearAnim, 0, 14, {0, -1.11, 9.42}, kX, -80, 1, 0.2, 1),
    Turn("nose front door", GearAnim, 0, 12, {0, -1.892, 9.711}, kX, -90, 1, 0.2, 1),
    Turn("nose side door", GearAnim, 0, 13, {0.853, -2.256, 6.084}, kZ, 90, 1, 0, 0.2),
    // nose wheel, wings, levers, switches
    Turn("nose wheel steering", NoseWheel, 0, 14, {0, -1.11, 9.42}, kY, 45, 0.5),
    Turn("left outer wing", WingsAnim, 0, 6, {-9.38, 0, 0}, kZ, -65, 1),
    Turn("right outer wing", WingsAnim, 0, 7, {9.38, 0, 0}, kZ, 65, 1),
    Turn("throttle lever", Throttle, 1, 45, {0, 1.343, 27.833}, kX, 90, 0.5),
    Turn("gear lever", GearLever, 1, 16, {0, 1.505, 27.986}, kX, 90, 0.5),
    Turn("wing lever", WingLever, 1, 18, {0, 1.505, 27.986}, kX, -90, 0.5),
    Turn("nav light switch", Switch<DovraneLights::kNavLights>, 1, 50, {-0.068, 1.488, 27.983}, kX, 60, 0.5),
    Turn("beacon switch", Switch<DovraneLights::kBeaconLights>, 1, 49, {-0.068, 1.524, 27.983}, kX, 60, 0.5),
    Turn("strobe switch", Switch<DovraneLights::kStrobeLights>, 1, 48, {-0.023, 1.524, 27.983}, kX, 60, 0.5),
    // buttons and warning lights
    Slide("HUD off button", HudButton<HUD_NONE>, 13),
    Slide("HUD orbit button", HudButton<HUD_ORBIT>, 20),
    Slide("HUD surface button", HudButton<HUD_SURFACE>, 14),
    Slide("HUD docking button", HudButton<HUD_DOCKING>, 15),
    Slide("master alarm light", Light<DovraneDamage::kMasterAlarmLight>, 11),
    Slide("master alarm light, second", Light<DovraneDamage::kMasterAlarmLight>, 28),
    Slide("canard light", Light<DovraneDamage::kCanardLight>, 38),
    Slide("right elevon light", Light<DovraneDamage::kRightElevonLight>, 40),
    Slide("left elevon light", Light<DovraneDamage::kLeftElevonLight>, 39),
    Slide("right wing light", Light<DovraneDamage::kRightWingLight>, 35),
    Slide("left wing light", Light<DovraneDamage::kLeftWingLight>, 44),
    Slide("dynamic pressure light", Light<DovraneDamage::kDynPressureLight>, 36),
    Slide("lift load light", Light<DovraneDamage::kLiftLoadLight>, 41),
    Slide("gear speed light", Light<DovraneDamage::kGearSpeedLight>, 37),
    Slide("overheat light", Light<DovraneDamage::kOverheatLight>, 42),
};
constexpr int kMotionCount = sizeof(kMotions) / sizeof(kMotions[0]);

double Travel(const Motion& m, double state) {
    double f = (state - m.from) / (m.to - m.from);
    return f < 0 ? 0 : (f > 1 ? 1 : f);
}

// p turned about the line through ref along axis by the right-hand rule.
VECTOR3 Turned(const VECTOR3& p, const VECTOR3& ref, const VECTOR3& axis, double degrees) {
    double n = std::sqrt(dotp(axis, axis));
    VECTOR3 k = axis / n, d = p - ref;
    double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    return ref + d * c + crossp(k, d) * s + k * (dotp(k, d) * (1 - c));
}

// Where row i puts p at an animation state, its parents' motion included.
VECTOR3 Expected(int i, VECTOR3 p, double state) {
    for (; i >= 0; i = kMotions[i].parent) {
        const Motion& m = kMotions[i];
        double f = Travel(m, state) - Travel(m, m.initial);
        p = m.axis.x || m.axis.y || m.axis.z ? Turned(p, m.ref, m.axis, m.angle * f) : p + m.shift * f;
    }
    return p;
}

// The vertex of a group farthest from the line through ref along axis (any
// vertex for a shift): the one a wrong angle or axis moves most.
bool FarVertex(sim::Vessel* v, const Motion& m, VECTOR3& best) {
    const auto& groups = v->meshes.at(m.mesh).mesh->vtx;
    if (m.group >= groups.size() || groups[m.group].empty()) return false;
    double most = -1;
    VECTOR3 axis = m.axis.x || m.axis.y || m.axis.z ? m.axis / std::sqrt(dotp(m.axis, m.axis)) : kZ;
    for (const NTVERTEX& n : groups[m.group]) {
        VECTOR3 p = {n.x, n.y, n.z};
        VECTOR3 off = crossp(p - m.ref, axis);
        if (dotp(off, off) > most) most = dotp(off, off), best = p;
    }
    return true;
}

TEST_F(DovraneTest, EveryAnimationMovesItsGroupsByItsAngleAboutItsAxis) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < kMotionCount; i++) {
        const Motion& m = kMotions[i];
        const UINT anim = m.anim(v);
        EXPECT_EQ(v->animations.at(anim)->defState, m.initial) << m.name << ": initial state";
        const double keep = Anim(v, anim);
        VECTOR3 p;
        ASSERT_TRUE(FarVertex(v, m, p)) << m.name << ": group " << m.group << " of mesh " << m.mesh << " is empty";
        for (double state : {0.0, 0.4, 0.6, 1.0}) {
            v->iface->SetAnimation(anim, state);
            VECTOR3 got = sim::animatedPoint(v, m.mesh, m.group, p);
            VECTOR3 want = Expected(i, p, state);
            EXPECT_LT(length(got - want), 1e-5)
                << m.name << " at state " << state << ": vertex (" << p.x << ", " << p.y << ", " << p.z << ") went to ("
                << got.x << ", " << got.y << ", " << got.z << "), not (" << want.x << ", " << want.y << ", " << want.z
                << ")";
        }
        v->iface->SetAnimation(anim, keep);
    }
}

}  // namespace
