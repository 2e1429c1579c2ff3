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

// The right side f(T) = (k·(T0 - T) - e·sigma·(T^4 - Ta^4)) / C falls with T:
// the surface tends to the one temperature Te with f(Te) = 0, which lies
// between min(T0, Ta) and max(T0, Ta). A step of the formula is taken whole
// when it does not carry T past Te (f has the same sign after it as
// before): then T moves towards Te and stays between its start and Te. A
// step that would pass Te is split: on the way from T to Te the rate -f'
// is at most L = (k + 4·e·sigma·M^3) / C with M = max(T, T0, Ta), and a part
// of length h <= 1/L cannot pass Te (h·f(T) <= |Te - T|). So T can neither
// oscillate nor grow, at any step length; a step that stays on its side of
// Te, as every step of ordinary length does, is the formula as it stands.
double HeatSurface(double& t, double t0, double ta, double k, double e, double dt, double capacity) {
    const double ta4 = std::pow(ta, 4);
    auto rise = [&](double temp, double h) {
        return (t0 - temp) * k * h - e * kStefanBoltzmann * h * (std::pow(temp, 4) - ta4);
    };
    double flux = 0, left = dt;
    for (int part = 0; part < kMaxParts && left > 0; part++) {
        double h = left;
        double q = rise(t, h);
        const double after = rise(t + q / capacity, 1);
        // Comparisons with a number that is not finite fail: such a step is
        // split as well.
        const bool stays = q > 0 ? after >= 0 : (q < 0 ? after <= 0 : true);
        if (!stays || !std::isfinite(q)) {
            const double m = std::max({std::fabs(t), t0, ta});
            const double rate = (k + 4 * e * kStefanBoltzmann * m * m * m) / capacity;
            h = std::min(left, 1 / rate);
            q = rise(t, h);
            if (!(h > 0) || !std::isfinite(q)) break;  // figures beyond any flight: t stays
        }
        t += q / capacity;
        flux += q;
        left -= h;
    }
    return flux;
}

}  // namespace spaceplane
