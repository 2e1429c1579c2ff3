// The ground's forces on a vessel's touchdown points: a spring and damper
// along the local vertical at each point below the surface, friction along
// the surface there, and the host's impact rule for a vessel that hits the
// ground harder than any airframe takes.
//
// Every force acts at its point, so its moment about the centre of mass
// turns the vessel: the weight on the main wheels brings a raised nose down,
// and friction at the wheels below the centre of mass pitches a braking
// vessel forward.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/flight/flightmodel.h"
#include "sim/world/core.h"

namespace sim {

namespace {

constexpr double kDeepest = 1.0;          // a point's spring pushes no harder below this depth (m)
constexpr double kFrictionDepth = 0.1;    // nor its friction below this one (m)
constexpr double kFadeSpeed = 10.0;       // friction fades below this speed (m/s)
constexpr double kImpactSinkRate = -15;   // m/s along the vertical: no gear or hull takes more
constexpr double kImpactGroundSpeed = 300;  // m/s along the surface: nor a touchdown this fast
constexpr double kStableSubstep = 0.5;    // the springs' rate times a substep stays below this
constexpr int kMostSubsteps = 64;

// Friction of a point along one axis: the limit against the speed u along
// it, faded below kFadeSpeed so that the vessel comes to rest smoothly.
double friction(double limit, double u) {
    if (u == 0 || !(limit > 0)) return 0;
    double au = std::fabs(u);
    double f = au < kFadeSpeed ? limit * std::sqrt(0.1 * au) : limit;
    return u > 0 ? -f : f;
}

// The part of a total friction force f (along an axis, against the speed u
// of the vessel there) that one substep of h seconds cannot stop it beyond.
double excess(double f, double u, double mass, double h) {
    if (f * u > 0) return 0;  // pushing along the motion: it reverses nothing
    double most = mass * std::fabs(u) / h;
    return std::fabs(f) > most ? f - std::copysign(most, f) : 0;
}

// The longitudinal coefficients of the three gear points: the nose wheel
// and the main wheels roll, the main wheels' brakes add towards the
// sliding coefficient by their side's level.
void gearCoefficients(const Vessel* v, double mu[3]) {
    double span = v->frictionLat - v->frictionLng;
    mu[0] = v->frictionLng;
    for (int side = 0; side < 2; side++) {
        double level = std::max(0.0, std::min(1.0, v->wheelbrake[side]));
        mu[side + 1] = v->frictionLng + span * level;
    }
}

// The mass a push at the point p (vessel frame) along n meets: the vessel's
// mass and its moments of inertia about the centre of mass.
double pointMass(const Vessel* v, double mass, const VECTOR3& p, const VECTOR3& n) {
    VECTOR3 a = crossp(p, n);
    const VECTOR3 I = v->pmi * mass;
    double inv = 1 / mass;
    if (I.x > 0) inv += a.x * a.x / I.x;
    if (I.y > 0) inv += a.y * a.y / I.y;
    if (I.z > 0) inv += a.z * a.z / I.z;
    return 1 / inv;
}

// The sums of the friction forces of the points along each axis.
struct FrictionSums {
    double lng = 0, lat = 0;
};

}  // namespace

double touchdownStiffness(double emptyMass) {
    // A vessel that has not set its mass yet (the stand-in starts at 0, the
    // simulator at 1000 kg) stands on the host's default springs.
    return emptyMass > 0 && emptyMass != 1000 ? 20 * emptyMass : 1e6;
}

void groundForces(MotionStep& s, double h) {
    Vessel* v = s.v;
    s.groundForce = s.groundTorque = VECTOR3{};
    s.touching = false;
    double r = length(v->rpos);
    if (!(r > 0) || !(h > 0) || !(s.mass > 0)) return;
    double alt = r - s.body->radius;
    if (!(alt < 2 * v->size)) return;
    const VECTOR3 up = v->rpos / r;
    const VECTOR3* p = v->touchdown;
    // Longitudinal: from the main wheels to the nose wheel, along the surface.
    VECTOR3 lng = mul(v->rot, p[0] - (p[1] + p[2]) * 0.5);
    lng = unitOr(lng - up * dotp(lng, up), _V(0, 0, 0));
    const VECTOR3 lat = crossp(up, lng);
    const VECTOR3 ground = v->rvel - surfaceVelocity(s.body, s.mjd, v->rpos);
    const VECTOR3 w = -v->avel;  // in the sense of r x F
    const double k = v->touchdownStiffness, c = 0.1 * k;
    double mu[3];
    gearCoefficients(v, mu);
    FrictionSums sum;
    VECTOR3 F{}, M{};
    const VECTOR3 upShip = tmul(v->rot, up);
    for (int i = 0; i < 3; i++) {
        VECTOR3 at = mul(v->rot, p[i]);
        double d = alt + dotp(at, up);
        if (!(d < 0)) continue;
        s.touching = true;
        d = std::max(d, -kDeepest);
        VECTOR3 vp = ground + mul(v->rot, crossp(w, p[i])) - surfaceVelocity(s.body, s.mjd, at);
        // A spring or damper too stiff for the substep on what the point
        // carries would swing up: held to what the substep keeps stable.
        double m = pointMass(v, s.mass, p[i], upShip);
        double ki = std::min(k, 0.25 * m / (h * h)), ci = std::min(c, 0.5 * m / h);
        double fn = std::max(0.0, -d * ki - dotp(vp, up) * ci);
        double load = std::min(-d, kFrictionDepth) * ki;
        double fl = friction(mu[i] * load, dotp(vp, lng)), ft = friction(v->frictionLat * load, dotp(vp, lat));
        sum.lng += fl;
        sum.lat += ft;
        VECTOR3 f = up * fn + lng * fl + lat * ft;
        F += f;
        M += crossp(p[i], tmul(v->rot, f));
    }
    if (!s.touching) return;
    // Friction cannot reverse the vessel's motion within the substep: not
    // its speed along the surface, nor its turn about the vertical.
    F -= lng * excess(sum.lng, dotp(ground, lng), s.mass, h) + lat * excess(sum.lat, dotp(ground, lat), s.mass, h);
    const VECTOR3& u = upShip;
    double Iu = s.mass * (v->pmi.x * u.x * u.x + v->pmi.y * u.y * u.y + v->pmi.z * u.z * u.z);
    if (Iu > 0) M -= u * excess(dotp(M, u), dotp(w, u), Iu, h);
    s.groundForce = F;
    s.groundTorque = M;
}

int groundSubsteps(const MotionStep& s) {
    const Vessel* v = s.v;
    double alt = length(v->rpos) - s.body->radius;
    if (!(alt < 2 * v->size) || !(s.mass > 0) || !(s.dt > 0)) return 1;
    // The stiffest way the vessel can swing on its springs: up and down,
    // or about one of its principal axes.
    const double k = v->touchdownStiffness;
    double rate = 3 * k / s.mass;
    const double I[3] = {v->pmi.x, v->pmi.y, v->pmi.z};
    for (int j = 0; j < 3; j++) {
        if (!(I[j] > 0)) continue;
        double arm = 0;
        for (const VECTOR3& p : v->touchdown) {
            const double c[3] = {p.x, p.y, p.z};
            arm += dotp(p, p) - c[j] * c[j];
        }
        rate = std::max(rate, k * arm / (s.mass * I[j]));
    }
    double fastest = std::max(std::sqrt(rate), 0.1 * rate);  // the swing and its damping
    double n = std::ceil(fastest * s.dt / kStableSubstep);
    return std::isfinite(n) ? (int)std::max(1.0, std::min<double>(kMostSubsteps, n)) : kMostSubsteps;
}

bool groundImpact(MotionStep& s) {
    Vessel* v = s.v;
    double r = length(v->rpos);
    if (!s.touching || !(r > 0)) return false;
    VECTOR3 up = v->rpos / r;
    VECTOR3 ground = v->rvel - surfaceVelocity(s.body, s.mjd, v->rpos);
    double sink = dotp(ground, up), along = length(ground - up * sink);
    if (sink >= kImpactSinkRate && along <= kImpactGroundSpeed) return false;
    if (!v->crashed) {
        char text[160];
        snprintf(text, sizeof text, ": crashed into the ground at %.1f m/s (%.1f m/s down, %.1f m/s along)",
                 length(ground), -sink, along);
        world().report(std::string(), 0, v->name + text);
    }
    v->crashed = true;
    v->impactSpeed = length(ground);
    // It lies where it hit, on its touchdown points, turning with the surface.
    VECTOR3 b = tmul(s.frame, v->rpos);
    double lng = std::atan2(b.z, b.x), lat = std::asin(std::max(-1.0, std::min(1.0, b.y / r)));
    placeLanded(v, lng, lat, groundHeading(v));
    return true;
}

}  // namespace sim
