// A vessel's state as the modules see it: identity, status structures,
// frames, position, velocity, attitude and angular velocity, forces, mass.
//
// Frames (see bodies.cpp): the global frame is ecliptic and does not
// rotate; a vessel's position and velocity are relative to its reference
// body in that frame. Longitude, latitude and heading are in the body's
// own frame, which turns with it; a point at longitude lng and latitude lat
// lies along (cos lat cos lng, sin lat, cos lat sin lng) there. The local
// horizon frame has x east, y up and z north. A vessel's rotation matrix
// takes vessel-frame vectors into the global frame.
#include <cmath>
#include <cstring>

#include "sim/world/core.h"

namespace sim {

namespace {
bool finiteVec(const VECTOR3& a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }
}  // namespace

// Looks the vessel up through its handle on each call instead of keeping a pointer. The result can
// be null, so the interface methods test it before they use it.
Vessel* selfOf(const VESSEL* vs) { return vs ? world().fromHandle(vs->GetHandle()) : nullptr; }

// The inverse of rotationOf. There m13 is -sin y, while m23 and m33 share the factor cos y, as do
// m12 and m11, so that factor cancels in each atan2. The y angle comes back between -90 and 90
// degrees.
VECTOR3 eulerOf(const MATRIX3& m) {
    // Rounding can push the element slightly past 1, for which asin would return NaN.
    double s = m.m13 < -1 ? -1 : (m.m13 > 1 ? 1 : m.m13);
    return _V(std::atan2(m.m23, m.m33), -std::asin(s), std::atan2(m.m12, m.m11));
}

// Builds the matrix from three angles in radians, in the element order that eulerOf relies on;
// change the two together. Zero angles give the identity, and a z angle of 90 degrees alone gives
// the rows (0, 1, 0), (-1, 0, 0) and (0, 0, 1).
MATRIX3 rotationOf(const VECTOR3& a) {
    double sx = std::sin(a.x), cx = std::cos(a.x), sy = std::sin(a.y), cy = std::cos(a.y), sz = std::sin(a.z),
           cz = std::cos(a.z);
    return _M(cy * cz, cy * sz, -sy, sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy, cx * sy * cz + sx * sz,
              cx * sy * sz - sx * cz, cx * cy);
}

VECTOR3 surfacePoint(double lng, double lat, double r) {
    return _V(r * std::cos(lat) * std::cos(lng), r * std::sin(lat), r * std::cos(lat) * std::sin(lng));
}

// Takes a position in the body's own frame, not the global one. The result's columns are east, up
// and north, so mul takes horizon vectors into the body frame and tmul takes them back.
MATRIX3 horizonFrame(const VECTOR3& rpos) {
    double r = length(rpos);
    // The negated test also catches a NaN length, for which no direction can be derived.
    if (!(r > 0)) return identity();
    double lng = std::atan2(rpos.z, rpos.x);
    double lat = std::asin(std::max(-1.0, std::min(1.0, rpos.y / r)));
    VECTOR3 up = rpos / r;
    // Depends on the longitude alone and so keeps unit length at the poles. For a point on the +y
    // axis atan2(0, 0) gives longitude 0, hence east (0, 0, 1) and north (-1, 0, 0).
    VECTOR3 east = _V(-std::sin(lng), 0, std::cos(lng));
    VECTOR3 north = _V(-std::sin(lat) * std::cos(lng), std::cos(lat), -std::sin(lat) * std::sin(lng));
    return _M(east.x, up.x, north.x, east.y, up.y, north.y, east.z, up.z, north.z);
}

// Gives the rotation from a level vessel's frame into the body's own frame. Only the direction of
// the surface point matters, so radius 1 will do.
MATRIX3 landedRotation(double lng, double lat, double hdg) {
    MATRIX3 h = horizonFrame(surfacePoint(lng, lat, 1));
    // In the horizon frame: forward along the heading (from north towards
    // east), up, and right.
    VECTOR3 fwd = _V(std::sin(hdg), 0, std::cos(hdg));
    // At heading 0 forward is north and right is east. At 90 degrees forward is (1, 0, 0), east,
    // and right is (0, 0, -1), south.
    VECTOR3 right = _V(std::cos(hdg), 0, -std::sin(hdg));
    MATRIX3 local = _M(right.x, 0, fwd.x, right.y, 1, fwd.y, right.z, 0, fwd.z);
    return mul(h, local);
}

// Derives right, up and forward, in vessel coordinates, from the plane through the first three
// touchdown points. They become the columns of the result. A level gear below the origin gives the
// identity.
MATRIX3 groundBasis(const Vessel* v) {
    if (!v) return identity();
    const VECTOR3* p = v->touchdown;
    VECTOR3 n = crossp(p[1] - p[0], p[2] - p[0]);
    // Points that coincide or lie on one line span no plane and give a zero normal, which cannot
    // be scaled to unit length.
    if (!(length(n) > 0) || !finiteVec(n)) return identity();
    n = unit(n);
    // The order in which the points are listed thus does not matter. With points at y = -2, a
    // normal of (0, -1, 0) gives +2 and is flipped to (0, 1, 0).
    if (dotp(n, p[0]) > 0) n = -n;  // from the plane towards the vessel origin
    // Forward: the vessel's z axis along the plane, or its y axis for a
    // vessel standing on its tail.
    VECTOR3 f = _V(0, 0, 1) - n * n.z;
    // When the normal runs along z, nothing of z is left in the plane and f would be close to zero
    // length, so y is projected instead.
    if (length(f) < 1e-6) f = _V(0, 1, 0) - n * n.y;
    f = unit(f);
    VECTOR3 r = crossp(n, f);
    return _M(r.x, n.x, f.x, r.y, n.y, f.y, r.z, n.z, f.z);
}

MATRIX3 landedRotation(const Vessel* v, double lng, double lat, double hdg) {
    MATRIX3 b = groundBasis(v);
    // The transpose undoes the basis, whose columns are perpendicular unit vectors. It takes
    // vessel vectors into ground axes before the plain landed rotation is applied, which lets a
    // tail-sitter stand on its gear plane.
    MATRIX3 bt = _M(b.m11, b.m21, b.m31, b.m12, b.m22, b.m32, b.m13, b.m23, b.m33);
    return mul(landedRotation(lng, lat, hdg), bt);
}

// Depends on the current world time, so a result must not be kept across a time step.
MATRIX3 bodyFrame(const Vessel* v) { return bodyRotation(bodyOf(v), world().mjd); }

VECTOR3 bodyFixedPos(const Vessel* v) { return v ? tmul(bodyFrame(v), v->rpos) : VECTOR3{}; }

MATRIX3 horizonAt(const Vessel* v) {
    if (!v) return identity();
    MATRIX3 R = bodyFrame(v);
    // Two steps chained: horizon to body frame, then body frame to global. The position is first
    // turned into the body frame, as horizonFrame requires.
    return mul(R, horizonFrame(tmul(R, v->rpos)));
}

// Velocity relative to the ground turning beneath the vessel, in global axes. It comes to zero for
// a vessel just set down, since placeLanded gives it exactly that surface velocity.
VECTOR3 airVelocity(const Vessel* v) {
    if (!v) return VECTOR3{};
    return v->rvel - surfaceVelocity(bodyOf(v), world().mjd, v->rpos);
}

// Needs v->body to be set already, since the radius and the rotation come from it. The longitude,
// latitude and heading are stored in the body's turning frame, while rot, rpos and rvel are worked
// out from them for the current time only.
void placeLanded(Vessel* v, double lng, double lat, double hdg) {
    const Body* b = bodyOf(v);
    MATRIX3 R = bodyFrame(v);
    v->landed = true;
    v->lng = lng;
    v->lat = lat;
    v->heading = hdg;
    v->rot = mul(R, landedRotation(v, lng, lat, hdg));
    // Puts the vessel's origin above the surface by cogElevation. This must come before the next
    // line, which takes the surface velocity at the new position.
    v->rpos = mul(R, surfacePoint(lng, lat, b->radius + cogElevation(v)));
    v->rvel = surfaceVelocity(b, world().mjd, v->rpos);
    v->avel = VECTOR3{};
}

double groundHeading(const Vessel* v) {
    MATRIX3 b = groundBasis(v);
    // The third column of the ground basis is the vessel's forward direction along its gear plane.
    // It is turned into the global frame and then into the horizon frame, where x is east and z
    // north.
    VECTOR3 fwd = tmul(horizonAt(v), mul(v->rot, _V(b.m13, b.m23, b.m33)));
    double hdg = std::atan2(fwd.x, fwd.z);
    // Moves the result into 0 to 2 pi: facing west gives -90 degrees from atan2 and 270 here.
    return hdg < 0 ? hdg + PI2 : hdg;
}

}  // namespace sim


