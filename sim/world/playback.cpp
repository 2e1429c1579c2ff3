// Playback of recorded flights: a vessel whose scenario block held
// FLIGHTDATA follows its recorded streams. Samples are turned into the
// global frame once, when they are read; each frame interpolates the
// position between samples with their rates (a cubic through both ends)
// and turns the attitude at a steady rate from one sample to the next, and
// the events up to the frame's time take effect.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/host.h"
#include "sim/recording.h"
#include "sim/world/core.h"

namespace sim {
namespace {

struct Quat {
    double w = 1, x = 0, y = 0, z = 0;
};

Quat quatOf(const MATRIX3& m) {
    Quat q;
    double tr = m.m11 + m.m22 + m.m33;
    if (tr > 0) {
        double s = std::sqrt(tr + 1) * 2;
        q = {s / 4, (m.m32 - m.m23) / s, (m.m13 - m.m31) / s, (m.m21 - m.m12) / s};
    } else if (m.m11 > m.m22 && m.m11 > m.m33) {
        double s = std::sqrt(1 + m.m11 - m.m22 - m.m33) * 2;
        q = {(m.m32 - m.m23) / s, s / 4, (m.m12 + m.m21) / s, (m.m13 + m.m31) / s};
    } else if (m.m22 > m.m33) {
        double s = std::sqrt(1 + m.m22 - m.m11 - m.m33) * 2;
        q = {(m.m13 - m.m31) / s, (m.m12 + m.m21) / s, s / 4, (m.m23 + m.m32) / s};
    } else {
        double s = std::sqrt(1 + m.m33 - m.m11 - m.m22) * 2;
        q = {(m.m21 - m.m12) / s, (m.m13 + m.m31) / s, (m.m23 + m.m32) / s, s / 4};
    }
    return q;
}

MATRIX3 matrixOf(const Quat& q) {
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    return _M(1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w), 2 * (x * y + z * w),
              1 - 2 * (x * x + z * z), 2 * (y * z - x * w), 2 * (x * z - y * w), 2 * (y * z + x * w),
              1 - 2 * (x * x + y * y));
}

Quat slerp(Quat a, const Quat& b, double s) {
    double d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    if (d < 0) a = {-a.w, -a.x, -a.y, -a.z}, d = -d;
    double ka = 1 - s, kb = s;
    if (d < 0.9999) {
        double th = std::acos(d), sn = std::sin(th);
        ka = std::sin((1 - s) * th) / sn;
        kb = std::sin(s * th) / sn;
    }
    Quat q{ka * a.w + kb * b.w, ka * a.x + kb * b.x, ka * a.y + kb * b.y, ka * a.z + kb * b.z};
    double n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    return {q.w / n, q.x / n, q.y / n, q.z / n};
}

// Samples as kept for playback: cartesian, in the body's turning frame
// (turning) or in the global frame, relative to the body.
struct KeptPos {
    double t;
    VECTOR3 p, v;
    const Body* body;
    bool turning;
};
struct KeptAtt {
    double t;
    Quat q;
    bool turning;
};

// One playing vessel.
struct Played {
    std::string name, atcFile;
    std::vector<KeptPos> pos;
    std::vector<KeptAtt> att;
    std::vector<RecEvent> events;
    size_t nextEvent = 0;
};

struct Playback {
    std::vector<Played> vessels;
    std::vector<RecEvent> system;
    size_t nextSystem = 0;
    double mjd0 = 0;  // the date at time 0 of the recordings
};

Playback& pb() {
    static Playback p;
    return p;
}

// The index of the first sample after the first one that is not before t
// (the end when there is none): the later of the two samples around t. A
// binary search, as playback asks for it every step of a long recording.
template <class Sample>
size_t laterSample(const std::vector<Sample>& s, double t) {
    if (s.size() < 2) return s.size();
    auto it = std::lower_bound(s.begin() + 1, s.end(), t, [](const Sample& a, double x) { return a.t < x; });
    return (size_t)(it - s.begin());
}

// Position and velocity at t in the samples' frame: the cubic through the
// samples on either side (the later one alone across a change of frame).
KeptPos positionAt(const std::vector<KeptPos>& s, double t) {
    size_t k = laterSample(s, t);
    if (k >= s.size() || t <= s[0].t) return t <= s[0].t ? s[0] : s.back();
    const KeptPos &a = s[k - 1], &b = s[k];
    double h = b.t - a.t;
    if (!(h > 0) || a.body != b.body || a.turning != b.turning) return b;
    double u = (t - a.t) / h, u2 = u * u, u3 = u2 * u;
    KeptPos r = b;
    r.t = t;
    r.p = a.p * (2 * u3 - 3 * u2 + 1) + a.v * (h * (u3 - 2 * u2 + u)) + b.p * (3 * u2 - 2 * u3) + b.v * (h * (u3 - u2));
    r.v = (a.p * (6 * u2 - 6 * u) + b.p * (6 * u - 6 * u2)) / h + a.v * (3 * u2 - 4 * u + 1) + b.v * (3 * u2 - 2 * u);
    return r;
}

KeptAtt attitudeAt(const std::vector<KeptAtt>& s, double t) {
    size_t k = laterSample(s, t);
    if (k >= s.size() || t <= s[0].t) return t <= s[0].t ? s[0] : s.back();
    const KeptAtt &a = s[k - 1], &b = s[k];
    double h = b.t - a.t;
    if (a.turning != b.turning) return b;
    return {t, slerp(a.q, b.q, h > 0 ? (t - a.t) / h : 1), b.turning};
}

double mjdAt(double t) { return pb().mjd0 + t / 86400.0; }

KeptPos kept(const PosSample& s, const Body* fallback) {
    KeptPos k{s.t, s.p, s.v, s.ref ? s.ref : fallback, s.equatorial};
    if (s.polar) polarToCartesian(s.p, s.v, k.p, k.v);
    return k;
}

// An attitude in the horizon is kept in the body's turning frame, at the
// place the vessel had then.
KeptAtt kept(const AttSample& s, const std::vector<KeptPos>& pos) {
    if (!s.horizon) return {s.t, quatOf(rotationOf(s.e)), false};
    KeptPos p = positionAt(pos, s.t);
    if (!p.turning) p.p = tmul(bodyRotation(p.body, mjdAt(s.t)), p.p);
    return {s.t, quatOf(fromHorizonAngles(horizonFrame(p.p), s.e)), true};
}

// The vessel's state at time t of its recording, in the global frame.
void place(Vessel* v, const Played& p, double t) {
    const World& w = world();
    KeptPos at = positionAt(p.pos, t);
    v->body = at.body == earthBody() ? nullptr : at.body;
    MATRIX3 R = bodyRotation(at.body, w.mjd);
    v->rpos = at.turning ? mul(R, at.p) : at.p;
    v->rvel = at.turning ? mul(R, at.v) + surfaceVelocity(at.body, w.mjd, v->rpos) : at.v;
    if (!p.att.empty()) {
        KeptAtt q = attitudeAt(p.att, t);
        v->rot = q.turning ? mul(R, matrixOf(q.q)) : matrixOf(q.q);
    }
    v->avel = VECTOR3{};
    if (v->landed) {
        VECTOR3 b = bodyFixedPos(v);
        v->lng = std::atan2(b.z, b.x);
        v->lat = std::asin(std::max(-1.0, std::min(1.0, b.y / std::max(length(b), 1.0))));
        v->heading = groundHeading(v);
    }
    placeChildren(v);
}

// Reads one stream of a recording; false (reported) when it is there but
// cannot be read. A missing stream is reported when required.
bool readFile(const std::string& hostPath, StreamKind kind, bool required, Track& track, std::string* file) {
    std::vector<std::string> lines;
    if (!readLines(hostPath, lines, kMaxRecordingLine)) {
        if (required) world().report(hostPath, 0, "cannot read the recording: the vessel flies free");
        return !required;
    }
    if (file) *file = hostPath;
    std::string error;
    int line = 0;
    if (readStream(kind, lines, track, error, line)) return true;
    world().report(hostPath, line, error + ": the recording is not played, the vessel flies free");
    return false;
}

bool loadVessel(Vessel* v, const std::string& dir, Played& out) {
    const std::string base = "Flights\\" + dir + "\\" + v->name;
    Track t;
    if (!readFile(base + ".pos", StreamKind::Pos, true, t, nullptr) ||
        !readFile(base + ".att", StreamKind::Att, false, t, nullptr) ||
        !readFile(base + ".atc", StreamKind::Events, false, t, &out.atcFile))
        return false;
    if (t.pos.empty()) {
        world().report(base + ".pos", 0, "the recording has no position sample: the vessel flies free");
        return false;
    }
    out.name = v->name;
    for (const PosSample& s : t.pos) out.pos.push_back(kept(s, bodyOf(v)));
    for (const AttSample& s : t.att) out.att.push_back(kept(s, out.pos));
    out.events = std::move(t.events);
    return true;
}

}  // namespace

