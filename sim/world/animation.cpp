// Animations of a vessel: numbered from 0 in creation order, each with its
// state (0..1) and components that transform mesh groups over a range of the
// state. The transforms belong to the module; the host keeps the pointers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "sim/host.h"


namespace {

// Keeps each vessel's list of animations and works out where a mesh point stands under their
// current states. The VESSEL methods turn the interface pointer into the host's record, find a
// live animation by its number, then edit its components or store a state from which no geometry
// is computed yet. animatedPoint later reads the states and transforms to move a point. Records
// are shared through raw pointers: handles and parent links point at components that the
// animations own, so removal goes through removeComponents, which clears the links first. A parent
// must be added before the components that name it.
sim::Vessel* self(const VESSEL* vs) { return vs ? sim::world().fromHandle(vs->GetHandle()) : nullptr; }

// Null stands for no vessel, a number out of range or a deleted animation alike, so a caller that
// gets a non-null result may also use v without a further check. The number is a plain index,
// which is why deleted animations keep their slot: after deleting 1 of 0, 1, 2, number 2 still
// finds its own animation and the next one created is 3.
sim::Animation* liveAnimation(sim::Vessel* v, UINT anim) {
    if (!v || anim >= v->animations.size() || v->animations[anim]->deleted) return nullptr;
    return v->animations[anim].get();
}

// The handle is only compared with the addresses of components held now and is not read through
// until one matches, so a stale handle gives null. The search covers every animation of the
// vessel, which lets a parent sit in a different animation from its child.
sim::AnimComponent* componentOf(sim::Vessel* v, const void* h) {
    if (!v || !h) return nullptr;
    for (auto& a : v->animations)
        for (auto& c : a->components)
            if (c.get() == h) return c.get();
    return nullptr;
}

std::string num(double d) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", d);
    return b;
}

// Removes the components of one animation that match, and lets the
// components that had one of them as parent go without a parent.
template <class Pred>
void removeComponents(sim::Vessel* v, sim::Animation* a, Pred match) {
    // The matches are gathered before anything is freed, because the parent links have to be
    // compared with them across the whole vessel. Erasing first would leave children in other
    // animations pointing at freed components. A child is cut loose, not handed to its
    // grandparent: with A parent of B and B parent of C, removing B leaves C with no parent.
    std::vector<sim::AnimComponent*> gone;
    for (auto& c : a->components)
        if (match(c.get())) gone.push_back(c.get());
    if (gone.empty()) return;
    for (auto& other : v->animations)
        for (auto& c : other->components)
            if (std::find(gone.begin(), gone.end(), c->parent) != gone.end()) c->parent = nullptr;
    a->components.erase(std::remove_if(a->components.begin(), a->components.end(),
                                       [&](const std::unique_ptr<sim::AnimComponent>& c) {
                                           return std::find(gone.begin(), gone.end(), c.get()) != gone.end();
                                       }),
                        a->components.end());
}

}  // namespace

namespace sim {

// Returns the number of problems reported. A missing mesh, an unloaded mesh or a missing group
// list counts once and ends the component's check, since each later test reads what the earlier
// one established. Bad groups count one by one: the list 0, 3, 5 on a mesh of 3 groups gives two
// reports.
int checkAnimationGroups(sim::Vessel* v) {
    if (!v) return 0;
    int reported = 0;
    for (size_t ai = 0; ai < v->animations.size(); ai++) {
        const Animation& a = *v->animations[ai];
        if (a.deleted) continue;
        for (size_t ci = 0; ci < a.components.size(); ci++) {
            const MGROUP_TRANSFORM* t = a.components[ci]->trans;
            if (!t) continue;
            std::string where = "vessel " + v->name + ", animation " + std::to_string(ai) + ", component " +
                                std::to_string(ci) + ": ";
            const MeshSlot* slot =
                t->mesh < v->meshes.size() && v->meshes[t->mesh].used ? &v->meshes[t->mesh] : nullptr;
            if (!slot) {
                world().report(std::string(), 0,
                               where + "mesh " + std::to_string(t->mesh) + " does not exist on the vessel");
                reported++;
                continue;
            }
            if (!slot->mesh) {
                world().report(std::string(), 0,
                               where + "mesh " + std::to_string(t->mesh) + " (" + slot->name +
                                   ") was not loaded, so it has none of the groups named");
                reported++;
                continue;
            }
            size_t ngroups = slot->mesh->groups.size();
            if (t->ngrp > 0 && !t->grp) {
                world().report(std::string(), 0,
                               where + "mesh " + std::to_string(t->mesh) + " has no group list for " +
                                   std::to_string(t->ngrp) + " groups");
                reported++;
                continue;
            }
            for (UINT g = 0; g < t->ngrp; g++) {
                if (t->grp[g] < ngroups) continue;
                world().report(std::string(), 0,
                               where + "mesh " + std::to_string(t->mesh) + " (" + slot->name + ") has no group " +
                                   std::to_string(t->grp[g]) + " (it has " + std::to_string(ngroups) + " groups)");
                reported++;
            }
        }
    }
    return reported;
}

// A negative mesh matches components on any mesh. The animations themselves stay, with their
// numbers and states, so a module can go on using the numbers it holds.
void dropMeshAnimations(sim::Vessel* v, int mesh) {
    if (!v) return;
    for (auto& a : v->animations)
        removeComponents(v, a.get(), [mesh](const AnimComponent* c) {
            return c->trans && (mesh < 0 || c->trans->mesh == (UINT)mesh);
        });
}

}  // namespace sim

