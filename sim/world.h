// The stand-in host's world: bodies, vessels and everything a module defined
// for them, kept as state so that tests and the runner can look at it.
// Handles given to modules are pointers to these records.
#pragma once

#include <cstdint>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/DlgCtrl.h"
#include "host/Orbitersdk.h"
#include "sim/world/earth.h"

namespace sim {

struct Vessel;
struct Module;
struct Autopilot;

size_t callLogLimit();
struct Mesh;

// --- Celestial bodies (bodies.cpp) -------------------------------------------

enum class Atmosphere { None, Earth, Mars };

// A body a vessel orbits or lands on. Its handle is the address of its record.
struct Body {
    const char* name;
    int parent;             // index of the body it orbits, -1 for the Sun
    double gm, radius;      // m^3/s^2; mean radius, m
    double rotPeriod;       // sidereal rotation period, s (negative: retrograde; 0: none)
    double obliquity;       // tilt of its pole from the ecliptic pole, rad
    double rotAngle0;       // rotation angle at MJD 51544.5, rad
    double orbitRadius;     // mean distance from its parent, m
    double orbitPeriod;     // days
    double meanLongitude0;  // at MJD 51544.5, degrees
    Atmosphere atmosphere;
};

// The status line (oapiDebugString) is a buffer of this many characters.
constexpr int kDebugStringSize = 256;

// --- Vessel definition records --------------------------------------------

// Records of one kind are made from blocks of their own, side by side in the
// order they are made: a vessel makes its thrusters (animations, control
// surfaces) one after another, and a step walks them in that order, so they
// come into the caches together. Freed records are reused. (Sanitizer builds
// take each record from the heap, so that stale use is still caught.)
#if defined(__SANITIZE_ADDRESS__)
#define ORLAQ_RECORDS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORLAQ_RECORDS_FROM_HEAP 1
#endif
#endif

template <class T>
struct Pooled {
#if !defined(ORLAQ_RECORDS_FROM_HEAP)
    static void* operator new(size_t size) {
        if (size != sizeof(T)) return ::operator new(size);
        Pool& p = pool();
        p.live++;
        if (p.free) {
            void* r = p.free;
            p.free = p.free->next;
            return r;
        }
        if (p.used == kPerBlock) {
            if (p.current == p.blocks.size())
                p.blocks.push_back(static_cast<unsigned char*>(::operator new(kPerBlock * kSlot)));
            p.current++;
            p.used = 0;
        }
        return p.blocks[p.current - 1] + kSlot * p.used++;
    }
    static void operator delete(void* r, size_t size) {
        if (!r) return;
        if (size != sizeof(T)) return ::operator delete(r);
        Pool& p = pool();
        if (--p.live == 0) {
            // None left (a world closed): the next ones are made from the
            // first block on again, side by side.
            p.free = nullptr;
            p.current = 0;
            p.used = kPerBlock;
            return;
        }
        Free* f = static_cast<Free*>(r);
        f->next = p.free;
        p.free = f;
    }

private:
    struct Free {
        Free* next;
    };
    static constexpr size_t kPerBlock = 256;
    // sizeof(T) is a multiple of T's alignment, and blocks are aligned for any type.
    static constexpr size_t kSlot = sizeof(T) > sizeof(Free) ? sizeof(T) : sizeof(Free);
    struct Pool {
        std::vector<unsigned char*> blocks;  // kept for the whole process
        size_t current = 0;                  // blocks[current - 1] is being filled
        size_t used = kPerBlock;             // slots of it given out
        Free* free = nullptr;                // records freed while others live
        size_t live = 0;
    };
    static Pool& pool() {
        static Pool* p = new Pool;  // never destroyed: records may go while the process ends
        return *p;
    }
#endif
};

// Stores a value only when it differs, bit for bit: a module that sets the
// same level every step leaves the record's cache line clean.
inline void setChanged(double& at, double v) {
    if (std::memcmp(&at, &v, sizeof v) != 0) at = v;
}

struct Propellant : Pooled<Propellant> {
    double maxMass = 0, mass = 0, efficiency = 1;
};

// What a step reads of every thruster comes first, so that a thruster that
// does not fire costs the step one cache line.
struct Thruster : Pooled<Thruster> {
    double level = 0;
    // Level added for the current step only (held pilot keys, autopilots);
    // the thruster fires at level + stepLevel, within 0..1.
    double stepLevel = 0;
    Propellant* tank = nullptr;
    double maxth0 = 0, isp0 = 0, ispRef = 0, pRef = 101.4e3;
    VECTOR3 pos{}, dir{};
    double firingLevel() const {
        double l = level + stepLevel;
        return l > 1 ? 1 : (l > 0 ? l : 0);
    }
    // It can push: thrust and propellant to feed it.
    bool canFire() const { return tank && tank->mass > 0 && maxth0 > 0; }
};

struct ThrusterGroup {
    THGROUP_TYPE type = THGROUP_MAIN;
    std::vector<Thruster*> thrusters;
};

struct Exhaust {
    Thruster* thruster = nullptr;
    int form = 0;  // 0: scales only, 1: with a length offset, 2: with position and direction
    double lscale = 0, wscale = 0, lofs = 0;
    bool hasPosDir = false;  // long form with its own position and direction
    VECTOR3 pos{}, dir{};
    SURFHANDLE tex = nullptr;
};

struct ExhaustStream {
    Thruster* thruster = nullptr;
    bool hasPos = false;
    VECTOR3 pos{};
    PARTICLESTREAMSPEC spec{};
    bool hasSpec = false;
};

// The results come first: a step without air clears them and the lift is
// asked for again, which then reads one cache line of each airfoil.
struct Airfoil : Pooled<Airfoil> {
    // Results of the last evaluation
    double lift = 0, drag = 0, moment = 0;
    AIRFOIL_ORIENTATION align = LIFT_VERTICAL;
    VECTOR3 ref{};
    AirfoilCoeffFuncEx cfEx = nullptr;
    AirfoilCoeffFunc cf = nullptr;
    void* context = nullptr;
    double c = 0, S = 0, A = 0;
};

struct ControlSurface : Pooled<ControlSurface> {
    AIRCTRL_TYPE type = AIRCTRL_ELEVATOR;
    double area = 0, dCl = 0;
    VECTOR3 ref{};
    int axis = AIRCTRL_AXIS_AUTO;
    UINT anim = (UINT)-1;
    bool hasHandle = true;  // false when made with CreateControlSurface
};

struct DragElement {
    double* drag = nullptr;
    double factor = 0;
    VECTOR3 ref{};
};

// Every step asks each vessel's ports for their mates: the mate comes first,
// and ports come from blocks of their own.
struct Dock : Pooled<Dock> {
    Vessel* mate = nullptr;
    int mateIndex = -1;
    VECTOR3 pos{}, dir{}, rot{};
};

struct Attachment : Pooled<Attachment> {
    Vessel* owner = nullptr;
    bool toParent = false;
    // For a child point: the parent vessel and its point; for a parent
    // point: the attached child and its point. Next to toParent: every
    // step asks each vessel for its parent.
    Vessel* peer = nullptr;
    Attachment* peerPoint = nullptr;
    VECTOR3 pos{}, dir{}, rot{};
    char id[9] = {0};
    bool loose = false;
};

struct MeshSlot {
    Mesh* mesh = nullptr;    // template (owned by the world's mesh store)
    std::string name;        // mesh name when added by name
    VECTOR3 ofs{};
    WORD visMode = MESHVIS_EXTERNAL;
    bool used = true;        // false for a deleted slot
};

struct AnimComponent : Pooled<AnimComponent> {
    double state0 = 0, state1 = 1;
    MGROUP_TRANSFORM* trans = nullptr;  // owned by the module
    AnimComponent* parent = nullptr;
};

// A step sets and reads the state, after checking that the animation is not
// deleted: the two lie side by side, in one cache line.
struct Animation : Pooled<Animation> {
    double state = 0;
    bool deleted = false;
    double defState = 0;
    std::vector<std::unique_ptr<AnimComponent>> components;
};

// One call of a vessel operation, for tests that check the order of calls.
struct Call {
    std::string op;
    std::string args;
};

// --- Vessels ----------------------------------------------------------------

enum class FlightQty {
    Altitude,
    Airspeed,
    DynPressure,
    Mach,
    AtmTemperature,
    AtmDensity,
    AtmPressure,
    AOA,
    SlipAngle,
    Lift,
    GroundContact,
    COGElev,
};

struct Vessel {
    std::string name;
    std::string className;
    Module* module = nullptr;
    VESSEL* iface = nullptr;        // the module's object (VESSEL2)
    // The vessel object when no module made it. Shared, so that it is
    // deleted as the type it was made as (VESSEL has no virtual destructor).
    std::shared_ptr<VESSEL2> plain;
    int flightModel = 1;
    bool inPostCreation = false;
    bool inCreation = false;  // from ovcInit to the end of clbkSetStateEx
    bool deleted = false;
    // Read for every vessel in each pass of a step, so kept beside the above.
    bool stepFired = false;      // some thruster has a level for this step only (stepLevel)
    uint64_t movedInStep = 0;    // the last step (World::steps) that moved it
    Vessel* attachedTo = nullptr;  // the parent it hangs on (its child point's peer), if any

