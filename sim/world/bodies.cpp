// The celestial bodies of the Sol system as the host knows them: the Sun,
// its planets and the Moon, with their masses, mean radii, rotation and
// simple orbits, and the surface bases vessels may be placed at.
//
// Frames. The global frame has the simulator's axes: ecliptic and equinox
// of J2000, left-handed, x towards the vernal equinox and y towards the
// ecliptic north pole. Its origin is Earth's centre (positions of other
// bodies are relative to it), so that Earth's vessels keep small numbers.
// A body's own frame turns with it: its y axis is the body's north pole, and
// a point at longitude lng and latitude lat lies along (cos lat cos lng,
// sin lat, cos lat sin lng). A body's rotation takes body-frame vectors into
// the global frame: the tilt of its axis (obliquity, about x) after its turn
// about its pole by the rotation angle.
//
// Each body pulls only the vessels that have it as their reference body: there
// is no third-body pull. The bodies move on circular orbits in the ecliptic
// plane about their parents, at their mean distances and periods.
#include <strings.h>

#include <cmath>

#include "sim/host.h"

namespace sim {

namespace {

const double kMjdJ2000 = 51544.5;
const double kAU = 1.495978707e11;
const double kDay = 86400.0;

// name, parent, GM (m^3/s^2), mean radius (m), sidereal rotation period (s,
// negative for a retrograde turn, 0 for none), obliquity (rad), rotation
// angle at J2000 (rad), orbit radius (m), orbital period (days), mean
// longitude at J2000 (deg), atmosphere.
const Body kBodies[] = {
    {"Sun", -1, 1.32712440018e20, 6.957e8, 25.38 * kDay, 0, 0, 0, 0, 0, Atmosphere::None},
    {"Mercury", 0, 2.2032e13, 2.4397e6, 58.646 * kDay, 0, 0, 0.387098 * kAU, 87.969, 252.25, Atmosphere::None},
    {"Venus", 0, 3.24859e14, 6.0518e6, -243.025 * kDay, 0, 0, 0.723332 * kAU, 224.701, 181.98, Atmosphere::None},
    {"Earth", 0, kEarthGM, kEarthRadius, kEarthSiderealDay, kEarthObliquity, kEarthRotationAtJ2000, kAU, 365.256,
     100.46, Atmosphere::Earth},
    {"Moon", 3, 4.9028e12, 1.7374e6, 27.321661 * kDay, 0, 0, 3.844e8, 27.321661, 218.32, Atmosphere::None},
    {"Mars", 0, 4.282837e13, 3.3895e6, 88642.66, 0, 0, 1.523679 * kAU, 686.98, 355.45, Atmosphere::Mars},
    {"Jupiter", 0, 1.26686534e17, 6.9911e7, 35730, 0, 0, 5.2044 * kAU, 4332.59, 34.40, Atmosphere::None},
    {"Saturn", 0, 3.7931187e16, 5.8232e7, 38362, 0, 0, 9.5826 * kAU, 10759.22, 49.94, Atmosphere::None},
    {"Uranus", 0, 5.793939e15, 2.5362e7, -62064, 0, 0, 19.2184 * kAU, 30688.5, 313.23, Atmosphere::None},
    {"Neptune", 0, 6.836529e15, 2.4622e7, 57996, 0, 0, 30.11 * kAU, 60195, 304.88, Atmosphere::None},
};
const size_t kBodyCount = sizeof kBodies / sizeof kBodies[0];
const Body* const kEarth = &kBodies[3];

// Surface bases: body, name, longitude and latitude of the base (deg). The
// host has no pad plans: pad n stands n x 100 m east of the base's point.
const struct {
    const char* body;
    const char* name;
    double lng, lat;
} kBases[] = {
    {"Earth", "Habana", -82.4090, 22.9892},
    {"Earth", "Cape Canaveral", -80.6750, 28.5200},
    {"Earth", "KSC", -80.6826, 28.5969},
    {"Moon", "Brighton Beach", -33.4400, 41.1200},
    {"Mars", "Olympus", -133.8000, 18.6500},
};
const double kPadSpacing = 100.0;

// Position and velocity of a body relative to the Sun.
void heliocentric(const Body* b, double mjd, VECTOR3& pos, VECTOR3& vel) {
    pos = vel = VECTOR3{};
    for (int depth = 0; b && b->parent >= 0 && depth < 4; depth++) {
        double n = PI2 / (b->orbitPeriod * kDay);  // mean motion (rad/s)
        double L = b->meanLongitude0 * RAD + n * (mjd - kMjdJ2000) * kDay;
        pos += _V(std::cos(L), 0, std::sin(L)) * b->orbitRadius;
        vel += _V(-std::sin(L), 0, std::cos(L)) * (b->orbitRadius * n);
        b = &kBodies[b->parent];
    }
}

}  // namespace

const Body* earthBody() { return kEarth; }

const Body* bodyByName(const std::string& name) {
    for (const Body& b : kBodies)
        if (strcasecmp(b.name, name.c_str()) == 0) return &b;
    return nullptr;
}

const Body* bodyFromHandle(OBJHANDLE h) {
    for (const Body& b : kBodies)
        if (h == static_cast<OBJHANDLE>(const_cast<Body*>(&b))) return &b;
    return nullptr;
}

OBJHANDLE bodyHandle(const Body* b) { return static_cast<OBJHANDLE>(const_cast<Body*>(b ? b : kEarth)); }

size_t bodyCount() { return kBodyCount; }
const Body* bodyAt(size_t i) { return i < kBodyCount ? &kBodies[i] : nullptr; }

double bodyMass(const Body* b) {
    return b ? b->gm / kGravitationalConstant : 0;
}

double rotationAngle(const Body* b, double mjd) {
    if (!b || b->rotPeriod == 0) return b ? b->rotAngle0 : 0;
    double a = b->rotAngle0 + PI2 * std::fmod((mjd - kMjdJ2000) * kDay / b->rotPeriod, 1.0);
    a = std::fmod(a, PI2);
    return a < 0 ? a + PI2 : a;
}

MATRIX3 bodyRotation(const Body* b, double mjd) {
    // The flight model asks many times a step for the same date: the last
    // matrix of each body is kept.
    static struct {
        double mjd = NAN;
        MATRIX3 m;
    } last[kBodyCount];
    size_t k = b ? (size_t)(b - kBodies) : 3;
    if (k < kBodyCount && last[k].mjd == mjd) return last[k].m;
    double th = rotationAngle(b, mjd), e = b ? b->obliquity : 0;
    double c = std::cos(th), s = std::sin(th), ce = std::cos(e), se = std::sin(e);
    // tilt (about x by the obliquity) after the turn about the pole (y)
    MATRIX3 turn = _M(c, 0, -s, 0, 1, 0, s, 0, c);
    MATRIX3 tilt = _M(1, 0, 0, 0, ce, -se, 0, se, ce);
    MATRIX3 m = mul(tilt, turn);
    if (k < kBodyCount) last[k] = {mjd, m};
    return m;
}

double spinRate(const Body* b) { return b && b->rotPeriod != 0 ? PI2 / b->rotPeriod : 0; }

VECTOR3 surfaceVelocity(const Body* b, double mjd, const VECTOR3& rpos) {
    double w = spinRate(b);
    if (w == 0) return VECTOR3{};
    MATRIX3 R = bodyRotation(b, mjd);
    VECTOR3 p = tmul(R, rpos);
    return mul(R, _V(-p.z, 0, p.x) * w);
}

VECTOR3 spinVector(const Body* b, double mjd) {
    MATRIX3 R = bodyRotation(b, mjd);
    return _V(R.m12, R.m22, R.m32) * spinRate(b);
}

VECTOR3 bodyPosition(const Body* b, double mjd) {
    VECTOR3 p, v, pe, ve;
    heliocentric(b, mjd, p, v);
    heliocentric(kEarth, mjd, pe, ve);
    return p - pe;
}

VECTOR3 bodyVelocity(const Body* b, double mjd) {
    VECTOR3 p, v, pe, ve;
    heliocentric(b, mjd, p, v);
    heliocentric(kEarth, mjd, pe, ve);
    return v - ve;
}

bool findBase(const Body* body, const std::string& name, double& lng, double& lat) {
    for (const auto& b : kBases) {
        if (bodyByName(b.body) != body || strcasecmp(b.name, name.c_str()) != 0) continue;
        lng = b.lng * RAD;
        lat = b.lat * RAD;
        return true;
    }
    return false;
}

void padPosition(const Body* body, double baseLng, double baseLat, int pad, double& lng, double& lat) {
    double r = body ? body->radius : kEarthRadius;
    double c = std::cos(baseLat);
    lat = baseLat;
    lng = baseLng + (c > 1e-6 ? pad * kPadSpacing / (r * c) : 0);
}

// Osculating elements to a state vector: a (m), e, i, longitude of the
// ascending node, longitude of periapsis, mean longitude at the epoch (rad),
// propagated to mjd about a body of gravitational parameter gm.
bool elementsToState(double gm, double a, double e, double i, double node, double peri, double L0, double epoch,
                     double mjd, VECTOR3& pos, VECTOR3& vel) {
    if (!(gm > 0) || !(a > 0) || !(e >= 0) || !(e < 1)) return false;
    double n = std::sqrt(gm / (a * a * a));
    double M = L0 - peri + n * (mjd - epoch) * kDay;  // mean anomaly
    M = std::fmod(M, PI2);
    double E = e < 0.8 ? M : PI;  // Kepler's equation by Newton's method
    for (int k = 0; k < 50; k++) {
        double d = (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
        E -= d;
        if (std::fabs(d) < 1e-14) break;
    }
    double cE = std::cos(E), sE = std::sin(E), q = std::sqrt(1 - e * e);
    // In the orbital plane: x towards periapsis.
    double x = a * (cE - e), y = a * q * sE;
    double rr = a * (1 - e * cE);
    double vx = -std::sqrt(gm * a) / rr * sE, vy = std::sqrt(gm * a) / rr * q * cE;
    double w = peri - node;  // argument of periapsis
    double cw = std::cos(w), sw = std::sin(w), cn = std::cos(node), sn = std::sin(node), ci = std::cos(i),
           si = std::sin(i);
    // Right-handed ecliptic components (X equinox, Y, Z north), then the
    // simulator's left-handed order (x = X, y = Z, z = Y).
    auto toFrame = [&](double px, double py) {
        double X = (cn * cw - sn * sw * ci) * px + (-cn * sw - sn * cw * ci) * py;
        double Y = (sn * cw + cn * sw * ci) * px + (-sn * sw + cn * cw * ci) * py;
        double Z = (sw * si) * px + (cw * si) * py;
        return _V(X, Z, Y);
    };
    pos = toFrame(x, y);
    vel = toFrame(vx, vy);
    return true;
}

}  // namespace sim
