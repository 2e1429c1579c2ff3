// VESSEL definition operations: the vessel's physical definition, camera,
// docking ports, propellant, thrusters and groups, exhausts, beacons, meshes,
// attachments, attitude and navigation modes and nav radios. Everything is
// kept as state in the vessel's record, and every defining call goes into the
// vessel's call log.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "sim/host.h"


namespace {

sim::Vessel* self(const VESSEL* vs) { return vs ? sim::world().fromHandle(vs->GetHandle()) : nullptr; }

// The vessel's callbacks: the module's object, or the plain one of a vessel
// without a module (null for an interface that is not a VESSEL2).
VESSEL2* callbacks(sim::Vessel* v) {
    if (!v) return nullptr;
    if (v->iface) return sim::callbacksOf(v->iface);
    return v->plain.get();
}

// --- Call log text ---------------------------------------------------------

std::string num(double d) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", d);
    return b;
}

std::string vec(const VECTOR3& v) {
    char b[100];
    std::snprintf(b, sizeof b, "(%g,%g,%g)", v.x, v.y, v.z);
    return b;
}

std::string list(std::initializer_list<std::string> items) {
    std::string s;
    for (const std::string& i : items) {
        if (!s.empty()) s += ',';
        s += i;
    }
    return s;
}

double clamp01(double x) {
    if (!(x > 0)) return 0;  // also NaN
    return x > 1 ? 1 : x;
}

// Index of a record in one of the vessel's lists of owned records, or -1.
template <class T>
int indexOf(const std::vector<std::unique_ptr<T>>& items, const void* h) {
    if (!h) return -1;
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].get() == h) return (int)i;
    return -1;
}

template <class T>
T* find(const std::vector<std::unique_ptr<T>>& items, const void* h) {
    int i = indexOf(items, h);
    return i < 0 ? nullptr : items[i].get();
}

// A thruster's index in its vessel's list, or -1: modules set thruster
// levels many times a step, so the index where a handle was last found is
// tried first (checked against the list), before the whole list.
size_t hintSlot(const void* h) { return ((uintptr_t)h >> 3) & 127; }

int thrusterIndex(sim::Vessel* v, const void* h) {
    if (!h) return -1;
    unsigned char& hint = v->thrusterHint.at[hintSlot(h)];
    if (hint < v->thrusters.size() && v->thrusters[hint].get() == h) return hint;
    int i = indexOf(v->thrusters, h);
    if (i >= 0 && i < 0xFF) hint = (unsigned char)i;
    return i;
}

sim::Thruster* findThruster(sim::Vessel* v, const void* h) {
    int i = v ? thrusterIndex(v, h) : -1;
    return i < 0 ? nullptr : v->thrusters[(size_t)i].get();
}

// --- Frames of attachment and docking points ----------------------------------

MATRIX3 transposed(const MATRIX3& m) { return _M(m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33); }

// The orthonormal frame of a point's direction and rotation reference, as a
// matrix whose columns are dir, rot (made normal to dir) and dir x rot.
MATRIX3 pointFrame(const VECTOR3& dir, const VECTOR3& rot) {
    VECTOR3 d = sim::unitOr(dir, _V(0, 0, 1));
    VECTOR3 r = rot - d * dotp(rot, d);
    if (length(r) < 1e-9) {
        // A rotation reference along the direction: take any normal
        r = std::fabs(d.x) < 0.9 ? _V(1, 0, 0) : _V(0, 1, 0);
        r = r - d * dotp(r, d);
    }
    r = unit(r);
    VECTOR3 c = crossp(d, r);
    return _M(d.x, r.x, c.x, d.y, r.y, c.y, d.z, r.z, c.z);
}

// Puts vessel `m` so that its point (mpos, mframe) meets the point (fpos,
// fframe) of the fixed vessel `f`: the frames line up in the global frame.
void placeAt(sim::Vessel* f, const VECTOR3& fpos, const MATRIX3& fframe, sim::Vessel* m, const VECTOR3& mpos,
             const MATRIX3& mframe) {
    m->body = f->body;
    m->rot = mul(f->rot, mul(fframe, transposed(mframe)));
    m->rpos = f->rpos + mul(f->rot, fpos) - mul(m->rot, mpos);
    m->rvel = f->rvel;
    m->avel = tmul(m->rot, mul(f->rot, f->avel));
    m->landed = false;
}

// --- Attachments -----------------------------------------------------------------

// The child's point sits on the parent's, facing it: the directions are
// opposed (each points away from its own vessel) and the rotation
// references aligned, as for docking ports.
void placeChild(sim::Attachment* pp) {
    sim::Attachment* cp = pp->peerPoint;
    placeAt(pp->owner, pp->pos, pointFrame(-pp->dir, pp->rot), pp->peer, cp->pos, pointFrame(cp->dir, cp->rot));
}

void placeChildrenOf(sim::Vessel* v, int depth) {
    if (!v || depth > 64) return;
    for (auto& a : v->attachments) {
        if (a->toParent || !a->peer || !a->peerPoint) continue;
        placeChild(a.get());
        placeChildrenOf(a->peer, depth + 1);
    }
}

// Frees the child held by the parent point pp; the child keeps its position
// and gets the parent's velocity plus vel along the point's direction.
void detach(sim::Attachment* pp, double vel) {
    sim::Vessel* parent = pp->owner;
    sim::Vessel* child = pp->peer;
    sim::Attachment* cp = pp->peerPoint;
    if (!child || !cp) return;
    child->rvel = parent->rvel + mul(parent->rot, sim::unitOr(pp->dir, _V(0, 0, 0))) * vel;
    child->attachedTo = nullptr;  // a child hangs on one parent at most
    cp->peer = nullptr;
    cp->peerPoint = nullptr;
    pp->peer = nullptr;
    pp->peerPoint = nullptr;
}

// Breaks the link of any attachment point, parent or child side.
void unlink(sim::Attachment* a) {
    if (!a->peer || !a->peerPoint) return;
    detach(a->toParent ? a->peerPoint : a, 0);
}

bool isAncestor(sim::Vessel* candidate, sim::Vessel* v) {
    for (int depth = 0; v && depth < 256; depth++) {
        if (v == candidate) return true;
        v = sim::attachedParent(v);
    }
    return false;
}

// --- Docking ---------------------------------------------------------------------

void dockEvent(sim::Vessel* v, int port, sim::Vessel* mate) {
    if (VESSEL2* cb = callbacks(v)) cb->clbkDockEvent(port, mate);
}

