// Pieces of the flight model shared by aero.cpp and ground.cpp.
#pragma once

#include "sim/world.h"

namespace sim {

// The vessel interface the host calls for a vessel (the module's object, or
// the plain one of a vessel without a module).
VESSEL* vesselInterface(Vessel* v);

// Ground friction while the vessel touches the ground: mu times the normal
// force along the longitudinal and lateral wheel axes, opposing the ground
// speed vShip (vessel frame) and never reversing it within the step.
VECTOR3 groundFriction(Vessel* v, const VECTOR3& vShip, double dt);

}  // namespace sim
