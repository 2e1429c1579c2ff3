// Animations of a vessel: numbered from 0 in creation order, each with its
// state (0..1) and components that transform mesh groups over a range of the
// state. The transforms belong to the module; the host keeps the pointers.
#include <algorithm>
#include <cstdio>
#include <string>

#include "sim/host.h"


namespace {

// Goes from the module's interface to the host's own vessel by its handle, not by the pointer
// inside VESSEL. Callers take a null result as no such vessel and return their failure value.
sim::Vessel* self(const VESSEL* vs) { return vs ? sim::world().fromHandle(vs->GetHandle()) : nullptr; }

// Deleted animations stay in the list, so a number within range is not enough. With three
// animations and number 1 deleted, 0 and 2 give an animation while 1 and 3 give null. The range
// test has to come before the indexing.
sim::Animation* liveAnimation(sim::Vessel* v, UINT anim) {
    if (!v || anim >= v->animations.size() || v->animations[anim]->deleted) return nullptr;
    return v->animations[anim].get();
}

// Compares h with the addresses of the components the vessel still has and never looks inside it,
// so a handle from another vessel gives null. The search covers all animations, which lets a
// parent belong to a different one.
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
    std::vector<sim::AnimComponent*> gone;
    for (auto& c : a->components)
        if (match(c.get())) gone.push_back(c.get());
    if (gone.empty()) return;
    // Children may sit in other animations, so the whole vessel is searched. This has to precede
    // the erase, or a surviving component would keep a pointer to a destroyed parent.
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

// Returns the number of problems reported, not of components: a missing or unloaded mesh counts
// once, while each bad group counts by itself. For a mesh of 5 groups and the list 0, 5, 7, both 5
// and 7 are reported and 2 is added.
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

// A negative mesh matches every component that has a transform. The animations themselves stay,
// with their numbers and states, even when they end up empty.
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
    c->trans = trans;
    c->parent = p;
    a->components.push_back(std::move(c));
    v->log("AddAnimationComponent", [&] { return std::to_string(anim) + "," + num(state0) + "," + num(state1) + "," +
                                        std::to_string(trans->mesh); });
    // The list holds unique_ptr, so the component's address stays the same when the list grows,
    // and the handle is valid until the component is removed.
    return a->components.back().get();
}

bool VESSEL::SetAnimation(UINT anim, double state) const {
    sim::Vessel* v = self(this);
    sim::Animation* a = liveAnimation(v, anim);
    if (!a) return false;
    // The negated comparison also turns NaN into 0, since NaN > 0 is false. Thus -0.2 gives 0, 0.4
    // stays and 1.7 gives 1.
    a->state = !(state > 0) ? 0 : (state > 1 ? 1 : state);
    v->log("SetAnimation", [&] { return std::to_string(anim) + "," + num(a->state); });
    return true;
}

// 0 is also the answer for a number that is unknown or deleted, so it does not prove that the
// animation exists.
double VESSEL::GetAnimation(UINT anim) const {
    sim::Animation* a = liveAnimation(self(this), anim);
    return a ? a->state : 0;
}

// The identifier stays taken; the animation loses its components.
bool VESSEL::DelAnimation(UINT anim) const {
    sim::Vessel* v = self(this);
    sim::Animation* a = liveAnimation(v, anim);
    if (!a) return false;
    removeComponents(v, a, [](const sim::AnimComponent*) { return true; });
    // The entry is marked and not erased, because erasing it would shift the later numbers, which
    // modules hold.
    a->deleted = true;
    v->log("DelAnimation", [&] { return std::to_string(anim); });
    return true;
}

bool VESSEL::DelAnimationComponent(UINT anim, ANIMATIONCOMPONENT_HANDLE hAC) {
    sim::Vessel* v = self(this);
    sim::Animation* a = liveAnimation(v, anim);
    if (!a || !hAC) return false;
    size_t before = a->components.size();
    // Only the named animation is searched, so the handle of a component elsewhere removes nothing
    // and the size comparison below returns false. Children of the removed component stay, without
    // a parent.
    removeComponents(v, a, [hAC](const sim::AnimComponent* c) { return c == hAC; });
    if (a->components.size() == before) return false;
    v->log("DelAnimationComponent", [&] { return std::to_string(anim); });
    return true;
}