// Undocks port n of v and its mate's port; true when something was docked.
bool undockPort(sim::Vessel* v, size_t n) {
    if (n >= v->docks.size()) return false;
    sim::Dock* d = v->docks[n].get();
    sim::Vessel* mate = d->mate;
    if (!mate) return false;
    int mi = d->mateIndex;
    d->mate = nullptr;
    d->mateIndex = -1;
    if (mi >= 0 && (size_t)mi < mate->docks.size() && mate->docks[mi]->mate == v) {
        mate->docks[mi]->mate = nullptr;
        mate->docks[mi]->mateIndex = -1;
    }
    v->log("Undocked", [&] { return list({std::to_string(n), mate->name}); });
    mate->log("Undocked", [&] { return list({std::to_string(mi), v->name}); });
    dockEvent(v, (int)n, nullptr);
    if (mi >= 0) dockEvent(mate, mi, nullptr);
    return true;
}

// After port n of v was removed, the mates of later ports refer to them by
// the index one lower.
void renumberPortsAfter(sim::Vessel* v, size_t n) {
    for (size_t i = n; i < v->docks.size(); i++) {
        sim::Dock* d = v->docks[i].get();
        if (!d->mate || d->mateIndex < 0 || (size_t)d->mateIndex >= d->mate->docks.size()) continue;
        d->mate->docks[d->mateIndex]->mateIndex = (int)i;
    }
}

// --- Thrusters -------------------------------------------------------------------

bool validGroupType(THGROUP_TYPE t) { return (t >= THGROUP_MAIN && t <= THGROUP_ATT_BACK) || t == THGROUP_USER; }

sim::ThrusterGroup* groupOfType(sim::Vessel* v, THGROUP_TYPE t) {
    if (t == THGROUP_USER) return nullptr;  // any number of user groups: not found by type
    for (auto& g : v->groups)
        if (g->type == t) return g.get();
    return nullptr;
}

void removeThruster(sim::Vessel* v, sim::Thruster* t) {
    for (auto& g : v->groups) {
        auto& l = g->thrusters;
        l.erase(std::remove(l.begin(), l.end(), t), l.end());
    }
    v->exhausts.erase(std::remove_if(v->exhausts.begin(), v->exhausts.end(),
                                     [t](const sim::Exhaust& e) { return e.thruster == t; }),
                      v->exhausts.end());
    // Streams keep their slot (their handles are indices); a stream without a
    // thruster emits nothing.
    for (auto& s : v->streams)
        if (s.thruster == t) s.thruster = nullptr;
    int i = thrusterIndex(v, t);
    if (i >= 0) v->thrusters.erase(v->thrusters.begin() + i);
}

void deleteGroup(sim::Vessel* v, sim::ThrusterGroup* g, bool delth) {
    std::vector<sim::Thruster*> members = g->thrusters;
    int i = indexOf(v->groups, g);
    if (i >= 0) v->groups.erase(v->groups.begin() + i);
    if (delth)
        for (sim::Thruster* t : members)
            if (findThruster(v, t)) removeThruster(v, t);
}

PSTREAM_HANDLE streamHandle(size_t index) { return reinterpret_cast<PSTREAM_HANDLE>((uintptr_t)(index + 1)); }

// --- Meshes -------------------------------------------------------------------------

std::string meshArgs(const std::string& name, const VECTOR3* ofs) { return ofs ? name + "," + vec(*ofs) : name; }

sim::Mesh* knownMesh(MESHHANDLE h) {
    if (!h) return nullptr;
    for (auto& m : sim::world().meshes)
        if (m.get() == h) return m.get();
    return nullptr;
}

sim::MeshSlot* usedSlot(sim::Vessel* v, UINT idx) {
    if (!v || idx >= v->meshes.size() || !v->meshes[idx].used) return nullptr;
    return &v->meshes[idx];
}

// Highest mesh index a vessel can have; beyond it InsertMesh refuses.
constexpr UINT kMaxMeshIndex = 4095;

// Places a mesh slot at idx: an unused slot there is reused, a used one is
// replaced, and an index beyond the end extends the list with unused slots
// so that the mesh gets exactly that index (modules rely on it, e.g. one
// mesh index per cargo slot). idx (UINT)-1 appends. Returns the index, or
// (UINT)-1 for an index out of range.
UINT putMesh(sim::Vessel* v, UINT idx, const sim::MeshSlot& slot) {
    if (idx == (UINT)-1) {
        v->meshes.push_back(slot);
        return (UINT)(v->meshes.size() - 1);
    }
    if (idx > kMaxMeshIndex) return (UINT)-1;
    if (idx >= v->meshes.size()) {
        sim::MeshSlot unused;
        unused.used = false;
        v->meshes.resize(idx + 1, unused);
    }
    v->meshes[idx] = slot;
    return idx;
}

sim::MeshSlot slotFor(sim::Mesh* m, const VECTOR3* ofs) {
    sim::MeshSlot s;
    s.mesh = m;
    if (m) s.name = m->name;
    if (ofs) s.ofs = *ofs;
    return s;
}

sim::MeshSlot slotFor(const char* name, const VECTOR3* ofs) {
    sim::MeshSlot s = slotFor(static_cast<sim::Mesh*>(knownMesh(oapiLoadMeshGlobal(name))), ofs);
    s.name = name;  // kept even when the mesh could not be loaded, so later indices stay
    return s;
}

}  // namespace

// ===================================================================================
// Host operations used by the rest of the stand-in

namespace sim {

// Kept with the links (AttachChild and detach): every step asks it of
// every vessel, and the attachment points are then left alone.
sim::Vessel* attachedParent(sim::Vessel* v) { return v ? v->attachedTo : nullptr; }

void placeChildren(sim::Vessel* v) { placeChildrenOf(v, 0); }

void releaseLinks(sim::Vessel* v) {
    if (!v) return;
    for (auto& a : v->attachments) unlink(a.get());
    for (size_t i = 0; i < v->docks.size(); i++) undockPort(v, i);
}

}  // namespace sim

// ===================================================================================
// General parameters

void VESSEL::SetSize(double size) const {
    if (sim::Vessel* v = self(this)) {
        v->size = size;
        v->log("SetSize", [&] { return num(size); });
    }
}

double VESSEL::GetSize() const {
    sim::Vessel* v = self(this);
    return v ? v->size : 0;
}

void VESSEL::SetEmptyMass(double m) const {
    if (sim::Vessel* v = self(this)) {
        v->emptyMass = m;
        v->log("SetEmptyMass", [&] { return num(m); });
    }
}

double VESSEL::GetEmptyMass() const {
    sim::Vessel* v = self(this);
    return v ? v->emptyMass : 0;
}

void VESSEL::SetMaxWheelbrakeForce(double f) const {
    if (sim::Vessel* v = self(this)) {
        v->maxWheelbrake = f;
        v->log("SetMaxWheelbrakeForce", [&] { return num(f); });
    }
}

bool VESSEL::SetGravityGradientDamping(double damp) const {
    sim::Vessel* v = self(this);
    if (!v) return false;
    v->ggDamping = damp;
    v->log("SetGravityGradientDamping", [&] { return num(damp); });
    return true;
}