    // Physical definition
    double size = 1, emptyMass = 0, maxWheelbrake = 0, ggDamping = 0, trimScale = 0;
    double wingAspect = 0, wingEffectiveness = 0;
    double cw[4] = {0, 0, 0, 0};
    VECTOR3 rotDrag{}, pmi{1, 1, 1}, crossSections{};
    VECTOR3 cameraOffset{}, cameraDir{0, 0, 1};
    double cameraTilt = 0;
    double cameraRange[4] = {0, 0, 0, 0};  // rotation range: left, right, up, down (rad)
    VECTOR3 cameraShift[3] = {};           // shift range: forward, lean left, lean right
    struct CameraMove {
        VECTOR3 pos{};
        double phi = 0, tht = 0;
    } cameraMove[3];                       // forward, left, right
    bool enableFocus = true;
    VECTOR3 touchdown[3] = {{0, -1, 1}, {-1, -1, -1}, {1, -1, -1}};
    // The ground's spring at each touchdown point (N/m), set with the
    // points; its damping is a tenth of it (N per m/s).
    double touchdownStiffness = 1e6;
    double frictionLng = 0.1, frictionLat = 0.5;
    bool nosewheelSteering = false;
    std::vector<std::unique_ptr<Propellant>> tanks;
    Propellant* defaultTank = nullptr;
    std::vector<std::unique_ptr<Thruster>> thrusters;
    // Where each thruster handle was last found in thrusters, by a hash of
    // the handle (0xFF: not known). Only a hint: a look-up checks it against
    // the list, so a stale or foreign handle is never followed.
    struct HandleHints {
        unsigned char at[128];
        HandleHints() {
            for (unsigned char& a : at) a = 0xFF;
        }
    } thrusterHint;
    std::vector<std::unique_ptr<ThrusterGroup>> groups;
    std::vector<Exhaust> exhausts;
    std::vector<ExhaustStream> streams;
    std::vector<std::unique_ptr<Airfoil>> airfoils;
    std::vector<std::unique_ptr<ControlSurface>> ctrlSurfaces;
    std::vector<DragElement> dragElements;
    std::vector<BEACONLIGHTSPEC*> beacons;
    std::vector<MeshSlot> meshes;
    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<std::unique_ptr<Attachment>> attachments;  // both kinds, in creation order
    std::vector<std::unique_ptr<Dock>> docks;
    double ctrlLevel[6] = {0, 0, 0, 0, 0, 0};   // commanded control surface levels by type
    double ctrlActual[6] = {0, 0, 0, 0, 0, 0};  // surfaces follow their commands
    DWORD adCtrlMode = 7;
    double surfaceDrag = 0;  // drag of the control surfaces and drag elements in the last step (N)
    int attitudeMode = RCS_ROT;
    bool navmode[8] = {false};
    double holdAltitude = 0;  // the altitude the hold altitude mode keeps (m)
    // Nav receiver channels: a vessel has two until it asks for another count.
    std::vector<DWORD> navRecv = std::vector<DWORD>(2, 0);
    // Pilot controls of the current step: wheel brake levels (left, right),
    // and the pitch, yaw and bank input last routed to the control surfaces.
    double wheelbrake[2] = {0, 0};
    double pilotAxes[3] = {0, 0, 0};
    // The script's autopilot of this vessel (sim/flight/autopilot.h), made
    // when first set.
    std::shared_ptr<Autopilot> autopilot;

