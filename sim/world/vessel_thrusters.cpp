// VESSEL thrusters and thruster groups: their definitions, levels and
// resources.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sim/world/vessel_def_internal.h"

using namespace sim::def;

namespace {

// User groups need a test of their own because THGROUP_USER is not part of the range from main to
// attitude back.
bool validGroupType(THGROUP_TYPE t) { return (t >= THGROUP_MAIN && t <= THGROUP_ATT_BACK) || t == THGROUP_USER; }

sim::ThrusterGroup* groupOfType(sim::Vessel* v, THGROUP_TYPE t) {
    if (t == THGROUP_USER) return nullptr;  // any number of user groups: not found by type
    for (auto& g : v->groups)
        if (g->type == t) return g.get();
    return nullptr;
}

// Groups, exhausts and streams refer to a thruster by plain pointer, so all of them must let go
// before the last step frees it. Call this only with a thruster that the vessel still owns.
void removeThruster(sim::Vessel* v, sim::Thruster* t) {
    for (auto& g : v->groups) {
        auto& l = g->thrusters;
        // Removes every occurrence, in case the thruster was listed more than once in the group.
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
    // Frees the thruster, after which t must not be used. Those behind it move down one index,
    // while their handles, being addresses, stay valid.
    if (i >= 0) v->thrusters.erase(v->thrusters.begin() + i);
}

void deleteGroup(sim::Vessel* v, sim::ThrusterGroup* g, bool delth) {
    // Copied because erasing the group destroys its own list, which is still needed to delete the
    // thrusters.
    std::vector<sim::Thruster*> members = g->thrusters;
    int i = indexOf(v->groups, g);
    if (i >= 0) v->groups.erase(v->groups.begin() + i);
    // Each member is looked up again before removal: a thruster listed twice is gone after the
    // first pass and must not be touched in the second. Deleted thrusters also disappear from
    // other groups that share them.
    if (delth)
        for (sim::Thruster* t : members)
            if (findThruster(v, t)) removeThruster(v, t);
}


}  // namespace

// ===================================================================================
// Thrusters

THRUSTER_HANDLE VESSEL::CreateThruster(const VECTOR3& pos, const VECTOR3& dir, double maxth0, PROPELLANT_HANDLE hp,
                                       double isp0, double isp_ref, double p_ref) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return nullptr;
    auto t = std::make_unique<sim::Thruster>();
    t->pos = pos;
    t->dir = sim::unitOr(dir, _V(0, 0, 0));
    t->maxth0 = maxth0;
    // A resource the vessel does not own is not an error; the thruster is created without a tank
    // and can be given one later through SetThrusterResource.
    t->tank = find(v->tanks, hp);
    t->isp0 = isp0;
    t->ispRef = isp_ref;
    t->pRef = p_ref;
    v->thrusters.push_back(std::move(t));
    // Logs the direction as the caller passed it, and the tank by its index instead of its
    // address.
    v->log("CreateThruster", [&] { return list({vec(pos), vec(dir), num(maxth0), std::to_string(indexOf(v->tanks, hp)),
                                   num(isp0), num(isp_ref), num(p_ref)}); });
    // The handle is the address of an object owned through unique_ptr, so it survives growth of
    // the vector.
    return v->thrusters.back().get();
}

bool VESSEL::DelThruster(THRUSTER_HANDLE& th) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return false;
    // The index is taken before the removal because the log entry needs it afterwards, when the
    // thruster can no longer be found.
    int i = thrusterIndex(v, th);
    if (i < 0) return false;
    removeThruster(v, v->thrusters[i].get());
    v->log("DelThruster", [&] { return std::to_string(i); });
    th = nullptr;
    return true;
}

void VESSEL::ClearThrusterDefinitions() const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    // Everything that points to thrusters is cleared or disconnected before the thrusters
    // themselves are freed. Group handles held by a module become invalid here too.
    v->groups.clear();
    v->exhausts.clear();
    for (auto& s : v->streams) s.thruster = nullptr;
    v->thrusters.clear();
    v->log("ClearThrusterDefinitions");
}

