// VESSEL meshes, beacons, exhausts and particle streams: what the
// vessel shows.
#include <cstdint>
#include <string>

#include "sim/world/vessel_def_internal.h"

using namespace sim::def;

namespace {

// A particle stream's handle: its index in the vessel's list, one up, so
// that no handle is null.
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
// Exhausts and particle streams

namespace {

UINT addExhaust(sim::Vessel* v, const sim::Exhaust& e, const std::string& args) {
    v->exhausts.push_back(e);
    v->log("AddExhaust", [&] { return args; });
    return (UINT)(v->exhausts.size() - 1);
}

}  // namespace

UINT VESSEL::AddExhaust(THRUSTER_HANDLE th, double lscale, double wscale, SURFHANDLE tex) const {
    sim::Vessel* v = sim::selfOf(this);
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
    sim::Vessel* v = sim::selfOf(this);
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
    sim::Vessel* v = sim::selfOf(this);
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
    sim::Vessel* v = sim::selfOf(this);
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
    sim::Vessel* v = sim::selfOf(this);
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
    sim::Vessel* v = sim::selfOf(this);
    if (!v || !bs) return;
    v->beacons.push_back(bs);
    v->log("AddBeacon", [&] { return std::to_string(v->beacons.size() - 1); });
}

bool VESSEL::DelBeacon(BEACONLIGHTSPEC* bs) {
    sim::Vessel* v = sim::selfOf(this);
    if (!v || !bs) return false;
    auto it = std::find(v->beacons.begin(), v->beacons.end(), bs);
    if (it == v->beacons.end()) return false;
    v->log("DelBeacon", [&] { return std::to_string(it - v->beacons.begin()); });
    v->beacons.erase(it);
    return true;
}

void VESSEL::ClearBeacons() {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    v->beacons.clear();
    v->log("ClearBeacons");
}

const BEACONLIGHTSPEC* VESSEL::GetBeacon(DWORD idx) const {
    sim::Vessel* v = sim::selfOf(this);
    return v && idx < v->beacons.size() ? v->beacons[idx] : nullptr;
}

// ===================================================================================
// Meshes. Indices stay fixed: a deleted mesh leaves an unused slot, which a
// later InsertMesh at that index reuses; InsertMesh beyond the end leaves
// unused slots before the new mesh. A null mesh handle, or a name that
// does not load, still takes its slot so that later indices are as the
// module expects; an unknown non-null handle is refused with (UINT)-1.

UINT VESSEL::AddMesh(MESHHANDLE hMesh, const VECTOR3* ofs) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return (UINT)-1;
    sim::Mesh* m = knownMesh(hMesh);
    if (hMesh && !m) return (UINT)-1;
    UINT i = putMesh(v, (UINT)-1, slotFor(m, ofs));
    v->log("AddMesh", [&] { return meshArgs(m ? m->name : std::string("null"), ofs); });
    return i;
}

UINT VESSEL::AddMesh(const char* meshname, const VECTOR3* ofs) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v || !meshname) return (UINT)-1;
    UINT i = putMesh(v, (UINT)-1, slotFor(meshname, ofs));
    v->log("AddMesh", [&] { return meshArgs(meshname, ofs); });
    return i;
}

UINT VESSEL::InsertMesh(MESHHANDLE hMesh, UINT idx, const VECTOR3* ofs) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return (UINT)-1;
    sim::Mesh* m = knownMesh(hMesh);
    if (hMesh && !m) return (UINT)-1;
    UINT i = putMesh(v, idx, slotFor(m, ofs));
    v->log("InsertMesh", [&] { return list({m ? m->name : std::string("null"), std::to_string(idx)}); });
    return i;
}

UINT VESSEL::InsertMesh(const char* meshname, UINT idx, const VECTOR3* ofs) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v || !meshname) return (UINT)-1;
    UINT i = putMesh(v, idx, slotFor(meshname, ofs));
    v->log("InsertMesh", [&] { return list({meshname, std::to_string(idx)}); });
    return i;
}

bool VESSEL::DelMesh(UINT idx, bool retain_anim) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::MeshSlot* s = usedSlot(v, idx);
    if (!s) return false;
    *s = sim::MeshSlot();
    s->used = false;
    if (!retain_anim) sim::dropMeshAnimations(v, (int)idx);
    v->log("DelMesh", [&] { return list({std::to_string(idx), retain_anim ? "1" : "0"}); });
    return true;
}

void VESSEL::ClearMeshes(bool retain_anim) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    v->meshes.clear();
    if (!retain_anim) sim::dropMeshAnimations(v, -1);
    v->log("ClearMeshes", retain_anim ? "1" : "0");
}

void VESSEL::ClearMeshes() const { ClearMeshes(true); }

UINT VESSEL::GetMeshCount() const {
    sim::Vessel* v = sim::selfOf(this);
    return v ? (UINT)v->meshes.size() : 0;
}

const MESHHANDLE VESSEL::GetMeshTemplate(UINT idx) const {
    sim::MeshSlot* s = usedSlot(sim::selfOf(this), idx);
    return s ? s->mesh : nullptr;
}

void VESSEL::SetMeshVisibilityMode(UINT meshidx, WORD mode) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::MeshSlot* s = usedSlot(v, meshidx);
    if (!s) return;
    s->visMode = mode;
    v->log("SetMeshVisibilityMode", [&] { return list({std::to_string(meshidx), std::to_string(mode)}); });
}

WORD VESSEL::GetMeshVisibilityMode(UINT meshidx) const {
    sim::MeshSlot* s = usedSlot(sim::selfOf(this), meshidx);
    return s ? s->visMode : (WORD)0;
}

