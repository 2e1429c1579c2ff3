// The host's navigation modes. The attitude modes turn the vessel with its
// rotational attitude thruster groups, fired for the step at the level that
// gives the wanted angular acceleration; hold altitude sets the hover
// group's level. Angular velocities follow the simulator's convention:
// positive x pitches the nose up, positive y yaws it left, positive z banks
// right.
#include <strings.h>

#include <algorithm>
#include <cmath>

#include "sim/world/core.h"
#include "sim/flight/autopilot.h"
#include "sim/flight/pilot.h"

namespace sim {

namespace {

const char* const kNames[8] = {nullptr, "killrot", "hlevel", "prograde", "retrograde", "normal", "antinormal",
                               "holdalt"};

// Rates below this (rad/s) count as no rotation: kill rotation is done.
const double kRestRate = 1e-3;
// Largest turn rate the pointing modes command (rad/s), and the time in
// which they null a rate error.
const double kMaxRate = 0.15;
const double kRateTime = 0.25;

ThrusterGroup* groupOf(Vessel* v, THGROUP_TYPE type) {
    for (auto& g : v->groups)
        if (g->type == type && !g->thrusters.empty()) return g.get();
    return nullptr;
}

// The angular acceleration (rad/s^2, the simulator's sense) the group gives
// at full level.
VECTOR3 groupAcceleration(Vessel* v, THGROUP_TYPE type) {
    ThrusterGroup* g = groupOf(v, type);
    if (!g) return VECTOR3{};
    VECTOR3 torque{};
    for (Thruster* t : g->thrusters)
        if (t->canFire()) torque -= crossp(t->pos, unitOr(t->dir, _V(0, 0, 0)) * t->maxth0);
    double m = vesselMass(v);
    VECTOR3 I = v->pmi * (m > 0 ? m : 1);
    return _V(I.x > 0 ? torque.x / I.x : 0, I.y > 0 ? torque.y / I.y : 0, I.z > 0 ? torque.z / I.z : 0);
}

struct Axis {
    THGROUP_TYPE plus, minus;  // the groups turning the positive and the negative way
};
const Axis kAxes[3] = {
    {THGROUP_ATT_PITCHUP, THGROUP_ATT_PITCHDOWN},
    {THGROUP_ATT_YAWLEFT, THGROUP_ATT_YAWRIGHT},
    {THGROUP_ATT_BANKRIGHT, THGROUP_ATT_BANKLEFT},
};

double component(const VECTOR3& a, int i) { return i == 0 ? a.x : (i == 1 ? a.y : a.z); }

// What each axis can do: the full-level acceleration of its groups either
// way (0 when nothing turns the vessel that way).
struct Authority {
    double plus[3] = {0, 0, 0}, minus[3] = {0, 0, 0};
    double least(int i) const { return std::min(plus[i], minus[i]); }
};

Authority authority(Vessel* v) {
    Authority a;
    for (int i = 0; i < 3; i++) {
        a.plus[i] = std::max(0.0, component(groupAcceleration(v, kAxes[i].plus), i));
        a.minus[i] = std::max(0.0, -component(groupAcceleration(v, kAxes[i].minus), i));
    }
    return a;
}

void fire(Vessel* v, THGROUP_TYPE type, double level) {
    ThrusterGroup* g = groupOf(v, type);
    if (!g || !(level > 0)) return;
    level = std::min(1.0, level);
    for (Thruster* t : g->thrusters) t->stepLevel = std::min(1.0, std::max(t->stepLevel, level));
    v->stepFired = true;
}

// Fires the groups of each axis towards the wanted rates.
void driveRates(Vessel* v, const Authority& a, const VECTOR3& want) {
    for (int i = 0; i < 3; i++) {
        double acc = (component(want, i) - component(v->avel, i)) / kRateTime;
        if (acc > 0 && a.plus[i] > 0) fire(v, kAxes[i].plus, acc / a.plus[i]);
        if (acc < 0 && a.minus[i] > 0) fire(v, kAxes[i].minus, -acc / a.minus[i]);
    }
}

// The rate that turns through the angle and stops at its end.
double turnRate(double angle, double accel) {
    double r = std::min({kMaxRate, std::fabs(angle), std::sqrt(std::max(0.0, accel) * std::fabs(angle))});
    return angle < 0 ? -r : r;
}

// The turn (rad, per axis in the simulator's sense) that brings the nose
// onto a direction given in the vessel frame.
VECTOR3 noseTurn(const VECTOR3& d) {
    double side = std::hypot(d.x, d.y);
    double angle = std::atan2(side, d.z);
    if (side < 1e-12) return d.z >= 0 ? VECTOR3{} : _V(angle, 0, 0);
    return _V(d.y / side * angle, -d.x / side * angle, 0);
}

// Why a mode cannot go on (null while it holds its goal).
const char* const kDone = "rotation stopped";
const char* const kNoAttitude = "no attitude thrust";
const char* const kNoTarget = "nothing to point at";
const char* const kNoHover = "no hover thrust";

const char* attitudeMode(Vessel* v, int mode) {
    Authority a = authority(v);
    if (mode == NAVMODE_KILLROT) {
        if (std::fabs(v->avel.x) < kRestRate && std::fabs(v->avel.y) < kRestRate && std::fabs(v->avel.z) < kRestRate)
            return kDone;
        for (int i = 0; i < 3; i++)
            if (a.least(i) <= 0 && std::fabs(component(v->avel, i)) >= kRestRate) return kNoAttitude;
        driveRates(v, a, VECTOR3{});
        return nullptr;
    }
    for (int i = 0; i < 3; i++)
        if (a.least(i) <= 0) return kNoAttitude;
    double r = length(v->rpos);
    if (!(r > 0)) return kNoTarget;
    VECTOR3 up = v->rpos / r, target{};
    double bank = 0;
    bool levelWings = false;
    switch (mode) {
    case NAVMODE_HLEVEL: {
        VECTOR3 fwd = mul(v->rot, _V(0, 0, 1));
        target = fwd - up * dotp(fwd, up);
        if (length(target) < 1e-6) target = mul(v->rot, _V(0, -1, 0)) - up * dotp(mul(v->rot, _V(0, -1, 0)), up);
        levelWings = true;
        break;
    }
    case NAVMODE_PROGRADE:
    case NAVMODE_RETROGRADE:
        target = mode == NAVMODE_PROGRADE ? v->rvel : -v->rvel;
        break;
    case NAVMODE_NORMAL:
    case NAVMODE_ANTINORMAL:
        // The orbit's normal, in the simulator's left-handed frame.
        target = crossp(v->rvel, v->rpos) * (mode == NAVMODE_NORMAL ? 1.0 : -1.0);
        break;
    default:
        return kNoTarget;
    }
    if (!(length(target) > 1e-6)) return kNoTarget;
    VECTOR3 turn = noseTurn(tmul(v->rot, unit(target)));
    if (levelWings) {
        VECTOR3 u = tmul(v->rot, up);
        bank = std::atan2(u.x, u.y);
    }
    VECTOR3 want = _V(turnRate(turn.x, a.least(0)), turnRate(turn.y, a.least(1)),
                      levelWings ? turnRate(bank, a.least(2)) : 0.0);
    driveRates(v, a, want);
    return nullptr;
}

// Hold altitude: the hover group's level that holds the vertical speed on
// a course back to the altitude the mode was switched on at.
const char* holdAltitude(Vessel* v) {
    VESSEL* vs = v->iface;
    ThrusterGroup* g = groupOf(v, THGROUP_HOVER);
    double r = length(v->rpos);
    if (!vs || !g) return kNoHover;
    if (!(r > 0)) return kNoTarget;
    VECTOR3 up = v->rpos / r;
    double lift = 0;  // upward force of the hover group at full level
    for (Thruster* t : g->thrusters)
        if (t->canFire()) lift += t->maxth0 * dotp(mul(v->rot, unitOr(t->dir, _V(0, 0, 0))), up);
    if (!(lift > 0)) return kNoHover;
    double vert = dotp(v->rvel, up);
    VECTOR3 horiz = v->rvel - up * vert;
    double gravity = bodyOf(v)->gm / (r * r) - dotp(horiz, horiz) / r;
    double wantVert = std::max(-10.0, std::min(10.0, 0.5 * (v->holdAltitude - (r - bodyOf(v)->radius))));
    double accel = (wantVert - vert) / 1.0;
    double level = vesselMass(v) * (gravity + accel) / lift;
    vs->SetThrusterGroupLevel(THGROUP_HOVER, std::max(0.0, std::min(1.0, level)));
    return nullptr;
}

}  // namespace

int navmodeByName(const std::string& name) {
    for (int m = NAVMODE_KILLROT; m <= NAVMODE_HOLDALT; m++)
        if (!strcasecmp(name.c_str(), kNames[m])) return m;
    return 0;
}

const char* navmodeName(int mode) { return mode >= NAVMODE_KILLROT && mode <= NAVMODE_HOLDALT ? kNames[mode] : ""; }

void navFrame(Vessel* v) {
    if (!v || !v->iface || attachedParent(v)) return;
    for (int m = NAVMODE_KILLROT; m <= NAVMODE_HOLDALT; m++) {
        if (!v->navmode[m]) continue;
        if (v->landed) continue;  // nothing to steer on the ground
        const char* why = m == NAVMODE_HOLDALT ? holdAltitude(v) : attitudeMode(v, m);
        if (!why) continue;
        v->iface->DeactivateNavmode(m);
        // Reported for the run's output: the simulator shows nothing.
        flightNote(v, std::string("navmode ") + kNames[m] + " off: " + why);
    }
}

}  // namespace sim