namespace {

// A writable buffer because GetName and GetClassName return char*. It is shared by every failed
// lookup, so callers must leave it empty.
char emptyName[1] = {0};

// Takes the first thruster's set level as that of the group. GetThrusterGroupLevel differs: it
// averages over the thrusters and asks each for firingLevel().
double mainGroupLevel(const sim::Vessel* v, THGROUP_TYPE type) {
    for (const auto& g : v->groups)
        if (g->type == type && !g->thrusters.empty()) return g->thrusters[0]->level;
    return 0;
}

int tankIndex(const sim::Vessel* v, const sim::Propellant* p) {
    for (size_t i = 0; i < v->tanks.size(); i++)
        if (v->tanks[i].get() == p) return (int)i;
    return -1;
}

bool finite(const VECTOR3& a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

}  // namespace

// --- Identity ---------------------------------------------------------------------

char* VESSEL::GetName() const {
    sim::Vessel* v = sim::selfOf(this);
    // Points into the vessel's own string rather than a copy, so it must not be used once the name
    // is changed or the vessel is gone.
    return v ? &v->name[0] : emptyName;
}

char* VESSEL::GetClassName() const {
    sim::Vessel* v = sim::selfOf(this);
    return v ? &v->className[0] : emptyName;
}

bool VESSEL::Playback() const {
    sim::Vessel* v = sim::selfOf(this);
    return sim::world().playback || (v && v->playing);
}

// --- Status ------------------------------------------------------------------------

void VESSEL::GetStatus(VESSELSTATUS& status) const {
    // Cleared before the lookup, so a vessel that cannot be found yields an all-zero structure.
    memset(&status, 0, sizeof status);
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    status.rpos = v->rpos;
    status.rvel = v->rvel;
    status.vrot = v->avel;
    status.arot = sim::eulerOf(v->rot);
    // Fuel is a fraction of the default tank alone. Without a tank, or with one of zero capacity,
    // it stays 0 and the division is avoided.
    if (v->defaultTank && v->defaultTank->maxMass > 0) status.fuel = v->defaultTank->mass / v->defaultTank->maxMass;
    // One signed number holds both groups: main at 0.8 gives 0.8, retro at 0.5 gives -0.5.
    // DefSetState splits it again by sign.
    status.eng_main = mainGroupLevel(v, THGROUP_MAIN) - mainGroupLevel(v, THGROUP_RETRO);
    status.eng_hovr = mainGroupLevel(v, THGROUP_HOVER);
    status.rbody = sim::bodyHandle(sim::bodyOf(v));
    status.port = -1;
    status.status = v->landed ? 1 : 0;
    if (v->landed) status.vdata[0] = _V(v->lng, v->lat, v->heading);
}

void VESSEL::GetStatusEx(void* status) const {
    if (!status) return;
    DWORD version;
    // The caller must fill in version and flag beforehand. The version is read by itself first,
    // because the untyped pointer may be cast to VESSELSTATUS2 only once that form is confirmed.
    memcpy(&version, status, sizeof version);
    if (version != 2) return;  // only the second form exists
    VESSELSTATUS2* st = static_cast<VESSELSTATUS2*>(status);
    // The flag says which lists the caller wants and has to survive the memset that follows.
    DWORD flag = st->flag;
    memset(st, 0, sizeof *st);
    st->version = 2;
    st->flag = flag;
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    st->rbody = sim::bodyHandle(sim::bodyOf(v));
    st->port = -1;
    st->status = v->landed ? 1 : 0;
    st->rpos = v->rpos;
    st->rvel = v->rvel;
    st->vrot = v->avel;
    st->arot = sim::eulerOf(v->rot);
    // A landed vessel reports its stored coordinates directly; in flight they are derived from
    // position and attitude.
    if (v->landed) {
        st->surf_lng = v->lng;
        st->surf_lat = v->lat;
        st->surf_hdg = v->heading;
    } else {
        double rad;
        GetEquPos(st->surf_lng, st->surf_lat, rad);
        st->surf_hdg = sim::groundHeading(v);
    }
    // The lists are made for the caller, who frees them with delete[].
    if (flag & VS_FUELLIST) {
        st->nfuel = (DWORD)v->tanks.size();
        st->fuel = st->nfuel ? new VESSELSTATUS2::FUELSPEC[st->nfuel] : nullptr;
        for (DWORD i = 0; i < st->nfuel; i++) {
            const sim::Propellant& p = *v->tanks[i];
            st->fuel[i].idx = i;
            st->fuel[i].level = p.maxMass > 0 ? p.mass / p.maxMass : 0;
        }
    }
    if (flag & VS_THRUSTLIST) {
        st->nthruster = (DWORD)v->thrusters.size();
        st->thruster = st->nthruster ? new VESSELSTATUS2::THRUSTSPEC[st->nthruster] : nullptr;
        for (DWORD i = 0; i < st->nthruster; i++) {
            st->thruster[i].idx = i;
            st->thruster[i].level = v->thrusters[i]->level;
        }
    }
    if (flag & VS_DOCKINFOLIST) {
        st->ndockinfo = (DWORD)v->docks.size();
        st->dockinfo = st->ndockinfo ? new VESSELSTATUS2::DOCKINFOSPEC[st->ndockinfo] : nullptr;
        for (DWORD i = 0; i < st->ndockinfo; i++) {
            const sim::Dock& d = *v->docks[i];
            st->dockinfo[i].idx = i;
            // The field is unsigned, so a negative mateIndex is given as 0. For that reason ridx
            // alone does not tell it from a mate index of 0.
            st->dockinfo[i].ridx = d.mateIndex < 0 ? 0 : (DWORD)d.mateIndex;
            st->dockinfo[i].rvessel = d.mate;
        }
    }
}

void VESSEL::DefSetStateEx(const void* status) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v || !status) return;
    DWORD version;
    memcpy(&version, status, sizeof version);
    if (version != 2) {
        sim::world().report(v->name, 0, "DefSetStateEx: unknown status version " + std::to_string(version));
        return;
    }
    const VESSELSTATUS2* st = static_cast<const VESSELSTATUS2*>(status);
    // The body has to change first, because placeLanded works with its radius and rotation. An
    // unknown handle keeps the present body.
    if (const sim::Body* b = sim::bodyFromHandle(st->rbody)) v->body = b;
    if (st->status == 1) {
        if (std::isfinite(st->surf_lng) && std::isfinite(st->surf_lat) && std::isfinite(st->surf_hdg))
            sim::placeLanded(v, st->surf_lng, st->surf_lat, st->surf_hdg);
        else
            sim::world().report(v->name, 0, "DefSetStateEx: landed position is not a number, left as it was");
    } else if (finite(st->rpos) && finite(st->rvel) && finite(st->arot) && finite(st->vrot)) {
        // The four vectors are taken together or not at all, so one bad component cannot leave a
        // mix of old and new state.
        v->landed = false;
        v->rpos = st->rpos;
        v->rvel = st->rvel;
        v->rot = sim::rotationOf(st->arot);
        v->avel = st->vrot;
    } else {
        sim::world().report(v->name, 0, "DefSetStateEx: state vector is not a number, left as it was");
    }
    // The reset runs before the list is applied. With both flags set, tanks missing from the list
    // end up empty; without the reset they keep their mass.
    if (st->flag & VS_FUELRESET)
        for (auto& p : v->tanks) p->mass = 0;
    if ((st->flag & VS_FUELLIST) && st->fuel)
        for (DWORD i = 0; i < st->nfuel; i++) {
            const auto& f = st->fuel[i];
            // Each entry stands alone: one with an unknown index or a level that is not finite is
            // skipped and the rest still apply.
            if (f.idx >= v->tanks.size() || !std::isfinite(f.level)) continue;
            double level = f.level < 0 ? 0 : (f.level > 1 ? 1 : f.level);
            // Levels are fractions of capacity: 0.25 in a tank of 400 gives 100.
            v->tanks[f.idx]->mass = level * v->tanks[f.idx]->maxMass;
        }
    if (st->flag & VS_THRUSTRESET)
        for (auto& t : v->thrusters) t->level = 0;
    if ((st->flag & VS_THRUSTLIST) && st->thruster)
        for (DWORD i = 0; i < st->nthruster; i++) {
            const auto& t = st->thruster[i];
            if (t.idx >= v->thrusters.size() || !std::isfinite(t.level)) continue;
            v->thrusters[t.idx]->level = t.level < 0 ? 0 : (t.level > 1 ? 1 : t.level);
        }
    // Docking lists are made by the scenario reader once every vessel exists.
}

