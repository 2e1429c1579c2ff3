// Surface heating of the spaceplanes: a surface at temperature T takes heat
// from the air at the stagnation temperature T0 through a heat-transfer
// coefficient k and radiates it to the air at Ta with emissivity e:
//   dT = ((T0 - T)·k·dt - e·sigma·dt·(T^4 - Ta^4)) / C
#pragma once

namespace spaceplane {

// Advances t over dt and returns the heat taken per unit capacity over the
// whole step (the numerator above, summed). A step short enough for the
// surface to follow is taken as one step of the formula above; a longer one
// is split so that no part of it carries t past the temperature the surface
// tends to (see Heating.cpp), so that t stays finite at any step length.
double HeatSurface(double& t, double t0, double ta, double k, double e, double dt, double capacity);

}  // namespace spaceplane
