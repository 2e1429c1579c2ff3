// Ground contact: touchdown points, the elevation of the vessel origin above
// them, friction, nose-wheel steering, and the airspeed in the local horizon
// frame.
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
