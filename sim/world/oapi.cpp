// The host's utility functions: module library, time, random numbers, the
// status line, objects and vessels, creating and deleting vessels, focus,
// masses, atmosphere constants, HUD and cockpit modes, the log.
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "sim/world/core.h"
#include "sim/world/date_code.h"

namespace sim {
namespace {

// The state may never be 0: shifts and xors of 0 stay 0, and each draw would then return 0.
// seedRandom keeps that rule. The multiplication shapes only the returned value; the state kept
// for the next draw is the xorshift result before it.
uint64_t nextRandom() {
    // xorshift64*: small, fast and the same on every platform.
    uint64_t& x = world().randState;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    return x * 0x2545F4914F6CDD1DULL;
}

// Indices run over the vessels not flagged deleted, in list order, so they have no gaps and end at
// oapiGetVesselCount() - 1. With A, B (deleted) and C in the list, index 1 steps over B and gives
// C. A negative index or one past the end gives null.
Vessel* vesselAt(int index) {
    if (index < 0) return nullptr;
    const VesselList& list = world().vessels;
    // Only a vessel deleted inside a callback scope stays in the list.
    if (list.flagged() == 0) return (size_t)index < list.size() ? list[(size_t)index].get() : nullptr;
    int i = 0;
    for (const auto& p : world().vessels) {
        if (p->deleted) continue;
        if (i++ == index) return p.get();
    }
    return nullptr;
}

// Both names must be present. The handle is looked up through the world after postCreate has run,
// so it reflects what the world knows at that point and not just what createVessel returned.
OBJHANDLE createFrom(const char* name, const char* classname, const VESSELSTATUS2& st) {
    if (!name || !classname) return nullptr;
    Vessel* v = createVessel(name, classname, nullptr, &st);
    if (!v) return nullptr;
    postCreate(v);
    return world().fromHandle(v);
}

}  // namespace

OBJHANDLE earthHandle() { return bodyHandle(earthBody()); }

void seedRandom(uint64_t seed) {
    // Mixed so that small seeds give unrelated sequences; never zero.
    uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
    // These steps are reversible, so different seeds give different values of z and exactly one
    // seed ends at 0. The constant below stands in for that one, since nextRandom could never
    // leave a state of 0.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    world().randState = z ? z : 0x2545F4914F6CDD1DULL;
}

// Queued values are handed out by oapiRand first, in the order queued and unchanged, even when
// they lie outside its usual range.
void queueRand(double value) { world().randQueue.push_back(value); }

}  // namespace sim

using sim::world;

// --- Module library --------------------------------------------------------------

void InitLib(HINSTANCE hModule) { world().initLibCalls.push_back(hModule); }

// The call is counted even when the text is refused and the result is 0. "Mar 05 2010" gives
// 100305.
int Date2Int(const char* date) {
    world().date2IntCalls++;
    return sim::dateCode(date);
}

void oapiRegisterCustomControls(HINSTANCE hInst) { world().customControls.push_back(hInst); }

void oapiUnregisterCustomControls(HINSTANCE hInst) {
    auto& c = world().customControls;
    for (auto it = c.begin(); it != c.end(); ++it)
        if (*it == hInst) {
            // Erasing invalidates the iterator, so the loop must end here. A module registered
            // twice therefore keeps one entry after one call.
            c.erase(it);
            return;
        }
}

void oapiWriteLog(char* line) { world().logLines.push_back(line ? line : ""); }

// --- Time and random numbers ---------------------------------------------------------

double oapiGetSimTime() { return world().simt; }
double oapiGetSimStep() { return world().simdt; }
double oapiGetSysTime() { return world().syst; }
double oapiGetSysStep() { return world().sysdt; }
double oapiGetSimMJD() { return world().mjd; }

double oapiRand() {
    sim::World& w = world();
    // While values are queued the generator is not advanced, so its sequence goes on from the same
    // place once the queue is empty.
    if (!w.randQueue.empty()) {
        double d = w.randQueue.front();
        w.randQueue.pop_front();
        return d;
    }
    // The top 53 bits, as many as a double holds exactly, are divided by 2^53. The result is at
    // least 0 and below 1; the largest is 1 - 2^-53.
    return (double)(sim::nextRandom() >> 11) * (1.0 / 9007199254740992.0);
}

