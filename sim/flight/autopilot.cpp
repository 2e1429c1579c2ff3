// The script's autopilots: each channel holds its angle with the pilot's
// input on its axis, a proportional-derivative law on the angle and the
// body rate with an integral for the steady input (the trim against the
// aerodynamic moments). The law is written in angular acceleration and
// divided by what a full input gives now: the control surfaces the
// aerodynamic control mode enables, by dynamic pressure, and the rotational
// attitude thrusters. So the same law flies in thick air, thin air and
// vacuum, and gentler where the controls are weak.
#include "sim/flight/autopilot.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/flight/pilot.h"
#include "sim/world/core.h"

namespace sim {

namespace {

const struct {
    ApMode mode;
    const char* name;
    int channel;
} kModes[] = {
    {ApMode::Pitch, "pitch", 0},       {ApMode::Aoa, "aoa", 0},         {ApMode::Path, "path", 0},
    {ApMode::Sideslip, "sideslip", 1}, {ApMode::Bank, "bank", 2},       {ApMode::Heading, "heading", 2},
    {ApMode::Track, "track", 2},
};

// The law: natural frequency (rad/s) where the controls are strong, its
// damping ratio, the frequency (rad/s) where the controls are weak, as so
// many times the square root of the acceleration a full input gives
// (rad/s^2), the integral's frequency as a share of it, and the
// largest rate (rad/s) a large error commands.
const double kOmegaMax = 1.0, kOmegaMin = 0.15, kOmegaScale = 2.5, kDamping = 0.85, kIntegralShare = 0.3, kMaxRate = 0.1;
// Heading by banking: degrees of bank a degree of heading error, within
// the largest bank.
// The largest error (rad) the integral counts.
const double kIntegralAngle = 3 * RAD;
// Below this dynamic pressure (Pa) no air holds the vessel: the integral
// fades there, in this many seconds.
const double kAirPressure = 10;
const double kIntegralFade = 2.0;
const double kHeadingGain = 1.5, kMaxBank = 30 * RAD;
// A flight path angle: the pitch held is the path wanted with the angle of
// attack now, turned by this many times the path's error, at most
// kPathPitchMax; and never so much that the angle of attack, as it grows
// now, would be above kPathAoaMax kPathLead seconds on, so that a slowing
// vessel is not pulled into a stall to hold it.
const double kPathGain = 1.0, kPathPitchMax = 5 * RAD, kPathAoaMax = 10 * RAD, kPathLead = 3.0;
// The airspeed hold: the level's answer to an error of 1 m/s, and the
// integral's rate, over the acceleration a full level gives (m/s^2): an
// error dies away in a few seconds whatever the engines.
const double kSpeedGain = 0.5, kSpeedIntegral = 0.05;
// A track: the heading turns in towards the line by atan(offset / L), at
// most by the target's intercept angle, with L = kTrackLength x V^2 / g
// (at least kTrackLengthMin): the heading follows its target in about
// V / (1.5 g), and this L damps the offset's approach (about 0.85 of
// critical) at any speed. On the wheels the yaw input steers it,
// kGroundSteer a radian of heading error.
const double kTrackLength = 2.0, kTrackLengthMin = 500, kG0 = 9.81, kGroundSteer = 4.0;
// A miss is reported when the input has been at its limit this long with
// the error above kMissAngle, and the hold again when the error has stayed
// below it this long.
const double kMissTime = 2.0, kHoldTime = 1.0, kMissAngle = 1.0 * RAD;

double wrapAngle(double a) {
    if (!std::isfinite(a)) return 0;
    a = std::fmod(a, PI2);
    if (a > PI) a -= PI2;
    if (a < -PI) a += PI2;
    return a;
}

double clampTo(double x, double lim) { return std::max(-lim, std::min(lim, x)); }

double component(const VECTOR3& a, int i) { return i == 0 ? a.x : (i == 1 ? a.y : a.z); }

// Angular acceleration (rad/s^2, about the body axis) the rotational
// attitude thrusters give a full input on the pilot's axis: the weaker of
// the two ways.
double thrusterAuthority(Vessel* v, int axis, const VECTOR3& inertia) {
    if (v->attitudeMode != RCS_ROT) return 0;
    static const THGROUP_TYPE kGroups[3][2] = {{THGROUP_ATT_PITCHUP, THGROUP_ATT_PITCHDOWN},
                                               {THGROUP_ATT_YAWLEFT, THGROUP_ATT_YAWRIGHT},
                                               {THGROUP_ATT_BANKRIGHT, THGROUP_ATT_BANKLEFT}};
    double least = -1;
    for (THGROUP_TYPE type : kGroups[axis]) {
        double torque = 0;
        for (auto& g : v->groups) {
            if (g->type != type) continue;
            for (Thruster* t : g->thrusters)
                if (t->canFire())
                    torque += std::fabs(component(crossp(t->pos, unitOr(t->dir, VECTOR3{}) * t->maxth0), axis));
        }
        least = least < 0 ? torque : std::min(least, torque);
    }
    double I = component(inertia, axis);
    return least > 0 && I > 0 ? least / I : 0;
}

// The same of the control surfaces on the axis (elevators, rudders,
// ailerons) at the dynamic pressure, when the aerodynamic control mode
// enables them.
double surfaceAuthority(Vessel* v, int axis, const VECTOR3& inertia, double q) {
    static const AIRCTRL_TYPE kType[3] = {AIRCTRL_ELEVATOR, AIRCTRL_RUDDER, AIRCTRL_AILERON};
    static const DWORD kBit[3] = {1, 2, 4};
    if (!(q > 0) || !(v->adCtrlMode & kBit[axis])) return 0;
    double torque = 0;
    for (auto& cs : v->ctrlSurfaces) {
        if (cs->type != kType[axis]) continue;
        VECTOR3 liftDir = cs->type == AIRCTRL_RUDDER ? _V(1, 0, 0) : _V(0, 1, 0);
        torque += std::fabs(component(crossp(cs->ref, liftDir), axis)) * cs->dCl * cs->area * q;
    }
    double I = component(inertia, axis);
    return I > 0 ? torque / I : 0;
}

// What a full input on the axis gives now (rad/s^2).
double authority(Vessel* v, int axis, double q) {
    VECTOR3 inertia = v->pmi * std::max(1.0, vesselMass(v));
    return thrusterAuthority(v, axis, inertia) + surfaceAuthority(v, axis, inertia, q);
}

// The rate (1/s) at which the air damps a turn about the axis, as the
// host's rotational drag does it (the vessel's own coefficients, over its
// cross section along y, its size squared without one).
double airDamping(Vessel* v, int axis, double q) {
    VECTOR3 inertia = v->pmi * std::max(1.0, vesselMass(v));
    double sy = v->crossSections.y > 0 ? v->crossSections.y : v->size * v->size;
    double I = component(inertia, axis), k = q * sy * component(v->rotDrag, axis) / (I > 0 ? I : 1);
    return q > 0 && k > 0 ? k : 0;
}

// What a channel reads: the angle it holds (rad), its rate (rad/s, from the
// body rates), and the sign of the angle's answer to a positive input.
struct Reading {
    double angle = 0, rate = 0, sign = 1;
};

Reading readAngle(Vessel* v, ApMode mode) {
    VESSEL* vs = v->iface;
    Reading r;
    VECTOR3 air{};
    vs->GetShipAirspeedVector(air);
    switch (mode) {
    case ApMode::Pitch:
        r.angle = vs->GetPitch();
        r.rate = v->avel.x;
        break;
    case ApMode::Aoa:
        r.angle = length(air) > 0 ? std::atan2(-air.y, air.z) : 0;
        r.rate = v->avel.x;
        break;
    case ApMode::Sideslip:
        // Yawing right turns the air to the left of the nose: the slip grows.
        r.angle = length(air) > 0 ? std::atan2(-air.x, air.z) : 0;
        r.rate = -v->avel.y;
        break;
    default:
        // The bank angle grows with the right wing up: a right bank input
        // makes it smaller.
        r.angle = vs->GetBank();
        r.rate = -v->avel.z;
        r.sign = -1;
        break;
    }
    return r;
}

double heading(Vessel* v) {
    double h = v->iface->GetYaw();
    return h < 0 ? h + PI2 : h;
}

// Where the vessel is from a track target's line (m): along it from its
// point and to its right, in a flat frame about the point (the last tens
// of kilometres are what matter: further out the heading only has to
// point roughly at it).
bool lineOffsets(Vessel* v, const ApTarget& t, double& along, double& right) {
    double lng = 0, lat = 0, rad = 0;
    if (t.rows.empty() || !v->iface->GetEquPos(lng, lat, rad)) return false;
    const double r = rad > 0 ? rad : 6.371e6;
    const double north = wrapAngle(lat - t.lat) * r, east = wrapAngle(lng - t.lng) * r * std::cos(t.lat);
    const double c = t.rows[0].second;
    along = north * std::cos(c) + east * std::sin(c);
    right = -north * std::sin(c) + east * std::cos(c);
    return std::isfinite(along) && std::isfinite(right);
}

// The heading a track channel wants now: the line's course, turned in
// towards it by the offset.
double trackHeading(Vessel* v, const ApTarget& t) {
    double along = 0, right = 0, course = t.rows.empty() ? 0 : t.rows[0].second;
    if (!lineOffsets(v, t, along, right)) return course;
    double speed = v->iface->GetAirspeed();
    double L = std::max(kTrackLengthMin, kTrackLength * speed * speed / kG0);
    return course - clampTo(std::atan(right / L), t.intercept);
}

// The text of an angle target for messages ("12.0 deg").
std::string degrees(double rad) {
    char s[48];
    snprintf(s, sizeof s, "%.1f deg", rad * DEG);
    return s;
}

// Reports a miss once, and the hold again after it.
void watch(Vessel* v, ApChannel& c, bool saturated, double error, double target, double measured, double dt) {
    if (v->landed) return;
    const char* name = apModeName(c.target.mode);
    bool missing = std::fabs(error) > kMissAngle;
    c.saturatedFor = saturated && missing ? c.saturatedFor + dt : 0;
    if (!c.missReported && c.saturatedFor > kMissTime) {
        c.missReported = true;
        c.heldFor = 0;
        flightNote(v, std::string("autopilot ") + name + " cannot hold " + degrees(target) + ": at " +
                          degrees(measured) + ", controls saturated");
    } else if (c.missReported) {
        c.heldFor = !missing && !saturated ? c.heldFor + dt : 0;
        if (c.heldFor > kHoldTime) {
            c.missReported = false;
            flightNote(v, std::string("autopilot ") + name + " holds " + degrees(target));
        }
    }
}

// One step of a channel: its input (-1..1).
double channelInput(Vessel* v, ApChannel& c, int axis, double dt) {
    double target = apTargetNow(v, c), measured, error;
    Reading r;
    if (c.target.mode == ApMode::Track && v->iface->GroundContact()) {
        // On the wheels a track steers by the yaw input instead (below).
        c.input = 0;
        return 0;
    }
    if (c.target.mode == ApMode::Track) target = trackHeading(v, c.target);
    if (c.target.mode == ApMode::Heading || c.target.mode == ApMode::Track) {
        // The heading by banking: a bank target from the heading error.
        measured = heading(v);
        error = wrapAngle(target - measured);
        r = readAngle(v, ApMode::Bank);
        double bankWanted = -clampTo(kHeadingGain * error, kMaxBank);
        error = wrapAngle(bankWanted - r.angle);
    } else if (c.target.mode == ApMode::Path) {
        // The path by the pitch: the pitch it needs, from the path's error.
        measured = pathAngle(v);
        r = readAngle(v, ApMode::Pitch);
        double aoa = readAngle(v, ApMode::Aoa).angle;
        double aoaRate = c.aoaRead && dt > 0 ? (aoa - c.lastAoa) / dt : 0;
        c.lastAoa = aoa;
        c.aoaRead = true;
        double room = kPathAoaMax - aoa - kPathLead * std::max(0.0, aoaRate);
        error = std::min(clampTo(kPathGain * wrapAngle(target - measured), kPathPitchMax), room);
    } else {
        r = readAngle(v, c.target.mode);
        measured = r.angle;
        error = wrapAngle(target - measured);
    }
    double q = flightQty(v, FlightQty::DynPressure);
    double A = authority(v, axis, q);
    if (!(A > 0)) {
        c.input = 0;
        watch(v, c, true, wrapAngle(target - measured), target, measured, dt);
        return 0;
    }
    double wn = std::max(kOmegaMin, std::min(kOmegaMax, kOmegaScale * std::sqrt(A)));
    double e = clampTo(error, 2 * kDamping * kMaxRate / wn);
    // Nothing in the air turns a rolled vessel back: its damping is all that
    // resists a roll, and the law makes it good, so that a bank is taken in
    // thick air as out of it. Pitch and yaw keep it beside the air's
    // stiffness.
    double airRate = axis == 2 ? airDamping(v, axis, q) : 0;
    double accel = wn * wn * e - (2 * kDamping * wn - airRate) * r.rate;
    double raw = r.sign * accel / A + c.integral;
    bool saturated = std::fabs(raw) >= 1;
    // The integral grows as for a small error at most, and only while the
    // input has room that way: a large turn winds up little to overshoot
    // with. Out of the air nothing steady acts against the controls: the
    // integral fades there.
    double grow = r.sign * kIntegralShare * wn * wn * wn * clampTo(error, kIntegralAngle) * dt / A;
    if (!(q > kAirPressure))
        c.integral *= std::max(0.0, 1 - dt / kIntegralFade);
    else if (!saturated || grow * raw < 0)
        c.integral = clampTo(c.integral + grow, 1);
    c.input = clampTo(raw, 1);
    watch(v, c, saturated, wrapAngle(target - measured), target, measured, dt);
    return c.input;
}

// What a full main group gives the vessel (m/s^2) along its axis.
double mainAcceleration(Vessel* v) {
    double thrust = 0;
    for (auto& g : v->groups) {
        if (g->type != THGROUP_MAIN) continue;
        for (Thruster* t : g->thrusters)
            if (t->canFire()) thrust += t->maxth0 * std::fabs(unitOr(t->dir, VECTOR3{}).z);
    }
    return thrust / std::max(1.0, vesselMass(v));
}

// One step of the airspeed hold: the main group's level.
void speedStep(Vessel* v, ApSpeed& s, double dt) {
    double a = mainAcceleration(v);
    if (!(a > 0)) return;
    double error = s.target - v->iface->GetAirspeed();
    double raw = s.integral + kSpeedGain * error / a;
    double grow = kSpeedIntegral * error * dt / a;
    if ((raw < 1 || grow < 0) && (raw > 0 || grow > 0)) s.integral = std::max(0.0, std::min(1.0, s.integral + grow));
    v->iface->SetThrusterGroupLevel(THGROUP_MAIN, std::max(0.0, std::min(1.0, raw)));
}

// A track on the wheels: the yaw input (the rudder, which turns the nose
// wheel) from the heading's error, kGroundSteer a radian, and so on along
// the line as the roll slows.
double groundSteerInput(Vessel* v, const ApChannel& c) {
    double error = wrapAngle(trackHeading(v, c.target) - heading(v));
    return clampTo(kGroundSteer * error, 1);
}

// Out of the air, an axis without a target while others have one: its
// rate is damped, so that a turn on one axis leaves no spin on another.
double dampInput(Vessel* v, int axis) {
    static const ApMode kReads[3] = {ApMode::Pitch, ApMode::Sideslip, ApMode::Bank};
    if (flightQty(v, FlightQty::DynPressure) > kAirPressure) return 0;
    double A = authority(v, axis, 0);
    if (!(A > 0)) return 0;
    Reading r = readAngle(v, kReads[axis]);
    double wn = std::max(kOmegaMin, std::min(kOmegaMax, kOmegaScale * std::sqrt(A)));
    return clampTo(-r.sign * 2 * kDamping * wn * r.rate / A, 1);
}

}  // namespace

int apChannelOf(ApMode mode) {
    for (const auto& m : kModes)
        if (m.mode == mode) return m.channel;
    return -1;
}

ApMode apModeByName(const std::string& name) {
    for (const auto& m : kModes)
        if (!strcasecmp(name.c_str(), m.name)) return m.mode;
    return ApMode::Off;
}

const char* apModeName(ApMode mode) {
    for (const auto& m : kModes)
        if (m.mode == mode) return m.name;
    return "off";
}

bool setAutopilot(Vessel* v, const ApTarget& target) {
    int ch = apChannelOf(target.mode);
    if (!v || !v->iface || ch < 0 || target.rows.empty() || target.rows.size() > kApMaxRows) return false;
    if (!v->autopilot) v->autopilot = std::make_shared<Autopilot>();
    ApChannel& c = v->autopilot->channel[ch];
    bool keep = c.on();  // a new target on a working channel keeps its trim
    double integral = keep ? c.integral : 0;
    c = ApChannel();
    c.target = target;
    c.since = world().simt;
    c.integral = integral;
    return true;
}

bool setAutothrottle(Vessel* v, double target) {
    if (!v || !v->iface) return false;
    if (!v->autopilot) v->autopilot = std::make_shared<Autopilot>();
    ApSpeed& s = v->autopilot->speed;
    if (!(target >= 0)) {
        s = ApSpeed();
        return true;
    }
    if (!s.on) s.integral = v->iface->GetThrusterGroupLevel(THGROUP_MAIN);
    s.on = true;
    s.target = target;
    return true;
}

void autopilotOff(Vessel* v, ApMode mode) {
    if (!v || !v->autopilot) return;
    if (mode == ApMode::Off) v->autopilot->speed = ApSpeed();
    for (int ch = 0; ch < 3; ch++)
        if (mode == ApMode::Off || apChannelOf(mode) == ch) v->autopilot->channel[ch] = ApChannel();
}

const Autopilot* autopilotOf(const Vessel* v) { return v ? v->autopilot.get() : nullptr; }

double apTargetNow(Vessel* v, const ApChannel& c) {
    const auto& rows = c.target.rows;
    if (rows.empty()) return 0;
    if (c.target.by == ApBy::Constant || rows.size() == 1) return rows[0].second;
    double x = c.target.by == ApBy::Time ? world().simt - c.since : v->iface->GetAltitude();
    if (!(x > rows.front().first)) return rows.front().second;
    for (size_t i = 1; i < rows.size(); i++)
        if (x < rows[i].first) {
            const auto &a = rows[i - 1], &b = rows[i];
            return a.second + (b.second - a.second) * (x - a.first) / (b.first - a.first);
        }
    return rows.back().second;
}

double pathAngle(Vessel* v) {
    VECTOR3 h{};
    v->iface->GetHorizonAirspeedVector(h);
    double level = std::sqrt(h.x * h.x + h.z * h.z);
    return level > 0 || h.y != 0 ? std::atan2(h.y, level) : 0;
}

bool trackOffsets(Vessel* v, double& along, double& right) {
    if (!v || !v->iface || !v->autopilot) return false;
    const ApChannel& c = v->autopilot->channel[apChannelOf(ApMode::Track)];
    return c.target.mode == ApMode::Track && lineOffsets(v, c.target, along, right);
}

void autopilotFrame(double dt) {
    World& w = world();
    for (const auto& p : w.vessels) {
        Vessel* v = p.get();
        Autopilot* ap = v->autopilot.get();
        if (!ap || v->deleted || !v->iface || attachedParent(v)) continue;
        if (ap->speed.on) speedStep(v, ap->speed, dt);
        double axes[3] = {0, 0, 0};
        bool any = false;
        for (int ch = 0; ch < 3; ch++) {
            ApChannel& c = ap->channel[ch];
            if (!c.on()) continue;
            axes[ch] = channelInput(v, c, ch, dt);
            any = true;
        }
        for (int ch = 0; ch < 3 && any; ch++) {
            ApChannel& c = ap->channel[ch];
            if (!c.on()) c.input = axes[ch] = dampInput(v, ch);
        }
        ApChannel& bank = ap->channel[2];
        if (bank.target.mode == ApMode::Track && !ap->channel[1].on() && v->iface->GroundContact())
            ap->channel[1].input = axes[1] = groundSteerInput(v, bank);
        // The focus vessel's inputs go with the pilot's; the others' here,
        // once more when they end, so that the controls return to neutral.
        if (v != w.focus && (any || ap->inputsLeft)) pilotInput(v, axes);
        ap->inputsLeft = any;
    }
}

void autopilotInput(Vessel* v, double axes[3]) {
    Autopilot* ap = v ? v->autopilot.get() : nullptr;
    if (!ap || attachedParent(v)) return;
    for (int ch = 0; ch < 3; ch++) axes[ch] += ap->channel[ch].input;
}

void flightNote(const Vessel* v, const std::string& text) {
    World& w = world();
    FlightNote n;
    n.t = w.simt;
    n.vessel = v ? v->name : std::string();
    n.text = text;
    w.flightNotes.push_back(std::move(n));
}

}  // namespace sim
