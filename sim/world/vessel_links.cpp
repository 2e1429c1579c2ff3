// VESSEL docking ports and attachments: their definitions, docking and
// undocking, attaching and detaching children, and the placement of the
// vessels they join.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sim/world/vessel_def_internal.h"

using namespace sim::def;

namespace {

// The simulator's ALLDOCKS: every port at once.
const UINT kAllDocks = (UINT)-1;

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

// The velocity of a point (global offset from the body) carried rigidly by
// vessel f: a landed vessel turns with its body's surface, a free one about
// its own axes (avel in the simulator's sense, so the turn is about -avel).
VECTOR3 rigidVelocity(const sim::Vessel* f, const VECTOR3& at) {
    if (f->landed) return sim::surfaceVelocity(sim::bodyOf(f), sim::world().mjd, at);
    return f->rvel + crossp(mul(f->rot, -f->avel), at - f->rpos);
}

// Puts vessel `m` so that its point (mpos, mframe) meets the point (fpos,
// fframe) of the fixed vessel `f`: the frames line up in the global frame.
void placeAt(sim::Vessel* f, const VECTOR3& fpos, const MATRIX3& fframe, sim::Vessel* m, const VECTOR3& mpos,
             const MATRIX3& mframe) {
    m->body = f->body;
    m->rot = mul(f->rot, mul(fframe, transposed(mframe)));
    m->rpos = f->rpos + mul(f->rot, fpos) - mul(m->rot, mpos);
    m->rvel = rigidVelocity(f, m->rpos);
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

void placeChildrenOf(sim::Vessel* v, int depth);

// What is docked to a carried vessel rides with it: each mate in turn keeps
// its port on its partner's, as Dock put it there, and takes its own
// children along. `done` holds the vessels placed so far.
void placeDockedTo(sim::Vessel* c, std::vector<sim::Vessel*>& done, int depth) {
    if (depth > 64) return;
    for (auto& d : c->docks) {
        sim::Vessel* m = d->mate;
        if (!m || sim::attachedParent(m) || std::find(done.begin(), done.end(), m) != done.end()) continue;
        if (d->mateIndex < 0 || (size_t)d->mateIndex >= m->docks.size()) continue;
        const sim::Dock* md = m->docks[d->mateIndex].get();
        done.push_back(m);
        placeAt(c, d->pos, pointFrame(-d->dir, d->rot), m, md->pos, pointFrame(md->dir, md->rot));
        placeChildrenOf(m, depth + 1);
        placeDockedTo(m, done, depth + 1);
    }
}

void placeChildrenOf(sim::Vessel* v, int depth) {
    if (!v || depth > 64) return;
    for (auto& a : v->attachments) {
        if (a->toParent || !a->peer || !a->peerPoint) continue;
        placeChild(a.get());
        placeChildrenOf(a->peer, depth + 1);
        if (a->peer->docks.empty()) continue;
        std::vector<sim::Vessel*> done{a->peer};
        placeDockedTo(a->peer, done, depth + 1);
    }
}

// Frees the child held by the parent point pp; the child keeps its position
// and the velocity of its place on the parent, plus vel along the point's
// direction.
void detach(sim::Attachment* pp, double vel) {
    sim::Vessel* parent = pp->owner;
    sim::Vessel* child = pp->peer;
    sim::Attachment* cp = pp->peerPoint;
    if (!child || !cp) return;
    child->rvel = rigidVelocity(parent, child->rpos) + mul(parent->rot, sim::unitOr(pp->dir, _V(0, 0, 0))) * vel;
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


}  // namespace

// ===================================================================================
// Host operations used by the rest of the stand-in

namespace sim {

// Kept with the links (AttachChild and detach): every step asks it of
// every vessel, and the attachment points are then left alone.
sim::Vessel* attachedParent(sim::Vessel* v) { return v ? v->attachedTo : nullptr; }

void placeChildren(sim::Vessel* v) { placeChildrenOf(v, 0); }

bool carriedByParent(sim::Vessel* v) {
    if (!v || v->docks.empty()) return false;
    std::vector<sim::Vessel*> group{v};
    for (size_t i = 0; i < group.size() && group.size() < 256; i++)
        for (const auto& d : group[i]->docks) {
            sim::Vessel* m = d->mate;
            if (!m || std::find(group.begin(), group.end(), m) != group.end()) continue;
            if (sim::attachedParent(m)) return true;
            group.push_back(m);
        }
    return false;
}

void releaseLinks(sim::Vessel* v) {
    if (!v) return;
    for (auto& a : v->attachments) unlink(a.get());
    for (size_t i = 0; i < v->docks.size(); i++) undockPort(v, i);
}

}  // namespace sim

// ===================================================================================
// Docking ports

void VESSEL::SetDockParams(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    if (v->docks.empty()) v->docks.push_back(std::make_unique<sim::Dock>());
    sim::Dock* d = v->docks[0].get();  // what is docked stays docked
    d->pos = pos;
    d->dir = dir;
    d->rot = rot;
    v->log("SetDockParams", [&] { return list({vec(pos), vec(dir), vec(rot)}); });
}

DOCKHANDLE VESSEL::CreateDock(const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot) const {
    sim::Vessel* v = sim::selfOf(this);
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
    sim::Vessel* v = sim::selfOf(this);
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
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    for (size_t i = 0; i < v->docks.size(); i++) undockPort(v, i);
    v->docks.clear();
    v->log("ClearDockDefinitions");
}

UINT VESSEL::DockCount() const {
    sim::Vessel* v = sim::selfOf(this);
    return v ? (UINT)v->docks.size() : 0;
}

DOCKHANDLE VESSEL::GetDockHandle(UINT n) const {
    sim::Vessel* v = sim::selfOf(this);
    return v && n < v->docks.size() ? v->docks[n].get() : nullptr;
}

OBJHANDLE VESSEL::GetDockStatus(DOCKHANDLE hDock) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Dock* d = v ? find(v->docks, hDock) : nullptr;
    return d ? d->mate : nullptr;
}

void VESSEL::GetDockParams(DOCKHANDLE hDock, VECTOR3& pos, VECTOR3& dir, VECTOR3& rot) const {
    sim::Vessel* v = sim::selfOf(this);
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
    sim::Vessel* v = sim::selfOf(this);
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
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return false;
    v->log("Undock", [&] { return std::to_string((int)n); });
    if (n != kAllDocks) return undockPort(v, n);
    bool any = false;
    for (size_t i = 0; i < v->docks.size(); i++) {
        if (exclude && v->docks[i]->mate == exclude) continue;
        any = undockPort(v, i) || any;
    }
    return any;
}

// ===================================================================================
// Attachments. A parent point holds at most one child, a child hangs on at
// most one parent, and no vessel can become its own ancestor.

ATTACHMENTHANDLE VESSEL::CreateAttachment(bool toparent, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot,
                                          const char* id, bool loose) const {
    sim::Vessel* v = sim::selfOf(this);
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
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return false;
    int i = indexOf(v->attachments, attachment);
    if (i < 0) return false;
    unlink(v->attachments[i].get());
    v->log("DelAttachment", [&] { return v->attachments[i]->id; });
    v->attachments.erase(v->attachments.begin() + i);
    return true;
}

void VESSEL::ClearAttachments() const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    for (auto& a : v->attachments) unlink(a.get());
    v->attachments.clear();
    v->log("ClearAttachments");
}

