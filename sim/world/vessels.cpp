// Vessel life cycle in the host: creation from a class file and a state
// block, post-creation, deletion (deferred while the host is inside a
// callback), the frame step and the input focus.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "sim/world/core.h"
#include "sim/recording.h"
#include "sim/flight/autopilot.h"
#include "sim/flight/pilot.h"

namespace sim {
namespace {

int& scopeDepth() {
    static int d = 0;
    return d;
}

std::vector<Vessel*>& pendingDeletes() {
    static std::vector<Vessel*> p;
    return p;
}

bool inWorld(const Vessel* v) { return v && world().vessels.contains(v); }

bool alive(const Vessel* v) { return inWorld(v) && !v->deleted; }

void flushDeletes() {
    auto& p = pendingDeletes();
    while (!p.empty()) {
        Vessel* v = p.front();
        p.erase(p.begin());
        destroyVessel(v);
    }
}

MATRIX3 transpose(const MATRIX3& m) { return _M(m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33); }

bool startsWithNoCase(const std::string& s, const char* p) { return strncasecmp(s.c_str(), p, strlen(p)) == 0; }

// The status a new vessel starts from before its state lines: landed at
// longitude 0, latitude 0, heading north; a block that gives a position
// without a STATUS line is in free flight.
VESSELSTATUS2 initialStatus(const std::vector<std::string>* lines) {
    VESSELSTATUS2 st{};
    st.version = 2;
    st.rbody = earthHandle();
    st.port = -1;
    st.status = 1;
    if (lines) {
        bool status = false, rpos = false;
        for (const std::string& l : *lines) {
            size_t b = l.find_first_not_of(" \t");
            if (b == std::string::npos) continue;
            std::string t = l.substr(b);
            if (startsWithNoCase(t, "STATUS")) status = true;
            if (startsWithNoCase(t, "RPOS")) rpos = true;
        }
        if (rpos && !status) st.status = 0;
    }
    return st;
}

// A vessel without a module gets what its class file gives: size, mass and mesh.
void applyGenericCaps(Vessel* v, const ClassConfig& cfg) {
    VESSEL* vs = v->iface;
    auto num = [&](const char* key, double& out) {
        const std::string* s = cfg.get(key);
        if (!s) return false;
        char* end = nullptr;
        double d = strtod(s->c_str(), &end);
        if (end == s->c_str() || !std::isfinite(d)) return false;
        out = d;
        return true;
    };
    double d;
    if (num("Size", d) && d > 0) vs->SetSize(d);
    if (num("Mass", d) && d > 0) vs->SetEmptyMass(d);
    if (const std::string* mesh = cfg.get("MeshName"))
        if (!mesh->empty()) vs->AddMesh(mesh->c_str());
}

// From this many vessels a world's records span more pages than the
// processor's address translation caches cover (a few megabytes of 4 KiB
// pages): the step asks for huge pages.
constexpr size_t kManyVessels = 100;

// The vessels docked to v, directly or through others, v first, into g.
void dockedGroup(Vessel* v, std::vector<Vessel*>& g) {
    g.assign(1, v);
    for (size_t i = 0; i < g.size() && g.size() < 256; i++)
        for (const auto& d : g[i]->docks) {
            Vessel* m = d->mate;
            if (m && alive(m) && !attachedParent(m) && std::find(g.begin(), g.end(), m) == g.end()) g.push_back(m);
        }
}

// Moves a docked group as one rigid body led by its first vessel: the
// others' forces and masses join the leader's, and they keep their places
// relative to it.
void moveDocked(const std::vector<Vessel*>& group, double dt) {
    Vessel* lead = group[0];
    if (group.size() == 1) {
        moveVessel(lead, dt);
        placeChildren(lead);
        return;
    }
    struct Pose {
        Vessel* v;
        MATRIX3 rot;  // member frame in the leader's frame
        VECTOR3 pos;  // member origin in the leader's frame
    };
    std::vector<Pose> poses;
    VECTOR3 force{};
    double mass = 0;
    for (size_t i = 1; i < group.size(); i++) {
        Vessel* m = group[i];
        MATRIX3 rel = mul(transpose(lead->rot), m->rot);
        poses.push_back({m, rel, tmul(lead->rot, m->rpos - lead->rpos)});
        VECTOR3 f = externalForce(m, dt, nullptr);
        m->torqueAccum = VECTOR3{};
        force += mul(m->rot, f);
        mass += vesselMass(m);
    }
    moveBody(lead, dt, force, mass);
    placeChildren(lead);
    for (const Pose& p : poses) {
        Vessel* m = p.v;
        if (!alive(m)) continue;
        m->body = lead->body;
        m->rot = mul(lead->rot, p.rot);
        m->rpos = lead->rpos + mul(lead->rot, p.pos);
        m->rvel = lead->rvel + mul(lead->rot, crossp(p.pos, lead->avel));
        m->avel = tmul(p.rot, lead->avel);
        m->landed = false;
        placeChildren(m);
    }
}

// Warns, once in a world, of a step longer than a hundredth of a free
// vessel's orbital period: the orbit the step follows is then far from the
// true one.
void checkStepSize(const std::vector<Vessel*>& vessels, double dt) {
    World& w = world();
    if (w.stepWarned || !(dt > 0)) return;
    for (Vessel* v : vessels) {
        if (!alive(v) || v->landed || attachedParent(v)) continue;
        double r = length(v->rpos), vv = dotp(v->rvel, v->rvel);
        double inv = 2 / r - vv / kEarthGM;  // 1 / semi-major axis
        if (!(r > 0) || !(inv > 0)) continue;   // no closed orbit
        double a = 1 / inv, period = 2 * PI * std::sqrt(a * a * a / kEarthGM);
        if (!(dt > period / 100)) continue;
        char text[200];
        std::snprintf(text, sizeof text,
                      "a step of %g s is more than a hundredth of the orbital period of %s (%.0f s): the orbit is not "
                      "followed faithfully",
                      dt, v->name.substr(0, 64).c_str(), period);
        w.report("", 0, text);
        w.stepWarned = true;
        return;
    }
}

}  // namespace

CallbackScope::CallbackScope() { scopeDepth()++; }

CallbackScope::~CallbackScope() {
    if (--scopeDepth() == 0) flushDeletes();
}

bool requestDelete(Vessel* v, Vessel* next) {
    if (!alive(v)) return false;
    World& w = world();
    {
        CallbackScope scope;
        releaseLinks(v);
    }
    if (!alive(v)) return true;  // a callback of the release deleted it
    w.vessels.markDeleted(v);
    if (w.focus == v) {
        if (!alive(next) || next == v) {
            next = nullptr;
            for (const auto& p : w.vessels)
                if (!p->deleted && p->enableFocus) {
                    next = p.get();
                    break;
                }
        }
        w.focus = nullptr;
        if (next) setFocus(next);
    }
    if (scopeDepth() == 0)
        destroyVessel(v);
    else if (std::find(pendingDeletes().begin(), pendingDeletes().end(), v) == pendingDeletes().end())
        pendingDeletes().push_back(v);
    return true;
}

Vessel* createVessel(const std::string& name, const std::string& cls, const std::vector<std::string>* stateLines,
                     const VESSELSTATUS2* status, const std::string& file, int line, bool keepMissingClass) {
    World& w = world();
    if (name.empty() || name.size() > 255) {
        w.report(file, line, "a vessel needs a name of 1 to 255 characters");
        return nullptr;
    }
    if (w.find(name)) {
        w.report(file, line, "a vessel named " + name + " exists already");
        return nullptr;
    }
    // A vessel whose module does not load, or a scenario's vessel whose class
    // has no file, stays as a passive body: reported, moved by gravity,
    // saved with its lines.
    ClassConfig cfg;
    bool passive = false;
    if (!readClassConfig(cls, cfg)) {
        if (!keepMissingClass) {
            w.report(file, line, "vessel " + name + ": no class file for class " + cls);
            return nullptr;
        }
        w.report(file, line, "vessel " + name + ": no class file for class " + cls + " (kept as a passive body)");
        passive = true;
    }
    Module* module = nullptr;
    if (const std::string* mod = cfg.get("Module")) {
        if (!mod->empty()) {
            std::string error;
            module = loadModule(*mod, error);
            if (!module) {
                w.report(file, line, error);
                passive = true;
            }
        }
    }

    CallbackScope scope;
    auto rec = std::make_unique<Vessel>();
    rec->name = name;
    rec->className = cls;
    rec->passive = passive;
    Vessel* v = w.vessels.add(std::move(rec));
    v->inCreation = true;
    if (module) {
        v->log("ovcInit");
        VESSEL* vs = module->ovcInit(v, 1);
        if (!alive(v)) return nullptr;
        if (vs) {
            v->module = module;
            v->iface = vs;
        } else {
            w.report(file, line, "vessel " + name + ": its module made no vessel object");
            v->passive = true;
        }
    }
    if (!v->iface) {
        v->plain = std::make_unique<VESSEL2>(v, 1);
        v->iface = v->plain.get();
    }
    VESSEL2* cb = vesselCallbacks(v);
    FILEHANDLE cfgHandle = classFileHandle(&cfg, true);
    v->log("clbkSetClassCaps");
    if (cb) cb->clbkSetClassCaps(cfgHandle);
    classFileHandle(&cfg, false);
    if (!alive(v)) return nullptr;
    if (!v->module) applyGenericCaps(v, cfg);

    VESSELSTATUS2 st = status ? *status : initialStatus(stateLines);
    if (stateLines) {
        v->log("clbkLoadStateEx");
        loadStateLines(v, *stateLines, &st);
        if (!alive(v)) return nullptr;
    }
    v->log("clbkSetStateEx");
    if (cb) cb->clbkSetStateEx(&st);
    if (!alive(v)) return nullptr;
    v->inCreation = false;
    return v;
}

void postCreate(Vessel* v) {
    if (!alive(v)) return;
    CallbackScope scope;
    v->log("clbkPostCreation");
    v->inPostCreation = true;
    if (VESSEL2* cb = vesselCallbacks(v)) cb->clbkPostCreation();
    if (alive(v)) {
        v->inPostCreation = false;
        // The vessel may have set its touchdown points only now: a landed
        // one is seated on them again.
        if (v->landed && !attachedParent(v)) placeLanded(v, v->lng, v->lat, v->heading);
        checkAnimationGroups(v);
    }
}

void destroyVessel(Vessel* v) {
    World& w = world();
    if (!inWorld(v)) return;
    auto& pend = pendingDeletes();
    pend.erase(std::remove(pend.begin(), pend.end(), v), pend.end());
    {
        CallbackScope scope;
        releaseLinks(v);
        destroyVisual(v);
        if (w.focus == v) w.focus = nullptr;
        w.vessels.markDeleted(v);
        v->log("ovcExit");
        if (v->module && v->iface && v->iface != v->plain.get()) {
            VESSEL* vs = v->iface;
            v->iface = nullptr;
            if (v->module->ovcExit)
                v->module->ovcExit(vs);
            else
                delete vs;  // a module without ovcExit leaves the object to the host
        }
        v->iface = nullptr;
        v->plain.reset();
        if (cockpit().vessel == v) cockpit() = Cockpit();
    }
    // Other vessels keep no pointer to it: links were released above.
    w.vessels.remove(v);
}

namespace {

// The state a step moves: place, motion and attitude.
struct Motion {
    bool landed;
    VECTOR3 rpos, rvel, avel;
    MATRIX3 rot;
    double lng, lat, heading;
};

bool finite(const VECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The first value of a vessel's state that is not finite or is beyond what
// the host can hold, by name, with its value; null when all are held. The
// spin is held while no part of the vessel moves faster than light.
const char* brokenValue(const Vessel* v, std::string& value) {
    auto text = [&](const VECTOR3& x) {
        char buf[100];
        snprintf(buf, sizeof buf, "(%g %g %g)", x.x, x.y, x.z);
        value = buf;
    };
    const double maxSpin = 299792458.0 / std::max(v->size, 1.0);
    if (!finite(v->rpos) || !positionHeld(v->rpos)) return text(v->rpos), "position";
    if (!finite(v->rvel) || !velocityHeld(v->rvel)) return text(v->rvel), "velocity";
    if (!(std::fabs(v->avel.x) <= maxSpin && std::fabs(v->avel.y) <= maxSpin && std::fabs(v->avel.z) <= maxSpin))
        return text(v->avel), "angular velocity";
    const double* m = &v->rot.m11;
    for (int k = 0; k < 9; k++)
        if (!std::isfinite(m[k])) return text(_V(m[0], m[1], m[2])), "attitude";
    if (!std::isfinite(v->lng) || !std::isfinite(v->lat) || !std::isfinite(v->heading))
        return text(_V(v->lng, v->lat, v->heading)), "surface position";
    return nullptr;
}

// Runs a move of the group; a vessel whose state comes out of it not finite
// (a step too long for its forces, a force beyond all measure) keeps the
// state it had before and is reported, once, with the value that broke.
template <class Move>
void keepFinite(const std::vector<Vessel*>& group, Move move) {
    static std::vector<Motion> before;  // kept between steps: no allocation per step
    before.clear();
    for (const Vessel* m : group)
        before.push_back({m->landed, m->rpos, m->rvel, m->avel, m->rot, m->lng, m->lat, m->heading});
    move();
    for (size_t k = 0; k < group.size(); k++) {
        Vessel* m = group[k];
        std::string value;
        const char* what = brokenValue(m, value);
        if (!what) continue;
        if (!m->stateBroken) {
            world().report(std::string(), 0,
                           m->name + ": the step gave a " + what + " beyond what the host can hold " + value +
                               ": the vessel keeps its last state within bounds");
            m->stateBroken = true;
        }
        const Motion& b = before[k];
        m->landed = b.landed;
        m->rpos = b.rpos;
        m->rvel = b.rvel;
        m->avel = b.avel;
        m->rot = b.rot;
        m->lng = b.lng;
        m->lat = b.lat;
        m->heading = b.heading;
    }
}

}  // namespace

void step(double dt) {
    World& w = world();
    if (!(dt >= 0)) dt = 0;
    CallbackScope scope;
    if (w.vessels.size() >= kManyVessels) adviseHeapPages();
    // The pilot's controls and the autopilots set this step's levels first.
    autopilotFrame(dt);
    pilotFrame(dt);
    for (const auto& p : w.vessels)
        if (!p->deleted) navFrame(p.get());
    w.simdt = dt;
    w.sysdt = dt;
    w.simt += dt;
    w.syst += dt;
    {
        // A compensated sum, so that the date keeps pace with the
        // simulation time over long runs.
        double add = dt / 86400.0 - w.mjdCarry, sum = w.mjd + add;
        w.mjdCarry = (sum - w.mjd) - add;
        w.mjd = sum;
    }
    std::vector<Vessel*> now;
    for (const auto& p : w.vessels)
        if (!p->deleted) now.push_back(p.get());
    for (Vessel* v : now) {
        if (!alive(v)) continue;
        if (VESSEL2* cb = vesselCallbacks(v)) cb->clbkPreStep(w.simt, dt, w.mjd);
    }
    // Vessels that follow a recording take their recorded state.
    playbackFrame();
    // The host's step: free vessels move, attached ones follow their
    // parents, docked ones move as one body.
    checkStepSize(now, dt);
    // Vessels moved in this step carry its number (moved with their group).
    const uint64_t stepNo = ++w.steps;
    std::vector<Vessel*> group;
    for (Vessel* v : now) {
        if (!alive(v) || v->movedInStep == stepNo) continue;
        if (attachedParent(v) || carriedByParent(v) || v->playing) {
            // Forces on an attached vessel, or one docked to it, do not move
            // it, nor on one that follows its recording.
            v->forceAccum = VECTOR3{};
            v->torqueAccum = VECTOR3{};
            continue;
        }
        dockedGroup(v, group);
        for (Vessel* m : group) m->movedInStep = stepNo;
        keepFinite(group, [&] { moveDocked(group, dt); });
    }
    for (Vessel* v : now) {
        if (!alive(v)) continue;
        if (VESSEL2* cb = vesselCallbacks(v)) cb->clbkPostStep(w.simt, dt, w.mjd);
    }
    for (Vessel* v : now) {
        if (!alive(v) || !v->visual) continue;
        if (VESSEL2* cb = vesselCallbacks(v)) cb->clbkAnimate(w.simt);
    }
    recordFrame();
    endPilotStep();
    w.started = true;
}

void setFocus(Vessel* v) {
    World& w = world();
    if (v && !alive(v)) return;
    Vessel* old = alive(w.focus) ? w.focus : nullptr;
    if (v == old) return;
    CallbackScope scope;
    w.focus = v;
    OBJHANDLE hNew = v, hOld = old;
    if (old) {
        old->log("clbkFocusChanged", "0");
        if (VESSEL2* cb = vesselCallbacks(old)) cb->clbkFocusChanged(false, hNew, hOld);
    }
    if (v && alive(v)) {
        v->log("clbkFocusChanged", "1");
        if (VESSEL2* cb = vesselCallbacks(v)) cb->clbkFocusChanged(true, hNew, hOld);
    }
}

}  // namespace sim