    // State
    bool landed = false;
    // The host's impact rule: set when the vessel hit the ground harder than
    // an airframe takes (the speed it hit with in impactSpeed, m/s); it then
    // lies where it stopped. Scripts stop on it ("until crashed").
    bool crashed = false;
    double impactSpeed = 0;
    const Body* body = nullptr;  // reference body (null stands for Earth)
    VECTOR3 rpos{}, rvel{};      // relative to the body, m and m/s, in the global (non-rotating) frame
    MATRIX3 rot = identity();    // vessel frame to global frame
    VECTOR3 avel{};              // angular velocity in the vessel frame, rad/s, in the simulator's sense
                                 // (positive x pitches up, y yaws left, z banks right)
    double lng = 0, lat = 0, heading = 0;  // while landed, radians, in the body's frame
    VECTOR3 forceAccum{};        // forces added for the coming step (vessel frame)
    VECTOR3 torqueAccum{};       // their moments about the vessel origin (vessel frame)
    VISHANDLE visual = nullptr;
    bool stateBroken = false;  // a step gave a state that is not finite (reported once)

    // A vessel whose class has no file or whose module did not load: a
    // passive body that moves under gravity. The lines of its block the host
    // cannot apply are kept as read and written back when it is saved.
    bool passive = false;
    std::vector<std::string> keptLines;
    // Flight recordings: the block held FLIGHTDATA (played back from a
    // recording), and the vessel follows its recording now.
    bool flightData = false;
    bool playing = false;
    // DOCKINFO entries that could not be made (port, entry as read), saved back.
    std::vector<std::pair<unsigned, std::string>> unmadeDocks;
    // A vessel placed on a base (BASE line): the lines that placed it, written
    // back while it has not moved from there.
    struct BasePlacement {
        std::string status, base;  // the STATUS and BASE lines as read
        double lng = 0, lat = 0;
    };
    std::optional<BasePlacement> basePlacement;

