// The host's physics: flight quantities from a vessel's state (or the
// values a test pinned), and the motion of free vessels under their
// reference body's gravity and the forces of the flight model.
//
// Motion is integrated in the global (non-rotating) frame. The bodies turn,
// and their air turns with them: the airspeed is the velocity relative to
// the turning surface. A landed vessel is carried by its body's surface.
#include <algorithm>
#include <cmath>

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

double stackMassOf(Vessel* v, int depth) {
    double m = v->iface ? v->iface->GetMass() : v->emptyMass;
    if (depth > 64) return m;
    for (const auto& a : v->attachments)
        if (!a->toParent && a->peer) m += stackMassOf(a->peer, depth + 1);
    return m;
}

}  // namespace

double stackMass(Vessel* v) { return v ? stackMassOf(v, 0) : 0; }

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
    const Body* body = bodyOf(v);
    const double gm = body->gm, R0 = body->radius, mjd = world().mjd;
    const MATRIX3 frame = bodyRotation(body, mjd);
    VECTOR3 torque{};
    VECTOR3 F = externalForce(v, dt, &torque);
    torque += v->torqueAccum;
    v->torqueAccum = VECTOR3{};
    if (!finite(F)) F = VECTOR3{};
    if (!finite(torque)) torque = VECTOR3{};
    // The vessel carries what hangs on it: its children's masses join its own.
    double mass = stackMass(v) + (extraMass > 0 ? extraMass : 0);
    VECTOR3 Fg = mul(v->rot, F) + (finite(extraForce) ? extraForce : VECTOR3{});
    VECTOR3 a = mass > 0 ? Fg / mass : VECTOR3{};
    double r = length(v->rpos);
    VECTOR3 g = r > 0 ? v->rpos * (-gm / (r * r * r)) : VECTOR3{};
    VECTOR3 up = r > 0 ? v->rpos / r : _V(0, 1, 0);
    // What standing still on the turning surface takes: the centrifugal pull
    // counts against gravity and the friction that holds the vessel.
    VECTOR3 centrifugal{};
    {
        VECTOR3 pole = spinVector(body, mjd);
        double w = length(pole);
        if (w > 0) {
            pole = pole / w;
            centrifugal = (v->rpos - pole * dotp(v->rpos, pole)) * (w * w);
        }
    }

    if (v->landed) {
        // The ground carries the weight; the vessel stays unless a force
        // lifts it off or pushes it along the surface harder than the
        // friction of its wheels holds it (longitudinal and lateral).
        VECTOR3 net = a + g + centrifugal;
        double vert = dotp(net, up);
        VECTOR3 along = net - up * vert;
        MATRIX3 b = groundBasis(v);
        VECTOR3 fwd = mul(v->rot, _V(b.m13, b.m23, b.m33)), right = mul(v->rot, _V(b.m11, b.m21, b.m31));
        double hold = vert < 0 ? -vert : 0;
        bool held = std::fabs(dotp(along, fwd)) <= std::max(0.0, v->frictionLng) * hold + 1e-6 &&
                    std::fabs(dotp(along, right)) <= std::max(0.0, v->frictionLat) * hold + 1e-6;
        if (vert <= 0 && held) {
            // Standing on its touchdown points, which the vessel may have
            // moved, carried round by the surface.
            placeLanded(v, v->lng, v->lat, v->heading);
            return;
        }
        v->landed = false;
    }

    // Velocity Verlet (kick, drift, kick), the external force held over the step.
    v->rvel += (a + g) * (0.5 * dt);
    v->rpos += v->rvel * dt;
    r = length(v->rpos);
    g = r > 0 ? v->rpos * (-gm / (r * r * r)) : VECTOR3{};
    v->rvel += (a + g) * (0.5 * dt);

    // Rotation: Euler's equations about the principal axes. Moments are
    // summed as r x F and turn the frame by the rotation matrices of the
    // axis-angle w; the simulator's left-handed frame counts angular
    // velocity the other way round (F x r: positive x pitches the nose up,
    // positive y yaws it left), and avel is kept in its sense.
    VECTOR3 I = v->pmi * (mass > 0 ? mass : 1);
    VECTOR3 w = -v->avel;
    VECTOR3 Iw = _V(I.x * w.x, I.y * w.y, I.z * w.z);
    VECTOR3 rhs = torque - crossp(w, Iw);
    VECTOR3 dw = _V(I.x > 0 ? rhs.x / I.x : 0, I.y > 0 ? rhs.y / I.y : 0, I.z > 0 ? rhs.z / I.z : 0);
    w += dw * dt;
    // Rotational drag in the air: a moment -w q S_y r on each axis (S_y the
    // cross section along y; without one, the square of the vessel's size),
    // at most stopping the turn within the step.
    double q = flightQty(v, FlightQty::DynPressure);
    if (q > 0) {
        double sy = v->crossSections.y > 0 ? v->crossSections.y : v->size * v->size;
        const double rd[3] = {v->rotDrag.x, v->rotDrag.y, v->rotDrag.z}, in[3] = {I.x, I.y, I.z};
        double* wc[3] = {&w.x, &w.y, &w.z};
        for (int i = 0; i < 3; i++)
            if (rd[i] > 0 && in[i] > 0) *wc[i] *= 1 - std::min(1.0, q * sy * rd[i] * dt / in[i]);
    }
    v->avel = finite(w) ? -w : VECTOR3{};
    if (length(w) > 0 && finite(w)) v->rot = orthonormal(mul(v->rot, axisRotation(w * dt)));

    // The ground: the vessel does not sink below its touchdown points. In
    // contact it stands level with the horizon, keeping its heading and yaw
    // rate, unless it pitches its nose up about its main wheels (the
    // rotation before lift-off); the nose comes down onto its wheel again.
    r = length(v->rpos);
    if (!(r > 0)) return;
    up = v->rpos / r;
    MATRIX3 b = groundBasis(v);
    VECTOR3 right = _V(b.m11, b.m21, b.m31), up3 = _V(b.m12, b.m22, b.m32), fwd3 = _V(b.m13, b.m23, b.m33);
    double pitch = std::asin(std::max(-1.0, std::min(1.0, dotp(mul(v->rot, fwd3), up))));
    // Nose up only while it rises or is clearly up: moving over the curved
    // ground tilts a level vessel by a trace against the new horizon.
    double pitchRate = dotp(v->avel, right);
    double theta = pitchRate > 0 || pitch > 1e-4 ? std::max(0.0, pitch) : 0.0;
    // Height of the vessel origin above the ground with the main wheels on
    // it at that pitch.
    double mainsZ = dotp((v->touchdown[1] + v->touchdown[2]) * 0.5, fwd3);
    double elev = cogElevation(v);
    double height = elev * std::cos(theta) - mainsZ * std::sin(theta);
    if (r - R0 > height) return;
    // A micrometre into the ground, so that the contact holds against rounding.
    v->rpos = up * (R0 + height - 1e-6);
    VECTOR3 ground = surfaceVelocity(body, mjd, v->rpos);
    double vr = dotp(v->rvel - ground, up);
    if (vr < 0) v->rvel -= up * vr;
    VECTOR3 p = tmul(frame, v->rpos);
    double lng = std::atan2(p.z, p.x);
    double lat = std::asin(std::max(-1.0, std::min(1.0, p.y / length(p))));
    double hdg = groundHeading(v);
    double c = std::cos(theta), s = std::sin(theta);
    MATRIX3 nose = _M(1, 0, 0, 0, c, s, 0, -s, c);  // nose up by theta, in the ground frame
    MATRIX3 bt = _M(b.m11, b.m21, b.m31, b.m12, b.m22, b.m32, b.m13, b.m23, b.m33);
    v->rot = mul(frame, mul(landedRotation(lng, lat, hdg), mul(nose, bt)));
    // The turn about the vessel's vertical is kept, and the pitch rate while
    // the nose is up or rising (positive: nose up).
    if (theta <= 0 && pitchRate < 0) pitchRate = 0;
    v->avel = up3 * dotp(v->avel, up3) + right * pitchRate;
    if (theta > 0) return;
    // At rest on the ground with nothing pushing it: landed again.
    VECTOR3 along = a + centrifugal - up * dotp(a + centrifugal, up);
    if (length(v->rvel - ground) < 0.01 && length(along) < 1e-3 && dotp(a, up) + dotp(g, up) <= 0) {
        v->landed = true;
        v->lng = lng;
        v->lat = lat;
        v->heading = hdg;
        v->rvel = ground;
        v->avel = VECTOR3{};
    }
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

// Frames: 0 global, 1 vessel, 2 the body's rotating frame, 3 local horizon.
bool VESSEL::GetAirspeedVector(REFFRAME frame, VECTOR3& v) const {
    sim::Vessel* s = sim::selfOf(this);
    if (!s) {
        v = VECTOR3{};
        return false;
    }
    VECTOR3 ship = sim::shipAirspeed(s);
    switch (frame) {
    case 0:
        v = mul(s->rot, ship);
        return true;
    case 1:
        v = ship;
        return true;
    case 2:
        v = tmul(sim::bodyFrame(s), mul(s->rot, ship));
        return true;
    case 3:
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