// Translates the older structure into a version 2 one and lets DefSetStateEx apply it. What that
// form has no field for, the engine group levels, is set afterwards.
void VESSEL::DefSetState(const VESSELSTATUS* status) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v || !status) return;
    VESSELSTATUS2 st{};
    st.version = 2;
    // Every status other than 1 is treated as flight.
    st.status = status->status == 1 ? 1 : 0;
    st.rpos = status->rpos;
    st.rvel = status->rvel;
    st.vrot = status->vrot;
    st.arot = status->arot;
    st.surf_lng = status->vdata[0].x;
    st.surf_lat = status->vdata[0].y;
    st.surf_hdg = status->vdata[0].z;
    // Lives on this stack frame, which is enough because DefSetStateEx only reads the list during
    // the call.
    VESSELSTATUS2::FUELSPEC fuel{};
    int idx = tankIndex(v, v->defaultTank);
    // Without a default tank the flag stays clear, and DefSetStateEx leaves the fuel alone.
    if (idx >= 0) {
        fuel.idx = (DWORD)idx;
        fuel.level = status->fuel;
        st.fuel = &fuel;
        st.nfuel = 1;
        st.flag |= VS_FUELLIST;
    }
    DefSetStateEx(&st);
    double eng = status->eng_main;
    if (std::isfinite(eng)) {
        // Both groups are always written, so the opposite one is shut down: -0.5 gives main 0 and
        // retro 0.5, while 1.5 gives main 1 and retro 0.
        SetThrusterGroupLevel(THGROUP_MAIN, eng > 0 ? std::min(eng, 1.0) : 0);
        SetThrusterGroupLevel(THGROUP_RETRO, eng < 0 ? std::min(-eng, 1.0) : 0);
    }
    if (std::isfinite(status->eng_hovr)) SetThrusterGroupLevel(THGROUP_HOVER, std::max(0.0, std::min(status->eng_hovr, 1.0)));
}