char* oapiDebugString() { return world().debugString; }

// --- Objects and vessels ----------------------------------------------------------------

OBJHANDLE oapiGetVesselByName(char* name) { return name ? world().find(name) : nullptr; }

OBJHANDLE oapiGetGbodyByName(char* name) {
    const sim::Body* b = name ? sim::bodyByName(name) : nullptr;
    return b ? sim::bodyHandle(b) : nullptr;
}

// Vessels are searched before bodies, so a vessel that bears a body's name hides that body here.
OBJHANDLE oapiGetObjectByName(char* name) {
    if (OBJHANDLE h = oapiGetVesselByName(name)) return h;
    return oapiGetGbodyByName(name);
}

// Flagged vessels are taken off so that the count agrees with the indices vesselAt accepts.
DWORD oapiGetVesselCount() {
    const sim::VesselList& list = world().vessels;
    return (DWORD)(list.size() - list.flagged());
}

OBJHANDLE oapiGetVesselByIndex(int index) { return sim::vesselAt(index); }

bool oapiIsVessel(OBJHANDLE hVessel) { return world().fromHandle(hVessel) != nullptr; }

VESSEL* oapiGetVesselInterface(OBJHANDLE hVessel) {
    sim::Vessel* v = world().fromHandle(hVessel);
    return v ? v->iface : nullptr;
}

OBJHANDLE oapiGetFocusObject() { return world().fromHandle(world().focus); }

VESSEL* oapiGetFocusInterface() { return oapiGetVesselInterface(oapiGetFocusObject()); }

// Null means either that the focus was refused or that no vessel had it before, so the result
// alone does not tell a caller whether the focus moved.
OBJHANDLE oapiSetFocusObject(OBJHANDLE hVessel) {
    sim::Vessel* v = world().fromHandle(hVessel);
    if (!v || !v->enableFocus) return nullptr;
    // Must be read before setFocus, which would leave the new vessel as the answer.
    OBJHANDLE old = oapiGetFocusObject();
    sim::setFocus(v);
    return old;
}

// n is the size of the buffer with its terminator: with n = 5, "Shuttle" comes out as "Shut". A
// handle that is neither vessel nor body gives an empty string.
void oapiGetObjectName(OBJHANDLE hObj, char* name, int n) {
    if (!name || n <= 0) return;
    const char* s = "";
    if (sim::Vessel* v = world().fromHandle(hObj))
        s = v->name.c_str();
    else if (const sim::Body* b = sim::bodyFromHandle(hObj))
        s = b->name;
    snprintf(name, (size_t)n, "%s", s);
}

// A vessel's rpos is relative to its body, so the body's position at the current date is added. A
// handle of neither kind gives the zero vector, which is the frame's origin.
void oapiGetGlobalPos(OBJHANDLE hObj, VECTOR3* pos) {
    if (!pos) return;
    if (sim::Vessel* v = world().fromHandle(hObj))
        *pos = sim::bodyPosition(sim::bodyOf(v), world().mjd) + v->rpos;
    else if (const sim::Body* b = sim::bodyFromHandle(hObj))
        *pos = sim::bodyPosition(b, world().mjd);
    else
        *pos = VECTOR3{};
}

void oapiGetGlobalVel(OBJHANDLE hObj, VECTOR3* vel) {
    if (!vel) return;
    if (sim::Vessel* v = world().fromHandle(hObj))
        *vel = sim::bodyVelocity(sim::bodyOf(v), world().mjd) + v->rvel;
    else if (const sim::Body* b = sim::bodyFromHandle(hObj))
        *vel = sim::bodyVelocity(b, world().mjd);
    else
        *vel = VECTOR3{};
}

// A reference that is neither vessel nor body counts as the origin, so the result is then simply
// the global position of hObj.
void oapiGetRelativePos(OBJHANDLE hObj, OBJHANDLE hRef, VECTOR3* pos) {
    if (!pos) return;
    VECTOR3 a, b;
    oapiGetGlobalPos(hObj, &a);
    oapiGetGlobalPos(hRef, &b);
    *pos = a - b;
}

