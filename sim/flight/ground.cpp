// Ground contact: touchdown points, the elevation of the vessel origin above
// them, contact, friction coefficients, nose-wheel steering, the airspeed in
// the local horizon frame, and the ground's pieces of a step of the motion
// around its forces (contact.cpp): the hold of a landed vessel, and a moving
// one landed again once it has come to rest on its wheels.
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

// In contact when near the surface with a touchdown point, turned into the
// horizon frame, on or below it: a vessel that comes down nose-high touches
// on its main wheels.
bool groundContact(Vessel* v) {
    if (!v) return false;
    double pinned;
    if (pinnedValue(v, FlightQty::GroundContact, pinned)) return pinned != 0;
    if (v->landed) return true;
    double alt = flightQty(v, FlightQty::Altitude);
    if (!(alt < 2 * v->size)) return false;
    double r = length(v->rpos);
    VECTOR3 up = r > 0 ? v->rpos / r : _V(0, 1, 0);
    for (const VECTOR3& p : v->touchdown)
        if (alt + dotp(mul(v->rot, p), up) <= 0) return true;
    return false;
}

VECTOR3 horizonAirspeed(Vessel* v) {
    VESSEL* vs = vesselInterface(v);
    if (!vs) return VECTOR3{};
    VECTOR3 ship{};
    vs->GetShipAirspeedVector(ship);
    if (!(length(v->rpos) > 0)) return mul(v->rot, ship);
    return tmul(horizonAt(v), mul(v->rot, ship));
}

namespace {

// Whether the ground holds a vessel standing on it against the forces of
// the step: nothing lifts it, and what pushes it along the surface stays
// within what its wheels' friction holds of its weight (the brakes held
// towards the sliding coefficient), longitudinally and laterally.
bool heldByGround(const MotionStep& s) {
    Vessel* v = s.v;
    VECTOR3 net = s.accel + s.gravity + s.centrifugal;
    double vert = dotp(net, s.up);
    if (vert > 0) return false;
    VECTOR3 along = net - s.up * vert;
    MATRIX3 b = groundBasis(v);
    VECTOR3 fwd = mul(v->rot, _V(b.m13, b.m23, b.m33)), right = mul(v->rot, _V(b.m11, b.m21, b.m31));
    double brake = 0.5 * (std::max(0.0, std::min(1.0, v->wheelbrake[0])) + std::max(0.0, std::min(1.0, v->wheelbrake[1])));
    double muLng = v->frictionLng + (v->frictionLat - v->frictionLng) * brake;
    return std::fabs(dotp(along, fwd)) <= std::max(0.0, muLng) * -vert + 1e-6 &&
           std::fabs(dotp(along, right)) <= std::max(0.0, v->frictionLat) * -vert + 1e-6;
}

constexpr double kRestSpeed = 0.05;  // m/s relative to the surface
constexpr double kRestTurn = 5e-3;   // rad/s

}  // namespace

// The ground carries the weight; the vessel stays unless a force lifts it
// off or pushes it along the surface harder than the friction of its
// wheels holds it. A crashed vessel lies where it hit.
bool groundHold(MotionStep& s) {
    Vessel* v = s.v;
    if (!v->landed) return true;
    if (v->crashed || heldByGround(s)) {
        // Standing on its touchdown points, which the vessel may have
        // moved, carried round by the surface.
        placeLanded(v, v->lng, v->lat, v->heading);
        return false;
    }
    v->landed = false;
    return true;
}

// A vessel on its wheels that has come to rest relative to the surface,
// with nothing pushing it, is landed where it stands.
bool groundSettle(MotionStep& s) {
    Vessel* v = s.v;
    if (!s.touching || v->landed) return true;
    double r = length(v->rpos);
    if (!(r > 0)) return true;
    VECTOR3 ground = surfaceVelocity(s.body, s.mjd, v->rpos);
    if (!(length(v->rvel - ground) < kRestSpeed) || !(length(v->avel) < kRestTurn) || !heldByGround(s)) return true;
    VECTOR3 p = tmul(s.frame, v->rpos);
    double lng = std::atan2(p.z, p.x);
    double lat = std::asin(std::max(-1.0, std::min(1.0, p.y / r)));
    placeLanded(v, lng, lat, groundHeading(v));
    return true;
}

}  // namespace sim


void VESSEL::SetTouchdownPoints(const VECTOR3& pt1, const VECTOR3& pt2, const VECTOR3& pt3) const {
    sim::Vessel* v = sim::self(this);
    if (!v) return;
    v->touchdown[0] = pt1;
    v->touchdown[1] = pt2;
    v->touchdown[2] = pt3;
    v->touchdownStiffness = sim::touchdownStiffness(v->emptyMass);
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
