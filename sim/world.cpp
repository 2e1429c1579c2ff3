// The world of the stand-in host: lookups of vessels by name and handle,
// reports, and starting a fresh world.
#include <cctype>
#include <cstdlib>
#include <cstdio>

#include "sim/host.h"

namespace sim {

namespace {

std::string defaultRoot() {
    const char* env = std::getenv("ORLAQ_ROOT");
    if (env && *env) return env;
#ifdef ORLAQ_DEFAULT_ROOT
    return ORLAQ_DEFAULT_ROOT;
#else
    return ".";
#endif
}

}  // namespace

namespace {

size_t& logLimit() {
    static size_t n = 0;
    return n;
}

std::string lowerName(const std::string& s) {
    std::string l(s);
    for (char& c : l) c = (char)std::tolower((unsigned char)c);
    return l;
}

}  // namespace

size_t callLogLimit() { return logLimit(); }
void setCallLog(size_t limit) { logLimit() = limit; }

void Vessel::keep(const char* op, std::string args) {
    while (calls.size() >= callLogLimit()) calls.pop_front();
    calls.push_back({op, std::move(args)});
}

Vessel* VesselList::add(std::unique_ptr<Vessel> v) {
    Vessel* p = v.get();
    if (!p || contains(p)) return p;
    byHandle_[p] = list_.size();
    byName_.emplace(lowerName(p->name), p);
    if (p->deleted) flagged_++;
    list_.push_back(std::move(v));
    return p;
}

bool VesselList::remove(const Vessel* v) {
    auto it = byHandle_.find(v);
    if (it == byHandle_.end()) return false;
    size_t at = it->second;
    byHandle_.erase(it);
    auto names = byName_.equal_range(lowerName(v->name));
    for (auto n = names.first; n != names.second; ++n)
        if (n->second == v) {
            byName_.erase(n);
            break;
        }
    if (v->deleted) flagged_--;
    // Kept alive until the list no longer holds it: its destructor may look.
    std::unique_ptr<Vessel> gone = std::move(list_[at]);
    list_.erase(list_.begin() + (long)at);
    for (size_t i = at; i < list_.size(); i++) byHandle_[list_[i].get()] = i;
    gone.reset();
    return true;
}

void VesselList::markDeleted(Vessel* v) {
    if (!v || v->deleted) return;
    v->deleted = true;
    if (contains(v)) flagged_++;
}

Vessel* VesselList::byName(const std::string& name) const {
    // Object names are not case-sensitive in the host; an exact match wins,
    // then the first created.
    Vessel* best = nullptr;
    size_t bestAt = 0;
    bool bestExact = false;
    auto names = byName_.equal_range(lowerName(name));
    for (auto n = names.first; n != names.second; ++n) {
        Vessel* v = n->second;
        if (v->deleted) continue;
        bool exact = v->name == name;
        size_t at = byHandle_.at(v);
        if (!best || (exact && !bestExact) || (exact == bestExact && at < bestAt)) {
            best = v;
            bestAt = at;
            bestExact = exact;
        }
    }
    return best;
}

Vessel* World::find(const std::string& name) const { return vessels.byName(name); }

Vessel* World::fromHandle(OBJHANDLE h) const {
    // Looked up by address only: a stale handle is never dereferenced.
    if (!h || !vessels.contains(h)) return nullptr;
    Vessel* v = static_cast<Vessel*>(h);
    return v->deleted ? nullptr : v;
}

void World::report(const std::string& file, int line, const std::string& text) {
    reports.push_back({file, line, text});
}

World& world() {
    // Never destroyed: modules may still call into it while the process ends.
    static World* w = [] {
        World* nw = new World;
        nw->root = defaultRoot();
        return nw;
    }();
    return *w;
}

void resetWorld(const std::string& root) {
    World& w = world();
    // Vessels go last-created first, as the host closes a scenario.
    while (!w.vessels.empty()) {
        Vessel* v = w.vessels.back().get();
        destroyVessel(v);
        w.vessels.remove(v);
    }
    unloadModules();
    escapeInputBox();
    cockpit() = Cockpit();
    w.meshes.clear();
    w = World();
    w.root = root.empty() ? defaultRoot() : root;
}

}  // namespace sim