void VESSEL::SetRotDrag(const VECTOR3& rd) const {
    if (sim::Vessel* v = self(this)) {
        v->rotDrag = rd;
        v->log("SetRotDrag", [&] { return vec(rd); });
    }
}

void VESSEL::SetPMI(const VECTOR3& pmi) const {
    if (sim::Vessel* v = self(this)) {
        v->pmi = pmi;
        v->log("SetPMI", [&] { return vec(pmi); });
    }
}

void VESSEL::GetPMI(VECTOR3& pmi) const {
    sim::Vessel* v = self(this);
    pmi = v ? v->pmi : VECTOR3{};
}

void VESSEL::SetTrimScale(double scale) const {
    if (sim::Vessel* v = self(this)) {
        v->trimScale = scale;
        v->log("SetTrimScale", [&] { return num(scale); });
    }
}

void VESSEL::SetCW(double cw_z_pos, double cw_z_neg, double cw_x, double cw_y) const {
    if (sim::Vessel* v = self(this)) {
        v->cw[0] = cw_z_pos;
        v->cw[1] = cw_z_neg;
        v->cw[2] = cw_x;
        v->cw[3] = cw_y;
        v->log("SetCW", [&] { return list({num(cw_z_pos), num(cw_z_neg), num(cw_x), num(cw_y)}); });
    }
}

void VESSEL::SetWingAspect(double aspect) const {
    if (sim::Vessel* v = self(this)) {
        v->wingAspect = aspect;
        v->log("SetWingAspect", [&] { return num(aspect); });
    }
}

void VESSEL::SetWingEffectiveness(double eff) const {
    if (sim::Vessel* v = self(this)) {
        v->wingEffectiveness = eff;
        v->log("SetWingEffectiveness", [&] { return num(eff); });
    }
}

void VESSEL::SetCrossSections(const VECTOR3& cs) const {
    if (sim::Vessel* v = self(this)) {
        v->crossSections = cs;
        v->log("SetCrossSections", [&] { return vec(cs); });
    }
}

void VESSEL::SetEnableFocus(bool enable) const {
    if (sim::Vessel* v = self(this)) {
        v->enableFocus = enable;
        v->log("SetEnableFocus", enable ? "1" : "0");
    }
}

// ===================================================================================
// Camera

void VESSEL::SetCameraOffset(const VECTOR3& co) const {
    if (sim::Vessel* v = self(this)) {
        v->cameraOffset = co;
        v->log("SetCameraOffset", [&] { return vec(co); });
    }
}

void VESSEL::SetCameraDefaultDirection(const VECTOR3& cd) const { SetCameraDefaultDirection(cd, 0.0); }

void VESSEL::SetCameraDefaultDirection(const VECTOR3& cd, double tilt) const {
    if (sim::Vessel* v = self(this)) {
        v->cameraDir = cd;
        v->cameraTilt = tilt;
        v->log("SetCameraDefaultDirection", [&] { return list({vec(cd), num(tilt)}); });
    }
}

void VESSEL::SetCameraRotationRange(double left, double right, double up, double down) const {
    if (sim::Vessel* v = self(this)) {
        v->cameraRange[0] = left;
        v->cameraRange[1] = right;
        v->cameraRange[2] = up;
        v->cameraRange[3] = down;
        v->log("SetCameraRotationRange", [&] { return list({num(left), num(right), num(up), num(down)}); });
    }
}

void VESSEL::SetCameraShiftRange(const VECTOR3& fwd, const VECTOR3& lean_left, const VECTOR3& lean_right) const {
    if (sim::Vessel* v = self(this)) {
        v->cameraShift[0] = fwd;
        v->cameraShift[1] = lean_left;
        v->cameraShift[2] = lean_right;
        v->log("SetCameraShiftRange", [&] { return list({vec(fwd), vec(lean_left), vec(lean_right)}); });
    }
}

void VESSEL::SetCameraMovement(const VECTOR3& fwdpos, double fwdphi, double fwdtht, const VECTOR3& lpos, double lphi,
                               double ltht, const VECTOR3& rpos, double rphi, double rtht) const {
    if (sim::Vessel* v = self(this)) {
        v->cameraMove[0] = {fwdpos, fwdphi, fwdtht};
        v->cameraMove[1] = {lpos, lphi, ltht};
        v->cameraMove[2] = {rpos, rphi, rtht};
        v->log("SetCameraMovement", [&] { return list({vec(fwdpos), vec(lpos), vec(rpos)}); });
    }
}

// ===================================================================================
// Docking ports