void VESSEL::SetAttachmentParams(ATTACHMENTHANDLE attachment, const VECTOR3& pos, const VECTOR3& dir,
                                 const VECTOR3& rot) const {
    sim::Vessel* v = sim::selfOf(this);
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
    sim::Vessel* v = sim::selfOf(this);
    sim::Attachment* a = v ? find(v->attachments, attachment) : nullptr;
    pos = a ? a->pos : VECTOR3{};
    dir = a ? a->dir : VECTOR3{};
    rot = a ? a->rot : VECTOR3{};
}

const char* VESSEL::GetAttachmentId(ATTACHMENTHANDLE attachment) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Attachment* a = v ? find(v->attachments, attachment) : nullptr;
    return a ? a->id : nullptr;
}

OBJHANDLE VESSEL::GetAttachmentStatus(ATTACHMENTHANDLE attachment) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Attachment* a = v ? find(v->attachments, attachment) : nullptr;
    return a ? a->peer : nullptr;
}

DWORD VESSEL::AttachmentCount(bool toparent) const {
    sim::Vessel* v = sim::selfOf(this);
    DWORD n = 0;
    if (v)
        for (auto& a : v->attachments)
            if (a->toParent == toparent) n++;
    return n;
}

// Index among the points of the same kind; (DWORD)-1 for an unknown handle.
DWORD VESSEL::GetAttachmentIndex(ATTACHMENTHANDLE attachment) const {
    sim::Vessel* v = sim::selfOf(this);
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
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return nullptr;
    DWORD n = 0;
    for (auto& a : v->attachments) {
        if (a->toParent != toparent) continue;
        if (n++ == i) return a.get();
    }
    return nullptr;
}

bool VESSEL::AttachChild(OBJHANDLE child, ATTACHMENTHANDLE attachment, ATTACHMENTHANDLE child_attachment) const {
    sim::Vessel* v = sim::selfOf(this);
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
    sim::Vessel* v = sim::selfOf(this);
    sim::Attachment* pp = v ? find(v->attachments, attachment) : nullptr;
    if (!pp || pp->toParent || !pp->peer) return false;
    std::string name = pp->peer->name;
    detach(pp, vel);
    v->log("DetachChild", [&] { return list({name, pp->id, num(vel)}); });
    return true;
}

