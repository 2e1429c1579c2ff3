// Pieces of the flight model the files of sim/flight/ share: the forces of
// propulsion (propulsion.cpp), aerodynamics (aero.cpp) and the ground
// (ground.cpp), and the pieces of one step of a free vessel's motion
// (physics.cpp drives them).
#pragma once

#include "sim/world.h"

namespace sim {

// The vessel interface the host calls for a vessel (the module's object, or
// the plain one of a vessel without a module).
VESSEL* vesselInterface(Vessel* v);

// A force f at a point of the vessel: added to the force F and, as at x f,
// to the moment M (vessel frame).
inline void addForce(VECTOR3& F, VECTOR3& M, const VECTOR3& f, const VECTOR3& at) {
    F += f;
    M += crossp(at, f);
}

// Thrust of every firing thruster at the ambient pressure p, added to F and
// M; burns the thrusters' propellant for the step.
void propulsion(Vessel* v, double p, double dt, VECTOR3& F, VECTOR3& M);

// Ground friction while the vessel touches the ground, along the
// longitudinal and lateral wheel axes: what stops the ground speed vShip
// (vessel frame) within the step against the other forces applied, at most
// mu times the normal force on each axis. It never reverses the motion, and
// holds a vessel whose applied forces stay below it.
VECTOR3 groundFriction(Vessel* v, const VECTOR3& vShip, double dt, const VECTOR3& applied);

// Rotational drag in the air: each axis of the angular velocity w (in the
// sense of r x F the step integrates in) slowed by the moment -w q S_y r
// of its coefficient r, for the principal moments of inertia I, at most
// stopping the turn within the step.
void rotationalDrag(Vessel* v, const VECTOR3& I, double dt, VECTOR3& w);

// One step of a free vessel's motion as the pieces of the flight model see
// it. Each piece reads what the pieces before it worked out and adds its
// own; the step's order is forces, mass, gravity, the hold of a landed
// vessel, translation, rotation, the ground's reaction.
struct MotionStep {
    Vessel* v = nullptr;
    double dt = 0;
    const Body* body = nullptr;
    double mjd = 0;
    MATRIX3 frame{};  // the body's rotation (body frame to global frame)
    // What the other members of a docked group add (global frame).
    VECTOR3 extraForce{};
    double extraMass = 0;
    VECTOR3 force{}, torque{};  // the forces on the vessel and their moment (vessel frame)
    double mass = 0;            // what moves: the vessel and the docked members
    VECTOR3 accel{};            // what the forces give the mass (global frame)
    VECTOR3 gravity{};          // at the vessel's position
    VECTOR3 up{};               // the local vertical at the start of the step
    VECTOR3 centrifugal{};      // what standing on the turning surface takes
};

// A piece of the step; false when it settled the step (nothing after it runs).
using MotionPiece = bool (*)(MotionStep& s);

// The ground's pieces (ground.cpp): a landed vessel held where it stands
// while the ground carries it, and after the move the vessel kept out of
// the ground, standing on its wheels, landed again once at rest.
bool groundHold(MotionStep& s);
bool groundReaction(MotionStep& s);

}  // namespace sim
