// The world of the stand-in host: lookups of vessels by name and handle,
// reports, and starting a fresh world.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "sim/host.h"
#include "sim/recording.h"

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

static size_t slotOf(const void* h, size_t mask) {
    uintptr_t x = (uintptr_t)h;
    x ^= x >> 17;
    x *= 0x9E3779B97F4A7C15ULL;
    return (size_t)(x >> 20) & mask;
}

bool VesselList::probe(const void* h) const {
    if (!h || slots_.empty()) return false;
    const size_t mask = slots_.size() - 1;
    for (size_t i = slotOf(h, mask);; i = (i + 1) & mask) {
        if (slots_[i] == h) {
            lastFound_ = h;
            return true;
        }
        if (!slots_[i]) return false;
    }
}

void VesselList::rehash(size_t slots) {
    slots_.assign(slots, nullptr);
    const size_t mask = slots - 1;
    for (const auto& p : list_) {
        size_t i = slotOf(p.get(), mask);
        while (slots_[i]) i = (i + 1) & mask;
        slots_[i] = p.get();
    }
}

void VesselList::unslot(const void* h) {
    const size_t mask = slots_.size() - 1;
    size_t i = slotOf(h, mask);
    while (slots_[i] != h) i = (i + 1) & mask;
    // Moves later entries of the probe run back into the gap, so that no
    // look-up stops short at it.
    slots_[i] = nullptr;
    for (size_t j = (i + 1) & mask; slots_[j]; j = (j + 1) & mask) {
        size_t home = slotOf(slots_[j], mask);
        bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays) continue;
        slots_[i] = slots_[j];
        slots_[j] = nullptr;
        i = j;
    }
}

Vessel* VesselList::add(std::unique_ptr<Vessel> v) {
    Vessel* p = v.get();
    if (!p || contains(p)) return p;
    byName_.emplace(lowerName(p->name), p);
    if (p->deleted) flagged_++;
    list_.push_back(std::move(v));
    if (2 * list_.size() > slots_.size()) {
        size_t slots = 64;
        while (slots < 4 * list_.size()) slots *= 2;
        rehash(slots);
    } else {
        const size_t mask = slots_.size() - 1;
        size_t i = slotOf(p, mask);
        while (slots_[i]) i = (i + 1) & mask;
        slots_[i] = p;
    }
    return p;
}

bool VesselList::remove(const Vessel* v) {
    if (!contains(v)) return false;
    size_t at = list_.size() - 1;  // the last made goes first when a world closes
    while (list_[at].get() != v) at--;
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
    unslot(v);
    if (lastFound_ == v) lastFound_ = nullptr;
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
    // then the first made.
    auto names = byName_.equal_range(lowerName(name));
    Vessel* only = nullptr;
    size_t count = 0;
    for (auto n = names.first; n != names.second; ++n)
        if (!n->second->deleted) only = n->second, count++;
    if (count <= 1) return only;
    std::vector<Vessel*> found;
    for (auto n = names.first; n != names.second; ++n)
        if (!n->second->deleted) found.push_back(n->second);
    for (const auto& p : list_)
        if (p->name == name && std::find(found.begin(), found.end(), p.get()) != found.end()) return p.get();
    for (const auto& p : list_)
        if (std::find(found.begin(), found.end(), p.get()) != found.end()) return p.get();
    return nullptr;
}

Vessel* World::find(const std::string& name) const { return vessels.byName(name); }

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
    resetRecordings();
    w = World();
    w.root = root.empty() ? defaultRoot() : root;
}

}  // namespace sim
