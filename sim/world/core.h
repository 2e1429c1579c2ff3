// Pieces the world, module and vessel files of the host share.
#pragma once

#include "sim/host.h"

namespace sim {

// Registers (open) or withdraws a class file as the FILEHANDLE handed to
// clbkSetClassCaps, which the oapiReadItem_ functions read.
FILEHANDLE classFileHandle(ClassConfig* cfg, bool open);

// The host's interface object of a vessel (module object or plain VESSEL2).
inline VESSEL2* vesselCallbacks(Vessel* v) { return v ? callbacksOf(v->iface) : nullptr; }

// The vessel record behind a module's VESSEL interface, or null when gone.
Vessel* selfOf(const VESSEL* vs);

// Deletes a vessel as oapiDeleteVessel asks: at once outside any callback
// scope, else marked gone and destroyed when the outermost scope ends.
// The focus, if it was on v, moves to `next` (or the first vessel that
// takes it).
bool requestDelete(Vessel* v, Vessel* next = nullptr);

// Asks for the heap to be backed by huge pages, again whenever its size
// changed since the last call (heap.cpp). A step calls it for large worlds, whose
// records span more pages than address translation caches hold.
void adviseHeapPages();

// Euler angles (AROT) of a rotation matrix and back.
VECTOR3 eulerOf(const MATRIX3& m);
MATRIX3 rotationOf(const VECTOR3& arot);
// The local horizon frame at a point (columns east, up, north) and the
// rotation of a vessel standing at a heading there.
MATRIX3 horizonFrame(const VECTOR3& rpos);
MATRIX3 landedRotation(double lng, double lat, double hdg);
// A vessel's frame standing on its touchdown points: columns right, up
// (the normal of the touchdown plane) and forward, in vessel coordinates.
MATRIX3 groundBasis(const Vessel* v);
// The rotation of the vessel standing on its touchdown points at a heading,
// and the heading of its current attitude.
MATRIX3 landedRotation(const Vessel* v, double lng, double lat, double hdg);
double groundHeading(const Vessel* v);
VECTOR3 surfacePoint(double lng, double lat, double r);

// The frames of a vessel's position now: its reference body's
// rotation (body frame to global frame), the vessel's position in the body's
// frame, the local horizon frame at the vessel in the global frame (columns
// east, up, north), and its velocity relative to the body's turning surface
// and air (global frame).
MATRIX3 bodyFrame(const Vessel* v);
VECTOR3 bodyFixedPos(const Vessel* v);
MATRIX3 horizonAt(const Vessel* v);
VECTOR3 airVelocity(const Vessel* v);
// Puts the vessel at rest on its body's surface (angles in the body's frame).
void placeLanded(Vessel* v, double lng, double lat, double hdg);

// A vessel's own mass: its empty mass and its propellant. Its children on
// attachment points move with it but add nothing: the host moves a parent
// with its own mass alone.
double vesselMass(Vessel* v);
// moveVessel for the leading vessel of a docked group: the other members'
// forces (global frame) and masses join its own.
void moveBody(Vessel* v, double dt, const VECTOR3& extraForce, double extraMass);

}  // namespace sim
