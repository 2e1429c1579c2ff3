// The spaceplanes' animations as data: a table of components (rotations and
// shifts of mesh groups over a range of the animation state) and a table of
// animations that take them in order. The transforms are made once for a
// module and shared by its vessels; a component may instead get a rotation
// of each vessel's own, and may move with an earlier component of its
// animation.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "Orbitersdk.h"

namespace spaceplane {

struct AnimComponentDesc {
    double state0, state1;
    UINT mesh;
    UINT ngroups;
    UINT groups[2];
    bool translate;
    VECTOR3 ref;      // rotation reference point
    VECTOR3 axis;     // rotation axis, or the shift of a translation
    double angle;     // degrees
    int parent = -1;  // component of the same animation (0-based) it moves with
    int own = -1;     // index of the vessel's own rotation, or -1 when shared
};

// The id goes into a field of an ids table kept for the vessel.
template <class Ids>
struct AnimationDesc {
    UINT Ids::*id;
    double initial;
    int ncomponents;  // taken in order from the component table
};

// The same for a table made for each vessel: the id goes where id points
// (a part of the vessel keeping its own animations).
struct AnimationEntry {
    UINT* id;
    double initial;
    int ncomponents;
};

template <class Ids, size_t N>
constexpr int CountComponents(const AnimationDesc<Ids> (&animations)[N]) {
    int n = 0;
    for (const AnimationDesc<Ids>& a : animations) n += a.ncomponents;
    return n;
}

// The shared transforms of a component table, with the group lists of every
// component. They stay for the life of the module: the host keeps pointers
// to them. The transforms have no virtual destructor, so each kind is kept
// as its own type.
template <size_t N>
class AnimTransforms {
public:
    explicit AnimTransforms(const AnimComponentDesc (&components)[N]) : components_(components) {
        // Reserved in full, so that the pointers to the elements stay valid.
        rotations_.reserve(N);
        translations_.reserve(N);
        for (size_t k = 0; k < N; k++) {
            const AnimComponentDesc& c = components[k];
            groups_[k] = {c.groups[0], c.groups[1]};
            if (c.own >= 0) continue;
            if (c.translate) {
                translations_.emplace_back(c.mesh, groups_[k].data(), c.ngroups, c.axis);
                shared_[k] = &translations_.back();
            } else {
                rotations_.emplace_back(c.mesh, groups_[k].data(), c.ngroups, c.ref, c.axis, Angle(c));
                shared_[k] = &rotations_.back();
            }
        }
    }
    AnimTransforms(const AnimTransforms&) = delete;
    AnimTransforms& operator=(const AnimTransforms&) = delete;

    // Creates the animations on a vessel, in table order, storing their ids
    // in the vessel; components with an own rotation get it made in own[].
    template <class Ids, size_t A>
    void Create(const VESSEL& vessel, Ids& ids, const AnimationDesc<Ids> (&animations)[A],
                std::optional<MGROUP_ROTATE>* own = nullptr) {
        size_t k = 0;
        for (const AnimationDesc<Ids>& a : animations)
            if (!CreateOne(vessel, ids.*a.id, a.initial, a.ncomponents, k, own)) return;
    }
    template <size_t A>
    void Create(const VESSEL& vessel, const AnimationEntry (&animations)[A],
                std::optional<MGROUP_ROTATE>* own = nullptr) {
        size_t k = 0;
        for (const AnimationEntry& a : animations)
            if (!CreateOne(vessel, *a.id, a.initial, a.ncomponents, k, own)) return;
    }

private:
    // One animation and its components from component k on; false when a
    // component wants an own rotation and none were given.
    bool CreateOne(const VESSEL& vessel, UINT& id, double initial, int ncomponents, size_t& k,
                   std::optional<MGROUP_ROTATE>* own) {
        UINT anim = vessel.CreateAnimation(initial);
        id = anim;
        std::vector<ANIMATIONCOMPONENT_HANDLE> made;
        for (int c = 0; c < ncomponents && k < N; c++, k++) {
            const AnimComponentDesc& d = components_[k];
            MGROUP_TRANSFORM* trans = shared_[k];
            if (d.own >= 0) {
                if (!own) return false;
                trans = &own[d.own].emplace(d.mesh, groups_[k].data(), d.ngroups, d.ref, d.axis, Angle(d));
            }
            ANIMATIONCOMPONENT_HANDLE parent =
                d.parent >= 0 && static_cast<size_t>(d.parent) < made.size() ? made[d.parent] : nullptr;
            made.push_back(vessel.AddAnimationComponent(anim, d.state0, d.state1, trans, parent));
        }
        return true;
    }

    static float Angle(const AnimComponentDesc& c) { return static_cast<float>(c.angle * RAD); }

    const AnimComponentDesc (&components_)[N];
    std::array<std::array<UINT, 2>, N> groups_{};
    std::vector<MGROUP_ROTATE> rotations_;
    std::vector<MGROUP_TRANSLATE> translations_;
    std::array<MGROUP_TRANSFORM*, N> shared_{};
};

}  // namespace spaceplane
