// The host's standard vessel lines as ParseScenarioLineEx reads them
// (status, position, attitude, propellant, thrust, attachment, docking,
// control modes, radios): one handler per keyword, found in a table.
#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/io/scenario_internal.h"

namespace sim {

std::map<const Vessel*, LoadRecord>& records() {
    static std::map<const Vessel*, LoadRecord> r;
    return r;
}

namespace {

const long kLastNavChannel = 639;  // channels 0..639 tune 108.0 to 139.95 MHz
const long kAllSurfaces = 7;       // the control mode with every surface on

// Where the line last read from a vessel's block came from.
void reportLine(const Vessel* v, const std::string& text) {
    std::string file;
    int line = 0;
    auto it = records().find(v);
    if (it != records().end() && it->second.reading) {
        file = it->second.reading->file;
        line = it->second.reading->lastLine;
    }
    world().report(file, line, (v ? v->name + ": " : std::string()) + text);
}

// A free vessel at the centre of the Earth has no way up: the ground takes it
// to the surface along whatever direction its first step gives it.
void reportCentre(const Vessel* v, const VESSELSTATUS2& st, const VECTOR3& rpos) {
    if (st.status == 0 && rpos.x == 0 && rpos.y == 0 && rpos.z == 0)
        reportLine(v, "RPOS 0 0 0 is the centre of the Earth, below the ground: the vessel is lifted to the surface");
}

// The angular velocity a VROT line gives (deg/s), or none when it is beyond
// what the step can integrate: the step would drop it at once.
VECTOR3 spinTaken(const Vessel* v, const VECTOR3& vrot) {
    const double kMaxSpin = 1e100;
    if (std::fabs(vrot.x) <= kMaxSpin && std::fabs(vrot.y) <= kMaxSpin && std::fabs(vrot.z) <= kMaxSpin) return vrot;
    reportLine(v, "VROT beyond 1e100 deg/s cannot be integrated: dropped, the vessel does not turn");
    return VECTOR3{};
}

// "i:level" entries
bool parseIndexLevel(const std::string& tok, unsigned& idx, double& level) {
    size_t c = tok.find(':');
    if (c == std::string::npos) return false;
    long i;
    if (!parseLong(tok.substr(0, c), 0, 65535, i)) return false;
    if (!parseNumber(tok.substr(c + 1), level)) return false;
    idx = (unsigned)i;
    return true;
}

// "i:pi,name" entries (ATTACHED, DOCKINFO)
bool parseLinkEntry(const std::string& tok, unsigned& idx, unsigned& peerIdx, std::string& name) {
    size_t c = tok.find(':');
    size_t k = tok.find(',', c == std::string::npos ? 0 : c);
    if (c == std::string::npos || k == std::string::npos) return false;
    long i, p;
    if (!parseLong(tok.substr(0, c), 0, 65535, i)) return false;
    if (!parseLong(tok.substr(c + 1, k - c - 1), 0, 65535, p)) return false;
    name = tok.substr(k + 1);
    if (name.empty()) return false;
    idx = (unsigned)i;
    peerIdx = (unsigned)p;
    return true;
}

bool readVector(const std::vector<std::string>& t, VECTOR3& v) {
    if (t.size() != 3) return false;
    return parseNumber(t[0], v.x) && parseNumber(t[1], v.y) && parseNumber(t[2], v.z);
}

double clampLevel(const Vessel* v, const char* what, double level) {
    if (level < 0 || level > 1) {
        reportLine(v, std::string(what) + " level out of 0..1, limited");
        level = level < 0 ? 0 : 1;
    }
    return level;
}

// One standard line being read, as its keyword's handler sees it.
struct StdLine {
    Vessel* v = nullptr;           // null when the interface has no vessel record
    LoadRecord* rec = nullptr;     // the vessel's load record (null with v)
    VESSELSTATUS2* st = nullptr;   // the status being filled, null when none was handed over
    const char* line = nullptr;    // the whole line, leading blanks skipped
    const char* rest = nullptr;    // the text after the keyword
    std::vector<std::string> t;    // the words of rest
    std::string shown;             // the start of the line, for reports
    std::string bad;               // the report of a malformed line