// --- Reference bodies, positions and velocities --------------------------------------

const OBJHANDLE VESSEL::GetSurfaceRef() const { return sim::bodyHandle(sim::bodyOf(sim::selfOf(this))); }
const OBJHANDLE VESSEL::GetGravityRef() const { return sim::bodyHandle(sim::bodyOf(sim::selfOf(this))); }

void VESSEL::GetGlobalPos(VECTOR3& pos) const {
    sim::Vessel* v = sim::selfOf(this);
    // rpos is relative to the reference body, so the body's own position at the current time is
    // added.
    pos = v ? sim::bodyPosition(sim::bodyOf(v), sim::world().mjd) + v->rpos : VECTOR3{};
}

void VESSEL::GetGlobalVel(VECTOR3& vel) const {
    sim::Vessel* v = sim::selfOf(this);
    vel = v ? sim::bodyVelocity(sim::bodyOf(v), sim::world().mjd) + v->rvel : VECTOR3{};
}

void VESSEL::GetRelativePos(OBJHANDLE hRef, VECTOR3& pos) const {
    VECTOR3 ref{};
    oapiGetGlobalPos(hRef, &ref);
    VECTOR3 p;
    GetGlobalPos(p);
    // Points from the reference object to the vessel, in global axes; it is not turned into the
    // frame of either.
    pos = p - ref;
}