void startPlayback(const std::vector<Vessel*>& vessels, const std::string& scenarioFile,
                   const std::vector<std::string>& environment) {
    std::string dir;
    for (const std::string& l : environment) {
        std::vector<std::string> w = splitWords(l);
        if (!w.empty() && strcasecmp(w[0].c_str(), "Playback") == 0) dir = trimText(l.substr(w[0].size()));
    }
    if (dir.empty()) {
        size_t slash = scenarioFile.find_last_of("/\\");
        dir = slash == std::string::npos ? scenarioFile : scenarioFile.substr(slash + 1);
        if (dir.size() > 4 && strcasecmp(dir.c_str() + dir.size() - 4, ".scn") == 0) dir.resize(dir.size() - 4);
    }
    Playback& P = pb();
    P = Playback();
    P.mjd0 = world().mjd - world().simt / 86400.0;
    bool any = false;
    for (Vessel* v : vessels) {
        if (!v || v->deleted || !v->flightData) continue;
        if (!goodRecordingName(dir) || !goodRecordingName(v->name)) {
            world().report(
                scenarioFile, 0,
                "no recording of " + v->name + " can be named " + dir.substr(0, 64) + ": the vessel flies free");
            continue;
        }
        Played p;
        if (!loadVessel(v, dir, p)) continue;
        v->playing = true;
        P.vessels.push_back(std::move(p));
        any = true;
    }
    if (!any) return;
    Track sys;
    readFile("Flights\\" + dir + "\\system.dat", StreamKind::Events, false, sys, nullptr);
    P.system = std::move(sys.events);
    // In place from the start; the events follow with the steps, once every
    // vessel has finished its creation.
    for (const Played& p : P.vessels)
        if (Vessel* v = world().find(p.name))
            if (!attachedParent(v)) place(v, p, world().simt);
}

