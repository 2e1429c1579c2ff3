// Ground contact: touchdown points, the elevation of the vessel origin above
// them, friction, nose-wheel steering, the airspeed in the local horizon
// frame, and the ground's pieces of a step of the motion: the hold of a
// landed vessel and the reaction that keeps a moving one out of the ground.
#include <algorithm>
#include <cmath>

#include "sim/world/core.h"
#include "sim/flight/flightmodel.h"
#include "sim/host.h"

namespace sim {

namespace {

Vessel* self(const VESSEL* vs) { return vs ? world().fromHandle(vs->GetHandle()) : nullptr; }

bool pinnedValue(Vessel* v, FlightQty q, double& value) {
    auto it = v->pinned.find(q);
    if (it == v->pinned.end()) return false;
    value = it->second;
    return true;
}

}  // namespace

double cogElevation(Vessel* v) {
    if (!v) return 0;
    double pinned;
    if (pinnedValue(v, FlightQty::COGElev, pinned)) return pinned;
    const VECTOR3* p = v->touchdown;
    VECTOR3 n = crossp(p[1] - p[0], p[2] - p[0]);
    double len = length(n);
    if (!(len > 0)) {
        // Points in a line: the lowest one below the origin stands in for the plane.
        double low = std::min(p[0].y, std::min(p[1].y, p[2].y));
        return std::max(0.0, -low);
    }
    return std::fabs(dotp(n, p[0])) / len;
}

bool groundContact(Vessel* v) {
    if (!v) return false;
    double pinned;
    if (pinnedValue(v, FlightQty::GroundContact, pinned)) return pinned != 0;
    if (v->landed) return true;
    VESSEL* vs = vesselInterface(v);
    if (!vs) return false;
    return vs->GetAltitude() - cogElevation(v) <= 0;
}

VECTOR3 horizonAirspeed(Vessel* v) {
    VESSEL* vs = vesselInterface(v);
    if (!vs) return VECTOR3{};
    VECTOR3 ship{};
    vs->GetShipAirspeedVector(ship);
    if (!(length(v->rpos) > 0)) return mul(v->rot, ship);
    return tmul(horizonAt(v), mul(v->rot, ship));
}

VECTOR3 groundFriction(Vessel* v, const VECTOR3& vShip, double dt, const VECTOR3& applied) {
    VESSEL* vs = vesselInterface(v);
    if (!vs || !(dt > 0)) return VECTOR3{};
    double mass = vs->GetMass();
    if (!(mass > 0)) return VECTOR3{};
    const Body* body = bodyOf(v);
    double r = std::max(length(v->rpos), body->radius);
    // The ground carries the weight less what the other forces lift.
    VECTOR3 upShip = length(v->rpos) > 0 ? tmul(v->rot, v->rpos / length(v->rpos)) : _V(0, 1, 0);
    double normal = std::max(0.0, mass * body->gm / (r * r) - dotp(applied, upShip));
    const VECTOR3* p = v->touchdown;
    VECTOR3 axes[2] = {unitOr(p[0] - (p[1] + p[2]) * 0.5, _V(0, 0, 0)), unitOr(p[2] - p[1], _V(0, 0, 0))};
    double mu[2] = {v->frictionLng, v->frictionLat};
    VECTOR3 F{};
    for (int i = 0; i < 2; i++) {
        if (length(axes[i]) == 0) continue;
        // What it takes to stop along the axis within the step, up to mu N.
        double stop = -(dotp(applied, axes[i]) + mass * dotp(vShip, axes[i]) / dt);
        double limit = std::max(0.0, mu[i]) * normal;
        // Wheel brakes add their force along the wheels, half of the most
        // for each side.
        if (i == 0 && v->maxWheelbrake > 0)
            limit += v->maxWheelbrake * 0.5 * (std::min(1.0, v->wheelbrake[0]) + std::min(1.0, v->wheelbrake[1]));
        F += axes[i] * std::max(-limit, std::min(limit, stop));
    }
    return F;
}

// The ground carries the weight; the vessel stays unless a force lifts it
// off or pushes it along the surface harder than the friction of its
// wheels holds it (longitudinal and lateral).
bool groundHold(MotionStep& s) {
    Vessel* v = s.v;
    if (!v->landed) return true;
    VECTOR3 net = s.accel + s.gravity + s.centrifugal;
    double vert = dotp(net, s.up);
    VECTOR3 along = net - s.up * vert;
    MATRIX3 b = groundBasis(v);
    VECTOR3 fwd = mul(v->rot, _V(b.m13, b.m23, b.m33)), right = mul(v->rot, _V(b.m11, b.m21, b.m31));
    double hold = vert < 0 ? -vert : 0;
    bool held = std::fabs(dotp(along, fwd)) <= std::max(0.0, v->frictionLng) * hold + 1e-6 &&
                std::fabs(dotp(along, right)) <= std::max(0.0, v->frictionLat) * hold + 1e-6;
    if (vert <= 0 && held) {
        // Standing on its touchdown points, which the vessel may have
        // moved, carried round by the surface.
        placeLanded(v, v->lng, v->lat, v->heading);
        return false;
    }
    v->landed = false;
    return true;
}

namespace {

// A vessel in contact at rest on the ground with nothing pushing it: landed
// again where it stands (up the local vertical, ground the surface's
// velocity there).
void landIfAtRest(MotionStep& s, const VECTOR3& up, const VECTOR3& ground, double lng, double lat, double hdg) {
    Vessel* v = s.v;
    const VECTOR3& a = s.accel;
    VECTOR3 along = a + s.centrifugal - up * dotp(a + s.centrifugal, up);
    if (length(v->rvel - ground) < 0.01 && length(along) < 1e-3 && dotp(a, up) + dotp(s.gravity, up) <= 0) {
        v->landed = true;
        v->lng = lng;
        v->lat = lat;
        v->heading = hdg;
        v->rvel = ground;
        v->avel = VECTOR3{};
    }
}

}  // namespace

// The vessel does not sink below its touchdown points. In contact it stands
// level with the horizon, keeping its heading and yaw rate, unless it
// pitches its nose up about its main wheels (the rotation before lift-off);
// the nose comes down onto its wheel again.
bool groundReaction(MotionStep& s) {
    Vessel* v = s.v;
    const double R0 = s.body->radius;
    double r = length(v->rpos);
    if (!(r > 0)) return false;
    VECTOR3 up = v->rpos / r;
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
    if (r - R0 > height) return true;
    // A micrometre into the ground, so that the contact holds against rounding.
    v->rpos = up * (R0 + height - 1e-6);
    VECTOR3 ground = surfaceVelocity(s.body, s.mjd, v->rpos);
    double vr = dotp(v->rvel - ground, up);
    if (vr < 0) v->rvel -= up * vr;
    VECTOR3 p = tmul(s.frame, v->rpos);
    double lng = std::atan2(p.z, p.x);
    double lat = std::asin(std::max(-1.0, std::min(1.0, p.y / length(p))));
    double hdg = groundHeading(v);
    double c = std::cos(theta), sn = std::sin(theta);
    MATRIX3 nose = _M(1, 0, 0, 0, c, sn, 0, -sn, c);  // nose up by theta, in the ground frame
    MATRIX3 bt = _M(b.m11, b.m21, b.m31, b.m12, b.m22, b.m32, b.m13, b.m23, b.m33);
    v->rot = mul(s.frame, mul(landedRotation(lng, lat, hdg), mul(nose, bt)));
    // The turn about the vessel's vertical is kept, and the pitch rate while
    // the nose is up or rising (positive: nose up).
    if (theta <= 0 && pitchRate < 0) pitchRate = 0;
    v->avel = up3 * dotp(v->avel, up3) + right * pitchRate;
    if (theta <= 0) landIfAtRest(s, up, ground, lng, lat, hdg);
    return true;
}

}  // namespace sim


