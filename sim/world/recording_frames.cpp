// The frames a recording's samples are given in: polar coordinates in a
// body's turning frame, and attitudes in the local horizon.
#include <cmath>

#include "sim/recording.h"
#include "sim/world/core.h"

namespace sim {
namespace {

MATRIX3 transposed(const MATRIX3& m) { return _M(m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33); }

}  // namespace

// The surface's own velocity is subtracted before turning into the body's frame, so a vessel
// standing still on the ground gets zero rates.
void polarState(const Vessel* v, VECTOR3& p, VECTOR3& rates) {
    const Body* b = bodyOf(v);
    const double mjd = world().mjd;
    MATRIX3 R = bodyRotation(b, mjd);
    VECTOR3 q = tmul(R, v->rpos);
    VECTOR3 u = tmul(R, v->rvel - surfaceVelocity(b, mjd, v->rpos));
    double r = length(q), rxz2 = q.x * q.x + q.z * q.z, rxz = std::sqrt(rxz2);
    // The clamp keeps rounding in q.y / r from making asin return NaN; at the centre the latitude
    // is 0.
    p = _V(r, std::atan2(q.z, q.x), r > 0 ? std::asin(std::max(-1.0, std::min(1.0, q.y / r))) : 0);
    double dr = r > 0 ? dotp(q, u) / r : 0;
    // Angular rates are radians per unit time: q = (2,0,0) with u = (0,0,4) gives a longitude rate
    // of 8 / 4 = 2. On the polar axis both are set to 0 to avoid dividing by zero.
    rates = _V(dr, rxz2 > 0 ? (q.x * u.z - q.z * u.x) / rxz2 : 0, rxz > 0 ? (u.y * r - q.y * dr) / (r * rxz) : 0);
}

void polarToCartesian(const VECTOR3& p, const VECTOR3& rates, VECTOR3& pos, VECTOR3& vel) {
    const double r = p.x, lng = p.y, lat = p.z;
    VECTOR3 up = surfacePoint(lng, lat, 1);
    VECTOR3 east = _V(-std::sin(lng), 0, std::cos(lng));
    VECTOR3 north = _V(-std::sin(lat) * std::cos(lng), std::cos(lat), -std::sin(lat) * std::sin(lng));
    pos = up * r;
    // Inverts polarState's rates: a longitude rate moves the point along a circle of radius r *
    // cos(lat), a latitude rate along one of radius r.
    vel = up * rates.x + east * (r * std::cos(lat) * rates.y) + north * (r * rates.z);
}

VECTOR3 horizonAngles(const MATRIX3& horizon, const MATRIX3& rot) {
    // L's columns are the vessel's right, up and forward axes in the
    // horizon frame (east, up, north).
    MATRIX3 L = mul(transposed(horizon), rot);
    double s = std::max(-1.0, std::min(1.0, L.m23));
    // Forward due east (m13 = 1, m33 = 0) gives a third angle of pi/2. With forward vertical, the
    // first and third angles are no longer separately determined.
    return _V(std::atan2(L.m21, L.m22), std::asin(s), std::atan2(L.m13, L.m33));
}

MATRIX3 fromHorizonAngles(const MATRIX3& horizon, const VECTOR3& a) {
    const double sa = std::sin(a.x), ca = std::cos(a.x), sb = std::sin(a.y), cb = std::cos(a.y);
    const double sc = std::sin(a.z), cc = std::cos(a.z);
    VECTOR3 fwd = _V(sc * cb, sb, cc * cb);
    VECTOR3 right0 = _V(cc, 0, -sc);
    VECTOR3 up0 = _V(-sb * sc, cb, -sb * cc);
    // Rolls about fwd; right.y becomes cb * sa and up.y cb * ca, the pair from which horizonAngles
    // recovers a.x.
    VECTOR3 right = right0 * ca + up0 * sa;
    VECTOR3 up = up0 * ca - right0 * sa;
    MATRIX3 L = _M(right.x, up.x, fwd.x, right.y, up.y, fwd.y, right.z, up.z, fwd.z);
    return mul(horizon, L);
}

}  // namespace sim