void VESSEL::SetDockParams(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const {
    sim::Vessel* v = self(this);
    if (!v) return;
    if (v->docks.empty()) v->docks.push_back(std::make_unique<sim::Dock>());
    sim::Dock* d = v->docks[0].get();  // what is docked stays docked
    d->pos = pos;
    d->dir = dir;
    d->rot = rot;
    v->log("SetDockParams", [&] { return list({vec(pos), vec(dir), vec(rot)}); });
}

DOCKHANDLE VESSEL::CreateDock(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const {
    sim::Vessel* v = self(this);
    if (!v) return nullptr;
    auto d = std::make_unique<sim::Dock>();
    d->pos = pos;
    d->dir = dir;
    d->rot = rot;
    v->docks.push_back(std::move(d));
    v->log("CreateDock", [&] { return list({vec(pos), vec(dir), vec(rot)}); });
    return v->docks.back().get();
}

bool VESSEL::DelDock(DOCKHANDLE hDock) const {
    sim::Vessel* v = self(this);
    if (!v) return false;
    int i = indexOf(v->docks, hDock);
    if (i < 0) return false;
    undockPort(v, (size_t)i);
    v->docks.erase(v->docks.begin() + i);
    renumberPortsAfter(v, (size_t)i);
    v->log("DelDock", [&] { return std::to_string(i); });
    return true;
}

void VESSEL::ClearDockDefinitions() const {
    sim::Vessel* v = self(this);
    if (!v) return;
    for (size_t i = 0; i < v->docks.size(); i++) undockPort(v, i);
    v->docks.clear();
    v->log("ClearDockDefinitions");
}

UINT VESSEL::DockCount() const {
    sim::Vessel* v = self(this);
    return v ? (UINT)v->docks.size() : 0;
}

DOCKHANDLE VESSEL::GetDockHandle(UINT n) const {
    sim::Vessel* v = self(this);
    return v && n < v->docks.size() ? v->docks[n].get() : nullptr;
}

OBJHANDLE VESSEL::GetDockStatus(DOCKHANDLE hDock) const {
    sim::Vessel* v = self(this);
    sim::Dock* d = v ? find(v->docks, hDock) : nullptr;
    return d ? d->mate : nullptr;
}

void VESSEL::GetDockParams(DOCKHANDLE hDock, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const {
    sim::Vessel* v = self(this);
    sim::Dock* d = v ? find(v->docks, hDock) : nullptr;
    pos = d ? d->pos : VECTOR3{};
    dir = d ? d->dir : VECTOR3{};
    rot = d ? d->rot : VECTOR3{};
}

// Docks port n of this vessel to port tgtn of the target. Mode 2 moves this
// vessel to the target; other modes move the target so the ports meet (port
// directions opposed, rotation references aligned). Returns 0 when docked,
// 1 when port n is in use, 2 when the target's port is in use, 3 when the
// target is already docked to this vessel, -1 for a bad vessel or port.
int VESSEL::Dock(OBJHANDLE target, UINT n, UINT tgtn, UINT mode) const {
    sim::Vessel* v = self(this);
    sim::Vessel* t = sim::world().fromHandle(target);
    if (!v || !t || t == v || n >= v->docks.size() || tgtn >= t->docks.size()) return -1;
    sim::Dock* dv = v->docks[n].get();
    sim::Dock* dt = t->docks[tgtn].get();
    if (dv->mate) return 1;
    if (dt->mate) return 2;
    for (auto& d : v->docks)
        if (d->mate == t) return 3;
    MATRIX3 fv = pointFrame(-dv->dir, dv->rot);
    MATRIX3 ft = pointFrame(dt->dir, dt->rot);
    if (mode == 2) {
        placeAt(t, dt->pos, pointFrame(-dt->dir, dt->rot), v, dv->pos, pointFrame(dv->dir, dv->rot));
        sim::placeChildren(v);
    } else {
        placeAt(v, dv->pos, fv, t, dt->pos, ft);
        sim::placeChildren(t);
    }
    dv->mate = t;
    dv->mateIndex = (int)tgtn;
    dt->mate = v;
    dt->mateIndex = (int)n;
    v->log("Dock", [&] { return list({t->name, std::to_string(n), std::to_string(tgtn), std::to_string(mode)}); });
    t->log("Docked", [&] { return list({v->name, std::to_string(tgtn), std::to_string(n)}); });
    dockEvent(v, (int)n, t);
    dockEvent(t, (int)tgtn, v);
    return 0;
}

// Undocks port n, or with n = ALLDOCKS ((UINT)-1) every port except those
// docked to `exclude`. True when anything was undocked.
bool VESSEL::Undock(UINT n, OBJHANDLE exclude) const {
    sim::Vessel* v = self(this);
    if (!v) return false;
    v->log("Undock", [&] { return std::to_string((int)n); });
    if (n != (UINT)-1) return undockPort(v, n);
    bool any = false;
    for (size_t i = 0; i < v->docks.size(); i++) {
        if (exclude && v->docks[i]->mate == exclude) continue;
        any = undockPort(v, i) || any;
    }
    return any;
}

// ===================================================================================
// Propellant

PROPELLANT_HANDLE VESSEL::CreatePropellantResource(double maxmass, double mass, double efficiency) const {
    sim::Vessel* v = self(this);
    if (!v) return nullptr;
    auto p = std::make_unique<sim::Propellant>();
    p->maxMass = maxmass > 0 ? maxmass : 0;
    p->mass = mass < 0 ? p->maxMass : std::min(mass, p->maxMass);
    p->efficiency = efficiency;
    v->tanks.push_back(std::move(p));
    sim::Propellant* h = v->tanks.back().get();
    if (!v->defaultTank) v->defaultTank = h;
    v->log("CreatePropellantResource", [&] { return list({num(maxmass), num(mass), num(efficiency)}); });
    return h;
}

void VESSEL::DelPropellantResource(PROPELLANT_HANDLE& ph) const {
    sim::Vessel* v = self(this);
    if (!v) return;
    int i = indexOf(v->tanks, ph);
    if (i < 0) return;
    sim::Propellant* p = v->tanks[i].get();
    for (auto& t : v->thrusters)
        if (t->tank == p) t->tank = nullptr;
    v->tanks.erase(v->tanks.begin() + i);
    if (v->defaultTank == p) v->defaultTank = v->tanks.empty() ? nullptr : v->tanks[0].get();
    v->log("DelPropellantResource", [&] { return std::to_string(i); });
    ph = nullptr;
}

void VESSEL::ClearPropellantResources() const {
    sim::Vessel* v = self(this);
    if (!v) return;
    for (auto& t : v->thrusters) t->tank = nullptr;
    v->tanks.clear();
    v->defaultTank = nullptr;
    v->log("ClearPropellantResources");
}

void VESSEL::SetDefaultPropellantResource(PROPELLANT_HANDLE ph) const {
    sim::Vessel* v = self(this);
    if (!v) return;
    int i = indexOf(v->tanks, ph);
    if (i < 0) return;
    v->defaultTank = v->tanks[i].get();
    v->log("SetDefaultPropellantResource", [&] { return std::to_string(i); });
}

DWORD VESSEL::GetPropellantCount() const {
    sim::Vessel* v = self(this);
    return v ? (UINT)v->tanks.size() : 0;
}

PROPELLANT_HANDLE VESSEL::GetPropellantHandleByIndex(DWORD idx) const {
    sim::Vessel* v = self(this);
    return v && idx < v->tanks.size() ? v->tanks[idx].get() : nullptr;
}

double VESSEL::GetPropellantMaxMass(PROPELLANT_HANDLE ph) const {
    sim::Vessel* v = self(this);
    sim::Propellant* p = v ? find(v->tanks, ph) : nullptr;
    return p ? p->maxMass : 0;
}

void VESSEL::SetPropellantMaxMass(PROPELLANT_HANDLE ph, double maxmass) const {
    sim::Vessel* v = self(this);
    sim::Propellant* p = v ? find(v->tanks, ph) : nullptr;
    if (!p) return;
    p->maxMass = maxmass > 0 ? maxmass : 0;
    p->mass = std::min(p->mass, p->maxMass);
    v->log("SetPropellantMaxMass", [&] { return list({std::to_string(indexOf(v->tanks, p)), num(maxmass)}); });
}

double VESSEL::GetPropellantMass(PROPELLANT_HANDLE ph) const {
    sim::Vessel* v = self(this);
    sim::Propellant* p = v ? find(v->tanks, ph) : nullptr;
    return p ? p->mass : 0;
}

void VESSEL::SetPropellantMass(PROPELLANT_HANDLE ph, double mass) const {
    sim::Vessel* v = self(this);
    sim::Propellant* p = v ? find(v->tanks, ph) : nullptr;
    if (!p) return;
    p->mass = mass > 0 ? std::min(mass, p->maxMass) : 0;
    v->log("SetPropellantMass", [&] { return list({std::to_string(indexOf(v->tanks, p)), num(mass)}); });
}

double VESSEL::GetPropellantEfficiency(PROPELLANT_HANDLE ph) const {
    sim::Vessel* v = self(this);
    sim::Propellant* p = v ? find(v->tanks, ph) : nullptr;
    return p ? p->efficiency : 0;
}

double VESSEL::GetTotalPropellantMass() const {
    sim::Vessel* v = self(this);
    double m = 0;
    if (v)
        for (auto& p : v->tanks) m += p->mass;
    return m;
}

// ===================================================================================
// Thrusters

THRUSTER_HANDLE VESSEL::CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxth0, PROPELLANT_HANDLE hp,
                                       double isp0, double isp_ref, double p_ref) const {
    sim::Vessel* v = self(this);
    if (!v) return nullptr;
    auto t = std::make_unique<sim::Thruster>();
    t->pos = pos;
    t->dir = sim::unitOr(dir, _V(0, 0, 0));
    t->maxth0 = maxth0;
    t->tank = find(v->tanks, hp);
    t->isp0 = isp0;
    t->ispRef = isp_ref;
    t->pRef = p_ref;
    v->thrusters.push_back(std::move(t));
    v->log("CreateThruster", [&] { return list({vec(pos), vec(dir), num(maxth0), std::to_string(indexOf(v->tanks, hp)),
                                   num(isp0), num(isp_ref), num(p_ref)}); });
    return v->thrusters.back().get();
}

bool VESSEL::DelThruster(THRUSTER_HANDLE& th) const {
    sim::Vessel* v = self(this);
    if (!v) return false;
    int i = thrusterIndex(v, th);
    if (i < 0) return false;
    removeThruster(v, v->thrusters[i].get());
    v->log("DelThruster", [&] { return std::to_string(i); });
    th = nullptr;
    return true;
}

void VESSEL::ClearThrusterDefinitions() const {
    sim::Vessel* v = self(this);
    if (!v) return;
    v->groups.clear();
    v->exhausts.clear();
    for (auto& s : v->streams) s.thruster = nullptr;
    v->thrusters.clear();
    v->log("ClearThrusterDefinitions");
}

DWORD VESSEL::GetThrusterCount() const {
    sim::Vessel* v = self(this);
    return v ? (UINT)v->thrusters.size() : 0;
}

THRUSTER_HANDLE VESSEL::GetThrusterHandleByIndex(DWORD idx) const {
    sim::Vessel* v = self(this);
    return v && idx < v->thrusters.size() ? v->thrusters[idx].get() : nullptr;
}

void VESSEL::SetThrusterLevel(THRUSTER_HANDLE th, double level) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    if (!t) return;
    sim::setChanged(t->level, clamp01(level));
    v->log("SetThrusterLevel", [&] { return list({std::to_string(thrusterIndex(v, t)), num(t->level)}); });
}

double VESSEL::GetThrusterLevel(THRUSTER_HANDLE th) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    return t ? t->firingLevel() : 0;
}

