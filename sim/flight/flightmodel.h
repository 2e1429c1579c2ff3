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

// The turn over dt seconds in the air's rotational drag: each axis of the
// angular velocity w (in the sense of r x F the step integrates in) driven
// by the angular acceleration dw of the moments and slowed by the moment
// -w q S_y r of its coefficient r, for the principal moments of inertia I;
// solved exactly over the step, so a strong drag neither reverses a turn
// nor stops the one the moments hold against it.
void rotationalStep(Vessel* v, const VECTOR3& I, double dt, const VECTOR3& dw, VECTOR3& w);

// One step of a free vessel's motion as the pieces of the flight model see
// it. Each piece reads what the pieces before it worked out and adds its
// own; the step's order is forces, mass, gravity, the hold of a landed
// vessel, the motion (translation and rotation, with the ground's forces
// worked out afresh for each of its substeps), and the ground's settling of
// a vessel come to rest.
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
    // The ground's force on the touchdown points in the current substep
    // (global frame) and its moment (vessel frame); touching while a point
    // is below the surface.
    VECTOR3 groundForce{}, groundTorque{};
    bool touching = false;
};

// A piece of the step; false when it settled the step (nothing after it runs).
using MotionPiece = bool (*)(MotionStep& s);

// The ground's pieces (ground.cpp): a landed vessel held where it stands
// while the ground carries it, and after the motion a vessel at rest on its
// wheels landed again.
bool groundHold(MotionStep& s);
bool groundSettle(MotionStep& s);

// The ground's forces (contact.cpp). Each touchdown point below the surface
// is held by a spring and damper along the local vertical and by friction
// along the surface; groundForces works them out for the vessel's state now
// into s.groundForce, s.groundTorque and s.touching, for a substep of h
// seconds (friction never reverses the motion within it).
void groundForces(MotionStep& s, double h);
// How many substeps the step takes so that the ground's springs stay
// stable: 1 unless the vessel is near the surface on stiff springs.
int groundSubsteps(const MotionStep& s);
// The host's impact rule, for a vessel touching the ground: a normal speed
// or a ground speed no airframe survives crashes it, where it hit (crashed,
// impactSpeed, one report) and it lies there, landed. True when it did.
bool groundImpact(MotionStep& s);

// The touchdown springs' stiffness (N/m per point) SetTouchdownPoints sets
// for a vessel of this empty mass.
double touchdownStiffness(double emptyMass);

}  // namespace sim