void oapiGetRelativeVel(OBJHANDLE hObj, OBJHANDLE hRef, VECTOR3* vel) {
    if (!vel) return;
    VECTOR3 a, b;
    oapiGetGlobalVel(hObj, &a);
    oapiGetGlobalVel(hRef, &b);
    *vel = a - b;
}

void oapiGetRotationMatrix(OBJHANDLE hObj, MATRIX3* mat) {
    if (!mat) return;
    sim::Vessel* v = world().fromHandle(hObj);
    const sim::Body* b = sim::bodyFromHandle(hObj);
    *mat = v ? v->rot : (b ? sim::bodyRotation(b, world().mjd) : identity());
}

double oapiGetSize(OBJHANDLE hObj) {
    if (sim::Vessel* v = world().fromHandle(hObj)) return v->size;
    const sim::Body* b = sim::bodyFromHandle(hObj);
    return b ? b->radius : 0;
}

double oapiGetMass(OBJHANDLE hObj) {
    // With an interface the mass is the one GetMass reports; a vessel that has none yet answers
    // with its empty mass.
    if (sim::Vessel* v = world().fromHandle(hObj)) return v->iface ? v->iface->GetMass() : v->emptyMass;
    return sim::bodyMass(sim::bodyFromHandle(hObj));
}

double oapiGetEmptyMass(OBJHANDLE hVessel) {
    sim::Vessel* v = world().fromHandle(hVessel);
    return v ? v->emptyMass : 0;
}

void oapiSetEmptyMass(OBJHANDLE hVessel, double mass) {
    sim::Vessel* v = world().fromHandle(hVessel);
    // The change goes through the interface's own SetEmptyMass and not straight into the field, so
    // a vessel without an interface is left as it is.
    if (v && v->iface) v->iface->SetEmptyMass(mass);
}

OBJHANDLE oapiCreateVessel(const char* name, const char* classname, const VESSELSTATUS& status) {
    VESSELSTATUS2 st{};
    st.version = 2;
    // A reference that is not a known body is replaced by Earth, and below, any status other than
    // 1 becomes 0. The surface place is taken from vdata[0]: x is longitude, y latitude, z
    // heading.
    st.rbody = sim::bodyFromHandle(status.rbody) ? status.rbody : sim::earthHandle();
    st.port = -1;
    st.status = status.status == 1 ? 1 : 0;
    st.rpos = status.rpos;
    st.rvel = status.rvel;
    st.vrot = status.vrot;
    st.arot = status.arot;
    st.surf_lng = status.vdata[0].x;
    st.surf_lat = status.vdata[0].y;
    st.surf_hdg = status.vdata[0].z;
    // The single fuel level of the old status is the default tank's, which
    // the vessel only has once its class caps are set: applied afterwards.
    OBJHANDLE h = sim::createFrom(name, classname, st);
    if (sim::Vessel* v = world().fromHandle(h)) {
        // The level is held to 0 to 1, so 1.4 fills the tank and -0.5 empties it. NaN or infinity
        // leaves the tank as creation made it.
        if (v->defaultTank && std::isfinite(status.fuel)) {
            double level = status.fuel < 0 ? 0 : (status.fuel > 1 ? 1 : status.fuel);
            v->defaultTank->mass = level * v->defaultTank->maxMass;
        }
    }
    return h;
}

OBJHANDLE oapiCreateVesselEx(const char* name, const char* classname, const void* status) {
    if (!status) return nullptr;
    DWORD version;
    // Just the leading version number is copied out at first, because the rest of the block may be
    // read as VESSELSTATUS2 only once the version is known to be 2.
    memcpy(&version, status, sizeof version);
    if (version != 2) {
        world().report(name ? name : "", 0, "oapiCreateVesselEx: unknown status version " + std::to_string(version));
        return nullptr;
    }
    return sim::createFrom(name, classname, *static_cast<const VESSELSTATUS2*>(status));
}

bool oapiDeleteVessel(OBJHANDLE hVessel, OBJHANDLE hAlternativeCameraTarget) {
    sim::Vessel* v = world().fromHandle(hVessel);
    if (!v) return false;
    return sim::requestDelete(v, world().fromHandle(hAlternativeCameraTarget));
}