void VESSEL::IncThrusterLevel(THRUSTER_HANDLE th, double dlevel) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    if (!t) return;
    t->level = clamp01(t->level + dlevel);
    v->log("IncThrusterLevel", [&] { return list({std::to_string(thrusterIndex(v, t)), num(dlevel)}); });
}

void VESSEL::SetThrusterMax0(THRUSTER_HANDLE th, double maxth0) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    if (!t) return;
    t->maxth0 = maxth0;
    v->log("SetThrusterMax0", [&] { return list({std::to_string(thrusterIndex(v, t)), num(maxth0)}); });
}

double VESSEL::GetThrusterMax0(THRUSTER_HANDLE th) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    return t ? t->maxth0 : 0;
}

double VESSEL::GetThrusterIsp0(THRUSTER_HANDLE th) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    return t ? t->isp0 : 0;
}

void VESSEL::SetThrusterResource(THRUSTER_HANDLE th, PROPELLANT_HANDLE ph) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    if (!t) return;
    t->tank = find(v->tanks, ph);  // an unknown or null resource disconnects it
    v->log("SetThrusterResource", [&] { return list({std::to_string(thrusterIndex(v, t)), std::to_string(indexOf(v->tanks, t->tank))}); });
}

PROPELLANT_HANDLE VESSEL::GetThrusterResource(THRUSTER_HANDLE th) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    return t ? t->tank : nullptr;
}

void VESSEL::GetThrusterRef(THRUSTER_HANDLE th, VECTOR3& pos) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    pos = t ? t->pos : VECTOR3{};
}

void VESSEL::GetThrusterDir(THRUSTER_HANDLE th, VECTOR3& dir) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    dir = t ? t->dir : VECTOR3{};
}

// ===================================================================================
// Thruster groups

THGROUP_HANDLE VESSEL::CreateThrusterGroup(THRUSTER_HANDLE* th, int nth, THGROUP_TYPE thgt) const {
    sim::Vessel* v = self(this);
    if (!v || !validGroupType(thgt)) return nullptr;
    std::vector<sim::Thruster*> members;
    std::string idx;
    for (int i = 0; th && i < nth; i++) {
        sim::Thruster* t = findThruster(v, th[i]);
        if (!t) continue;  // unknown handles are left out
        members.push_back(t);
        idx += (idx.empty() ? "" : " ") + std::to_string(thrusterIndex(v, t));
    }
    sim::ThrusterGroup* g = groupOfType(v, thgt);
    if (!g) {
        v->groups.push_back(std::make_unique<sim::ThrusterGroup>());
        g = v->groups.back().get();
        g->type = thgt;
    }
    g->thrusters = members;  // a group of a type that exists is replaced
    v->log("CreateThrusterGroup", [&] { return list({std::to_string((int)thgt), "[" + idx + "]"}); });
    return g;
}

bool VESSEL::DelThrusterGroup(THGROUP_HANDLE& thg, THGROUP_TYPE thgt, bool delth) const {
    sim::Vessel* v = self(this);
    if (!v) return false;
    // Logged even when refused: the order of a module's group calls is what counts
    v->log("DelThrusterGroup", [&] { return list({std::to_string((int)thgt), delth ? "1" : "0"}); });
    sim::ThrusterGroup* g = find(v->groups, thg);
    if (!g || g->type != thgt) return false;
    deleteGroup(v, g, delth);
    thg = nullptr;
    return true;
}

bool VESSEL::DelThrusterGroup(THGROUP_TYPE thgt, bool delth) const {
    sim::Vessel* v = self(this);
    if (!v) return false;
    v->log("DelThrusterGroup", [&] { return list({std::to_string((int)thgt), delth ? "1" : "0"}); });
    sim::ThrusterGroup* g = groupOfType(v, thgt);
    if (!g) return false;
    deleteGroup(v, g, delth);
    return true;
}

THGROUP_HANDLE VESSEL::GetThrusterGroupHandle(THGROUP_TYPE thgt) const {
    sim::Vessel* v = self(this);
    return v ? groupOfType(v, thgt) : nullptr;
}

