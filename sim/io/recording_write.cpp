// The flight recorder: every vessel's motion sampled as often as its motion
// asks, its events as they happen, and the playback scenario that starts
// where the recording starts.
//
// Samples: positions as POLAR EQUATORIAL (radius, longitude, latitude and
// their rates in the body's turning frame), attitudes as bank, pitch and
// yaw in the local horizon, as the simulator writes flights near a
// surface. A new sample is taken when the velocity over the ground has
// left the steady acceleration of the last sample by more than 0.5 % plus
// 0.2 m/s, or the attitude in the horizon turned by more than half a
// degree since the last one, and at least every 2 s: playback interpolates
// positions with their rates (a cubic: exact for a steady acceleration)
// and attitudes at a steady turn, so samples are needed where those
// change, and the 2 s cap keeps a quiet flight's files close to the
// simulator's own.
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/host.h"
#include "sim/recording.h"
#include "sim/world/core.h"

namespace sim {
namespace {

constexpr double kMaxInterval = 2.0;
const double kTurn = 0.5 * RAD;

// One recorded vessel: its streams so far and the state they last showed.
struct VesselRec {
    std::string name;
    std::string pos, att, atc;
    double posT = -1, attT = -1;
    VECTOR3 vel{}, acc{};  // velocity over the ground and its rate at the last sample (body frame)
    double frameT = -1;
    VECTOR3 frameVel{};         // at the last frame
    MATRIX3 attL = identity();  // attitude in the horizon at the last sample
    std::vector<double> levels;
    int rcs = 0;
    DWORD adc = 0;
    bool nav[8] = {false};
    bool landed = false;
    std::vector<std::string> children;  // by parent point: "child cidx [LOOSE]", empty when free
    std::vector<bool> docked;
};

struct Recorder {
    bool on = false;
    std::string name;
    double t0 = 0;
    std::vector<VesselRec> vessels;
    std::string system;
    std::string focus;
    std::vector<std::string> files;
};

Recorder& rec() {
    static Recorder r;
    return r;
}

double now() { return world().simt - rec().t0; }

std::string line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string line(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

void event(std::string& stream, const std::string& tag, const std::string& data) {
    stream += line("%.10g %s", now(), tag.c_str());
    if (!data.empty()) stream += " " + data;
    stream += "\n";
}

double quantised(double level) { return std::round(level * 1e4) / 1e4; }

// ENG with every engine (all) or with those whose level changed.
void engines(VesselRec& r, Vessel* v, bool all) {
    std::string data;
    r.levels.resize(v->thrusters.size(), -1);
    for (size_t k = 0; k < v->thrusters.size(); k++) {
        double l = quantised(v->thrusters[k]->firingLevel());
        if (!all && l == r.levels[k]) continue;
        r.levels[k] = l;
        data += line("%s%zu:%.4g", data.empty() ? "" : " ", k, l);
    }
    if (!data.empty()) event(r.atc, "ENG", data);
}

void samplePos(VesselRec& r, Vessel* v, bool force) {
    const double t = now();
    VECTOR3 vel = tmul(bodyFrame(v), airVelocity(v));
    VECTOR3 acc = t > r.frameT ? (vel - r.frameVel) / (t - r.frameT) : r.acc;
    r.frameT = t;
    r.frameVel = vel;
    // How far the velocity left the steady acceleration it had at the last
    // sample.
    double off = length(vel - (r.vel + r.acc * (t - r.posT)));
    if (!force && t - r.posT < kMaxInterval && off <= 0.005 * length(vel) + 0.2) return;
    VECTOR3 p, rates;
    polarState(v, p, rates);
    r.pos += line("%.10g %.12g %.12g %.12g %.10g %.10g %.10g\n", t, p.x, p.y, p.z, rates.x, rates.y, rates.z);
    r.posT = t;
    r.vel = vel;
    r.acc = acc;
}

void sampleAtt(VesselRec& r, Vessel* v, bool force) {
    const double t = now();
    MATRIX3 H = horizonAt(v);
    VECTOR3 a = horizonAngles(H, v->rot);
    MATRIX3 L = fromHorizonAngles(identity(), a);
    // The angle between the two attitudes, from the trace of their difference.
    double tr = 0;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) tr += (&r.attL.m11)[3 * i + j] * (&L.m11)[3 * i + j];
    double turn = std::acos(std::max(-1.0, std::min(1.0, (tr - 1) / 2)));
    if (!force && t - r.attT < kMaxInterval && turn <= kTurn) return;
    r.att += line("%.10g %.9g %.9g %.9g\n", t, a.x, a.y, a.z);
    r.attT = t;
    r.attL = L;
}

// Index of a point among the vessel's points of its kind.
int pointIndex(const Vessel* v, const Attachment* a) {
    int k = 0;
    for (const auto& p : v->attachments) {
        if (p.get() == a) return k;
        if (p->toParent == a->toParent) k++;
    }
    return -1;
}

void links(VesselRec& r, Vessel* v, bool first) {
    std::vector<std::string> now;
    for (const auto& p : v->attachments) {
        if (p->toParent) continue;
        std::string c;
        if (p->peer && p->peerPoint)
            c = p->peer->name + line(" %d %d", pointIndex(v, p.get()), pointIndex(p->peer, p->peerPoint)) +
                (p->loose ? " LOOSE" : "");
        now.push_back(c);
    }
    for (size_t k = 0; !first && k < now.size(); k++) {
        std::string old = k < r.children.size() ? r.children[k] : std::string();
        if (old == now[k]) continue;
        if (!old.empty()) event(r.atc, "DETACH", line("%zu", k));
        if (!now[k].empty()) event(r.atc, "ATTACH", now[k]);
    }
    r.children = now;
    std::vector<bool> docked;
    for (size_t k = 0; k < v->docks.size(); k++) {
        docked.push_back(v->docks[k]->mate != nullptr);
        if (!first && k < r.docked.size() && r.docked[k] && !docked[k]) event(r.atc, "UNDOCK", line("%zu", k));
    }
    r.docked = docked;
}

void modes(VesselRec& r, Vessel* v, bool first) {
    const std::string body = bodyOf(v)->name;
    if (!first && v->landed != r.landed) event(r.atc, v->landed ? "LANDED" : "TAKEOFF", body);
    r.landed = v->landed;
    if (!first && v->attitudeMode != r.rcs) event(r.atc, "RCSMODE", line("%d", v->attitudeMode));
    r.rcs = v->attitudeMode;
    if (!first && v->adCtrlMode != r.adc) event(r.atc, "ADCMODE", line("%u", (unsigned)v->adCtrlMode));
    r.adc = v->adCtrlMode;
    for (int m = 1; m < 8; m++) {
        if (!first && v->navmode[m] != r.nav[m]) event(r.atc, v->navmode[m] ? "NAVMODE" : "NAVMODECLR", line("%d", m));
        r.nav[m] = v->navmode[m];
    }
}

void frame(bool first, bool last) {
    Recorder& R = rec();
    World& w = world();
    for (VesselRec& r : R.vessels) {
        Vessel* v = w.find(r.name);
        if (!v) continue;
        samplePos(r, v, first || last);
        sampleAtt(r, v, first || last);
        engines(r, v, first || last);
        links(r, v, first);
        modes(r, v, first);
    }
    std::string focus = w.focus && w.fromHandle(w.focus) ? w.focus->name : std::string();
    if (!first && focus != R.focus && !focus.empty()) event(R.system, "FOCUS", focus);
    R.focus = focus;
}

// The folder Flights\<name> (or Scenarios\Playback), made when missing.
std::string makeFolder(const std::string& top, const std::string& sub, std::string& error) {
    for (const std::string& p : {top, top + "\\" + sub}) {
        std::string path = resolvePath(p, true);
        if (path.empty() || (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)) {
            error =
                "cannot make the folder " + p + (path.empty() ? std::string() : ": " + std::string(strerror(errno)));
            return std::string();
        }
    }
    return resolvePath(top + "\\" + sub);
}

bool writeWhole(const std::string& path, const std::string& text, std::string& error) {
    FileWrite out(path);
    if (!out.file() || fwrite(text.data(), 1, text.size(), out.file()) != text.size() || !out.commit()) {
        error = "cannot write " + path + ": " + out.error();
        return false;
    }
    rec().files.push_back(path);
    return true;
}

// The scenario of the world now, with FLIGHTDATA in every recorded
// vessel's block and the recording named in the environment.
bool writePlaybackScenario(const std::string& path, std::string& error) {
    std::vector<std::string> lines;
    if (!saveScenario(path) || !readFileLines(path, lines)) return error = "cannot write " + path, false;
    std::string text;
    bool inEnv = false, inShips = false, flightData = false;
    for (const std::string& l : lines) {
        std::string t = trimText(l);
        if (t == "BEGIN_ENVIRONMENT") inEnv = true;
        if (inEnv && strncasecmp(t.c_str(), "Playback", 8) == 0) continue;
        if (inEnv && t == "END_ENVIRONMENT") text += "  Playback " + rec().name + "\n", inEnv = false;
        if (t == "BEGIN_SHIPS") inShips = true;
        if (inShips && strcasecmp(t.c_str(), "FLIGHTDATA") == 0) flightData = true;
        if (inShips && t == "END") {
            if (!flightData) text += "  FLIGHTDATA\n";
            flightData = false;
        }
        text += l + "\n";
    }
    return writeWhole(path, text, error);
}

std::string header(double mjd, const std::string& body, bool pos) {
    std::string h = line("STARTMJD %.10f\n", mjd);
    return h + (pos ? "REF " + body + "\nFRM EQUATORIAL\nCRD POLAR\n" : "FRM HORIZON\nREF " + body + "\n");
}

}  // namespace

bool startRecording(const std::string& name, std::string& error) {
    Recorder& R = rec();
    if (R.on) return error = "a recording is running already: " + R.name, false;
    if (!goodRecordingName(name)) return error = "not a name for a recording: " + name.substr(0, 64), false;
    if (makeFolder("Flights", name, error).empty()) return false;
    std::string scnDir = makeFolder("Scenarios", "Playback", error);
    if (scnDir.empty()) return false;
    R = Recorder();
    R.name = name;
    R.t0 = world().simt;
    for (const auto& p : world().vessels) {
        if (p->deleted) continue;
        if (!goodRecordingName(p->name)) {
            world().report(std::string(), 0,
                           "vessel " + p->name.substr(0, 64) + " not recorded: its name is no file name");
            continue;
        }
        VesselRec r;
        r.name = p->name;
        const std::string body = bodyOf(p.get())->name;
        r.pos = header(world().mjd, body, true);
        r.att = header(world().mjd, body, false);
        R.vessels.push_back(r);
    }
    if (!writePlaybackScenario(scnDir + "/" + name + ".scn", error)) return false;
    R.on = true;
    frame(true, false);
    return true;
}

bool stopRecording(std::string& error) {
    Recorder& R = rec();
    if (!R.on) return true;
    frame(false, true);
    R.on = false;
    std::string dir = makeFolder("Flights", R.name, error);
    if (dir.empty()) return false;
    bool ok = true;
    for (const VesselRec& r : R.vessels) {
        ok = writeWhole(dir + "/" + r.name + ".pos", r.pos, error) && ok;
        ok = writeWhole(dir + "/" + r.name + ".att", r.att, error) && ok;
        ok = writeWhole(dir + "/" + r.name + ".atc", r.atc, error) && ok;
    }
    return writeWhole(dir + "/system.dat", R.system, error) && ok;
}

bool recordingOn() { return rec().on; }

const std::vector<std::string>& recordingFiles() { return rec().files; }

void recordFrame() {
    if (rec().on) frame(false, false);
}

void recordVesselEvent(const Vessel* v, const char* tag, const char* data) {
    Recorder& R = rec();
    if (!R.on || !v || !tag || !*tag) return;
    for (VesselRec& r : R.vessels)
        if (r.name == v->name) {
            // One line each: a line break in the texts would start a new event.
            std::string t(tag, strnlen(tag, 255)), d(data ? data : "", data ? strnlen(data, 255) : 0);
            for (std::string* s : {&t, &d})
                for (char& c : *s)
                    if (c == '\n' || c == '\r') c = ' ';
            for (char& c : t)
                if (c == ' ' || c == '\t') c = '_';
            event(r.atc, t, trimText(d));
            return;
        }
}

void resetRecorder() { rec() = Recorder(); }

}  // namespace sim

bool VESSEL::Recording() const { return sim::recordingOn(); }

void VESSEL::RecordEvent(const char* event_type, const char* event) const {
    sim::recordVesselEvent(sim::selfOf(this), event_type, event);
}