const ATMCONST* oapiGetPlanetAtmConstants(OBJHANDLE hPlanet) {
    const sim::Body* b = sim::bodyFromHandle(hPlanet);
    return b ? sim::atmosphereConstants(b) : nullptr;
}

double oapiGetPlanetPeriod(OBJHANDLE hPlanet) {
    const sim::Body* b = sim::bodyFromHandle(hPlanet);
    return b ? b->rotPeriod : 0;
}

// --- HUD and cockpit modes ----------------------------------------------------------------

int oapiGetHUDMode() { return world().hudMode; }

bool oapiSetHUDMode(int mode) {
    sim::World& w = world();
    // Asking for the mode already set also returns false, so the callback runs on a real change
    // alone.
    if (mode < HUD_NONE || mode > HUD_DOCKING || mode == w.hudMode) return false;
    // Stored before the callback, so that a module asking for the HUD mode from inside it gets the
    // new one.
    w.hudMode = mode;
    if (sim::Vessel* f = w.fromHandle(w.focus)) {
        sim::CallbackScope scope;
        if (VESSEL2* cb = sim::vesselCallbacks(f)) cb->clbkHUDMode(mode);
    }
    return true;
}

int oapiCockpitMode() { return world().cockpitMode; }

// --- Exhaust textures -----------------------------------------------------------------------

SURFHANDLE oapiRegisterExhaustTexture(char* name) {
    if (!name || !*name) return nullptr;
    static std::map<std::string, SURFHANDLE> registered;
    auto it = registered.find(name);
    // A remembered surface is used again only while isSurface still accepts it; otherwise the
    // texture is loaded anew and replaces the entry.
    if (it != registered.end() && sim::isSurface(it->second)) return it->second;
    // The host reads the exhaust texture "Textures\<name>.dds"; one it cannot
    // read gives no texture and a report on each registration.
    SURFHANDLE s = sim::textureSurface(std::string(name) + ".dds", "an exhaust");
    if (s) registered[name] = s;
    return s;
}

// --- Input boxes -----------------------------------------------------------------------------

namespace sim {
namespace {

// One box at a time, as on the host's screen; a new one replaces the old.
struct InputBoxState {
    bool open = false;
    InputBox box;
    unsigned serial = 0;  // tells a box opened from its own callback apart
};

InputBoxState& inputState() {
    static InputBoxState s;
    return s;
}

}  // namespace

// The pointer leads to the one shared box, whose contents change when the next box opens, so it
// should not be kept across calls.
const InputBox* openInputBox() { return inputState().open ? &inputState().box : nullptr; }

bool answerInputBox(const std::string& text) {
    InputBoxState& s = inputState();
    if (!s.open) return false;
    char buf[256];
    snprintf(buf, sizeof buf, "%s", text.c_str());
    // Copied because the callback may open another box, which overwrites s.box while this one's
    // data is still in use.
    InputBox box = s.box;
    unsigned serial = s.serial;
    bool close = true;
    if (box.callback) {
        CallbackScope scope;
        // The callback's result decides whether the box closes: false keeps it open for another
        // answer. A box without a callback closes at once.
        close = box.callback(&s, buf, box.usrdata);
    }
    // The callback may have opened a new box; that one stays.
    if (close && s.open && s.serial == serial) s.open = false;
    // True says that a box was open to be answered, not that its callback accepted the text.
    return true;
}

// Closes the box without calling its callback.
bool escapeInputBox() {
    InputBoxState& s = inputState();
    if (!s.open) return false;
    s.open = false;
    return true;
}

}  // namespace sim

void oapiOpenInputBox(char* title, bool (*Clbk)(void*, char*, void*), char* buf, int vislen, void* usrdata) {
    sim::InputBoxState& s = sim::inputState();
    s.open = true;
    // Raised on each opening, also when an open box is replaced, since answerInputBox compares it
    // to recognise a new box.
    s.serial++;
    s.box = sim::InputBox();
    s.box.title = title ? title : "";
    s.box.text = buf ? buf : "";
    // The same limit as an answer has: answerInputBox passes on at most 255 characters and the
    // terminator.
    if (s.box.text.size() > 255) s.box.text.resize(255);
    s.box.vislen = vislen;
    s.box.callback = Clbk;
    s.box.usrdata = usrdata;
    s.box.serial = s.serial;
}