DWORD VESSEL::GetGroupThrusterCount(THGROUP_TYPE thgt) const {
    sim::Vessel* v = self(this);
    sim::ThrusterGroup* g = v ? groupOfType(v, thgt) : nullptr;
    return g ? (UINT)g->thrusters.size() : 0;
}

THRUSTER_HANDLE VESSEL::GetGroupThruster(THGROUP_TYPE thgt, DWORD idx) const {
    sim::Vessel* v = self(this);
    sim::ThrusterGroup* g = v ? groupOfType(v, thgt) : nullptr;
    return g && idx < g->thrusters.size() ? g->thrusters[idx] : nullptr;
}

void VESSEL::SetThrusterGroupLevel(THGROUP_TYPE thgt, double level) const {
    sim::Vessel* v = self(this);
    sim::ThrusterGroup* g = v ? groupOfType(v, thgt) : nullptr;
    if (!g) return;
    double l = clamp01(level);
    for (sim::Thruster* t : g->thrusters) t->level = l;
    v->log("SetThrusterGroupLevel", [&] { return list({std::to_string((int)thgt), num(l)}); });
}

// The mean level of the group's thrusters.
double VESSEL::GetThrusterGroupLevel(THGROUP_TYPE thgt) const {
    sim::Vessel* v = self(this);
    sim::ThrusterGroup* g = v ? groupOfType(v, thgt) : nullptr;
    if (!g || g->thrusters.empty()) return 0;
    double sum = 0;
    for (sim::Thruster* t : g->thrusters) sum += t->firingLevel();
    return sum / (double)g->thrusters.size();
}

// ===================================================================================
// Exhausts and particle streams

namespace {

UINT addExhaust(sim::Vessel* v, const sim::Exhaust& e, const std::string& args) {
    v->exhausts.push_back(e);
    v->log("AddExhaust", [&] { return args; });
    return (UINT)(v->exhausts.size() - 1);
}

}  // namespace

UINT VESSEL::AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, SURFHANDLE tex) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    if (!t) return (UINT)-1;
    sim::Exhaust e;
    e.form = 0;
    e.thruster = t;
    e.lscale = lscale;
    e.wscale = wscale;
    e.tex = tex;
    return addExhaust(v, e, list({std::to_string(thrusterIndex(v, t)), num(lscale), num(wscale)}));
}

UINT VESSEL::AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, double lofs, SURFHANDLE tex) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    if (!t) return (UINT)-1;
    sim::Exhaust e;
    e.form = 1;
    e.thruster = t;
    e.lscale = lscale;
    e.wscale = wscale;
    e.lofs = lofs;
    e.tex = tex;
    return addExhaust(v, e, list({std::to_string(thrusterIndex(v, t)), num(lscale), num(wscale), num(lofs)}));
}

UINT VESSEL::AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, const VECTOR3& pos, const VECTOR3& dir,
                        SURFHANDLE tex) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    if (!t) return (UINT)-1;
    sim::Exhaust e;
    e.form = 2;
    e.thruster = t;
    e.lscale = lscale;
    e.wscale = wscale;
    e.hasPosDir = true;
    e.pos = pos;
    e.dir = dir;
    e.tex = tex;
    return addExhaust(v, e,
                      list({std::to_string(thrusterIndex(v, t)), num(lscale), num(wscale), vec(pos), vec(dir)}));
}

PSTREAM_HANDLE VESSEL::AddExhaustStream(THRUSTER_HANDLE th, PARTICLESTREAMSPEC* pss) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    if (!t) return nullptr;
    sim::ExhaustStream s;
    s.thruster = t;
    if (pss) {
        s.spec = *pss;
        s.hasSpec = true;
    }
    v->streams.push_back(s);
    v->log("AddExhaustStream", [&] { return std::to_string(thrusterIndex(v, t)); });
    return streamHandle(v->streams.size() - 1);
}

PSTREAM_HANDLE VESSEL::AddExhaustStream(THRUSTER_HANDLE th, const VECTOR3& pos, PARTICLESTREAMSPEC* pss) const {
    sim::Vessel* v = self(this);
    sim::Thruster* t = findThruster(v, th);
    if (!t) return nullptr;
    sim::ExhaustStream s;
    s.thruster = t;
    s.hasPos = true;
    s.pos = pos;
    if (pss) {
        s.spec = *pss;
        s.hasSpec = true;
    }
    v->streams.push_back(s);
    v->log("AddExhaustStream", [&] { return list({std::to_string(thrusterIndex(v, t)), vec(pos)}); });
    return streamHandle(v->streams.size() - 1);
}

// ===================================================================================
// Beacons: the host keeps the module's pointers and reads the specs as they are.

void VESSEL::AddBeacon(BEACONLIGHTSPEC* bs) {
    sim::Vessel* v = self(this);
    if (!v || !bs) return;
    v->beacons.push_back(bs);
    v->log("AddBeacon", [&] { return std::to_string(v->beacons.size() - 1); });
}

bool VESSEL::DelBeacon(BEACONLIGHTSPEC* bs) {
    sim::Vessel* v = self(this);
    if (!v || !bs) return false;
    auto it = std::find(v->beacons.begin(), v->beacons.end(), bs);
    if (it == v->beacons.end()) return false;
    v->log("DelBeacon", [&] { return std::to_string(it - v->beacons.begin()); });
    v->beacons.erase(it);
    return true;
}

void VESSEL::ClearBeacons() {
    sim::Vessel* v = self(this);
    if (!v) return;
    v->beacons.clear();
    v->log("ClearBeacons");
}

const BEACONLIGHTSPEC* VESSEL::GetBeacon(DWORD idx) const {
    sim::Vessel* v = self(this);
    return v && idx < v->beacons.size() ? v->beacons[idx] : nullptr;
}

// ===================================================================================
// Meshes. Indices stay fixed: a deleted mesh leaves an unused slot, which a
// later InsertMesh at that index reuses; InsertMesh beyond the end leaves
// unused slots before the new mesh. A null mesh handle, or a name that
// does not load, still takes its slot so that later indices are as the
// module expects; an unknown non-null handle is refused with (UINT)-1.

UINT VESSEL::AddMesh(MESHHANDLE hMesh, const VECTOR3* ofs) const {
    sim::Vessel* v = self(this);
    if (!v) return (UINT)-1;
    sim::Mesh* m = knownMesh(hMesh);
    if (hMesh && !m) return (UINT)-1;
    UINT i = putMesh(v, (UINT)-1, slotFor(m, ofs));
    v->log("AddMesh", [&] { return meshArgs(m ? m->name : std::string("null"), ofs); });
    return i;
}

UINT VESSEL::AddMesh(const char* meshname, const VECTOR3* ofs) const {
    sim::Vessel* v = self(this);
    if (!v || !meshname) return (UINT)-1;
    UINT i = putMesh(v, (UINT)-1, slotFor(meshname, ofs));
    v->log("AddMesh", [&] { return meshArgs(meshname, ofs); });
    return i;
}