void VESSEL::GetRelativeVel(OBJHANDLE hRef, VECTOR3& vel) const {
    VECTOR3 ref{};
    oapiGetGlobalVel(hRef, &ref);
    VECTOR3 u;
    GetGlobalVel(u);
    vel = u - ref;
}

// --- Attitude ---------------------------------------------------------------------------

void VESSEL::GetRotationMatrix(MATRIX3& R) const {
    sim::Vessel* v = sim::selfOf(this);
    R = v ? v->rot : identity();
}

void VESSEL::SetRotationMatrix(const MATRIX3& R) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    // Walks the matrix as nine doubles in a row, which relies on MATRIX3 holding its elements side
    // by side starting at m11. Only finiteness is checked: the caller must pass a true rotation,
    // since other methods use the transpose as the inverse.
    const double* m = &R.m11;
    for (int i = 0; i < 9; i++)
        if (!std::isfinite(m[i])) return;
    v->rot = R;
}

void VESSEL::GlobalRot(const VECTOR3& rloc, VECTOR3& rglob) const {
    sim::Vessel* v = sim::selfOf(this);
    // Turns a direction only. Local2Global also adds the vessel's position and is the one to use
    // for points.
    rglob = v ? mul(v->rot, rloc) : rloc;
}

void VESSEL::HorizonRot(const VECTOR3& rloc, VECTOR3& rhorizon) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) {
        rhorizon = rloc;
        return;
    }
    // From vessel to global frame, then by the transposed horizon matrix into east, up and north.
    rhorizon = tmul(sim::horizonAt(v), mul(v->rot, rloc));
}