void VESSEL::SetTouchdownPoints(const VECTOR3& pt1, const VECTOR3& pt2, const VECTOR3& pt3) const {
    sim::Vessel* v = sim::self(this);
    if (!v) return;
    v->touchdown[0] = pt1;
    v->touchdown[1] = pt2;
    v->touchdown[2] = pt3;
    v->log("SetTouchdownPoints");
}

void VESSEL::GetTouchdownPoints(VECTOR3& pt1, VECTOR3& pt2, VECTOR3& pt3) const {
    sim::Vessel* v = sim::self(this);
    if (!v) {
        pt1 = pt2 = pt3 = VECTOR3{};
        return;
    }
    pt1 = v->touchdown[0];
    pt2 = v->touchdown[1];
    pt3 = v->touchdown[2];
}

void VESSEL::SetSurfaceFrictionCoeff(double mu_lng, double mu_lat) const {
    sim::Vessel* v = sim::self(this);
    if (!v) return;
    v->frictionLng = mu_lng;
    v->frictionLat = mu_lat;
    v->log("SetSurfaceFrictionCoeff");
}

void VESSEL::SetNosewheelSteering(bool activate) const {
    sim::Vessel* v = sim::self(this);
    if (!v) return;
    v->nosewheelSteering = activate;
    v->log("SetNosewheelSteering", activate ? "1" : "0");
}

bool VESSEL::GetNosewheelSteering() const {
    sim::Vessel* v = sim::self(this);
    return v && v->nosewheelSteering;
}

bool VESSEL::GroundContact() const { return sim::groundContact(sim::self(this)); }

double VESSEL::GetCOG_elev() const { return sim::cogElevation(sim::self(this)); }

bool VESSEL::GetHorizonAirspeedVector(VECTOR3& v) const {
    sim::Vessel* s = sim::self(this);
    v = sim::horizonAirspeed(s);
    return s != nullptr;
}