UINT VESSEL::InsertMesh(MESHHANDLE hMesh, UINT idx, const VECTOR3* ofs) const {
    sim::Vessel* v = self(this);
    if (!v) return (UINT)-1;
    sim::Mesh* m = knownMesh(hMesh);
    if (hMesh && !m) return (UINT)-1;
    UINT i = putMesh(v, idx, slotFor(m, ofs));
    v->log("InsertMesh", [&] { return list({m ? m->name : std::string("null"), std::to_string(idx)}); });
    return i;
}

UINT VESSEL::InsertMesh(const char* meshname, UINT idx, const VECTOR3* ofs) const {
    sim::Vessel* v = self(this);
    if (!v || !meshname) return (UINT)-1;
    UINT i = putMesh(v, idx, slotFor(meshname, ofs));
    v->log("InsertMesh", [&] { return list({meshname, std::to_string(idx)}); });
    return i;
}

bool VESSEL::DelMesh(UINT idx, bool retain_anim) const {
    sim::Vessel* v = self(this);
    sim::MeshSlot* s = usedSlot(v, idx);
    if (!s) return false;
    *s = sim::MeshSlot();
    s->used = false;
    if (!retain_anim) sim::dropMeshAnimations(v, (int)idx);
    v->log("DelMesh", [&] { return list({std::to_string(idx), retain_anim ? "1" : "0"}); });
    return true;
}

void VESSEL::ClearMeshes(bool retain_anim) const {
    sim::Vessel* v = self(this);
    if (!v) return;
    v->meshes.clear();
    if (!retain_anim) sim::dropMeshAnimations(v, -1);
    v->log("ClearMeshes", retain_anim ? "1" : "0");
}

void VESSEL::ClearMeshes() const { ClearMeshes(true); }

UINT VESSEL::GetMeshCount() const {
    sim::Vessel* v = self(this);
    return v ? (UINT)v->meshes.size() : 0;
}

const MESHHANDLE VESSEL::GetMeshTemplate(UINT idx) const {
    sim::MeshSlot* s = usedSlot(self(this), idx);
    return s ? s->mesh : nullptr;
}

void VESSEL::SetMeshVisibilityMode(UINT meshidx, WORD mode) const {
    sim::Vessel* v = self(this);
    sim::MeshSlot* s = usedSlot(v, meshidx);
    if (!s) return;
    s->visMode = mode;
    v->log("SetMeshVisibilityMode", [&] { return list({std::to_string(meshidx), std::to_string(mode)}); });
}

WORD VESSEL::GetMeshVisibilityMode(UINT meshidx) const {
    sim::MeshSlot* s = usedSlot(self(this), meshidx);
    return s ? s->visMode : (WORD)0;
}

// ===================================================================================
// Attachments. A parent point holds at most one child, a child hangs on at
// most one parent, and no vessel can become its own ancestor.

ATTACHMENTHANDLE VESSEL::CreateAttachment(bool toparent, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot,
                                          const char* id, bool loose) const {
    sim::Vessel* v = self(this);
    if (!v) return nullptr;
    auto a = std::make_unique<sim::Attachment>();
    a->owner = v;
    a->toParent = toparent;
    a->pos = pos;
    a->dir = dir;
    a->rot = rot;
    a->loose = loose;
    if (id) {
        std::strncpy(a->id, id, sizeof a->id - 1);
        a->id[sizeof a->id - 1] = 0;
    }
    v->attachments.push_back(std::move(a));
    sim::Attachment* h = v->attachments.back().get();
    v->log("CreateAttachment", [&] { return list({toparent ? "1" : "0", vec(pos), vec(dir), vec(rot), h->id}); });
    return h;
}

bool VESSEL::DelAttachment(ATTACHMENTHANDLE attachment) const {
    sim::Vessel* v = self(this);
    if (!v) return false;
    int i = indexOf(v->attachments, attachment);
    if (i < 0) return false;
    unlink(v->attachments[i].get());
    v->log("DelAttachment", [&] { return v->attachments[i]->id; });
    v->attachments.erase(v->attachments.begin() + i);
    return true;
}

void VESSEL::ClearAttachments() const {
    sim::Vessel* v = self(this);
    if (!v) return;
    for (auto& a : v->attachments) unlink(a.get());
    v->attachments.clear();
    v->log("ClearAttachments");
}

void VESSEL::SetAttachmentParams(ATTACHMENTHANDLE attachment, const VECTOR3& pos, const VECTOR3& dir,
                                 const VECTOR3& rot) const {
    sim::Vessel* v = self(this);
    sim::Attachment* a = v ? find(v->attachments, attachment) : nullptr;
    if (!a) return;
    a->pos = pos;
    a->dir = dir;
    a->rot = rot;
    v->log("SetAttachmentParams", [&] { return list({a->id, vec(pos), vec(dir), vec(rot)}); });
    // A vessel held by the point moves with it
    if (a->peer) sim::placeChildren(a->toParent ? a->peer : v);
}