    // Values a test pinned in place of computed ones
    std::map<FlightQty, double> pinned;

    // The call log, kept only while it is on (callLogLimit() > 0): the most
    // recent calls, at most callLogLimit() of them. The arguments are given
    // as a function that formats them, called only when the call is kept.
    std::deque<Call> calls;
    void log(const char* op) {
        if (callLogLimit()) keep(op, std::string());
    }
    void log(const char* op, const std::string& args) {
        if (callLogLimit()) keep(op, args);
    }
    template <class F, class = decltype(std::string(std::declval<F&>()()))>
    void log(const char* op, F&& args) {
        if (callLogLimit()) keep(op, args());
    }

private:
    void keep(const char* op, std::string args);
};

// The process's call log setting: 0 (the default) keeps no calls; a number N
// keeps each vessel's last N calls. It outlasts resetWorld.
size_t callLogLimit();
void setCallLog(size_t limit);

// Turns the call log on for a scope (tests that check the order of calls).
class CallLogOn {
public:
    explicit CallLogOn(size_t limit = 100000) : old_(callLogLimit()) { setCallLog(limit); }
    ~CallLogOn() { setCallLog(old_); }
    CallLogOn(const CallLogOn&) = delete;
    CallLogOn& operator=(const CallLogOn&) = delete;

private:
    size_t old_;
};

// --- Modules ------------------------------------------------------------------

typedef VESSEL* (*OvcInitFunc)(OBJHANDLE, int);
typedef void (*OvcExitFunc)(VESSEL*);
typedef void (*InitModuleFunc)(HINSTANCE);
typedef BOOL (*DllMainFunc)(HINSTANCE, DWORD, LPVOID);

struct Module {
    std::string name;   // as the class file names it
    std::string path;   // file loaded
    void* dl = nullptr;
    OvcInitFunc ovcInit = nullptr;
    OvcExitFunc ovcExit = nullptr;
    InitModuleFunc initModule = nullptr;
    DllMainFunc dllMain = nullptr;
    HINSTANCE initHandle = nullptr;  // the handle InitModule was given
    int refs = 0;              // LoadLibraryA references, plus one while it serves vessel classes
    bool vesselModule = false; // loaded for a vessel class (loadModule)
};

// --- Meshes ---------------------------------------------------------------------

struct Mesh {
    std::string name;
    // What the file says of each group beyond its MESHGROUP record.
    struct GroupInfo {
        std::string label;
        bool flip = false;      // FLIP: triangle winding reversed on reading
        bool isStatic = false;  // STATIC, or every group under STATICMESH
        bool dynamic = false;   // DYNAMIC
    };
    bool staticMesh = false;    // a STATICMESH line stood before GROUPS
    std::vector<GroupInfo> info;  // by group, as groups
    std::vector<MESHGROUP> groups;
    std::vector<std::vector<NTVERTEX>> vtx;
    std::vector<std::vector<WORD>> idx;
    std::vector<std::string> materials;
    struct Colour {
        float r = 0.7f, g = 0.7f, b = 0.7f, a = 1;
    };
    std::vector<Colour> diffuse;  // each material's diffuse colour
    std::vector<std::string> textures;
    std::vector<SURFHANDLE> textureSurfaces;
    std::vector<bool> textureMissing;  // by texture: not found or not read, reported once
    bool global = false;
};

// --- Messages the host shows or reports --------------------------------------

struct Report {
    std::string file;
    int line = 0;
    std::string text;
};

// What the host's flight code reports for the run's output: an autopilot
// that cannot hold its target, a navigation mode that switched itself off.
struct FlightNote {
    double t = 0;
    std::string vessel, text;
};

// --- The world ------------------------------------------------------------------

// The world's vessels in creation order, with indexes by handle and by name.
// Vessels come in only through add and go only through remove, so that the
// indexes always match the list; everyone else reads it.
class VesselList {
public:
    using List = std::vector<std::unique_ptr<Vessel>>;
    VesselList() = default;
    VesselList(VesselList&& o) noexcept { *this = std::move(o); }
    VesselList& operator=(VesselList&& o) noexcept {
        list_ = std::move(o.list_);
        slots_ = std::move(o.slots_);
        byName_ = std::move(o.byName_);
        flagged_ = o.flagged_;
        lastFound_ = o.lastFound_;
        o.list_.clear();
        o.slots_.clear();
        o.byName_.clear();
        o.flagged_ = 0;
        o.lastFound_ = nullptr;
        return *this;
    }

