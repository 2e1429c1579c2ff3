// Scenario files: the reader and writer of the simulator's text format, the
// line streams the vessels read and write through, and the host's own
// standard vessel lines (status, position, attitude, propellant, thrust,
// attachment, docking, control modes, radios).
#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/Orbitersdk.h"
#include "sim/world/core.h"

namespace sim {
namespace {

const size_t kMaxLine = 255;  // the host reads lines of up to 255 characters

// A scenario file handle as the vessels see it: either the lines of one
// vessel block being read, or the lines one vessel writes.
struct ScnStream {
    Vessel* vessel = nullptr;
    bool writing = false;
    // reading
    std::vector<std::string> lines;
    std::vector<int> lineNos;  // file line of each entry (0 when unknown)
    std::string file;
    size_t pos = 0;
    int lastLine = 0;
    bool ended = false;
    char buf[kMaxLine + 1] = {0};
    // writing
    std::vector<std::string> out;
};

std::set<ScnStream*>& streams() {
    static std::set<ScnStream*> s;
    return s;
}

ScnStream* stream(FILEHANDLE h) {
    ScnStream* s = static_cast<ScnStream*>(h);
    return streams().count(s) ? s : nullptr;
}

struct StreamGuard {
    ScnStream* s;
    explicit StreamGuard(ScnStream* st) : s(st) { streams().insert(s); }
    ~StreamGuard() { streams().erase(s); }
};

// What the standard lines of one vessel's block gave that a VESSELSTATUS2
// has no field for, and the storage of its lists.
struct LoadRecord {
    std::vector<VESSELSTATUS2::FUELSPEC> fuel;
    std::vector<VESSELSTATUS2::THRUSTSPEC> thrust;
    bool hasRcs = false, hasAfc = false, hasNav = false;
    int rcs = 1;
    DWORD afc = 0;
    std::vector<DWORD> nav;
    std::vector<int> navLines;
    ScnStream* reading = nullptr;  // the block being read, for reports
    bool positioned = false;       // RPOS, POS, BASE or ELEMENTS gave a place
    std::string statusLine;        // the STATUS line as read
    std::string linkPeer;          // the vessel a DOCKINFO or ATTACHED line names
};

std::map<const Vessel*, LoadRecord>& records() {
    static std::map<const Vessel*, LoadRecord> r;
    return r;
}

// Attachments and docks named in state blocks, made once every vessel of
// the scenario exists.
struct Link {
    Vessel* vessel;
    std::string name;  // the vessel's name, so that a reused record is not taken for it
    bool dock;
    unsigned idx, peerIdx;
    std::string peer;
    std::string file;
    int line;
};

std::vector<Link>& pendingLinks() {
    static std::vector<Link> l;
    return l;
}

// The file and line numbers of the block a createVessel call is about to
// read, so that its lines can be reported where they stand.
struct BlockSource {
    const std::string* file = nullptr;
    const std::vector<int>* lineNos = nullptr;
    size_t count = 0;
};
BlockSource& blockSource() {
    static BlockSource b;
    return b;
}

// Description of the last scenario read, written back on save.
std::vector<std::string>& description() {
    static std::vector<std::string> d;
    return d;
}

// Blocks the host does not use (camera, MFD, VC, HYPERDESC, ...), as read,
// written back on save after the host's own blocks.
std::vector<std::vector<std::string>>& keptBlocks() {
    static std::vector<std::vector<std::string>> k;
    return k;
}

// Lines of the environment and HUD blocks the host does not read (Script,
// Help, Playback, Context, REF, NAV, ...), as read, written back after the
// host's own lines of the block.
std::vector<std::string>& environmentLines() {
    static std::vector<std::string> l;
    return l;
}
std::vector<std::string>& hudLines() {
    static std::vector<std::string> l;
    return l;
}

std::string stripComment(const std::string& s) {
    size_t c = s.find(';');
    return c == std::string::npos ? s : s.substr(0, c);
}

bool parseLong(const std::string& s, long lo, long hi, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = strtol(s.c_str(), &end, 10);
    if (*end || errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool iequals(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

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

// asRead: a line the host carries as it was read (not a value it or the
// vessel wrote), kept whatever it holds.
void writeRaw(ScnStream* s, std::string line, bool asRead = false) {
    if (!s || !s->writing) return;
    bool bad = false;
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
            bad = true;
        }
    }
    const std::string who = s->vessel ? s->vessel->name : std::string("scenario");
    if (!asRead && hasNonFiniteNumber(line)) {
        // Such a number reads back as nothing: the line is left out, and the
        // vessel reads its own default or keeps what the host gave it.
        world().report(std::string(), 0, who + ": " + kNonFiniteLeftOut + ": " + trimText(line).substr(0, 60));
        return;
    }
    if (bad) world().report(std::string(), 0, who + ": line break in a saved line replaced by a space");
    if (line.size() > kMaxLine)
        world().report(std::string(), 0,
                       who + ": saved line longer than 255 characters will be cut on reading: " + line.substr(0, 40));
    s->out.push_back(line);
}

void writeItem(FILEHANDLE scn, const char* item, const std::string& value) {
    ScnStream* s = stream(scn);
    if (!s) return;
    std::string line = "  ";
    line += item ? item : "";
    if (!value.empty()) line += " " + value;
    writeRaw(s, line);
}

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

enum class Kw {
    Status,
    Base,
    Pos,
    Heading,
    Prplevel,
    Fuel,
    Thlevel,
    EngineMain,
    EngineHovr,
    Dockinfo,
    Rpos,
    Rvel,
    Arot,
    Vrot,
    Alt,
    Elements,
    Ids,
    Navfreq,
    Xpdr,
    Rcsmode,
    Afcmode,
    Attached,
    Flightdata
};

// The host's keywords, matched by case-insensitive prefix in this order.
const struct {
    const char* name;
    Kw kw;
} kKeywords[] = {
    {"STATUS", Kw::Status},     {"BASE", Kw::Base},         {"POS", Kw::Pos},
    {"HEADING", Kw::Heading},   {"PRPLEVEL", Kw::Prplevel}, {"FUEL", Kw::Fuel},
    {"THLEVEL", Kw::Thlevel},   {"ENGINE_MAIN", Kw::EngineMain}, {"ENGINE_HOVR", Kw::EngineHovr},
    {"DOCKINFO", Kw::Dockinfo}, {"RPOS", Kw::Rpos},         {"RVEL", Kw::Rvel},
    {"AROT", Kw::Arot},         {"VROT", Kw::Vrot},         {"ALT", Kw::Alt},
    {"ELEMENTS", Kw::Elements}, {"IDS", Kw::Ids},           {"NAVFREQ", Kw::Navfreq},
    {"XPDR", Kw::Xpdr},         {"RCSMODE", Kw::Rcsmode},   {"AFCMODE", Kw::Afcmode},
    {"ATTACHED", Kw::Attached}, {"FLIGHTDATA", Kw::Flightdata},
};

// The reference body a block's STATUS line named so far (Earth by default).
const Body* statusBody(const VESSELSTATUS2* st) {
    const Body* b = st ? bodyFromHandle(st->rbody) : nullptr;
    return b ? b : earthBody();
}

// BASE name:pad: landed on that pad of a base the host knows. An unknown
// base or pad is reported; the vessel then stands at longitude 0, latitude 0 and
// keeps its placement lines for the save while it has not moved.
void placeOnBase(Vessel* v, LoadRecord* rec, VESSELSTATUS2* st, const char* rest, const char* line) {
    std::string spec = trimText(rest);
    size_t colon = spec.rfind(':');
    std::string name = trimText(spec.substr(0, colon));
    long pad = 0;
    if (name.empty() ||
        (colon != std::string::npos && !parseLong(trimText(spec.substr(colon + 1)), 0, 9999, pad))) {
        reportLine(v, std::string("malformed line ignored: ") + std::string(line).substr(0, 47));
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
void placeByElements(Vessel* v, LoadRecord* rec, VESSELSTATUS2* st, const std::vector<std::string>& t,
                     const std::string& bad) {
    double el[7];
    bool ok = t.size() == 7;
    for (size_t k = 0; ok && k < 7; k++) ok = parseNumber(t[k], el[k]);
    VECTOR3 pos, vel;
    ok = ok && elementsToState(statusBody(st)->gm, el[0], el[1], el[2] * RAD, el[3] * RAD, el[4] * RAD, el[5] * RAD,
                               el[6], world().mjd, pos, vel) &&
         positionHeld(pos) && velocityHeld(vel);
    if (!ok) {
        reportLine(v, bad);
        return;
    }
    if (st) {
        st->status = 0;
        st->rpos = pos;
        st->rvel = vel;
    }
    if (rec) rec->positioned = true;
    if (v) v->basePlacement.reset();
}

// A passive vessel (no class file or module) keeps, as read, every line but
// those that place it; DOCKINFO and ATTACHED also name the vessel it is
// placed with when it has no place of its own. True when the line is kept.
bool keepForPassive(Vessel* v, LoadRecord* rec, Kw kw, const char* rest, const char* line) {
    if (rest) {
        switch (kw) {
        case Kw::Status:
        case Kw::Base:
        case Kw::Pos:
        case Kw::Heading:
        case Kw::Alt:
        case Kw::Rpos:
        case Kw::Rvel:
        case Kw::Arot:
        case Kw::Vrot:
        case Kw::Elements:
            return false;
        case Kw::Dockinfo:
        case Kw::Attached: {
            std::vector<std::string> t = splitWords(rest);
            unsigned idx, pidx;
            std::string peer;
            if (rec && !t.empty() && parseLinkEntry(t[0], idx, pidx, peer)) rec->linkPeer = peer;
            break;
        }
        default:
            break;
        }
    }
    v->keptLines.push_back(line);
    return true;
}

void parseStandardLine(const VESSEL* self, const char* line, void* vstatus) {
    if (!self || !line) return;
    Vessel* v = world().fromHandle(self->GetHandle());
    VESSELSTATUS2* st = nullptr;
    if (vstatus) {
        DWORD version;
        memcpy(&version, vstatus, sizeof version);
        if (version == 2) st = static_cast<VESSELSTATUS2*>(vstatus);
    }
    while (*line && isspace((unsigned char)*line)) line++;
    if (!*line) return;
    const char* rest = nullptr;
    Kw kw = Kw::Status;
    for (const auto& k : kKeywords) {
        size_t n = strlen(k.name);
        if (strncasecmp(line, k.name, n) == 0) {
            rest = line + n;
            kw = k.kw;
            break;
        }
    }
    char shown[48];
    snprintf(shown, sizeof shown, "%s", line);
    LoadRecord* rec = v ? &records()[v] : nullptr;
    if (v && v->passive && keepForPassive(v, rec, rest ? kw : Kw::Flightdata, rest, line)) return;
    if (!rest) {
        reportLine(v, std::string("unknown line ignored: ") + shown);
        return;
    }
    std::vector<std::string> t = splitWords(rest);
    const std::string bad = std::string("malformed line ignored: ") + shown;
    switch (kw) {
    case Kw::Status: {
        if (t.empty() || (!iequals(t[0], "Landed") && !iequals(t[0], "Orbiting"))) {
            reportLine(v, bad);
            return;
        }
        std::string body = t.size() > 1 ? t[1] : std::string("Earth");
        OBJHANDLE hb = oapiGetGbodyByName(const_cast<char*>(body.c_str()));
        if (!hb) {
            reportLine(v, "unknown body " + body + ", Earth taken");
            hb = earthHandle();
        }
        if (st) {
            st->status = iequals(t[0], "Landed") ? 1 : 0;
            st->rbody = hb;
        }
        if (rec) rec->statusLine = line;
        return;
    }
    case Kw::Pos: {
        double lng, lat;
        // A longitude is taken within one turn either way.
        if (t.size() != 2 || !parseNumber(t[0], lng) || !parseNumber(t[1], lat) || lat < -90 || lat > 90 ||
            lng < -360 || lng > 360) {
            reportLine(v, bad);
            return;
        }
        if (st) {
            st->surf_lng = lng * RAD;
            st->surf_lat = lat * RAD;
        }
        if (v) v->basePlacement.reset();
        if (rec) rec->positioned = true;
        return;
    }
    case Kw::Heading: {
        double h;
        if (t.size() != 1 || !parseNumber(t[0], h)) {
            reportLine(v, bad);
            return;
        }
        if (st) st->surf_hdg = h * RAD;
        return;
    }
    case Kw::Alt: {
        double a;
        // The elevation of a landed vessel follows from its touchdown
        // points; the value is checked but not needed.
        if (t.size() != 1 || !parseNumber(t[0], a)) reportLine(v, bad);
        return;
    }
    case Kw::Rpos:
    case Kw::Rvel:
    case Kw::Arot:
    case Kw::Vrot: {
        VECTOR3 x;
        if (!readVector(t, x)) {
            reportLine(v, bad);
            return;
        }
        if ((kw == Kw::Rpos && !positionHeld(x)) || (kw == Kw::Rvel && !velocityHeld(x))) {
            reportLine(v, std::string(kw == Kw::Rpos ? "RPOS beyond 1e15 m" : "RVEL beyond the speed of light") +
                              " refused: " + shown);
            return;
        }
        if (kw == Kw::Rpos && rec) rec->positioned = true;
        if (!st) return;
        if (kw == Kw::Rpos) {
            reportCentre(v, *st, x);
            st->rpos = x;
        }
        if (kw == Kw::Rvel) st->rvel = x;
        if (kw == Kw::Arot) st->arot = x * RAD;
        if (kw == Kw::Vrot) st->vrot = spinTaken(v, x) * RAD;
        return;
    }
    case Kw::Prplevel:
    case Kw::Thlevel: {
        bool fuel = kw == Kw::Prplevel;
        size_t count = v ? (fuel ? v->tanks.size() : v->thrusters.size()) : 0;
        for (const std::string& tok : t) {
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
            if (!rec || !st) continue;
            if (fuel) {
                rec->fuel.push_back({idx, level});
                st->fuel = rec->fuel.data();
                st->nfuel = (DWORD)rec->fuel.size();
                // Only tanks that are not empty are listed, so the rest are empty.
                st->flag |= VS_FUELRESET | VS_FUELLIST;
            } else {
                rec->thrust.push_back({idx, level});
                st->thruster = rec->thrust.data();
                st->nthruster = (DWORD)rec->thrust.size();
                st->flag |= VS_THRUSTRESET | VS_THRUSTLIST;
            }
        }
        return;
    }
    case Kw::Fuel: {
        // Old form: the level of the default propellant resource.
        double level;
        if (t.size() != 1 || !parseNumber(t[0], level)) {
            reportLine(v, bad);
            return;
        }
        if (!v || v->tanks.empty() || !rec || !st) return;
        unsigned idx = 0;
        for (size_t i = 0; i < v->tanks.size(); i++)
            if (v->tanks[i].get() == v->defaultTank) idx = (unsigned)i;
        rec->fuel.push_back({idx, clampLevel(v, "propellant", level)});
        st->fuel = rec->fuel.data();
        st->nfuel = (DWORD)rec->fuel.size();
        st->flag |= VS_FUELLIST;
        return;
    }
    case Kw::Dockinfo:
    case Kw::Attached: {
        bool dock = kw == Kw::Dockinfo;
        if (t.empty() || (!dock && t.size() != 1)) {
            reportLine(v, bad);
            return;
        }
        for (const std::string& tok : t) {
            unsigned idx, pidx;
            std::string name;
            if (!parseLinkEntry(tok, idx, pidx, name)) {
                reportLine(v, (dock ? "bad DOCKINFO entry " : "bad ATTACHED entry ") + tok);
                continue;
            }
            if (!v) continue;
            std::string file;
            int ln = 0;
            if (rec && rec->reading) {
                file = rec->reading->file;
                ln = rec->reading->lastLine;
            }
            pendingLinks().push_back({v, v->name, dock, idx, pidx, name, file, ln});
        }
        return;
    }
    case Kw::Navfreq: {
        std::vector<DWORD> nav;
        for (const std::string& tok : t) {
            long ch;
            if (!parseLong(tok, 0, 639, ch)) {
                reportLine(v, bad);
                return;
            }
            nav.push_back((DWORD)ch);
        }
        if (rec) {
            rec->hasNav = true;
            rec->nav = nav;
        }
        return;
    }
    case Kw::Xpdr: {
        long ch;
        if (t.size() != 1 || !parseLong(t[0], 0, 639, ch)) {
            reportLine(v, bad);
            return;
        }
        if (st) st->xpdr = (DWORD)ch;
        return;
    }
    case Kw::Rcsmode:
    case Kw::Afcmode: {
        long m;
        bool rcs = kw == Kw::Rcsmode;
        if (t.size() != 1 || !parseLong(t[0], 0, rcs ? 2 : 7, m)) {
            reportLine(v, bad);
            return;
        }
        if (!rec) return;
        if (rcs) {
            rec->hasRcs = true;
            rec->rcs = (int)m;
        } else {
            rec->hasAfc = true;
            rec->afc = (DWORD)m;
        }
        return;
    }
    case Kw::Base:
        placeOnBase(v, rec, st, rest, line);
        return;
    case Kw::Elements:
        placeByElements(v, rec, st, t, bad);
        return;
    case Kw::EngineMain:
    case Kw::EngineHovr:
    case Kw::Ids:
    case Kw::Flightdata:
        // Old engine levels, radio ids and flight recorder settings have no
        // counterpart here.
        return;
    }
}

bool vesselAlive(const Vessel* v) { return v && world().fromHandle(const_cast<Vessel*>(v)); }

// Forgets the records and pending links of vessels that are gone, and the
// links of a vessel whose state is read afresh. Only a vessel read before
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

VESSEL2* callbacks(Vessel* v) { return v ? callbacksOf(v->iface) : nullptr; }

// Euler angles of a rotation matrix, as the AROT line holds them.
VECTOR3 eulerAngles(const MATRIX3& m) {
    double s = m.m13 < -1 ? -1 : (m.m13 > 1 ? 1 : m.m13);
    return _V(atan2(m.m23, m.m33), -asin(s), atan2(m.m12, m.m11));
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

void writeDefaultState(const VESSEL* self, FILEHANDLE scn) {
    ScnStream* s = stream(scn);
    if (!s || !self) return;
    Vessel* v = world().fromHandle(self->GetHandle());
    if (!v) return;
    auto put = [&](const char* key, const std::string& value) { writeRaw(s, std::string("  ") + key + " " + value); };
    const Body* body = bodyOf(v);
    if (v->landed) {
        double hdg = fmod(v->heading * DEG, 360.0);
        if (hdg < 0) hdg += 360.0;
        if (v->basePlacement && v->basePlacement->lng == v->lng && v->basePlacement->lat == v->lat) {
            // Still where its BASE line put it: placed the same way again.
            writeRaw(s, "  " + v->basePlacement->status, true);
            writeRaw(s, "  " + v->basePlacement->base, true);
            put("HEADING", fixed(hdg, 2));
        } else {
            put("STATUS", std::string("Landed ") + body->name);
            put("POS", fixed(v->lng * DEG, 7) + " " + fixed(v->lat * DEG, 7));
            put("HEADING", fixed(hdg, 2));
            put("ALT", fixed(length(v->rpos) - body->radius, 3));
            put("AROT", angles3(eulerAngles(v->rot) * DEG));
        }
    } else {
        put("STATUS", std::string("Orbiting ") + body->name);
        put("RPOS", fixed3(v->rpos, 3));
        put("RVEL", fixed3(v->rvel, 4));
        put("AROT", angles3(eulerAngles(v->rot) * DEG));
        VECTOR3 vrot = v->avel * DEG;
        if (fixed3(vrot, 4) != fixed3(_V(0, 0, 0), 4)) put("VROT", fixed3(vrot, 4));
    }
    if (v->passive) {
        // The rest as it was read: the host could not apply it.
        for (const std::string& l : v->keptLines) writeRaw(s, "  " + l, true);
        return;
    }
    for (const auto& a : v->attachments) {
        if (!a->toParent || !a->peer || !a->peerPoint) continue;
        int i = pointIndex(v, a.get());
        int pi = pointIndex(a->peer, a->peerPoint);
        if (i < 0 || pi < 0) continue;
        put("ATTACHED", std::to_string(i) + ":" + std::to_string(pi) + "," + a->peer->name);
        break;
    }
    if (v->attitudeMode != RCS_ROT) put("RCSMODE", std::to_string(v->attitudeMode));
    // The control mode is written even when off (0): a vessel comes back with
    // every surface on (7) when the line is missing.
    put("AFCMODE", std::to_string(v->adCtrlMode));
    std::string prp;
    for (size_t i = 0; i < v->tanks.size(); i++) {
        const Propellant& p = *v->tanks[i];
        if (p.mass <= 0 || p.maxMass <= 0) continue;
        prp += (prp.empty() ? "" : " ") + std::to_string(i) + ":" + fixed(p.mass / p.maxMass, 6);
    }
    // With every tank empty, one empty tank is listed: without the line the
    // tanks would come back at their class defaults on reading.
    if (prp.empty() && !v->tanks.empty()) prp = "0:" + fixed(0, 6);
    if (!prp.empty()) put("PRPLEVEL", prp);
    std::string thl;
    for (size_t i = 0; i < v->thrusters.size(); i++) {
        double level = v->thrusters[i]->level;
        if (level == 0) continue;
        thl += (thl.empty() ? "" : " ") + std::to_string(i) + ":" + fixed(level, 6);
    }
    if (!thl.empty()) put("THLEVEL", thl);
    std::string dock;
    for (size_t i = 0; i < v->docks.size(); i++) {
        const Dock& d = *v->docks[i];
        if (!d.mate || d.mateIndex < 0) continue;
        dock += (dock.empty() ? "" : " ") + std::to_string(i) + ":" + std::to_string(d.mateIndex) + "," + d.mate->name;
    }
    // Docks the scenario named that could not be made, while their port is free.
    for (const auto& u : v->unmadeDocks) {
        if (u.first < v->docks.size() && v->docks[u.first]->mate) continue;
        dock += (dock.empty() ? "" : " ") + u.second;
    }
    if (!dock.empty()) put("DOCKINFO", dock);
    if (!v->navRecv.empty()) {
        std::string nav;
        for (DWORD ch : v->navRecv) nav += (nav.empty() ? "" : " ") + std::to_string(ch);
        put("NAVFREQ", nav);
    }
}

// Loads the file's lines: a path of this platform, or a host path under the
// installation root, with or without "Scenarios\" and ".scn".
bool readScenarioFile(const std::string& path, std::vector<std::string>& lines) {
    if (readFileLines(path, lines, kMaxLine)) return true;
    if (readFileLines(path + ".scn", lines, kMaxLine)) return true;
    const std::string candidates[] = {path, path + ".scn", "Scenarios\\" + path, "Scenarios\\" + path + ".scn"};
    for (const std::string& c : candidates)
        if (readLines(c, lines, kMaxLine)) return true;
    return false;
}

bool startsWith(const std::string& s, const char* p) { return s.compare(0, strlen(p), p) == 0; }

// A line ending a block: "END" or "END_<x>", in any case.
bool isBlockEnd(const std::string& s) {
    return strcasecmp(s.c_str(), "END") == 0 || strncasecmp(s.c_str(), "END_", 4) == 0;
}

// The blocks that stand at the top level of a scenario file: the BEGIN line
// of one of them ends a block left open before it.
bool isTopLevelBlock(const std::string& head) {
    static const char* const kTop[] = {"BEGIN_DESC",  "BEGIN_HYPERDESC", "BEGIN_ENVIRONMENT", "BEGIN_FOCUS",
                                       "BEGIN_CAMERA", "BEGIN_HUD",       "BEGIN_MFD",         "BEGIN_PANEL",
                                       "BEGIN_VC",     "BEGIN_SHIPS"};
    for (const char* t : kTop)
        if (strcasecmp(head.c_str(), t) == 0) return true;
    return false;
}

// One past the last line of the block whose BEGIN_<x> line is at `start`:
// the line after its own END_<x>. Blocks inside it nest, each ending at its
// own END_<y>; a plain END or an END_ that names no open block closes the
// innermost one. Without its end the block stops before the next top-level
// block or at the end of the file, and closed is false.
template <class Clean>
size_t blockEnd(const std::vector<std::string>& lines, size_t start, bool& closed, Clean clean) {
    std::vector<std::string> open = {splitWords(clean(start))[0].substr(6)};
    closed = false;
    for (size_t k = start + 1; k < lines.size(); k++) {
        std::string b = clean(k);
        if (b.empty()) continue;
        std::string word = splitWords(b)[0];
        if (strncasecmp(word.c_str(), "BEGIN_", 6) == 0) {
            if (isTopLevelBlock(word)) return k;
            open.push_back(word.substr(6));
            continue;
        }
        if (!isBlockEnd(word)) continue;
        std::string name = word.size() > 4 ? word.substr(4) : std::string();
        size_t depth = open.size();
        for (size_t d = open.size(); d-- > 0;)
            if (strcasecmp(open[d].c_str(), name.c_str()) == 0) {
                depth = d;
                break;
            }
        if (depth == open.size()) depth = open.size() - 1;  // the innermost
        open.resize(depth);
        if (open.empty()) {
            closed = true;
            return k + 1;
        }
    }
    return lines.size();
}

// The date with ten decimals, or as many more as it takes to read back as
// the same number: the turning Earth carries landed vessels 2 mm in the
// 5 microseconds ten decimals may lose.
std::string dateText(double mjd) {
    char buf[64];
    for (int d = 10; d <= 17; d++) {
        snprintf(buf, sizeof buf, "%.*f", d, mjd);
        if (strtod(buf, nullptr) == mjd) break;
    }
    return buf;
}

std::string hudName(int mode) {
    switch (mode) {
    case HUD_NONE: return "None";
    case HUD_SURFACE: return "Surface";
    case HUD_DOCKING: return "Docking";
    default: return "Orbit";
    }
}

}  // namespace

std::string formatFloat(double d) {
    char buf[400];
    snprintf(buf, sizeof buf, "%.6f", d);
    std::string s = buf;
    size_t dot = s.find('.');
    if (dot == std::string::npos) return s;  // inf, nan
    size_t end = s.size();
    while (end > dot + 2 && s[end - 1] == '0') end--;
    return s.substr(0, end);
}

void loadStateLines(Vessel* v, const std::vector<std::string>& lines, VESSELSTATUS2* status) {
    if (!v) return;
    dropStale(v);
    LoadRecord& rec = records()[v];
    rec = LoadRecord();
    v->unmadeDocks.clear();
    ScnStream s;
    s.vessel = v;
    s.lines = lines;
    BlockSource& src = blockSource();
    if (src.file && src.lineNos && src.count == lines.size()) {
        s.file = *src.file;
        s.lineNos = *src.lineNos;
    } else {
        s.file = v->name;
    }
    src = BlockSource();
    StreamGuard guard(&s);
    rec.reading = &s;
    if (VESSEL2* cb = callbacks(v)) cb->clbkLoadStateEx(&s, status);
    // The vessel may be gone or the records rebuilt by a nested load.
    auto it = records().find(v);
    if (it == records().end()) return;
    LoadRecord& r = it->second;
    r.reading = nullptr;
    if (!vesselAlive(v) || !v->iface) return;
    VESSEL* iface = v->iface;
    if (r.hasRcs) iface->SetAttitudeMode(r.rcs);
    if (r.hasAfc) iface->SetADCtrlMode(r.afc);
    if (r.hasNav) {
        DWORD n = iface->GetNavCount();
        if (r.nav.size() > n)
            world().report(s.file, 0,
                           v->name + ": NAVFREQ lists " + std::to_string(r.nav.size()) + " receivers, the vessel has " +
                               std::to_string(n));
        for (DWORD i = 0; i < n && i < r.nav.size(); i++) iface->SetNavRecv(i, r.nav[i]);
    }
}

std::vector<std::string> savedLines(Vessel* v) {
    std::vector<std::string> lines;
    VESSEL2* cb = callbacks(v);
    if (!cb) return lines;
    ScnStream s;
    s.vessel = v;
    s.writing = true;
    {
        StreamGuard guard(&s);
        cb->clbkSaveState(&s);
    }
    for (const std::string& l : s.out) lines.push_back(trimText(l));
    return lines;
}

// True when v and peer are joined by the other kind of link than the one
// asked for: a vessel is either docked with another or attached to it.
static bool linkedOtherwise(Vessel* v, Vessel* peer, bool dock) {
    if (dock) return attachedParent(v) == peer || attachedParent(peer) == v;
    for (const auto& d : v->docks)
        if (d->mate == peer) return true;
    return false;
}

// A vessel takes the place and motion of another (a vessel placed only by a
// link to it).
static void takePlaceOf(Vessel* v, const Vessel* peer) {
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
static void keepUnmadeDock(Vessel* v, Vessel* peer, unsigned idx, unsigned peerIdx, const std::string& peerName) {
    v->unmadeDocks.push_back({idx, std::to_string(idx) + ":" + std::to_string(peerIdx) + "," + peerName});
    auto rv = records().find(v);
    if (!peer || peer == v || rv == records().end() || rv->second.positioned) return;
    takePlaceOf(v, peer);
    rv->second.positioned = true;
}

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
        if (!l.dock) {
            ATTACHMENTHANDLE child = v->iface->GetAttachmentHandle(true, l.idx);
            ATTACHMENTHANDLE parent = peer->iface->GetAttachmentHandle(false, l.peerIdx);
            if (!child || !parent) {
                world().report(l.file, l.line,
                               v->name + ": ATTACHED names attachment points that do not exist (" +
                                   std::to_string(l.idx) + " here, " + std::to_string(l.peerIdx) + " on " +
                                   peer->name + ")");
                continue;
            }
            if (!peer->iface->AttachChild(v->iface->GetHandle(), parent, child))
                world().report(l.file, l.line, v->name + ": could not be attached to " + peer->name);
        } else {
            if (l.idx >= v->iface->DockCount() || l.peerIdx >= peer->iface->DockCount()) {
                world().report(l.file, l.line,
                               v->name + ": DOCKINFO names docking ports that do not exist (" + std::to_string(l.idx) +
                                   " here, " + std::to_string(l.peerIdx) + " on " + peer->name +
                                   "): the dock is not made, its line is kept");
                keepUnmadeDock(v, peer, l.idx, l.peerIdx, l.peer);
                continue;
            }
            OBJHANDLE mate = v->iface->GetDockStatus(v->iface->GetDockHandle(l.idx));
            if (mate == peer->iface->GetHandle()) continue;  // the other side's line made it
            // The named vessel moves to this one's port, unless this one has
            // no place of its own: then it goes to the other's.
            auto rv = records().find(v), rp = records().find(peer);
            bool here = rv != records().end() && rv->second.positioned;
            bool there = rp != records().end() && rp->second.positioned;
            int res = !here && there ? peer->iface->Dock(v->iface->GetHandle(), l.peerIdx, l.idx, 1)
                                     : v->iface->Dock(peer->iface->GetHandle(), l.idx, l.peerIdx, 1);
            if (res != 0) {
                world().report(l.file, l.line,
                               v->name + ": could not dock with " + peer->name + ": its line is kept");
                keepUnmadeDock(v, peer, l.idx, l.peerIdx, l.peer);
            }
        }
    }
}

namespace {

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

}  // namespace

// A line that opens a vessel's block: "Name:Class", one word, neither part
// empty. No line of a vessel's state has that form (a keyword stands before
// its values), so inside a block it is the next vessel whose END is missing.
static bool startsVessel(const std::string& l) {
    size_t colon = l.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= l.size()) return false;
    if (l.find(':', colon + 1) != std::string::npos) return false;
    for (char c : l)
        if (isspace((unsigned char)c)) return false;
    return true;
}

bool loadScenarioLines(const std::vector<std::string>& rawLines, const std::string& file) {
    World& w = world();
    size_t reportsBefore = w.reports.size();
    std::vector<std::string> lines;
    std::vector<bool> cut(rawLines.size(), false);
    lines.reserve(rawLines.size());
    for (size_t i = 0; i < rawLines.size(); i++) {
        std::string l = rawLines[i];
        if (l.size() > kMaxLine) {
            cut[i] = true;
            l.resize(kMaxLine);
        }
        lines.push_back(l);
    }
    auto at = [&](size_t i) { return (int)i + 1; };
    // A NUL byte cannot be part of a line's text: it is taken as a space.
    for (std::string& l : lines)
        for (char& c : l)
            if (c == '\0') c = ' ';
    auto clean = [&](size_t i) {
        // A line the host reads and had to cut is reported; the lines of a
        // block it skips are not.
        if (cut[i]) {
            w.report(file, at(i), "line longer than 255 characters cut");
            cut[i] = false;
        }
        return trimText(stripComment(lines[i]));
    };
    auto quiet = [&](size_t i) { return trimText(stripComment(lines[i])); };
    description().clear();
    keptBlocks().clear();
    environmentLines().clear();
    hudLines().clear();

    std::string focusName;
    bool haveFocus = false, haveShips = false;
    std::vector<Vessel*> created;
    size_t i = 0;
    while (i < lines.size()) {
        std::string l = clean(i);
        size_t start = i++;
        if (l.empty()) continue;
        std::vector<std::string> t = splitWords(l.c_str());
        const std::string& head = t[0];
        if (!startsWith(head, "BEGIN_")) {
            w.report(file, at(start), "line outside any block ignored: " + l.substr(0, 40));
            continue;
        }
        if (head == "BEGIN_DESC") {
            description().clear();
            bool closed = false;
            for (; i < lines.size(); i++) {
                if (cut[i]) clean(i);  // reported: the description is kept
                std::string d = trimText(lines[i]);
                if (d == "END_DESC") {
                    closed = true;
                    i++;
                    break;
                }
                description().push_back(d);
            }
            if (!closed) w.report(file, at(start), "BEGIN_DESC without END_DESC");
            continue;
        }
        if (head == "BEGIN_SHIPS") {
            haveShips = true;
            bool closed = false;
            while (i < lines.size()) {
                std::string vl = clean(i);
                size_t vstart = i++;
                if (vl.empty()) continue;
                if (vl == "END_SHIPS") {
                    closed = true;
                    break;
                }
                if (strcasecmp(vl.c_str(), "END") == 0) {
                    w.report(file, at(vstart), "END without a vessel ignored");
                    continue;
                }
                // The vessel's block: its lines up to END.
                std::vector<std::string> block;
                std::vector<int> blockLines;
                bool ended = false;
                while (i < lines.size()) {
                    std::string bl = clean(i);
                    if (bl == "END_SHIPS") break;
                    if (startsVessel(bl)) {
                        w.report(file, at(vstart),
                                 "vessel block without END, ended by the next vessel's line: " + vl.substr(0, 40));
                        ended = true;
                        break;
                    }
                    i++;
                    if (bl.empty()) continue;
                    if (strcasecmp(bl.c_str(), "END") == 0) {
                        ended = true;
                        break;
                    }
                    block.push_back(bl);
                    blockLines.push_back(at(i - 1));
                }
                if (!ended) w.report(file, at(vstart), "vessel block without END: " + vl.substr(0, 40));
                size_t colon = vl.find(':');
                std::string name = trimText(vl.substr(0, colon));
                std::string cls = colon == std::string::npos ? name : trimText(vl.substr(colon + 1));
                bool spaces = false;
                for (char c : vl)
                    if (isspace((unsigned char)c)) spaces = true;
                if (name.empty() || cls.empty() || spaces) {
                    w.report(file, at(vstart), "not a vessel line (Name:Class): " + vl.substr(0, 40));
                    continue;
                }
                if (w.find(name)) {
                    w.report(file, at(vstart), "a vessel named " + name + " exists already, this one skipped");
                    continue;
                }
                size_t before = w.reports.size();
                BlockSource& src = blockSource();
                src.file = &file;
                src.lineNos = &blockLines;
                src.count = block.size();
                Vessel* v = createVessel(name, cls, &block, nullptr, file, at(vstart), true);
                blockSource() = BlockSource();
                if (v) {
                    created.push_back(v);
                } else if (w.reports.size() == before) {
                    w.report(file, at(vstart), "vessel " + name + " of class " + cls + " could not be created");
                }
            }
            if (!closed) w.report(file, at(start), "BEGIN_SHIPS without END_SHIPS");
            continue;
        }
        // The other blocks: their lines up to their own END_<x>; blocks
        // inside them nest.
        const bool used = head == "BEGIN_ENVIRONMENT" || head == "BEGIN_FOCUS" || head == "BEGIN_HUD";
        std::vector<std::pair<std::string, int>> body;
        std::vector<std::string> bodyText;  // the same lines as written, comments kept
        bool closed = false;
        size_t end = blockEnd(lines, start, closed, quiet);
        for (size_t k = start + 1; k < end; k++) {
            std::string b = used ? clean(k) : quiet(k);
            if (!b.empty() && (closed ? k + 1 < end : true)) {
                body.push_back({b, at(k)});
                bodyText.push_back(trimText(lines[k]));
            }
        }
        if (!closed) w.report(file, at(start), head + " without its END line");
        if (!used) keptBlocks().push_back(std::vector<std::string>(rawLines.begin() + (long)start, rawLines.begin() + (long)end));
        i = end;
        if (head == "BEGIN_ENVIRONMENT") {
            for (size_t n = 0; n < body.size(); n++) {
                const auto& b = body[n];
                std::vector<std::string> bt = splitWords(b.first.c_str());
                if (!iequals(bt[0], "System") && !iequals(bt[0], "Date")) environmentLines().push_back(bodyText[n]);
                if (iequals(bt[0], "System")) {
                    if (bt.size() != 2 || !iequals(bt[1], "Sol"))
                        w.report(file, b.second, "only the Sol system is available: " + b.first.substr(0, 40));
                } else if (iequals(bt[0], "Date")) {
                    double d;
                    if (bt.size() != 3 || !parseNumber(bt[2], d)) {
                        w.report(file, b.second, "malformed date ignored: " + b.first.substr(0, 40));
                    } else if (std::fabs(d) > 1e7 + (iequals(bt[1], "JD") ? 2400000.5 : 0)) {
                        // Beyond 27000 years either way the date is no time the
                        // bodies' positions hold, and its text would not read
                        // back as the same date.
                        w.report(file, b.second, "date beyond 1e7 days from 1858 refused: " + b.first.substr(0, 40));
                    } else if (iequals(bt[1], "MJD")) {
                        w.mjd = d;
                    } else if (iequals(bt[1], "JD")) {
                        w.mjd = d - 2400000.5;
                    } else if (iequals(bt[1], "JE")) {
                        w.mjd = (d - 2000.0) * 365.25 + 51544.5;
                    } else {
                        w.report(file, b.second, "malformed date ignored: " + b.first.substr(0, 40));
                    }
                }
            }
        } else if (head == "BEGIN_FOCUS") {
            for (const auto& b : body) {
                std::vector<std::string> bt = splitWords(b.first.c_str());
                if (iequals(bt[0], "Ship")) {
                    if (bt.size() != 2) {
                        w.report(file, b.second, "malformed focus line ignored: " + b.first.substr(0, 40));
                    } else {
                        focusName = bt[1];
                        haveFocus = true;
                    }
                }
            }
        } else if (head == "BEGIN_HUD") {
            for (size_t n = 0; n < body.size(); n++) {
                const auto& b = body[n];
                std::vector<std::string> bt = splitWords(b.first.c_str());
                if (!iequals(bt[0], "TYPE")) {
                    hudLines().push_back(bodyText[n]);
                    continue;
                }
                int mode = -1;
                if (bt.size() == 2) {
                    if (iequals(bt[1], "Orbit")) mode = HUD_ORBIT;
                    if (iequals(bt[1], "Surface")) mode = HUD_SURFACE;
                    if (iequals(bt[1], "Docking")) mode = HUD_DOCKING;
                    if (iequals(bt[1], "None")) mode = HUD_NONE;
                }
                if (mode < 0)
                    w.report(file, b.second, "unknown HUD type ignored: " + b.first.substr(0, 40));
                else
                    w.hudMode = mode;
            }
        }
        // Camera, panel, VC, MFD and any other blocks are not used here.
    }
    if (!haveShips) w.report(file, 0, "no BEGIN_SHIPS block: the scenario has no vessels");

    resolveScenarioLinks();
    placeWithPeers(created);
    reportUnplaced(created, file);
    for (Vessel* v : created)
        if (vesselAlive(v)) postCreate(v);

    Vessel* focus = nullptr;
    if (haveFocus) {
        focus = w.find(focusName);
        if (!focus) w.report(file, 0, "focus vessel " + focusName + " does not exist");
    }
    if (!focus) {
        for (Vessel* v : created)
            if (vesselAlive(v) && v->enableFocus) {
                focus = v;
                break;
            }
    }
    if (focus) setFocus(focus);
    return w.reports.size() == reportsBefore;
}

bool loadScenario(const std::string& path) {
    std::vector<std::string> lines;
    if (!readScenarioFile(path, lines)) {
        world().report(path, 0, "cannot read the scenario file");
        return false;
    }
    return loadScenarioLines(lines, path);
}

bool saveScenario(const std::string& path) {
    FileWrite out(path);
    FILE* f = out.file();
    if (!f) {
        world().report(path, 0, "cannot write the scenario file: " + out.error());
        return false;
    }
    World& w = world();
    if (!description().empty()) {
        fprintf(f, "BEGIN_DESC\n");
        for (const std::string& d : description()) fprintf(f, "%s\n", d.c_str());
        fprintf(f, "END_DESC\n\n");
    }
    fprintf(f, "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD %s\n", dateText(w.mjd).c_str());
    for (const std::string& l : environmentLines()) fprintf(f, "  %s\n", l.c_str());
    fprintf(f, "END_ENVIRONMENT\n\n");
    if (w.focus && vesselAlive(w.focus)) fprintf(f, "BEGIN_FOCUS\n  Ship %s\nEND_FOCUS\n\n", w.focus->name.c_str());
    fprintf(f, "BEGIN_HUD\n  TYPE %s\n", hudName(w.hudMode).c_str());
    for (const std::string& l : hudLines()) fprintf(f, "  %s\n", l.c_str());
    fprintf(f, "END_HUD\n\n");
    for (const auto& block : keptBlocks()) {
        for (const std::string& l : block) fprintf(f, "%s\n", l.c_str());
        fprintf(f, "\n");
    }
    fprintf(f, "BEGIN_SHIPS\n");
    for (const auto& p : w.vessels) {
        Vessel* v = p.get();
        if (v->deleted) continue;
        if (v->name == v->className)
            fprintf(f, "%s\n", v->name.c_str());
        else
            fprintf(f, "%s:%s\n", v->name.c_str(), v->className.c_str());
        VESSEL2* cb = callbacks(v);
        ScnStream s;
        s.vessel = v;
        s.writing = true;
        if (cb) {
            StreamGuard guard(&s);
            cb->clbkSaveState(&s);
        }
        for (const std::string& l : s.out) fprintf(f, "%s\n", l.c_str());
        fprintf(f, "END\n");
    }
    fprintf(f, "END_SHIPS\n");
    if (!out.commit()) {
        world().report(path, 0, "cannot write the scenario file, the old one is kept: " + out.error());
        return false;
    }
    return true;
}

}  // namespace sim

// --- The host's scenario functions ------------------------------------------------

bool oapiReadScenario_nextline(FILEHANDLE scn, char*& line) {
    sim::ScnStream* s = sim::stream(scn);
    if (!s || s->writing || s->ended) return false;
    while (s->pos < s->lines.size()) {
        size_t i = s->pos++;
        std::string l = sim::trimText(sim::stripComment(s->lines[i]));
        if (l.empty()) continue;
        s->lastLine = i < s->lineNos.size() ? s->lineNos[i] : 0;
        if (strcasecmp(l.c_str(), "END") == 0) {
            s->ended = true;
            return false;
        }
        snprintf(s->buf, sizeof s->buf, "%s", l.c_str());
        line = s->buf;
        return true;
    }
    s->ended = true;
    return false;
}

void oapiWriteScenario_string(FILEHANDLE scn, char* item, char* string) {
    sim::writeItem(scn, item, string ? string : "");
}

void oapiWriteScenario_int(FILEHANDLE scn, char* item, int i) { sim::writeItem(scn, item, std::to_string(i)); }

void oapiWriteScenario_float(FILEHANDLE scn, char* item, double d) {
    sim::writeItem(scn, item, sim::formatFloat(d));
}

void oapiWriteScenario_vec(FILEHANDLE scn, char* item, const VECTOR3& vec) {
    sim::writeItem(scn, item, sim::formatFloat(vec.x) + " " + sim::formatFloat(vec.y) + " " + sim::formatFloat(vec.z));
}

void oapiWriteLine(FILEHANDLE file, char* line) {
    sim::ScnStream* s = sim::stream(file);
    if (s) sim::writeRaw(s, line ? line : "");
}

void VESSEL::ParseScenarioLineEx(char* line, void* status) const { sim::parseStandardLine(this, line, status); }

void VESSEL::SaveDefaultState(FILEHANDLE scn) const { sim::writeDefaultState(this, scn); }