void playbackFrame() {
    Playback& P = pb();
    World& w = world();
    const double t = w.simt;
    // An event is due in the frame whose time it names: the time the steps
    // add up to may fall a rounding short of it.
    const double due = t + 1e-6;
    for (Played& p : P.vessels) {
        Vessel* v = w.find(p.name);
        if (!v || !v->playing) continue;
        while (p.nextEvent < p.events.size() && p.events[p.nextEvent].t <= due)
            playbackEvent(v, p.events[p.nextEvent++], p.atcFile);
        if (!w.fromHandle(v) || attachedParent(v)) continue;
        // Past its last sample the vessel flies on from there.
        const double end = std::max(p.pos.back().t, p.att.empty() ? 0.0 : p.att.back().t);
        if (t > end + 1e-6 && p.nextEvent >= p.events.size()) {
            v->playing = false;
            continue;
        }
        place(v, p, t);
    }
    while (P.nextSystem < P.system.size() && P.system[P.nextSystem].t <= due) {
        const RecEvent& e = P.system[P.nextSystem++];
        if (e.tag != "FOCUS") continue;  // time acceleration, camera and notes have no use here
        Vessel* f = w.find(e.data);
        if (f) setFocus(f);
    }
}

void resetRecordings() {
    pb() = Playback();
    resetRecorder();
}

}  // namespace sim
