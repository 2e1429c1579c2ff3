// Nose-wheel steering on the ground, done by setting the yaw rate directly.
#pragma once

#include "Orbitersdk.h"

namespace spaceplane {

// Largest wheel angle (degrees) at airspeed v (m/s): 15 below 10 m/s, then
// falling linearly to 0 at 100 m/s.
double MaxWheelAngle(double v);

// Yaw rate (rad/s) for rolling at v with the given wheel angle (degrees) and
// wheelbase (m).
double SteeringYawRate(double v, double wheelAngle, double wheelbase);

// Steers the vessel when its gear is down (gearStatus 1), it moves through
// the air and it sits on the ground: the rudder level turns the nose wheel
// and the yaw rate follows. Returns true when it steered.
bool ApplyGroundSteering(VESSEL* v, int gearStatus);

}  // namespace spaceplane