UINT VESSEL::CreateAnimation(double initial_state) const {
    sim::Vessel* v = self(this);
    if (!v) return (UINT)-1;
    auto a = std::make_unique<sim::Animation>();
    // defState remains the reference pose from here on, as SetAnimation changes state alone;
    // animatedPoint measures travel from it.
    a->defState = a->state = initial_state;
    v->animations.push_back(std::move(a));
    UINT id = (UINT)(v->animations.size() - 1);
    v->log("CreateAnimation", [&] { return num(initial_state); });
    return id;
}

ANIMATIONCOMPONENT_HANDLE VESSEL::AddAnimationComponent(UINT anim, double state0, double state1,
                                                        MGROUP_TRANSFORM* trans,
                                                        ANIMATIONCOMPONENT_HANDLE parent) const {
    sim::Vessel* v = self(this);
    sim::Animation* a = liveAnimation(v, anim);
    if (!a || !trans) return nullptr;
    sim::AnimComponent* p = componentOf(v, parent);
    if (parent && !p) return nullptr;  // a parent that is not this vessel's component
    auto c = std::make_unique<sim::AnimComponent>();
    c->state0 = state0;
    c->state1 = state1;
    // Only the pointer is stored, so the module must keep the transform alive and in place for as
    // long as the component exists.
    c->trans = trans;
    // Parent links are set only here, to a component that already exists, and later only cleared.
    // Chains therefore cannot form a loop, which the climb in animatedPoint needs in order to end.
    c->parent = p;
    a->components.push_back(std::move(c));
    v->log("AddAnimationComponent", [&] { return std::to_string(anim) + "," + num(state0) + "," + num(state1) + "," +
                                        std::to_string(trans->mesh); });
    // The handle is the component's own address. It stays valid when the vector grows, because the
    // vector moves the owning pointers and not the components.
    return a->components.back().get();
}

bool VESSEL::SetAnimation(UINT anim, double state) const {
    sim::Vessel* v = self(this);
    sim::Animation* a = liveAnimation(v, anim);
    if (!a) return false;
    // Clamps to 0..1, so 1.3 is stored as 1. Writing the lower test as !(state > 0) also sends NaN
    // to 0.
    sim::setChanged(a->state, !(state > 0) ? 0 : (state > 1 ? 1 : state));
    v->log("SetAnimation", [&] { return std::to_string(anim) + "," + num(a->state); });
    return true;
}

double VESSEL::GetAnimation(UINT anim) const {
    sim::Animation* a = liveAnimation(self(this), anim);
    // A missing animation reads as 0, the same as one at its start.
    return a ? a->state : 0;
}

// The identifier stays taken; the animation loses its components.
bool VESSEL::DelAnimation(UINT anim) const {
    sim::Vessel* v = self(this);
    sim::Animation* a = liveAnimation(v, anim);
    if (!a) return false;
    removeComponents(v, a, [](const sim::AnimComponent*) { return true; });
    a->deleted = true;
    v->log("DelAnimation", [&] { return std::to_string(anim); });
    return true;
}

bool VESSEL::DelAnimationComponent(UINT anim, ANIMATIONCOMPONENT_HANDLE hAC) {
    sim::Vessel* v = self(this);
    sim::Animation* a = liveAnimation(v, anim);
    if (!a || !hAC) return false;
    size_t before = a->components.size();
    removeComponents(v, a, [hAC](const sim::AnimComponent* c) { return c == hAC; });
    // An unchanged count means the handle is not a component of this animation, even if it belongs
    // to another one of the vessel.
    if (a->components.size() == before) return false;
    v->log("DelAnimationComponent", [&] { return std::to_string(anim); });
    return true;
}