DWORD VESSEL::GetThrusterCount() const {
    sim::Vessel* v = sim::selfOf(this);
    return v ? (UINT)v->thrusters.size() : 0;
}

// Indices follow the order of creation and close up after a deletion, so a loop that deletes by
// index should run from the end.
THRUSTER_HANDLE VESSEL::GetThrusterHandleByIndex(DWORD idx) const {
    sim::Vessel* v = sim::selfOf(this);
    return v && idx < v->thrusters.size() ? v->thrusters[idx].get() : nullptr;
}

void VESSEL::SetThrusterLevel(THRUSTER_HANDLE th, double level) const {
    sim::Vessel* v = sim::selfOf(this);
    // v is passed on untested, here and in the other methods that take a thruster handle, so
    // findThruster has to give null for a vessel that was not found.
    sim::Thruster* t = findThruster(v, th);
    if (!t) return;
    sim::setChanged(t->level, clamp01(level));
    // Logs the level after limiting, whereas IncThrusterLevel logs the increment it was asked for.
    v->log("SetThrusterLevel", [&] { return list({std::to_string(thrusterIndex(v, t)), num(t->level)}); });
}

double VESSEL::GetThrusterLevel(THRUSTER_HANDLE th) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Thruster* t = findThruster(v, th);
    // Returns firingLevel() and not the level field that the setters write.
    return t ? t->firingLevel() : 0;
}

void VESSEL::IncThrusterLevel(THRUSTER_HANDLE th, double dlevel) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Thruster* t = findThruster(v, th);
    if (!t) return;
    // The sum is limited, not the increment: 0.9 raised by 0.3 ends at 1, and a later -0.3 then
    // gives 0.7.
    t->level = clamp01(t->level + dlevel);
    v->log("IncThrusterLevel", [&] { return list({std::to_string(thrusterIndex(v, t)), num(dlevel)}); });
}

void VESSEL::SetThrusterMax0(THRUSTER_HANDLE th, double maxth0) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Thruster* t = findThruster(v, th);
    if (!t) return;
    t->maxth0 = maxth0;
    v->log("SetThrusterMax0", [&] { return list({std::to_string(thrusterIndex(v, t)), num(maxth0)}); });
}

double VESSEL::GetThrusterMax0(THRUSTER_HANDLE th) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Thruster* t = findThruster(v, th);
    return t ? t->maxth0 : 0;
}

double VESSEL::GetThrusterIsp0(THRUSTER_HANDLE th) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Thruster* t = findThruster(v, th);
    return t ? t->isp0 : 0;
}

void VESSEL::SetThrusterResource(THRUSTER_HANDLE th, PROPELLANT_HANDLE ph) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Thruster* t = findThruster(v, th);
    if (!t) return;
    t->tank = find(v->tanks, ph);  // an unknown or null resource disconnects it
    v->log("SetThrusterResource", [&] { return list({std::to_string(thrusterIndex(v, t)), std::to_string(indexOf(v->tanks, t->tank))}); });
}

PROPELLANT_HANDLE VESSEL::GetThrusterResource(THRUSTER_HANDLE th) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Thruster* t = findThruster(v, th);
    return t ? t->tank : nullptr;
}

void VESSEL::GetThrusterRef(THRUSTER_HANDLE th, VECTOR3& pos) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Thruster* t = findThruster(v, th);
    pos = t ? t->pos : VECTOR3{};
}

void VESSEL::GetThrusterDir(THRUSTER_HANDLE th, VECTOR3& dir) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Thruster* t = findThruster(v, th);
    dir = t ? t->dir : VECTOR3{};
}

// ===================================================================================
// Thruster groups