    void malformed() const { reportLine(v, bad); }
};

// The reference body a block's STATUS line named so far (Earth by default).
const Body* statusBody(const VESSELSTATUS2* st) {
    const Body* b = st ? bodyFromHandle(st->rbody) : nullptr;
    return b ? b : earthBody();
}

// BASE name:pad: landed on that pad of a base the host knows. An unknown
// base or pad is reported; the vessel then stands at longitude 0, latitude 0 and
// keeps its placement lines for the save while it has not moved.
void readBase(StdLine& c) {
    Vessel* v = c.v;
    LoadRecord* rec = c.rec;
    VESSELSTATUS2* st = c.st;
    const char* line = c.line;
    std::string spec = trimText(c.rest);
    size_t colon = spec.rfind(':');
    std::string name = trimText(spec.substr(0, colon));
    long pad = 0;
    if (name.empty() ||
        (colon != std::string::npos && !parseLong(trimText(spec.substr(colon + 1)), 0, 9999, pad))) {
        c.malformed();
        return;
    }
    const Body* body = statusBody(st);
    double lng = 0, lat = 0;
    int pads = 0;
    switch (placeAtBase(body, name, (int)pad, lng, lat, pads)) {
    case BasePlace::NoBase:
        reportLine(v, "unknown base " + name + " on " + body->name +
                          ": placed at longitude 0, latitude 0 (its lines are saved as read)");
        break;
    case BasePlace::NoPad:
        reportLine(v, "base " + name + " has no pad " + std::to_string(pad) + " (it has " + std::to_string(pads) +
                          "): placed at the base's point (its lines are saved as read)");
        break;
    default:
        break;
    }
    if (st) {
        st->status = 1;
        st->surf_lng = lng;
        st->surf_lat = lat;
    }
    if (rec) rec->positioned = true;
    if (v) {
        Vessel::BasePlacement p;
        p.status = rec && !rec->statusLine.empty() ? rec->statusLine : std::string("STATUS Landed ") + body->name;
        p.base = line;
        p.lng = lng;
        p.lat = lat;
        v->basePlacement = p;
    }
}

// ELEMENTS a e i node peri L epoch: the simulator's osculating elements in
// the ecliptic frame of the reference body (a in m, angles in degrees, epoch
// MJD), as a state vector at the scenario's date.
void readElements(StdLine& c) {
    const std::vector<std::string>& t = c.t;
    VESSELSTATUS2* st = c.st;
    double el[7];
    bool ok = t.size() == 7;
    for (size_t k = 0; ok && k < 7; k++) ok = parseNumber(t[k], el[k]);
    VECTOR3 pos, vel;
    ok = ok && elementsToState(statusBody(st)->gm, el[0], el[1], el[2] * RAD, el[3] * RAD, el[4] * RAD, el[5] * RAD,
                               el[6], world().mjd, pos, vel) &&
         positionHeld(pos) && velocityHeld(vel);
    if (!ok) {
        c.malformed();
        return;
    }
    if (st) {
        st->status = 0;
        st->rpos = pos;
        st->rvel = vel;
    }
    if (c.rec) c.rec->positioned = true;
    if (c.v) c.v->basePlacement.reset();
}

// STATUS Landed|Orbiting [body]
void readStatus(StdLine& c) {
    const std::vector<std::string>& t = c.t;
    if (t.empty() || (!iequals(t[0], "Landed") && !iequals(t[0], "Orbiting"))) {
        c.malformed();
        return;
    }
    std::string body = t.size() > 1 ? t[1] : std::string("Earth");
    OBJHANDLE hb = oapiGetGbodyByName(const_cast<char*>(body.c_str()));
    if (!hb) {
        reportLine(c.v, "unknown body " + body + ", Earth taken");
        hb = earthHandle();
    }
    if (c.st) {
        c.st->status = iequals(t[0], "Landed") ? 1 : 0;
        c.st->rbody = hb;
    }
    if (c.rec) c.rec->statusLine = c.line;
}

// POS longitude latitude (degrees)
void readPos(StdLine& c) {
    const std::vector<std::string>& t = c.t;
    double lng, lat;
    // A longitude is taken within one turn either way.
    if (t.size() != 2 || !parseNumber(t[0], lng) || !parseNumber(t[1], lat) || lat < -90 || lat > 90 ||
        lng < -360 || lng > 360) {
        c.malformed();
        return;
    }
    if (c.st) {
        c.st->surf_lng = lng * RAD;
        c.st->surf_lat = lat * RAD;
    }
    if (c.v) c.v->basePlacement.reset();
    if (c.rec) c.rec->positioned = true;
}

// HEADING degrees
void readHeading(StdLine& c) {
    double h;
    if (c.t.size() != 1 || !parseNumber(c.t[0], h)) {
        c.malformed();
        return;
    }
    if (c.st) c.st->surf_hdg = h * RAD;
}

// ALT metres: the elevation of a landed vessel follows from its touchdown
// points; the value is checked but not needed.
void readAlt(StdLine& c) {
    double a;
    if (c.t.size() != 1 || !parseNumber(c.t[0], a)) c.malformed();
}

// RPOS, RVEL, AROT and VROT: three numbers each.
bool readVectorLine(const StdLine& c, VECTOR3& x) {
    if (readVector(c.t, x)) return true;
    c.malformed();
    return false;
}

void readRpos(StdLine& c) {
    VECTOR3 x;
    if (!readVectorLine(c, x)) return;
    if (!positionHeld(x)) {
        reportLine(c.v, "RPOS beyond 1e15 m refused: " + c.shown);
        return;
    }
    if (c.rec) c.rec->positioned = true;
    if (!c.st) return;
    reportCentre(c.v, *c.st, x);
    c.st->rpos = x;
}

void readRvel(StdLine& c) {
    VECTOR3 x;
    if (!readVectorLine(c, x)) return;
    if (!velocityHeld(x)) {
        reportLine(c.v, "RVEL beyond the speed of light refused: " + c.shown);
        return;
    }
    if (c.st) c.st->rvel = x;
}

void readArot(StdLine& c) {
    VECTOR3 x;
    if (readVectorLine(c, x) && c.st) c.st->arot = x * RAD;
}

void readVrot(StdLine& c) {
    VECTOR3 x;
    if (readVectorLine(c, x) && c.st) c.st->vrot = spinTaken(c.v, x) * RAD;
}

// PRPLEVEL and THLEVEL: "i:level" entries of propellant resources or
// thrusters; a bad entry is reported and the others are taken.
void readLevels(StdLine& c, bool fuel) {
    Vessel* v = c.v;
    size_t count = v ? (fuel ? v->tanks.size() : v->thrusters.size()) : 0;
    for (const std::string& tok : c.t) {
        unsigned idx;
        double level;
        if (!parseIndexLevel(tok, idx, level)) {
            reportLine(v, (fuel ? "bad PRPLEVEL entry " : "bad THLEVEL entry ") + tok);
            continue;
        }
        if (idx >= count) {
            reportLine(v, (fuel ? "no propellant resource " : "no thruster ") + std::to_string(idx));
            continue;
        }
        level = clampLevel(v, fuel ? "propellant" : "thrust", level);
        if (!c.rec || !c.st) continue;
        if (fuel) {
            c.rec->fuel.push_back({idx, level});
            c.st->fuel = c.rec->fuel.data();
            c.st->nfuel = (DWORD)c.rec->fuel.size();
            // Only tanks that are not empty are listed, so the rest are empty.
            c.st->flag |= VS_FUELRESET | VS_FUELLIST;
        } else {
            c.rec->thrust.push_back({idx, level});
            c.st->thruster = c.rec->thrust.data();
            c.st->nthruster = (DWORD)c.rec->thrust.size();
            c.st->flag |= VS_THRUSTRESET | VS_THRUSTLIST;
        }
    }
}

void readPrplevel(StdLine& c) { readLevels(c, true); }
void readThlevel(StdLine& c) { readLevels(c, false); }

// FUEL level, the old form: the level of the default propellant resource.
void readFuel(StdLine& c) {
    Vessel* v = c.v;
    double level;
    if (c.t.size() != 1 || !parseNumber(c.t[0], level)) {
        c.malformed();
        return;
    }
    if (!v || v->tanks.empty() || !c.rec || !c.st) return;
    unsigned idx = 0;
    for (size_t i = 0; i < v->tanks.size(); i++)
        if (v->tanks[i].get() == v->defaultTank) idx = (unsigned)i;
    c.rec->fuel.push_back({idx, clampLevel(v, "propellant", level)});
    c.st->fuel = c.rec->fuel.data();
    c.st->nfuel = (DWORD)c.rec->fuel.size();
    c.st->flag |= VS_FUELLIST;
}

// DOCKINFO (any number of "port:peerport,name" entries) and ATTACHED (one
// "point:peerpoint,name"): kept until every vessel exists.
void readLinks(StdLine& c, bool dock) {
    Vessel* v = c.v;
    if (c.t.empty() || (!dock && c.t.size() != 1)) {
        c.malformed();
        return;
    }
    for (const std::string& tok : c.t) {
        unsigned idx, pidx;
        std::string name;
        if (!parseLinkEntry(tok, idx, pidx, name)) {
            reportLine(v, (dock ? "bad DOCKINFO entry " : "bad ATTACHED entry ") + tok);
            continue;
        }
        if (!v) continue;
        std::string file;
        int ln = 0;
        if (c.rec && c.rec->reading) {
            file = c.rec->reading->file;
            ln = c.rec->reading->lastLine;
        }
        pendingLinks().push_back({v, v->name, dock, idx, pidx, name, file, ln});
    }
}

void readDockinfo(StdLine& c) { readLinks(c, true); }
void readAttached(StdLine& c) { readLinks(c, false); }

// NAVFREQ ch ...: the channel of each nav receiver, set once the vessel has
// defined its receivers.
void readNavfreq(StdLine& c) {
    std::vector<DWORD> nav;
    for (const std::string& tok : c.t) {
        long ch;
        if (!parseLong(tok, 0, kLastNavChannel, ch)) {
            c.malformed();
            return;
        }
        nav.push_back((DWORD)ch);
    }
    if (c.rec) {
        c.rec->hasNav = true;
        c.rec->nav = nav;
    }
}

// XPDR ch: the transponder's channel.
void readXpdr(StdLine& c) {
    long ch;
    if (c.t.size() != 1 || !parseLong(c.t[0], 0, kLastNavChannel, ch)) {
        c.malformed();
        return;
    }
    if (c.st) c.st->xpdr = (DWORD)ch;
}

// RCSMODE and AFCMODE: the attitude and control surface modes, set after
// the vessel has read its state.
void readRcsmode(StdLine& c) {
    long m;
    if (c.t.size() != 1 || !parseLong(c.t[0], RCS_NONE, RCS_LIN, m)) {
        c.malformed();
        return;
    }
    if (!c.rec) return;
    c.rec->hasRcs = true;
    c.rec->rcs = (int)m;
}

void readAfcmode(StdLine& c) {
    long m;
    if (c.t.size() != 1 || !parseLong(c.t[0], 0, kAllSurfaces, m)) {
        c.malformed();
        return;
    }
    if (!c.rec) return;
    c.rec->hasAfc = true;
    c.rec->afc = (DWORD)m;
}

// Old engine levels and radio ids have no counterpart here.
void ignoreLine(StdLine&) {}

// FLIGHTDATA: the vessel plays back its recording.
void readFlightdata(StdLine& c) {
    if (c.v) c.v->flightData = true;
}

// What a passive vessel (no class file or module) does with a line: it
// keeps it as read, but applies the lines that place it; DOCKINFO and
// ATTACHED also name the vessel it is placed with when it has no place of
// its own.
enum class Passive { Keep, Place, Link };

// The host's keywords, matched by case-insensitive prefix in this order.
struct Keyword {
    const char* name;
    void (*read)(StdLine&);
    Passive passive;
};
const Keyword kKeywords[] = {
    {"STATUS", readStatus, Passive::Place},       {"BASE", readBase, Passive::Place},
    {"POS", readPos, Passive::Place},             {"HEADING", readHeading, Passive::Place},
    {"PRPLEVEL", readPrplevel, Passive::Keep},    {"FUEL", readFuel, Passive::Keep},
    {"THLEVEL", readThlevel, Passive::Keep},      {"ENGINE_MAIN", ignoreLine, Passive::Keep},
    {"ENGINE_HOVR", ignoreLine, Passive::Keep},   {"DOCKINFO", readDockinfo, Passive::Link},
    {"RPOS", readRpos, Passive::Place},           {"RVEL", readRvel, Passive::Place},
    {"AROT", readArot, Passive::Place},           {"VROT", readVrot, Passive::Place},
    {"ALT", readAlt, Passive::Place},             {"ELEMENTS", readElements, Passive::Place},
    {"IDS", ignoreLine, Passive::Keep},           {"NAVFREQ", readNavfreq, Passive::Keep},
    {"XPDR", readXpdr, Passive::Keep},            {"RCSMODE", readRcsmode, Passive::Keep},
    {"AFCMODE", readAfcmode, Passive::Keep},      {"ATTACHED", readAttached, Passive::Link},
    {"FLIGHTDATA", readFlightdata, Passive::Keep},
};

const Keyword* keywordOf(const char* line, const char*& rest) {
    for (const auto& k : kKeywords) {
        size_t n = strlen(k.name);
        if (strncasecmp(line, k.name, n) == 0) {
            rest = line + n;
            return &k;
        }
    }
    rest = nullptr;
    return nullptr;
}

// A passive vessel keeps the line unless it places the vessel (an unknown
// line is kept too). True when the line is kept.
bool keepForPassive(const StdLine& c, const Keyword* k) {
    if (k && k->passive == Passive::Place) return false;
    if (k && k->passive == Passive::Link) {
        std::vector<std::string> t = splitWords(c.rest);
        unsigned idx, pidx;
        std::string peer;
        if (c.rec && !t.empty() && parseLinkEntry(t[0], idx, pidx, peer)) c.rec->linkPeer = peer;
    }
    c.v->keptLines.push_back(c.line);
    return true;
}

}  // namespace

void parseStandardLine(const VESSEL* self, const char* line, void* vstatus) {
    if (!self || !line) return;
    StdLine c;
    c.v = world().fromHandle(self->GetHandle());
    if (vstatus) {
        DWORD version;
        memcpy(&version, vstatus, sizeof version);
        if (version == 2) c.st = static_cast<VESSELSTATUS2*>(vstatus);
    }
    while (*line && isspace((unsigned char)*line)) line++;
    if (!*line) return;
    c.line = line;
    const Keyword* k = keywordOf(line, c.rest);
    char shown[48];
    snprintf(shown, sizeof shown, "%s", line);
    c.shown = shown;
    c.rec = c.v ? &records()[c.v] : nullptr;
    if (k && k->read == readFlightdata) readFlightdata(c);  // a passive vessel plays back too
    if (c.v && c.v->passive && keepForPassive(c, k)) return;
    if (!k) {
        reportLine(c.v, std::string("unknown line ignored: ") + shown);
        return;
    }
    c.t = splitWords(c.rest);
    c.bad = std::string("malformed line ignored: ") + shown;
    k->read(c);
}

}  // namespace sim
