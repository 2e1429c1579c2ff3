// The host's physics: flight quantities from a vessel's state (or the
// values a test pinned), and the motion of free vessels under their
// reference body's gravity and the forces of the flight model.
//
// Motion is integrated in the global (non-rotating) frame. The bodies turn,
// and their air turns with them: the airspeed is the velocity relative to
// the turning surface. A landed vessel is carried by its body's surface.
// A step runs the pieces of the flight model in turn (flightmodel.h): the
// forces, the mass, gravity, the ground's hold, the motion (translation and
// rotation under the ground's forces) and the ground's settling.
#include <algorithm>
#include <cmath>

#include "sim/flight/flightmodel.h"
#include "sim/world/core.h"

namespace sim {
namespace {

bool pinnedValue(const Vessel* v, FlightQty q, double& out) {
    auto it = v->pinned.find(q);
    if (it == v->pinned.end()) return false;
    out = it->second;
    return true;
}

double altitudeOf(const Vessel* v) { return length(v->rpos) - bodyOf(v)->radius; }

VECTOR3 shipAirspeed(const Vessel* v) { return v->landed ? VECTOR3{} : tmul(v->rot, airVelocity(v)); }

AtmState airAt(const Vessel* v, double alt) { return atmosphereOf(bodyOf(v), alt); }

// Rotation by the angle |w| about the axis w (Rodrigues).
MATRIX3 axisRotation(const VECTOR3& w) {
    double a = length(w);
    if (!(a > 0)) return identity();
    VECTOR3 k = w / a;
    double c = std::cos(a), s = std::sin(a), t = 1 - c;
    return _M(t * k.x * k.x + c, t * k.x * k.y - s * k.z, t * k.x * k.z + s * k.y, t * k.x * k.y + s * k.z,
              t * k.y * k.y + c, t * k.y * k.z - s * k.x, t * k.x * k.z - s * k.y, t * k.y * k.z + s * k.x,
              t * k.z * k.z + c);
}

// Gram-Schmidt on the columns, against drift of the integrated attitude.
MATRIX3 orthonormal(const MATRIX3& m) {
    VECTOR3 x = unitOr(_V(m.m11, m.m21, m.m31), _V(0, 0, 0));
    VECTOR3 y = _V(m.m12, m.m22, m.m32);
    y = unitOr(y - x * dotp(x, y), _V(0, 0, 0));
    VECTOR3 z = _V(m.m13, m.m23, m.m33);
    z = unitOr(z - x * dotp(x, z) - y * dotp(y, z), _V(0, 0, 0));
    return _M(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

bool finite(const VECTOR3& a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

// Gravity of a body of gravitational parameter gm at a point.
VECTOR3 gravityAt(double gm, const VECTOR3& rpos) {
    double r = length(rpos);
    return r > 0 ? rpos * (-gm / (r * r * r)) : VECTOR3{};
}

// --- The pieces of a step ------------------------------------------------------------

// The forces of propulsion, aerodynamics, the ground and the module, and
// their moment (vessel frame); whatever is not finite counts as none.
bool appliedForces(MotionStep& s) {
    Vessel* v = s.v;
    VECTOR3 torque{};
    VECTOR3 F = externalForce(v, s.dt, &torque);
    torque += v->torqueAccum;
    v->torqueAccum = VECTOR3{};
    if (!finite(F)) F = VECTOR3{};
    if (!finite(torque)) torque = VECTOR3{};
    s.force = F;
    s.torque = torque;
    return true;
}

// What moves: the vessel's own mass and those of the other members of its
// docked group, which the forces accelerate together. Children on its
// attachment points add nothing (a module that carries one counts its mass
// itself).
bool movingMass(MotionStep& s) {
    double mass = vesselMass(s.v) + (s.extraMass > 0 ? s.extraMass : 0);
    VECTOR3 Fg = mul(s.v->rot, s.force) + (finite(s.extraForce) ? s.extraForce : VECTOR3{});
    s.mass = mass;
    s.accel = mass > 0 ? Fg / mass : VECTOR3{};
    return true;
}

// The reference body's pull, the local vertical, and what standing still on
// the turning surface takes: the centrifugal pull counts against gravity and
// the friction that holds the vessel.
bool gravity(MotionStep& s) {
    const VECTOR3& rpos = s.v->rpos;
    double r = length(rpos);
    s.gravity = gravityAt(s.body->gm, rpos);
    s.up = r > 0 ? rpos / r : _V(0, 1, 0);
    s.centrifugal = VECTOR3{};
    VECTOR3 pole = spinVector(s.body, s.mjd);
    double w = length(pole);
    if (w > 0) {
        pole = pole / w;
        s.centrifugal = (rpos - pole * dotp(rpos, pole)) * (w * w);
    }
    return true;
}

// Velocity Verlet (kick, drift, kick) over h seconds, the external force
// and the ground's force held over it.
void translation(MotionStep& s, double h) {
    Vessel* v = s.v;
    VECTOR3 a = s.accel + (s.mass > 0 ? s.groundForce / s.mass : VECTOR3{});
    v->rvel += (a + s.gravity) * (0.5 * h);
    v->rpos += v->rvel * h;
    s.gravity = gravityAt(s.body->gm, v->rpos);
    v->rvel += (a + s.gravity) * (0.5 * h);
}

// Rotation over h seconds: Euler's equations about the principal axes.
// Moments are summed as r x F and turn the frame by the rotation matrices
// of the axis-angle w; the simulator's left-handed frame counts angular
// velocity the other way round (F x r: positive x pitches the nose up,
// positive y yaws it left), and avel is kept in its sense.
void rotation(MotionStep& s, double h) {
    Vessel* v = s.v;
    VECTOR3 I = v->pmi * (s.mass > 0 ? s.mass : 1);
    VECTOR3 w = -v->avel;
    VECTOR3 Iw = _V(I.x * w.x, I.y * w.y, I.z * w.z);
    VECTOR3 rhs = s.torque + s.groundTorque - crossp(w, Iw);
    VECTOR3 dw = _V(I.x > 0 ? rhs.x / I.x : 0, I.y > 0 ? rhs.y / I.y : 0, I.z > 0 ? rhs.z / I.z : 0);
    rotationalStep(v, I, h, dw, w);
    v->avel = finite(w) ? -w : VECTOR3{};
    if (length(w) > 0 && finite(w)) v->rot = orthonormal(mul(v->rot, axisRotation(w * h)));
}

// The motion over the step, in as many substeps as the ground's springs
// need to stay stable; the ground's forces are worked out afresh for each,
// the other forces held. A vessel that hits the ground harder than any
// airframe takes stops there (the step ends).
bool motion(MotionStep& s) {
    int n = groundSubsteps(s);
    double h = s.dt / n;
    for (int i = 0; i < n; i++) {
        groundForces(s, h);
        if (s.touching && groundImpact(s)) return false;
        translation(s, h);
        rotation(s, h);
    }
    return true;
}

}  // namespace

double vesselMass(Vessel* v) {
    if (!v) return 0;
    return v->iface ? v->iface->GetMass() : v->emptyMass;
}

double flightQty(Vessel* v, FlightQty q) {
    if (!v) return 0;
    double pinned;
    if (pinnedValue(v, q, pinned)) return pinned;
    auto pinnedOr = [&](FlightQty k, double computed) {
        double p;
        return pinnedValue(v, k, p) ? p : computed;
    };
    switch (q) {
    case FlightQty::Altitude:
        return altitudeOf(v);
    case FlightQty::Airspeed:
        return length(shipAirspeed(v));
    case FlightQty::AtmTemperature:
        return airAt(v, flightQty(v, FlightQty::Altitude)).T;
    case FlightQty::AtmPressure:
        return airAt(v, flightQty(v, FlightQty::Altitude)).p;
    case FlightQty::AtmDensity:
        return airAt(v, flightQty(v, FlightQty::Altitude)).rho;
    case FlightQty::DynPressure: {
        double rho = flightQty(v, FlightQty::AtmDensity);
        double vel = flightQty(v, FlightQty::Airspeed);
        return 0.5 * rho * vel * vel;
    }
    case FlightQty::Mach: {
        double T = flightQty(v, FlightQty::AtmTemperature);
        const ATMCONST* atm = atmosphereConstants(bodyOf(v));
        if (!atm || !(T > 0) || !(flightQty(v, FlightQty::AtmDensity) > 0)) return 0;
        return flightQty(v, FlightQty::Airspeed) / std::sqrt(atm->gamma * atm->R * T);
    }
    case FlightQty::AOA:
    case FlightQty::SlipAngle: {
        if (!(pinnedOr(FlightQty::AtmDensity, airAt(v, altitudeOf(v)).rho) > 0)) return 0;
        VECTOR3 a = shipAirspeed(v);
        if (length(a) == 0) return 0;
        return q == FlightQty::AOA ? std::atan2(-a.y, a.z) : std::atan2(-a.x, a.z);
    }
    case FlightQty::Lift:
        if (VESSEL* vs = v->iface) return vs->GetLift();
        return 0;
    case FlightQty::GroundContact:
        return groundContact(v) ? 1 : 0;
    case FlightQty::COGElev:
        return cogElevation(v);
    }
    return 0;
}

void pin(Vessel* v, FlightQty q, double value) {
    if (v) v->pinned[q] = value;
}

void unpin(Vessel* v, FlightQty q) {
    if (v) v->pinned.erase(q);
}

void moveVessel(Vessel* v, double dt) { moveBody(v, dt, VECTOR3{}, 0); }

void moveBody(Vessel* v, double dt, const VECTOR3& extraForce, double extraMass) {
    if (!v || !(dt > 0)) return;
    MotionStep s;
    s.v = v;
    s.dt = dt;
    s.body = bodyOf(v);
    s.mjd = world().mjd;
    s.frame = bodyRotation(s.body, s.mjd);
    s.extraForce = extraForce;
    s.extraMass = extraMass;
    static const MotionPiece kPieces[] = {appliedForces, movingMass, gravity, groundHold, motion, groundSettle};
    for (MotionPiece piece : kPieces)
        if (!piece(s)) return;
}

}  // namespace sim

using sim::FlightQty;

// --- Flight quantities of the vessel interface ---------------------------------------

double VESSEL::GetAltitude() const { return sim::flightQty(sim::selfOf(this), FlightQty::Altitude); }
double VESSEL::GetAirspeed() const { return sim::flightQty(sim::selfOf(this), FlightQty::Airspeed); }
double VESSEL::GetDynPressure() const { return sim::flightQty(sim::selfOf(this), FlightQty::DynPressure); }
double VESSEL::GetMachNumber() const { return sim::flightQty(sim::selfOf(this), FlightQty::Mach); }
double VESSEL::GetAtmTemperature() const { return sim::flightQty(sim::selfOf(this), FlightQty::AtmTemperature); }
double VESSEL::GetAtmDensity() const { return sim::flightQty(sim::selfOf(this), FlightQty::AtmDensity); }
double VESSEL::GetAtmPressure() const { return sim::flightQty(sim::selfOf(this), FlightQty::AtmPressure); }
double VESSEL::GetAOA() const { return sim::flightQty(sim::selfOf(this), FlightQty::AOA); }
double VESSEL::GetSlipAngle() const { return sim::flightQty(sim::selfOf(this), FlightQty::SlipAngle); }

bool VESSEL::GetShipAirspeedVector(VECTOR3& v) const {
    sim::Vessel* s = sim::selfOf(this);
    v = s ? sim::shipAirspeed(s) : VECTOR3{};
    return s != nullptr;
}

// Frames: global, vessel, the body's rotating frame, local horizon.
bool VESSEL::GetAirspeedVector(REFFRAME frame, VECTOR3& v) const {
    sim::Vessel* s = sim::selfOf(this);
    if (!s) {
        v = VECTOR3{};
        return false;
    }
    VECTOR3 ship = sim::shipAirspeed(s);
    switch (frame) {
    case FRAME_GLOBAL:
        v = mul(s->rot, ship);
        return true;
    case FRAME_LOCAL:
        v = ship;
        return true;
    case FRAME_REFLOCAL:
        v = tmul(sim::bodyFrame(s), mul(s->rot, ship));
        return true;
    case FRAME_HORIZON:
        v = tmul(sim::horizonAt(s), mul(s->rot, ship));
        return true;
    default:
        v = VECTOR3{};
        return false;
    }
}

// Attitude relative to the local horizon.
double VESSEL::GetPitch() const {
    VECTOR3 z;
    HorizonRot(_V(0, 0, 1), z);
    return std::asin(std::max(-1.0, std::min(1.0, z.y)));
}

double VESSEL::GetBank() const {
    VECTOR3 x, y;
    HorizonRot(_V(1, 0, 0), x);
    HorizonRot(_V(0, 1, 0), y);
    return std::atan2(x.y, y.y);
}

double VESSEL::GetYaw() const {
    VECTOR3 z;
    HorizonRot(_V(0, 0, 1), z);
    return std::atan2(z.x, z.z);
}
