// Pieces of the flight model shared by aero.cpp and ground.cpp.
#pragma once

#include "sim/world.h"

namespace sim {

// The vessel interface the host calls for a vessel (the module's object, or
// the plain one of a vessel without a module).
VESSEL* vesselInterface(Vessel* v);

// Ground friction while the vessel touches the ground, along the
// longitudinal and lateral wheel axes: what stops the ground speed vShip
// (vessel frame) within the step against the other forces applied, at most
// mu times the normal force on each axis. It never reverses the motion, and
// holds a vessel whose applied forces stay below it.
VECTOR3 groundFriction(Vessel* v, const VECTOR3& vShip, double dt, const VECTOR3& applied);

}  // namespace sim
