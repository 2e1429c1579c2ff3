// Propulsion: the thrust of the firing thrusters and the propellant it burns.
#include <algorithm>
#include <cmath>

#include "sim/flight/flightmodel.h"
#include "sim/host.h"

namespace sim {

// Each firing thruster's thrust falls off linearly with the ambient pressure
// (from its vacuum Isp to its reference Isp at the reference pressure); it
// burns its tank's propellant at its vacuum thrust over the tank's
// efficiency times its vacuum Isp (an empty tank gives what it has left).
void propulsion(Vessel* v, double p, double dt, VECTOR3& F, VECTOR3& M) {
    for (auto& th : v->thrusters) {
        double level = th->firingLevel();
        Propellant* tank = th->tank;
        if (!(level > 0) || !tank || !(tank->mass > 0) || !(th->maxth0 > 0) || !(th->isp0 > 0)) continue;
        double eta = (th->ispRef > 0 && th->pRef > 0) ? (th->isp0 - th->ispRef) / (th->pRef * th->isp0) : 0;
        double factor = std::max(0.0, 1 - p * eta);
        double f = th->maxth0 * level * factor;
        double eff = tank->efficiency > 0 ? tank->efficiency : 1;
        double need = th->maxth0 * level / (eff * th->isp0) * std::max(0.0, dt);
        if (need > tank->mass) {
            f *= tank->mass / need;
            tank->mass = 0;
        } else {
            tank->mass -= need;
        }
        addForce(F, M, unitOr(th->dir, _V(0, 0, 0)) * f, th->pos);
    }
}

}  // namespace sim