namespace {

// Fraction of a component's travel at an animation state: 0 before its
// range, 1 after it, linear in between.
double travel(const sim::AnimComponent& c, double state) {
    // An empty or reversed range acts as a switch at state0, which also avoids dividing by zero:
    // with both ends at 0.5, state 0.49 gives 0 and 0.5 gives 1. A range of 0.2 to 0.6 at state
    // 0.3 gives 0.25.
    if (!(c.state1 > c.state0)) return state >= c.state0 ? 1 : 0;
    double f = (state - c.state0) / (c.state1 - c.state0);
    return f < 0 ? 0 : (f > 1 ? 1 : f);
}

// Rotation of p about the line through ref along axis by angle (rad), by
// Rodrigues' formula.
VECTOR3 rotateAbout(const VECTOR3& p, const VECTOR3& ref, const VECTOR3& axis, double angle) {
    double n = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // An axis without length has no direction to normalise, so the point stays put.
    if (!(n > 0) || angle == 0) return p;
    VECTOR3 k{axis.x / n, axis.y / n, axis.z / n};
    VECTOR3 v{p.x - ref.x, p.y - ref.y, p.z - ref.z};
    double c = std::cos(angle), s = std::sin(angle), kv = k.x * v.x + k.y * v.y + k.z * v.z;
    // Cross product of the unit axis and the offset, which fixes the sense of the turn: a quarter
    // turn about y through the origin takes (1, 0, 0) to (0, 0, -1).
    VECTOR3 kxv{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    return VECTOR3{ref.x + v.x * c + kxv.x * s + k.x * kv * (1 - c), ref.y + v.y * c + kxv.y * s + k.y * kv * (1 - c),
                   ref.z + v.z * c + kxv.z * s + k.z * kv * (1 - c)};
}

// Applies one component's transform at fraction f of its travel.
VECTOR3 applyComponent(const sim::AnimComponent& c, double f, VECTOR3 p) {
    // f is a difference of two travels, so it runs from -1 to 1; a negative value turns or shifts
    // back from the initial pose.
    if (!c.trans || f == 0) return p;
    switch (c.trans->Type()) {
    case MGROUP_TRANSFORM::ROTATE: {
        auto* r = static_cast<const MGROUP_ROTATE*>(c.trans);
        return rotateAbout(p, r->ref, r->axis, r->angle * f);
    }
    case MGROUP_TRANSFORM::TRANSLATE: {
        auto* t = static_cast<const MGROUP_TRANSLATE*>(c.trans);
        return VECTOR3{p.x + t->shift.x * f, p.y + t->shift.y * f, p.z + t->shift.z * f};
    }
    case MGROUP_TRANSFORM::SCALE: {
        auto* s = static_cast<const MGROUP_SCALE*>(c.trans);
        // Interpolates from 1 and not from 0, so a part keeps its size at f = 0: a scale of 3 at f
        // = 0.5 gives 2.
        auto lerp = [f](double k) { return 1 + (k - 1) * f; };
        return VECTOR3{s->ref.x + (p.x - s->ref.x) * lerp(s->scale.x), s->ref.y + (p.y - s->ref.y) * lerp(s->scale.y),
                       s->ref.z + (p.z - s->ref.z) * lerp(s->scale.z)};
    }
    default:
        return p;
    }
}

bool movesGroup(const sim::AnimComponent& c, UINT mesh, UINT group) {
    // A transform without a group list moves no group here, whatever its count says.
    if (!c.trans || c.trans->mesh != mesh || !c.trans->grp) return false;
    for (UINT i = 0; i < c.trans->ngrp; i++)
        if (c.trans->grp[i] == group) return true;
    return false;
}

}  // namespace

namespace sim {

// p is given as the mesh stands at the initial states. Components act in creation order, each on
// the result of the one before. Only travel beyond the initial state is applied: over a range of 0
// to 1, an initial state of 0.5 and a current state of 1 give half the full motion.
VECTOR3 animatedPoint(Vessel* v, UINT mesh, UINT group, const VECTOR3& p) {
    if (!v) return p;
    // Which animation owns each component, for the parents' states.
    auto stateOf = [v](const AnimComponent* c, double& state, double& initial) {
        for (auto& a : v->animations)
            for (auto& own : a->components)
                if (own.get() == c) {
                    state = a->state;
                    initial = a->defState;
                    return !a->deleted;
                }
        return false;
    };
    VECTOR3 q = p;
    for (auto& a : v->animations) {
        if (a->deleted) continue;
        for (auto& c : a->components) {
            if (!movesGroup(*c, mesh, group)) continue;
            // The mesh stands as at the animation's initial state.
            q = applyComponent(*c, travel(*c, a->state) - travel(*c, a->defState), q);
            // The component's own motion comes first, then its parents' from the inside out, so
            // its reference point and axis are used as given in the unmoved pose. Each parent
            // moves by the state of the animation that owns it, which may differ from a, and it
            // carries the point whether or not its own list names the group.
            for (const AnimComponent* up = c->parent; up; up = up->parent) {
                double s = 0, s0 = 0;
                if (!stateOf(up, s, s0)) break;
                q = applyComponent(*up, travel(*up, s) - travel(*up, s0), q);
            }
        }
    }
    return q;
}

}  // namespace sim