THGROUP_HANDLE VESSEL::CreateThrusterGroup(THRUSTER_HANDLE* th, int nth, THGROUP_TYPE thgt) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v || !validGroupType(thgt)) return nullptr;
    std::vector<sim::Thruster*> members;
    std::string idx;
    // A null array or a count of zero or less yields a group without members, which is still
    // created or, if the type exists, emptied.
    for (int i = 0; th && i < nth; i++) {
        sim::Thruster* t = findThruster(v, th[i]);
        if (!t) continue;  // unknown handles are left out
        members.push_back(t);
        idx += (idx.empty() ? "" : " ") + std::to_string(thrusterIndex(v, t));
    }
    // An existing group object is reused, so handles to it remain valid and see the new members.
    // User groups are never found here, so each call makes another one.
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
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return false;
    // Logged even when refused: the order of a module's group calls is what counts
    v->log("DelThrusterGroup", [&] { return list({std::to_string((int)thgt), delth ? "1" : "0"}); });
    // The handle must belong to this vessel and its group must be of the type given; otherwise
    // nothing is deleted and thg keeps its value.
    sim::ThrusterGroup* g = find(v->groups, thg);
    if (!g || g->type != thgt) return false;
    // Passed on with delth, which decides whether the member thrusters are deleted along with the
    // group or stay on the vessel.
    deleteGroup(v, g, delth);
    thg = nullptr;
    return true;
}

bool VESSEL::DelThrusterGroup(THGROUP_TYPE thgt, bool delth) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return false;
    v->log("DelThrusterGroup", [&] { return list({std::to_string((int)thgt), delth ? "1" : "0"}); });
    // User groups cannot be deleted this way, since groupOfType gives null for them; they need the
    // overload that takes a handle.
    sim::ThrusterGroup* g = groupOfType(v, thgt);
    if (!g) return false;
    deleteGroup(v, g, delth);
    return true;
}

THGROUP_HANDLE VESSEL::GetThrusterGroupHandle(THGROUP_TYPE thgt) const {
    sim::Vessel* v = sim::selfOf(this);
    // Gives null for user groups as well, so the handle returned by CreateThrusterGroup has to be
    // kept for those.
    return v ? groupOfType(v, thgt) : nullptr;
}

DWORD VESSEL::GetGroupThrusterCount(THGROUP_TYPE thgt) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::ThrusterGroup* g = v ? groupOfType(v, thgt) : nullptr;
    return g ? (UINT)g->thrusters.size() : 0;
}

THRUSTER_HANDLE VESSEL::GetGroupThruster(THGROUP_TYPE thgt, DWORD idx) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::ThrusterGroup* g = v ? groupOfType(v, thgt) : nullptr;
    return g && idx < g->thrusters.size() ? g->thrusters[idx] : nullptr;
}

void VESSEL::SetThrusterGroupLevel(THGROUP_TYPE thgt, double level) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::ThrusterGroup* g = v ? groupOfType(v, thgt) : nullptr;
    if (!g) return;
    double l = clamp01(level);
    // Writes the levels directly instead of calling SetThrusterLevel, which leaves one log entry
    // for the group and none per thruster. A thruster in two groups keeps whichever level was
    // written last.
    for (sim::Thruster* t : g->thrusters) t->level = l;
    v->log("SetThrusterGroupLevel", [&] { return list({std::to_string((int)thgt), num(l)}); });
}

// The mean level of the group's thrusters.
double VESSEL::GetThrusterGroupLevel(THGROUP_TYPE thgt) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::ThrusterGroup* g = v ? groupOfType(v, thgt) : nullptr;
    // An empty group would otherwise divide by zero below.
    if (!g || g->thrusters.empty()) return 0;
    double sum = 0;
    // Two thrusters firing at 1.0 and 0.5 give 0.75.
    for (sim::Thruster* t : g->thrusters) sum += t->firingLevel();
    return sum / (double)g->thrusters.size();
}

