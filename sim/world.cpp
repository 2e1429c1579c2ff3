// The world of the stand-in host: lookups of vessels by name and handle,
// reports, and starting a fresh world.
#include <strings.h>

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

Vessel* World::find(const std::string& name) const {
    for (const auto& p : vessels)
        if (!p->deleted && p->name == name) return p.get();
    // Object names are not case-sensitive in the host.
    for (const auto& p : vessels)
        if (!p->deleted && strcasecmp(p->name.c_str(), name.c_str()) == 0) return p.get();
    return nullptr;
}

Vessel* World::fromHandle(OBJHANDLE h) const {
    if (!h) return nullptr;
    // Compared by address only: a stale handle is never dereferenced.
    for (const auto& p : vessels)
        if (p.get() == h) return p->deleted ? nullptr : p.get();
    return nullptr;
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
        if (!w.vessels.empty() && w.vessels.back().get() == v) w.vessels.pop_back();
    }
    unloadModules();
    escapeInputBox();
    cockpit() = Cockpit();
    w.meshes.clear();
    w = World();
    w.root = root.empty() ? defaultRoot() : root;
}

}  // namespace sim
