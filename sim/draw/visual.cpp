// Visuals: what the host keeps of a vessel while it is seen. A visual holds
// its own copy of the vessel's mesh vertices; MeshgroupTransform moves them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "sim/host.h"

namespace sim {

namespace {

// The visuals by handle.
using Store = std::unordered_map<const Visual*, std::unique_ptr<Visual>>;
Store& store() {
    static Store visuals;
    return visuals;
}

bool inWorld(const Vessel* v) { return world().vessels.contains(v); }

// Drops visuals whose vessel has gone without destroying them (a world
// reset under a test). Run when the store has doubled since the last time,
// so that making n visuals costs time linear in n.
void prune() {
    static size_t next = 64;
    auto& s = store();
    if (s.size() < next) return;
    for (auto it = s.begin(); it != s.end();) {
        const Visual* vis = it->second.get();
        if (!inWorld(vis->vessel) || vis->vessel->visual != vis)
            it = s.erase(it);
        else
            ++it;
    }
    next = 2 * s.size() + 64;
}

// Brings the copy of one mesh in line with the mesh the vessel has there.
Visual::MeshCopy* syncMesh(Visual* vis, size_t index) {
    Vessel* v = vis->vessel;
    if (vis->meshes.size() < v->meshes.size()) vis->meshes.resize(v->meshes.size());
    if (index >= v->meshes.size()) return nullptr;
    const MeshSlot& slot = v->meshes[index];
    Visual::MeshCopy& copy = vis->meshes[index];
    const Mesh* mesh = slot.used ? slot.mesh : nullptr;
    if (copy.source != mesh) {
        copy.source = mesh;
        copy.groups.clear();
        if (mesh) {
            for (const MESHGROUP& g : mesh->groups) {
                if (g.Vtx)
                    copy.groups.emplace_back(g.Vtx, g.Vtx + g.nVtx);
                else
                    copy.groups.emplace_back();
            }
        }
    }
    return mesh ? &copy : nullptr;
}

// Rotation of p about the axis through ref (right-hand rule, axis normalised).
void rotate(NTVERTEX& vtx, const VECTOR3& ref, const VECTOR3& axis, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](const VECTOR3& p) {
        return p * c + crossp(axis, p) * s + axis * (dotp(axis, p) * (1 - c));
    };
    VECTOR3 p = turn(_V(vtx.x, vtx.y, vtx.z) - ref) + ref;
    VECTOR3 n = turn(_V(vtx.nx, vtx.ny, vtx.nz));
    vtx.x = (float)p.x, vtx.y = (float)p.y, vtx.z = (float)p.z;
    vtx.nx = (float)n.x, vtx.ny = (float)n.y, vtx.nz = (float)n.z;
}

void apply(std::vector<NTVERTEX>& group, const MESHGROUP_TRANSFORM& mt) {
    for (NTVERTEX& vtx : group) {
        switch (mt.transform) {
        case MESHGROUP_TRANSFORM::ROTATE: {
            VECTOR3 axis = unitOr(mt.P.rotparam.axis, _V(0, 0, 0));
            rotate(vtx, mt.P.rotparam.ref, axis, mt.P.rotparam.angle);
            break;
        }
        case MESHGROUP_TRANSFORM::TRANSLATE:
            vtx.x += (float)mt.P.transparam.shift.x;
            vtx.y += (float)mt.P.transparam.shift.y;
            vtx.z += (float)mt.P.transparam.shift.z;
            break;
        case MESHGROUP_TRANSFORM::SCALE:
            vtx.x *= (float)mt.P.scaleparam.scale.x;
            vtx.y *= (float)mt.P.scaleparam.scale.y;
            vtx.z *= (float)mt.P.scaleparam.scale.z;
            break;
        }
    }
}

}  // namespace

Visual* visualOf(Vessel* v) {
    if (!v || !v->visual) return nullptr;
    auto it = store().find(static_cast<const Visual*>(v->visual));
    return it != store().end() && it->second->vessel == v ? it->second.get() : nullptr;
}

Visual* createVisual(Vessel* v) {
    if (!v) return nullptr;
    if (Visual* vis = visualOf(v)) return vis;
    prune();
    auto made = std::make_unique<Visual>();
    Visual* vis = made.get();
    store().emplace(vis, std::move(made));
    vis->vessel = v;
    v->visual = vis;
    for (size_t i = 0; i < v->meshes.size(); ++i) syncMesh(vis, i);
    v->log("clbkVisualCreated");
    sim::CallbackScope scope;  // a vessel deleted in its callback goes when the call ends
    if (v->iface) static_cast<VESSEL2*>(v->iface)->clbkVisualCreated(vis, 1);
    return vis;
}

void destroyVisual(Vessel* v) {
    Visual* vis = visualOf(v);
    if (!vis) return;
    v->log("clbkVisualDestroyed");
    sim::CallbackScope scope;  // a vessel deleted in its callback goes when the call ends
    if (v->iface) static_cast<VESSEL2*>(v->iface)->clbkVisualDestroyed(vis, 1);
    v->visual = nullptr;
    store().erase(vis);
}

const std::vector<NTVERTEX>* visualVertices(Vessel* v, UINT mesh, UINT group) {
    Visual* vis = visualOf(v);
    if (!vis) return nullptr;
    Visual::MeshCopy* copy = syncMesh(vis, mesh);
    if (!copy || group >= copy->groups.size()) return nullptr;
    return &copy->groups[group];
}

std::vector<UINT> drawnGroups(Vessel* v, UINT mesh) {
    std::vector<UINT> drawn;
    Visual* vis = visualOf(v);
    if (!vis || !syncMesh(vis, mesh)) return drawn;
    const Mesh* m = v->meshes[mesh].mesh;
    for (size_t g = 0; g < m->groups.size(); g++)
        if (!(m->groups[g].UsrFlag & kHiddenGroupFlag)) drawn.push_back((UINT)g);
    return drawn;
}

}  // namespace sim

using namespace sim;

VISHANDLE* oapiObjectVisualPtr(OBJHANDLE hObject) {
    sim::Vessel* v = world().fromHandle(hObject);
    return v ? &v->visual : nullptr;
}

bool VESSEL::MeshgroupTransform(VISHANDLE vis, const MESHGROUP_TRANSFORM& mt) const {
    sim::Vessel* v = world().fromHandle(GetHandle());
    if (!v || !vis || vis != v->visual) return false;
    Visual* visual = visualOf(v);
    if (!visual || mt.nmesh < 0) return false;
    Visual::MeshCopy* copy = syncMesh(visual, (size_t)mt.nmesh);
    if (!copy) return false;
    if (mt.ngrp < -1 || (mt.ngrp >= 0 && (size_t)mt.ngrp >= copy->groups.size())) return false;
    if (mt.ngrp == -1) {
        for (auto& group : copy->groups) apply(group, mt);
    } else {
        apply(copy->groups[(size_t)mt.ngrp], mt);
    }
    visual->transforms.push_back(mt);
    v->log("MeshgroupTransform", [&] {
        std::ostringstream args;
        args << "mesh " << mt.nmesh << " group " << mt.ngrp << " type " << (int)mt.transform;
        return args.str();
    });
    return true;
}