    // Takes a vessel (named already) into the world; returns it.
    Vessel* add(std::unique_ptr<Vessel> v);
    // Takes a vessel out and frees it; false when it is not in the list.
    bool remove(const Vessel* v);
    // Flags a vessel deleted while it stays in the list until its scope ends.
    void markDeleted(Vessel* v);

    // Whether a handle is a vessel in the list. The last handle found is
    // remembered: the host's calls for one vessel come in runs.
    bool contains(const void* h) const { return h && (h == lastFound_ || probe(h)); }
    Vessel* byName(const std::string& name) const;  // any letter case; deleted ones too
    size_t flagged() const { return flagged_; }     // vessels in the list flagged deleted

    List::const_iterator begin() const { return list_.begin(); }
    List::const_iterator end() const { return list_.end(); }
    List::const_reverse_iterator rbegin() const { return list_.rbegin(); }
    List::const_reverse_iterator rend() const { return list_.rend(); }
    size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    const std::unique_ptr<Vessel>& operator[](size_t i) const { return list_[i]; }
    const std::unique_ptr<Vessel>& back() const { return list_.back(); }

private:
    bool probe(const void* h) const;
    void rehash(size_t slots);
    void unslot(const void* h);

    List list_;
    // The handles in the list, in an open-addressed table (a power of two of
    // slots, at most half full, linear probing): a look-up reads one or two
    // neighbouring slots, which matters when every host call makes one.
    std::vector<const void*> slots_;
    std::unordered_multimap<std::string, Vessel*> byName_;  // lower-case name
    size_t flagged_ = 0;
    mutable const void* lastFound_ = nullptr;
};

// Where the pilot's camera is: in the focus vessel's cockpit (internal),
// in the cockpit mode World::cockpitMode names, or outside (external). The
// scenario's camera block and its VC and panel blocks set it at load.
struct Camera {
    bool internal = true;
    int position = 0;  // virtual cockpit position or panel id
    // As the scenario gave them, so that a save writes its blocks back
    // unchanged unless the camera moved.
    bool loadedInternal = true;
    int loadedCockpitMode = COCKPIT_VIRTUAL;
};

struct World {
    std::string root;  // installation root
    double simt = 0, simdt = 0, syst = 0, sysdt = 0, mjd = 51544.5;
    // What the steps' date additions lost to rounding (compensated sums): an
    // MJD near 5e4 holds a 0.02 s step to about a microsecond only.
    double mjdCarry = 0;
    // Creation order. Deleted vessels are removed; one deleted inside a
    // CallbackScope stays, flagged deleted, until the scope ends.
    VesselList vessels;
    Vessel* focus = nullptr;
    std::map<std::string, std::unique_ptr<Module>> modules;
    std::vector<std::unique_ptr<Mesh>> meshes;
    char debugString[kDebugStringSize] = {0};
    int hudMode = HUD_ORBIT;
    int cockpitMode = COCKPIT_VIRTUAL;
    bool playback = false;
    std::deque<double> randQueue;
    uint64_t randState = 0x2545F4914F6CDD1DULL;
    std::vector<Report> reports;  // errors and notices, in order
    bool stepWarned = false;      // a step too long for an orbit was reported
    int date2IntCalls = 0;
    std::vector<HINSTANCE> initLibCalls;
    std::vector<HINSTANCE> customControls;  // modules that registered the custom dialog controls
    std::vector<std::string> logLines;      // lines written with oapiWriteLog
    std::vector<FlightNote> flightNotes;    // in order (flightNote)
    // The keyboard and stick of the pilot, for the focus vessel: keys held
    // down until a simulation time, and the stick's pitch, yaw and bank
    // (-1..1, held until changed).
    struct HeldKey {
        DWORD key = 0;
        double until = 0;
    };
    std::vector<HeldKey> heldKeys;
    double stick[3] = {0, 0, 0};
    bool started = false;  // the first step has run
    uint64_t steps = 0;    // steps run in this world
    Camera camera;

    Vessel* find(const std::string& name) const;
    // Null for an unknown or deleted handle. Looked up by address only: a
    // stale handle is never dereferenced.
    Vessel* fromHandle(OBJHANDLE h) const {
        if (!vessels.contains(h)) return nullptr;
        Vessel* v = static_cast<Vessel*>(h);
        return v->deleted ? nullptr : v;
    }
    void report(const std::string& file, int line, const std::string& text);
};

// The one world of this process.
World& world();
// Starts a fresh world with the given installation root (unloads every module).
void resetWorld(const std::string& root);


}  // namespace sim
