// Attachments and docks the scenario's vessel blocks name, made once every
// vessel exists, and the vessels placed by them.
#include <algorithm>
#include <string>
#include <vector>

#include "sim/io/scenario_internal.h"

namespace sim {

std::vector<Link>& pendingLinks() {
    static std::vector<Link> l;
    return l;
}

bool vesselAlive(const Vessel* v) { return v && world().fromHandle(const_cast<Vessel*>(v)); }

// Only a vessel read before
// has links to forget; the sweep for gone vessels runs when the records have
// doubled since the last one, so that loading n vessels costs time linear in n.
void dropStale(const Vessel* fresh) {
    static size_t sweepAt = 64;
    const bool again = records().count(fresh) != 0;
    if (!again && records().size() < sweepAt) return;
    auto& links = pendingLinks();
    links.erase(std::remove_if(links.begin(), links.end(),
                               [&](const Link& l) { return l.vessel == fresh || !vesselAlive(l.vessel); }),
                links.end());
    for (auto it = records().begin(); it != records().end();) {
        if (it->first != fresh && !vesselAlive(it->first))
            it = records().erase(it);
        else
            ++it;
    }
    sweepAt = 2 * records().size() + 64;
}

namespace {

// True when v and peer are joined by the other kind of link than the one
// asked for: a vessel is either docked with another or attached to it.
bool linkedOtherwise(Vessel* v, Vessel* peer, bool dock) {
    if (dock) return attachedParent(v) == peer || attachedParent(peer) == v;
    for (const auto& d : v->docks)
        if (d->mate == peer) return true;
    return false;
}

// A vessel takes the place and motion of another (a vessel placed only by a
// link to it).
void takePlaceOf(Vessel* v, const Vessel* peer) {
    v->body = peer->body;
    v->landed = peer->landed;
    v->lng = peer->lng;
    v->lat = peer->lat;
    v->heading = peer->heading;
    v->rpos = peer->rpos;
    v->rvel = peer->rvel;
    v->rot = peer->rot;
    v->avel = peer->avel;
}

// A dock a DOCKINFO entry names that cannot be made: the entry is kept for
// the save, as read, and a vessel with no place of its own stands at its
// partner's place rather than at the centre of its body.
void keepUnmadeDock(Vessel* v, Vessel* peer, unsigned idx, unsigned peerIdx, const std::string& peerName) {
    v->unmadeDocks.push_back({idx, std::to_string(idx) + ":" + std::to_string(peerIdx) + "," + peerName});
    auto rv = records().find(v);
    if (!peer || peer == v || rv == records().end() || rv->second.positioned) return;
    takePlaceOf(v, peer);
    rv->second.positioned = true;
}

// ATTACHED: v hangs on the peer, child point l.idx on parent point l.peerIdx.
void makeAttachment(const Link& l, Vessel* v, Vessel* peer) {
    ATTACHMENTHANDLE child = v->iface->GetAttachmentHandle(true, l.idx);
    ATTACHMENTHANDLE parent = peer->iface->GetAttachmentHandle(false, l.peerIdx);
    if (!child || !parent) {
        world().report(l.file, l.line,
                       v->name + ": ATTACHED names attachment points that do not exist (" + std::to_string(l.idx) +
                           " here, " + std::to_string(l.peerIdx) + " on " + peer->name + ")");
        return;
    }
    if (!peer->iface->AttachChild(v->iface->GetHandle(), parent, child))
        world().report(l.file, l.line, v->name + ": could not be attached to " + peer->name);
}

// DOCKINFO: port l.idx of v docked with port l.peerIdx of the peer. The
// named vessel moves to this one's port, unless this one has no place of its
// own: then it goes to the other's.
void makeDock(const Link& l, Vessel* v, Vessel* peer) {
    if (l.idx >= v->iface->DockCount() || l.peerIdx >= peer->iface->DockCount()) {
        world().report(l.file, l.line,
                       v->name + ": DOCKINFO names docking ports that do not exist (" + std::to_string(l.idx) +
                           " here, " + std::to_string(l.peerIdx) + " on " + peer->name +
                           "): the dock is not made, its line is kept");
        keepUnmadeDock(v, peer, l.idx, l.peerIdx, l.peer);
        return;
    }
    OBJHANDLE mate = v->iface->GetDockStatus(v->iface->GetDockHandle(l.idx));
    if (mate == peer->iface->GetHandle()) return;  // the other side's line made it
    auto rv = records().find(v), rp = records().find(peer);
    bool here = rv != records().end() && rv->second.positioned;
    bool there = rp != records().end() && rp->second.positioned;
    int res = !here && there ? peer->iface->Dock(v->iface->GetHandle(), l.peerIdx, l.idx, 1)
                             : v->iface->Dock(peer->iface->GetHandle(), l.idx, l.peerIdx, 1);
    if (res != 0) {
        world().report(l.file, l.line, v->name + ": could not dock with " + peer->name + ": its line is kept");
        keepUnmadeDock(v, peer, l.idx, l.peerIdx, l.peer);
    }
}

}  // namespace

// Makes the attachments and docks that state blocks named; every vessel
// they name must exist by now.
void resolveScenarioLinks() {
    std::vector<Link> links;
    links.swap(pendingLinks());
    for (const Link& l : links) {
        if (!vesselAlive(l.vessel) || !l.vessel->iface || l.vessel->name != l.name) continue;
        Vessel* v = l.vessel;
        Vessel* peer = world().find(l.peer);
        const char* what = l.dock ? "DOCKINFO" : "ATTACHED";
        if (!peer || peer == v || !peer->iface) {
            world().report(l.file, l.line, v->name + ": " + what + " names no other vessel \"" + l.peer + "\"" +
                                               (l.dock ? ": the dock is not made, its line is kept" : ""));
            if (l.dock) keepUnmadeDock(v, nullptr, l.idx, l.peerIdx, l.peer);
            continue;
        }
        if (linkedOtherwise(v, peer, l.dock)) {
            world().report(l.file, l.line,
                           v->name + ": " + what + " names " + peer->name + ", which it is " +
                               (l.dock ? "attached to already: not docked" : "docked with already: not attached"));
            continue;
        }
        if (l.dock)
            makeDock(l, v, peer);
        else
            makeAttachment(l, v, peer);
    }
}

// Passive vessels whose blocks gave no place but name a vessel they are
// docked or attached to: they take that vessel's place and motion (they
// have no ports to line up).
void placeWithPeers(const std::vector<Vessel*>& created) {
    for (Vessel* v : created) {
        if (!vesselAlive(v) || !v->passive) continue;
        auto it = records().find(v);
        if (it == records().end() || it->second.positioned || it->second.linkPeer.empty()) continue;
        Vessel* peer = world().find(it->second.linkPeer);
        if (!peer || peer == v) continue;
        takePlaceOf(v, peer);
        it->second.positioned = true;
    }
}

// A vessel in flight whose block gave no place, and that no dock or
// attachment put anywhere, is left at the centre of its body: said, never
// silently.
void reportUnplaced(const std::vector<Vessel*>& created, const std::string& file) {
    for (Vessel* v : created) {
        if (!vesselAlive(v) || v->landed || attachedParent(v)) continue;
        auto it = records().find(v);
        if (it == records().end() || it->second.positioned) continue;
        bool docked = false;
        for (const auto& d : v->docks) docked |= d->mate != nullptr;
        if (docked) continue;
        world().report(file, 0,
                       v->name + ": in flight with no RPOS, ELEMENTS or dock to place it: it is at the centre of " +
                           bodyOf(v)->name);
    }
}

}  // namespace sim
