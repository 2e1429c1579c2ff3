// The table of flight quantities (quantities.h): what the host's vessel
// interface tells, the orbit about the reference body from the state
// vector, and the g-load from the change of velocity over the last step.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "sim/flight/autopilot.h"
#include "sim/host.h"
#include "tools/quantities.h"
#include "tools/runner.h"

namespace orlaq {
namespace {

// Below this airspeed (m/s) the air's direction means nothing. A vessel
// carried on another's back on the ground moves at its parent's velocity,
// which differs from the air's at its own place by the Earth's turn over the
// offset between them (7.3e-5 rad/s times 4 m: 0.3 mm/s); the angles of
// that remainder came out as -3.2 deg of attack and 62 deg of sideslip.
const double kStillAir = 0.1;
const double kG0 = 9.80665;  // standard gravity, m/s^2

double deg(double rad) { return rad * DEG; }

bool iface(sim::Vessel* v) { return v && v->iface; }

// --- The vessel's velocity at the last two steps, for the g-load --------------

struct Sample {
    uint64_t steps = 0;
    bool seen = false, hasPrev = false;
    double simt = 0, prevSimt = 0;
    VECTOR3 pos{}, vel{}, prevPos{}, prevVel{};
};

// By name: a record freed in a run may come back as another vessel.
std::map<std::string, Sample>& samples() {
    static std::map<std::string, Sample> s;
    return s;
}

// Takes the vessel's state once a step (any number of calls within one step
// count once); the step before is kept only when it was the one just gone.
Sample& sample(sim::Vessel* v) {
    Sample& s = samples()[v->name];
    const sim::World& w = sim::world();
    if (s.seen && s.steps == w.steps) return s;
    s.hasPrev = s.seen && s.steps + 1 == w.steps && w.simt > s.simt;
    s.prevPos = s.pos;
    s.prevVel = s.vel;
    s.prevSimt = s.simt;
    s.pos = v->rpos;
    s.vel = v->rvel;
    s.simt = w.simt;
    s.steps = w.steps;
    s.seen = true;
    return s;
}

VECTOR3 gravityAt(const sim::Body* b, const VECTOR3& r) {
    double d = length(r);
    return d > 0 ? r * (-b->gm / (d * d * d)) : VECTOR3{};
}

// The acceleration over the last step less the body's pull, over g0.
bool gLoad(sim::Vessel* v, int, double& value) {
    if (!v || v->deleted) return false;
    const Sample& s = sample(v);
    if (!s.hasPrev) return false;
    const sim::Body* b = sim::bodyOf(v);
    VECTOR3 a = (s.vel - s.prevVel) / (s.simt - s.prevSimt);
    VECTOR3 g = (gravityAt(b, s.pos) + gravityAt(b, s.prevPos)) * 0.5;
    value = length(a - g) / kG0;
    return std::isfinite(value);
}

// --- The orbit about the reference body ---------------------------------------

struct Orbit {
    double periapsis = 0, apoapsis = 0;  // distances from the centre, m
    bool bound = false;                  // an ellipse: it has an apoapsis
    double inclination = 0;              // rad, to the body's equator
};

Orbit orbitOf(sim::Vessel* v) {
    const sim::Body* b = sim::bodyOf(v);
    const VECTOR3 r = v->rpos, vel = v->rvel;
    const double mu = b->gm, d = length(r);
    Orbit o;
    VECTOR3 h = crossp(r, vel);
    double hh = dotp(h, h), energy = dotp(vel, vel) / 2 - mu / d;
    double e = std::sqrt(std::max(0.0, 1 + 2 * energy * hh / (mu * mu)));
    double p = hh / mu;
    o.periapsis = p / (1 + e);
    o.bound = e < 1 && energy < 0;
    o.apoapsis = o.bound ? p / (1 - e) : 0;
    // The spin's sense in the frame's own cross product: a point of the
    // equator crossed with the ground's velocity there.
    MATRIX3 R = sim::bodyRotation(b, sim::world().mjd);
    VECTOR3 q = _V(R.m11 * b->radius, R.m21 * b->radius, R.m31 * b->radius);
    VECTOR3 spin = crossp(q, sim::surfaceVelocity(b, sim::world().mjd, q));
    if (length(spin) == 0) spin = _V(-R.m12, -R.m22, -R.m32);
    double c = hh > 0 ? dotp(h, spin) / (std::sqrt(hh) * length(spin)) : 1;
    o.inclination = std::acos(std::max(-1.0, std::min(1.0, c)));
    return o;
}

bool apoapsis(sim::Vessel* v, int, double& x) {
    Orbit o = orbitOf(v);
    x = o.apoapsis - sim::bodyOf(v)->radius;
    return o.bound && std::isfinite(x);
}
bool periapsis(sim::Vessel* v, int, double& x) {
    x = orbitOf(v).periapsis - sim::bodyOf(v)->radius;
    return std::isfinite(x);
}
bool inclination(sim::Vessel* v, int, double& x) {
    x = deg(orbitOf(v).inclination);
    return std::isfinite(x);
}

// --- What the vessel interface tells ------------------------------------------

#define ORLAQ_IFACE(fn, expr)                            \
    bool fn(sim::Vessel* v, int, double& x) {            \
        if (!iface(v)) return false;                     \
        VESSEL* vs = v->iface;                           \
        (void)vs;                                        \
        x = (expr);                                      \
        return std::isfinite(x);                         \
    }

double equPos(VESSEL* vs, bool lat) {
    double lng = 0, la = 0, rad = 0;
    vs->GetEquPos(lng, la, rad);
    return deg(lat ? la : lng);
}
double verticalSpeed(VESSEL* vs) {
    VECTOR3 h{};
    vs->GetHorizonAirspeedVector(h);
    return h.y;
}
double heading(VESSEL* vs) {
    double y = vs->GetYaw();
    return deg(y < 0 ? y + PI2 : y);
}

ORLAQ_IFACE(altitude, vs->GetAltitude())
ORLAQ_IFACE(latitude, equPos(vs, true))
ORLAQ_IFACE(longitude, equPos(vs, false))
ORLAQ_IFACE(airspeed, vs->GetAirspeed())
ORLAQ_IFACE(orbitalSpeed, length(v->rvel))
ORLAQ_IFACE(mach, vs->GetMachNumber())
ORLAQ_IFACE(dynPressure, vs->GetDynPressure())
// The convective heat flux at the stagnation point of a 1 m nose, by the
// Sutton-Graves relation for Earth's air (k = 1.7415e-4 in SI units): the
// entry's heating, for comparing runs whatever the vessel's own heat model.
ORLAQ_IFACE(heatFlux, 1.7415e-4 * std::sqrt(std::max(0.0, vs->GetAtmDensity())) * std::pow(vs->GetAirspeed(), 3))
ORLAQ_IFACE(pitch, deg(vs->GetPitch()))
ORLAQ_IFACE(bank, deg(vs->GetBank()))
ORLAQ_IFACE(headingDeg, heading(vs))
ORLAQ_IFACE(vertSpeed, verticalSpeed(vs))
ORLAQ_IFACE(path, deg(sim::pathAngle(v)))
ORLAQ_IFACE(mass, vs->GetMass())
ORLAQ_IFACE(mainLevel, vs->GetThrusterGroupLevel(THGROUP_MAIN))
ORLAQ_IFACE(retroLevel, vs->GetThrusterGroupLevel(THGROUP_RETRO))
ORLAQ_IFACE(hoverLevel, vs->GetThrusterGroupLevel(THGROUP_HOVER))
ORLAQ_IFACE(contact, vs->GroundContact() ? 1 : 0)
ORLAQ_IFACE(landed, v->landed ? 1 : 0)
ORLAQ_IFACE(crashed, v->crashed ? 1 : 0)
#undef ORLAQ_IFACE

// The angles of the air about the vessel: none in still air.
bool aoa(sim::Vessel* v, int, double& x) {
    if (!iface(v) || !(v->iface->GetAirspeed() >= kStillAir)) return false;
    x = deg(v->iface->GetAOA());
    return std::isfinite(x);
}
bool sideslip(sim::Vessel* v, int, double& x) {
    if (!iface(v) || !(v->iface->GetAirspeed() >= kStillAir)) return false;
    x = deg(v->iface->GetSlipAngle());
    return std::isfinite(x);
}

bool propellant(sim::Vessel* v, int index, double& x) {
    if (!iface(v) || index < 0 || (DWORD)index >= v->iface->GetPropellantCount()) return false;
    x = v->iface->GetPropellantMass(v->iface->GetPropellantHandleByIndex((DWORD)index));
    return std::isfinite(x);
}

// Where the vessel is from the line its track autopilot flies (m): none
// without one.
bool trackAlong(sim::Vessel* v, int, double& x) {
    double right = 0;
    return iface(v) && sim::trackOffsets(v, x, right);
}
bool trackRight(sim::Vessel* v, int, double& x) {
    double along = 0;
    return iface(v) && sim::trackOffsets(v, along, x);
}

const std::vector<Quantity> kQuantities = {
    {"altitude", "altitude_m", "m", "%.3f", false, false, altitude},
    {"latitude", "latitude_deg", "deg", "%.7f", false, false, latitude},
    {"longitude", "longitude_deg", "deg", "%.7f", false, false, longitude},
    {"airspeed", "airspeed_mps", "m/s", "%.3f", false, false, airspeed},
    {"orbital_speed", "orbital_speed_mps", "m/s", "%.3f", false, false, orbitalSpeed},
    {"mach", "mach", "", "%.4f", false, false, mach},
    {"dynamic_pressure", "dynamic_pressure_pa", "Pa", "%.6g", false, false, dynPressure},
    {"heat_flux", "heat_flux_wpm2", "W/m2", "%.6g", false, false, heatFlux},
    {"aoa", "aoa_deg", "deg", "%.3f", false, false, aoa},
    {"sideslip", "sideslip_deg", "deg", "%.3f", false, false, sideslip},
    {"pitch", "pitch_deg", "deg", "%.3f", false, false, pitch},
    {"bank", "bank_deg", "deg", "%.3f", false, false, bank},
    {"heading", "heading_deg", "deg", "%.3f", false, false, headingDeg},
    {"track_along", "track_along_m", "m", "%.1f", false, false, trackAlong},
    {"track_right", "track_right_m", "m", "%.1f", false, false, trackRight},
    {"vertical_speed", "vertical_speed_mps", "m/s", "%.3f", false, false, vertSpeed},
    {"path", "path_deg", "deg", "%.3f", false, false, path},
    {"apoapsis", "apoapsis_alt_m", "m", "%.1f", false, false, apoapsis},
    {"periapsis", "periapsis_alt_m", "m", "%.1f", false, false, periapsis},
    {"inclination", "inclination_deg", "deg", "%.4f", false, false, inclination},
    {"g_load", "g_load", "g", "%.4f", false, false, gLoad},
    {"mass", "mass_kg", "kg", "%.2f", false, false, mass},
    {"propellant", "propellant#_kg", "kg", "%.3f", true, false, propellant},
    {"main", "main", "", "%.4f", false, false, mainLevel},
    {"retro", "retro", "", "%.4f", false, false, retroLevel},
    {"hover", "hover", "", "%.4f", false, false, hoverLevel},
    {"contact", "contact", "", "%.0f", false, true, contact},
    {"landed", "landed", "", "%.0f", false, true, landed},
    {"crashed", "crashed", "", "%.0f", false, true, crashed},
};

// "propellant12" or "propellant12_kg" against an indexed quantity: the index.
bool indexedMatch(const Quantity& q, const std::string& word, int& index) {
    size_t n = strlen(q.name);
    if (word.compare(0, n, q.name) != 0 || word.size() == n || !isdigit((unsigned char)word[n])) return false;
    size_t end = n;
    while (end < word.size() && isdigit((unsigned char)word[end])) end++;
    if (end - n > 4) return false;
    int i = atoi(word.substr(n, end - n).c_str());
    if (word.substr(end) != "" && quantityColumn(q, i) != word) return false;
    index = i;
    return true;
}

// Every vessel's state once a step, so that the g-load sees each step.
FrameHookRegistrar frame([](std::ostream&) {
    for (const auto& v : sim::world().vessels)
        if (!v->deleted) sample(v.get());
});
RunHookRegistrar reset(RunPhase::Reset, [](std::ostream&, std::ostream&) {
    samples().clear();
    return true;
});

}  // namespace

const std::vector<Quantity>& quantities() { return kQuantities; }

const Quantity* findQuantity(const std::string& word, int& index) {
    for (const Quantity& q : kQuantities) {
        if (q.indexed) {
            if (indexedMatch(q, word, index)) return &q;
        } else if (word == q.name || word == q.column) {
            index = 0;
            return &q;
        }
    }
    return nullptr;
}

std::string quantityName(const Quantity& q, int index) {
    return q.indexed ? std::string(q.name) + std::to_string(index) : q.name;
}

std::string quantityColumn(const Quantity& q, int index) {
    std::string c = q.column;
    size_t at = c.find('#');
    if (at != std::string::npos) c.replace(at, 1, std::to_string(index));
    return c;
}

std::string formatQuantity(const Quantity& q, sim::Vessel* v, int index) {
    double x = 0;
    if (!q.get(v, index, x)) return std::string();
    char text[64];
    snprintf(text, sizeof text, q.format, x);
    return text;
}

bool parseQuantityList(const std::string& list, std::vector<Named>& named, std::string& error) {
    named.clear();
    size_t from = 0;
    while (from <= list.size()) {
        size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        std::string word = list.substr(from, comma - from);
        int index = 0;
        const Quantity* q = findQuantity(word, index);
        if (!q && word != "status") {
            error = word.empty() ? "an empty name in the list" : "unknown quantity " + word;
            return false;
        }
        if (named.size() >= 64) {
            error = "more than 64 names";
            return false;
        }
        named.push_back({q, index});
        from = comma + 1;
    }
    return true;
}

sim::Vessel* liveVessel(const std::string& name) {
    sim::Vessel* v = sim::world().find(name);
    return v && !v->deleted ? v : nullptr;
}

}  // namespace orlaq
