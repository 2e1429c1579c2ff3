// The host's standard vessel lines as SaveDefaultState writes them: the
// vessel's place and motion, what it is attached or docked to, its control
// modes, propellant and thrust levels and nav radios.
#include <cmath>
#include <cstdio>
#include <string>

#include "sim/io/scenario_internal.h"

namespace sim {
namespace {

// Fixed-point text of a value for the host's own lines; a value that rounds
// to zero is written as zero, never as "-0.000".
std::string fixed(double v, int decimals) {
    double half = 0.5 * std::pow(10.0, -decimals);
    if (std::fabs(v) < half) v = 0;
    char buf[400];
    snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string fixed3(const VECTOR3& v, int decimals) {
    return fixed(v.x, decimals) + " " + fixed(v.y, decimals) + " " + fixed(v.z, decimals);
}

// Euler angles in degrees: -180 and 180 are one angle, written as 180, so
// that rounding noise in the attitude does not flip the saved line.
std::string angles3(const VECTOR3& deg) {
    auto one = [](double a) {
        std::string t = fixed(a, 3);
        return t == "-180.000" ? std::string("180.000") : t;
    };
    return one(deg.x) + " " + one(deg.y) + " " + one(deg.z);
}

// Appends an entry to a list of entries separated by spaces.
void addEntry(std::string& list, const std::string& entry) { list += (list.empty() ? "" : " ") + entry; }

void put(ScnStream* s, const char* key, const std::string& value) {
    writeRaw(s, std::string("  ") + key + " " + value);
}

// Index of a point among the vessel's points of its kind.
int pointIndex(const Vessel* v, const Attachment* a) {
    int n = 0;
    for (const auto& p : v->attachments) {
        if (p->toParent != a->toParent) continue;
        if (p.get() == a) return n;
        n++;
    }
    return -1;
}

// STATUS and the lines of the place: a landed vessel's position and
// heading, or a free vessel's position, velocity, attitude and spin.
void writePlace(ScnStream* s, const Vessel* v) {
    const Body* body = bodyOf(v);
    if (!v->landed) {
        put(s, "STATUS", std::string("Orbiting ") + body->name);
        put(s, "RPOS", fixed3(v->rpos, 3));
        put(s, "RVEL", fixed3(v->rvel, 4));
        put(s, "AROT", angles3(eulerOf(v->rot) * DEG));
        VECTOR3 vrot = v->avel * DEG;
        if (fixed3(vrot, 4) != fixed3(_V(0, 0, 0), 4)) put(s, "VROT", fixed3(vrot, 4));
        return;
    }
    double hdg = fmod(v->heading * DEG, 360.0);
    if (hdg < 0) hdg += 360.0;
    if (v->basePlacement && v->basePlacement->lng == v->lng && v->basePlacement->lat == v->lat) {
        // Still where its BASE line put it: placed the same way again.
        writeRaw(s, "  " + v->basePlacement->status, true);
        writeRaw(s, "  " + v->basePlacement->base, true);
        put(s, "HEADING", fixed(hdg, 2));
        return;
    }
    put(s, "STATUS", std::string("Landed ") + body->name);
    put(s, "POS", fixed(v->lng * DEG, 7) + " " + fixed(v->lat * DEG, 7));
    put(s, "HEADING", fixed(hdg, 2));
    put(s, "ALT", fixed(length(v->rpos) - body->radius, 3));
    put(s, "AROT", angles3(eulerOf(v->rot) * DEG));
}

// ATTACHED: the parent the vessel hangs on, by both points' indices.
void writeAttachment(ScnStream* s, const Vessel* v) {
    for (const auto& a : v->attachments) {
        if (!a->toParent || !a->peer || !a->peerPoint) continue;
        int i = pointIndex(v, a.get());
        int pi = pointIndex(a->peer, a->peerPoint);
        if (i < 0 || pi < 0) continue;
        put(s, "ATTACHED", std::to_string(i) + ":" + std::to_string(pi) + "," + a->peer->name);
        return;
    }
}

// PRPLEVEL and THLEVEL: the tanks that are not empty and the thrusters
// that are not off.
void writeLevels(ScnStream* s, const Vessel* v) {
    std::string prp;
    for (size_t i = 0; i < v->tanks.size(); i++) {
        const Propellant& p = *v->tanks[i];
        if (p.mass <= 0 || p.maxMass <= 0) continue;
        addEntry(prp, std::to_string(i) + ":" + fixed(p.mass / p.maxMass, 6));
    }
    // With every tank empty, one empty tank is listed: without the line the
    // tanks would come back at their class defaults on reading.
    if (prp.empty() && !v->tanks.empty()) prp = "0:" + fixed(0, 6);
    if (!prp.empty()) put(s, "PRPLEVEL", prp);
    std::string thl;
    for (size_t i = 0; i < v->thrusters.size(); i++) {
        double level = v->thrusters[i]->level;
        if (level == 0) continue;
        addEntry(thl, std::to_string(i) + ":" + fixed(level, 6));
    }
    if (!thl.empty()) put(s, "THLEVEL", thl);
}

// DOCKINFO: the ports in use, by both ports' indices.
void writeDocks(ScnStream* s, const Vessel* v) {
    std::string dock;
    for (size_t i = 0; i < v->docks.size(); i++) {
        const Dock& d = *v->docks[i];
        if (!d.mate || d.mateIndex < 0) continue;
        addEntry(dock, std::to_string(i) + ":" + std::to_string(d.mateIndex) + "," + d.mate->name);
    }
    // Docks the scenario named that could not be made, while their port is free.
    for (const auto& u : v->unmadeDocks) {
        if (u.first < v->docks.size() && v->docks[u.first]->mate) continue;
        addEntry(dock, u.second);
    }
    if (!dock.empty()) put(s, "DOCKINFO", dock);
}

}  // namespace

void writeDefaultState(const VESSEL* self, FILEHANDLE scn) {
    ScnStream* s = stream(scn);
    if (!s || !self) return;
    Vessel* v = world().fromHandle(self->GetHandle());
    if (!v) return;
    writePlace(s, v);
    if (v->passive) {
        // The rest as it was read: the host could not apply it.
        for (const std::string& l : v->keptLines) writeRaw(s, "  " + l, true);
        return;
    }
    writeAttachment(s, v);
    if (v->attitudeMode != RCS_ROT) put(s, "RCSMODE", std::to_string(v->attitudeMode));
    // The control mode is written even when off (0): a vessel comes back with
    // every surface on (7) when the line is missing.
    put(s, "AFCMODE", std::to_string(v->adCtrlMode));
    writeLevels(s, v);
    writeDocks(s, v);
    if (!v->navRecv.empty()) {
        std::string nav;
        for (DWORD ch : v->navRecv) addEntry(nav, std::to_string(ch));
        put(s, "NAVFREQ", nav);
    }
}

}  // namespace sim