void VESSEL::GetAttachmentParams(ATTACHMENTHANDLE attachment, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const {
    sim::Vessel* v = self(this);
    sim::Attachment* a = v ? find(v->attachments, attachment) : nullptr;
    pos = a ? a->pos : VECTOR3{};
    dir = a ? a->dir : VECTOR3{};
    rot = a ? a->rot : VECTOR3{};
}

const char* VESSEL::GetAttachmentId(ATTACHMENTHANDLE attachment) const {
    sim::Vessel* v = self(this);
    sim::Attachment* a = v ? find(v->attachments, attachment) : nullptr;
    return a ? a->id : nullptr;
}

OBJHANDLE VESSEL::GetAttachmentStatus(ATTACHMENTHANDLE attachment) const {
    sim::Vessel* v = self(this);
    sim::Attachment* a = v ? find(v->attachments, attachment) : nullptr;
    return a ? a->peer : nullptr;
}

DWORD VESSEL::AttachmentCount(bool toparent) const {
    sim::Vessel* v = self(this);
    DWORD n = 0;
    if (v)
        for (auto& a : v->attachments)
            if (a->toParent == toparent) n++;
    return n;
}

// Index among the points of the same kind; (DWORD)-1 for an unknown handle.
DWORD VESSEL::GetAttachmentIndex(ATTACHMENTHANDLE attachment) const {
    sim::Vessel* v = self(this);
    sim::Attachment* a = v ? find(v->attachments, attachment) : nullptr;
    if (!a) return (DWORD)-1;
    DWORD n = 0;
    for (auto& b : v->attachments) {
        if (b.get() == a) return n;
        if (b->toParent == a->toParent) n++;
    }
    return (DWORD)-1;
}

ATTACHMENTHANDLE VESSEL::GetAttachmentHandle(bool toparent, DWORD i) const {
    sim::Vessel* v = self(this);
    if (!v) return nullptr;
    DWORD n = 0;
    for (auto& a : v->attachments) {
        if (a->toParent != toparent) continue;
        if (n++ == i) return a.get();
    }
    return nullptr;
}

bool VESSEL::AttachChild(OBJHANDLE child, ATTACHMENTHANDLE attachment, ATTACHMENTHANDLE child_attachment) const {
    sim::Vessel* v = self(this);
    sim::Vessel* c = sim::world().fromHandle(child);
    if (!v || !c || c == v) return false;
    sim::Attachment* pp = find(v->attachments, attachment);
    sim::Attachment* cp = find(c->attachments, child_attachment);
    if (!pp || !cp || pp->toParent || !cp->toParent) return false;
    if (pp->peer || cp->peer || sim::attachedParent(c)) return false;  // busy
    if (isAncestor(c, v)) return false;                                  // would make a loop
    pp->peer = c;
    pp->peerPoint = cp;
    cp->peer = v;
    cp->peerPoint = pp;
    c->attachedTo = v;
    placeChild(pp);
    sim::placeChildren(c);
    v->log("AttachChild", [&] { return list({c->name, pp->id, cp->id}); });
    return true;
}

bool VESSEL::DetachChild(ATTACHMENTHANDLE attachment, double vel) const {
    sim::Vessel* v = self(this);
    sim::Attachment* pp = v ? find(v->attachments, attachment) : nullptr;
    if (!pp || pp->toParent || !pp->peer) return false;
    std::string name = pp->peer->name;
    detach(pp, vel);
    v->log("DetachChild", [&] { return list({name, pp->id, num(vel)}); });
    return true;
}

// ===================================================================================
// Attitude and navigation modes

int VESSEL::GetAttitudeMode() const {
    sim::Vessel* v = self(this);
    return v ? v->attitudeMode : RCS_NONE;
}

bool VESSEL::SetAttitudeMode(int mode) const {
    sim::Vessel* v = self(this);
    if (!v || mode < RCS_NONE || mode > RCS_LIN) return false;
    bool changed = v->attitudeMode != mode;
    v->attitudeMode = mode;
    v->log("SetAttitudeMode", [&] { return std::to_string(mode); });
    if (changed)
        if (VESSEL2* cb = callbacks(v)) cb->clbkRCSMode(mode);
    return true;
}

// Switches between rotational and linear; an RCS that is off stays off.
int VESSEL::ToggleAttitudeMode() const {
    sim::Vessel* v = self(this);
    if (!v) return RCS_NONE;
    if (v->attitudeMode == RCS_NONE) return RCS_NONE;
    SetAttitudeMode(v->attitudeMode == RCS_ROT ? RCS_LIN : RCS_ROT);
    return v->attitudeMode;
}

namespace {

// Modes 1-6 steer the attitude and exclude each other; hold altitude (7)
// goes with any of them.
bool exclusiveNavmode(int mode) { return mode >= NAVMODE_KILLROT && mode <= NAVMODE_ANTINORMAL; }

void setNavmode(sim::Vessel* v, int mode, bool on) {
    if (v->navmode[mode] == on) return;
    if (on && exclusiveNavmode(mode))
        for (int m = NAVMODE_KILLROT; m <= NAVMODE_ANTINORMAL; m++)
            if (m != mode) setNavmode(v, m, false);
    v->navmode[mode] = on;
    // Hold altitude keeps the altitude it was switched on at.
    if (on && mode == NAVMODE_HOLDALT) v->holdAltitude = length(v->rpos) - sim::bodyOf(v)->radius;
    v->log(on ? "NavmodeOn" : "NavmodeOff", [&] { return std::to_string(mode); });
    if (VESSEL2* cb = callbacks(v)) cb->clbkNavMode(mode, on);
}

bool validNavmode(int mode) { return mode >= NAVMODE_KILLROT && mode <= NAVMODE_HOLDALT; }

}  // namespace

bool VESSEL::ToggleNavmode(int mode) {
    sim::Vessel* v = self(this);
    if (!v || !validNavmode(mode)) return false;
    setNavmode(v, mode, !v->navmode[mode]);
    return true;
}

bool VESSEL::ActivateNavmode(int mode) {
    sim::Vessel* v = self(this);
    if (!v || !validNavmode(mode) || v->navmode[mode]) return false;
    setNavmode(v, mode, true);
    return true;
}

bool VESSEL::DeactivateNavmode(int mode) {
    sim::Vessel* v = self(this);
    if (!v || !validNavmode(mode) || !v->navmode[mode]) return false;
    setNavmode(v, mode, false);
    return true;
}

bool VESSEL::GetNavmodeState(int mode) {
    sim::Vessel* v = self(this);
    return v && validNavmode(mode) && v->navmode[mode];
}

// ===================================================================================
// Nav radios: channel ch tunes 108.0 + 0.05 ch MHz, channels 0..639.

void VESSEL::InitNavRadios(DWORD nnav) const {
    sim::Vessel* v = self(this);
    if (!v) return;
    v->navRecv.assign(std::min<DWORD>(nnav, 64), 0);
    v->log("InitNavRadios", [&] { return std::to_string(v->navRecv.size()); });
}

bool VESSEL::SetNavRecv(DWORD n, DWORD ch) const {
    sim::Vessel* v = self(this);
    if (!v || n >= v->navRecv.size() || ch >= 640) return false;
    v->navRecv[n] = ch;
    v->log("SetNavRecv", [&] { return list({std::to_string(n), std::to_string(ch)}); });
    return true;
}

DWORD VESSEL::GetNavRecv(DWORD n) const {
    sim::Vessel* v = self(this);
    return v && n < v->navRecv.size() ? v->navRecv[n] : 0;
}

float VESSEL::GetNavRecvFreq(DWORD n) const {
    sim::Vessel* v = self(this);
    if (!v || n >= v->navRecv.size()) return 0.0f;
    return (float)(108.0 + 0.05 * v->navRecv[n]);
}

DWORD VESSEL::GetNavCount() const {
    sim::Vessel* v = self(this);
    return v ? (DWORD)v->navRecv.size() : 0;
}

// ===================================================================================
// Aerodynamic control mode

DWORD VESSEL::GetADCtrlMode() const {
    sim::Vessel* v = self(this);
    return v ? v->adCtrlMode : 0;
}

void VESSEL::SetADCtrlMode(DWORD mode) const {
    sim::Vessel* v = self(this);
    if (!v) return;
    bool changed = v->adCtrlMode != mode;
    v->adCtrlMode = mode;
    v->log("SetADCtrlMode", [&] { return std::to_string(mode); });
    if (changed)
        if (VESSEL2* cb = callbacks(v)) cb->clbkADCtrlMode(mode);
}