void VESSEL::Local2Global(const VECTOR3& local, VECTOR3& global) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) {
        global = local;
        return;
    }
    VECTOR3 pos;
    GetGlobalPos(pos);
    global = pos + mul(v->rot, local);
}

void VESSEL::Global2Local(const VECTOR3& global, VECTOR3& local) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) {
        local = global;
        return;
    }
    VECTOR3 pos;
    GetGlobalPos(pos);
    // Undoes Local2Global in reverse order: the position is subtracted first, then the transpose
    // turns the difference back.
    local = tmul(v->rot, global - pos);
}

// Relative to the gravity reference.
void VESSEL::Local2Rel(const VECTOR3& local, VECTOR3& rel) const {
    sim::Vessel* v = sim::selfOf(this);
    rel = v ? v->rpos + mul(v->rot, local) : local;
}

void VESSEL::GetAngularVel(VECTOR3& avel) const {
    sim::Vessel* v = sim::selfOf(this);
    avel = v ? v->avel : VECTOR3{};
}

void VESSEL::SetAngularVel(const VECTOR3& avel) const {
    sim::Vessel* v = sim::selfOf(this);
    if (v && finite(avel)) v->avel = avel;
}

void VESSEL::AddForce(const VECTOR3& F, const VECTOR3& r) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v || !finite(F) || !finite(r)) return;
    // Adds to running sums, so several calls combine instead of replacing each other. One value
    // that is not finite would spoil the sums, hence the test above. A force applied at the origin
    // adds no torque.
    v->forceAccum += F;
    v->torqueAccum += crossp(r, F);
}

OBJHANDLE VESSEL::GetEquPos(double& longitude, double& latitude, double& radius) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) {
        longitude = latitude = radius = 0;
        return nullptr;
    }
    radius = length(v->rpos);
    // The stored coordinates are exact for a landed vessel, whereas the position would return them
    // with rounding. The radius comes from the position in both cases.
    if (v->landed) {
        longitude = v->lng;
        latitude = v->lat;
    } else {
        VECTOR3 p = sim::bodyFixedPos(v);
        longitude = std::atan2(p.z, p.x);
        // The clamp keeps rounding from taking asin out of its range, and a zero radius gives
        // latitude 0 instead of a division by zero.
        latitude = radius > 0 ? std::asin(std::max(-1.0, std::min(1.0, p.y / radius))) : 0;
    }
    return sim::bodyHandle(sim::bodyOf(v));
}

// The vessel's own mass: empty mass and propellant (not what hangs on it).
double VESSEL::GetMass() const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return 0;
    double m = v->emptyMass;
    for (const auto& p : v->tanks) m += p->mass;
    return m;
}
