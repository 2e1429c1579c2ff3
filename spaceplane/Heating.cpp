#include "spaceplane/Heating.h"

#include <algorithm>
#include <cmath>

namespace spaceplane {
namespace {

constexpr double kStefanBoltzmann = 5.6704e-8;
// The most parts a step is split into. A step that would need more (a
// coefficient beyond any flight) stops there: the temperature is bounded
// all the same, it has only not come all the way to where it tends.
constexpr int kMaxParts = 10000;

}  // namespace

// The right side f(T) = (k·(T0 - T) - e·sigma·(T^4 - Ta^4)) / C falls with T,
// at a rate -f'(T) = (k + 4·e·sigma·T^3) / C. The temperature the surface
// tends to, Te (f(Te) = 0), lies between min(T0, Ta) and max(T0, Ta); on the
// way from T to Te the rate is at most L = (k + 4·e·sigma·M^3) / C with
// M = max(T, T0, Ta). A part of length h <= 1/L then moves T towards Te
// without passing it (h·f(T) <= |Te - T|), so T stays between its start and
// Te: it cannot oscillate or grow. Parts are taken that long until dt is
// used up; a step with dt·L <= 1 is one part, the formula as it stands.
double HeatSurface(double& t, double t0, double ta, double k, double e, double dt, double capacity) {
    const double ta4 = std::pow(ta, 4);
    double flux = 0, left = dt;
    for (int part = 0; part < kMaxParts && left > 0; part++) {
        const double m = std::max({std::fabs(t), t0, ta});
        const double rate = (k + 4 * e * kStefanBoltzmann * m * m * m) / capacity;
        const double h = rate * left <= 1 ? left : 1 / rate;
        const double q = (t0 - t) * k * h - e * kStefanBoltzmann * h * (std::pow(t, 4) - ta4);
        t += q / capacity;
        flux += q;
        left -= h;
    }
    return flux;
}

}  // namespace spaceplane
