// The stand-in host's own operations: what the runner and the tests use to
// drive the world, and what the parts of the host use of each other.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "sim/world.h"

// --- Calls the host offers beyond the published interface --------------------
// The host library behind the module entry wrapper: InitLib gets the module
// handle on load; Date2Int turns an interface date ("Jun  6 2010") into yymmdd.
void InitLib(HINSTANCE hModule);
int Date2Int(const char* date);
// Opens a file by its path under the simulator's folder ("Config\X.cfg"),
// resolved under the installation root. The modules' file seams call it on
// this platform where the simulator's own platform opens the relative path.
extern "C" FILE* HostFileOpen(const char* path, const char* mode);
// Renames the file at host path from over the one at host path to (made or
// replaced), resolved as HostFileOpen resolves paths: 0 done, -1 not.
extern "C" int HostFileReplace(const char* from, const char* to);

namespace sim {

// The callbacks of a vessel interface: its interface version tells, as it
// tells the simulator, whether the object is a VESSEL2; null otherwise.
inline VESSEL2* callbacksOf(VESSEL* vs) { return vs && vs->Version() >= 1 ? static_cast<VESSEL2*>(vs) : nullptr; }

// Component i of a vector (0 x, 1 y, 2 z), for code that walks the axes.
inline double& component(VECTOR3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
inline double component(const VECTOR3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// The unit vector along a, or `fallback` when a has no length: the
// interface's unit() divides by the length as it is, zero included.
inline VECTOR3 unitOr(const VECTOR3& a, const VECTOR3& fallback) {
    double l = length(a);
    return l > 0 ? a / l : fallback;
}

// --- Text (text.cpp) --------------------------------------------------------
// The text without white space at either end.
std::string trimText(const std::string& s);
// The words of a text, separated by white space.
std::vector<std::string> splitWords(const std::string& s);
// The whole text as a finite number; false, with d untouched, otherwise.
bool parseNumber(const std::string& s, double& d);
// The words of the report of a saved line left out for a number that is
// not finite.
constexpr const char* kNonFiniteLeftOut = "a value that is not a number left out of the save";
// True when a written line holds a number that is not finite, as printf
// writes one ("nan", "-nan", "inf", "-inf"), as a word or the level of an
// "index:level" entry ("0:nan"). Names in lists ("@@0,1,1,500,inf,", a
// cargo named inf) are no numbers.
bool hasNonFiniteNumber(const std::string& line);
// For the fuzz targets: true when a save so far met a number that is not
// finite (a line the save left out for it), or when a line of the file
// holds one and is not one of the lines given, carried as they were read.
bool saveMetNonFinite();
bool fileHasNonFinite(const std::string& path, const std::vector<std::string>& carried = {});
// The bounds of a vessel's place and motion the host takes: every component
// of a position within 1e15 m of its body (6700 AU, past every body of the
// system), of a velocity within the speed of light. Beyond them the state
// cannot be integrated or written back as read.
bool positionHeld(const VECTOR3& p);
bool velocityHeld(const VECTOR3& v);
// Bytes as text lines, split at LF (a CR before it dropped); a last line
// without LF is kept.
std::vector<std::string> splitLines(const char* data, size_t size);

// --- Writing files whole (filewrite.cpp) ----------------------------------
// A file of this platform written whole or not at all: the writes go to a
// temporary file beside it, which commit() flushes to the disk and renames
// over the old file. When anything fails, or the object goes without a
// commit, the old file stays as it was and the temporary is removed.
class FileWrite {
public:
    explicit FileWrite(const std::string& path);
    ~FileWrite();
    FileWrite(const FileWrite&) = delete;
    FileWrite& operator=(const FileWrite&) = delete;
    // The stream to write to; null when the temporary could not be made.
    FILE* file() const { return f_; }
    // The temporary's path, for a writer of its own (release() first).
    const std::string& tempPath() const { return direct_ ? path_ : temp_; }
    // Closes the stream, keeping the temporary for a writer that opens it.
    void release();
    // True when the whole file took the old one's place.
    bool commit();
    // Why it failed (strerror text).
    const std::string& error() const { return error_; }

private:
    std::string path_, temp_, error_;
    FILE* f_ = nullptr;
    int failed_ = 0;
    bool direct_ = false;  // a device or pipe, written as it is
};
// Test hook: the disk takes this many more bytes of files written whole,
// then fails their writes with ENOSPC; negative for no limit.
void setDiskSpace(long long bytes);

// --- Files (paths.cpp) ------------------------------------------------------
// Resolves a host path ("Config\Vessels\X.cfg", case-insensitive, backslashes
// or slashes) under the installation root. Every existing component is
// matched case-insensitively; for writing, a missing last component is taken
// as given. A missing library "X.dll" is found as "X.so" (libraryFileName).
// Returns an empty string when the path cannot be resolved or would leave the
// root (".", "..", absolute paths, drive letters, links out of the root).
std::string resolvePath(const std::string& hostPath, bool forWrite = false);
// Reads a host text file into lines (CR/LF stripped). False when unreadable.
// The file is read a piece at a time; with maxLine set, a line keeps at most
// maxLine + 1 characters, so that a reader sees that it was longer than
// maxLine and no line of the file is ever held whole.
bool readLines(const std::string& hostPath, std::vector<std::string>& lines, size_t maxLine = 0);
// The same for a file named by a path of this platform (not resolved).
bool readFileLines(const std::string& path, std::vector<std::string>& lines, size_t maxLine = 0);

// --- Meshes (mesh.cpp) ----------------------------------------------------------
// Parses the lines of a mesh file. Groups without geometry are dropped; group
// MtrlIdx and TexIdx are 0-based into the mesh's lists, (DWORD)-1 for none.
// On failure mesh is left as it was and error says "line N: what".
bool parseMesh(const std::vector<std::string>& lines, Mesh& mesh, std::string& error);
// Loads Meshes\<name>.msh into the world's mesh store: a new mesh each call,
// or with global the one shared mesh of that name. Problems are reported;
// null when the mesh cannot be loaded.
Mesh* loadMesh(const std::string& name, bool global);
// The names of the meshes loaded with oapiLoadMesh and not deleted yet, one
// for each handle, in load order: what the modules still hold.
std::vector<std::string> ownedMeshes();
// Points the groups of a mesh at its own vertex and index lists (after the
// mesh was copied).
void linkMeshGroups(Mesh& mesh);

// --- Class configuration and modules (modules.cpp) ---------------------------
struct ClassConfig {
    std::string path;  // resolved file
    std::vector<std::pair<std::string, std::string>> items;  // key = value, in file order
    // First value of a key (case-insensitive), or null.
    const std::string* get(const std::string& key) const;
};
// Finds and reads Config\Vessels\<cls>.cfg, then Config\<cls>.cfg.
bool readClassConfig(const std::string& cls, ClassConfig& cfg);
// Loads (once) the module Modules\<name> and calls its entry.
Module* loadModule(const std::string& name, std::string& error);
void unloadModules();
// An exported symbol of a loaded library, found by the module name a class
// file gives ("Skivra", "Test\EntryExit.dll"; any letter case). Null when no
// such library is loaded or it exports no such symbol.
void* moduleSymbol(const std::string& moduleName, const char* symbol);
// The one rule for library file names: a host module file "X.dll" (or "X")
// is the shared library "X.so" on this platform.
std::string libraryFileName(const std::string& hostName);

// --- Vessels (vessels.cpp) --------------------------------------------------
// Creates a vessel as the host does: class file, module, ovcInit,
// clbkSetClassCaps, then clbkLoadStateEx with the given state lines (when
// given), then clbkSetStateEx with the status the lines produced (or the
// given one). clbkPostCreation is left to the caller (postCreate). Errors are
// reported against file:line. Returns null when the vessel cannot be made.
// A vessel whose module does not load is a passive body (Vessel::passive);
// so is one whose class has no file when keepMissingClass is set (the
// scenario reader's vessels), else that vessel is not made.
Vessel* createVessel(const std::string& name, const std::string& cls, const std::vector<std::string>* stateLines,
                     const VESSELSTATUS2* status, const std::string& file = std::string(), int line = 0,
                     bool keepMissingClass = false);
void postCreate(Vessel* v);
// Removes a vessel at once: detaches and undocks it, calls ovcExit.
void destroyVessel(Vessel* v);
// One frame for every vessel: clbkPreStep, the host's step, clbkPostStep.
void step(double dt);
void setFocus(Vessel* v);
// Marks a span in which the host calls into vessels. A vessel deleted
// (oapiDeleteVessel) inside it answers as gone at once, but its object is
// destroyed only when the outermost scope ends, so that a vessel may delete
// itself from its own callback. Outside any scope deletion is immediate.
struct CallbackScope {
    CallbackScope();
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};
// The handle of the one body, Earth (oapiGetGbodyByName("Earth")).
OBJHANDLE earthHandle();

// --- Celestial bodies and frames (bodies.cpp) -----------------------------------
const Body* earthBody();
// A vessel's reference body.
inline const Body* bodyOf(const Vessel* v) { return v && v->body ? v->body : earthBody(); }
// A body by name (any letter case), or null.
const Body* bodyByName(const std::string& name);
// The body behind a handle, or null when it is none.
const Body* bodyFromHandle(OBJHANDLE h);
OBJHANDLE bodyHandle(const Body* b);  // null: Earth's
size_t bodyCount();
const Body* bodyAt(size_t i);
double bodyMass(const Body* b);
// The body's rotation angle (0..2 pi) and rotation matrix (body frame to
// global frame) at a date.
double rotationAngle(const Body* b, double mjd);
MATRIX3 bodyRotation(const Body* b, double mjd);
// Angular rate (rad/s), and its vector in the global frame.
double spinRate(const Body* b);
VECTOR3 spinVector(const Body* b, double mjd);
// Velocity of the body's surface (and of its air) at a point relative to its
// centre, global frame.
VECTOR3 surfaceVelocity(const Body* b, double mjd, const VECTOR3& rpos);
// Position and velocity of a body in the global frame (centred on Earth).
VECTOR3 bodyPosition(const Body* b, double mjd);
VECTOR3 bodyVelocity(const Body* b, double mjd);
// A surface base the host knows: its longitude and latitude (rad).
bool findBase(const Body* body, const std::string& name, double& lng, double& lat);
// Where pad `pad` of a base stands.
void padPosition(const Body* body, double baseLng, double baseLat, int pad, double& lng, double& lat);
// Where a BASE line puts a vessel (bases.cpp): pad `pad` (from 1; 0 for the
// base's own point) of the named base of the body, longitude and latitude in
// rad. A base file of the installation tree (Config\<body>\Base\*.cfg, by
// its Name) gives the base's location and its pads; a base without a file
// is taken from the host's own table. pads is the base's number of pads
// (-1 for a base of the table). NoPad leaves the vessel at the base's point.
enum class BasePlace { Pad, Base, NoPad, NoBase };
BasePlace placeAtBase(const Body* body, const std::string& name, int pad, double& lng, double& lat, int& pads);
// Orbital elements (a in m, angles in rad, epoch MJD) about a body of
// gravitational parameter gm, as position and velocity at mjd in the
// global frame. False for elements that give no closed orbit.
bool elementsToState(double gm, double a, double e, double i, double node, double peri, double L0, double epoch,
                     double mjd, VECTOR3& pos, VECTOR3& vel);

// --- Scenario files (sim/io/) -------------------------------------------------
// Loads a scenario file: environment, focus, HUD mode and every vessel, then
// clbkPostCreation for each. Problems are reported with file and line.
// Returns false when the file cannot be read or any error was reported.
bool loadScenario(const std::string& path);
// The same for the lines of a scenario file already read; file names it in
// reports.
bool loadScenarioLines(const std::vector<std::string>& lines, const std::string& file);
// Makes the attachments (ATTACHED) and docks (DOCKINFO) that vessel state
// blocks named, once every vessel they name exists. loadScenario calls it
// before clbkPostCreation; whoever creates vessels from state lines by other
// means calls it likewise.
void resolveScenarioLinks();
// Writes the world as a scenario file, each vessel through clbkSaveState.
bool saveScenario(const std::string& path);
// The lines a vessel writes through clbkSaveState, without indentation.
std::vector<std::string> savedLines(Vessel* v);
// Feeds the lines of a state block through the vessel's clbkLoadStateEx.
// The standard lines the vessel hands to ParseScenarioLineEx fill *status
// (a PRPLEVEL line sets VS_FUELRESET | VS_FUELLIST: tanks it does not list are
// empty); RCSMODE, AFCMODE and NAVFREQ are applied once the block is read;
// ATTACHED and DOCKINFO wait for resolveScenarioLinks.
void loadStateLines(Vessel* v, const std::vector<std::string>& lines, VESSELSTATUS2* status);
// Number format of oapiWriteScenario_float.
std::string formatFloat(double d);

// --- Input (input.cpp) --------------------------------------------------------
struct KeyMods {
    bool shift = false, ctrl = false, alt = false;
};
// A buffered key event for a vessel (the focus vessel by default), with the
// held keys (holdKey) and the modifiers set in the 256-byte key state.
// Returns what the vessel returned. The host reads the array back after the
// call: a held key the vessel cleared stays released until it is pressed again.
int pressKey(DWORD key, KeyMods mods = KeyMods(), bool down = true, Vessel* v = nullptr);
// The key state of the last buffered event as the vessel left it.
const unsigned char* keyStateAfterCall();

// --- Input boxes (oapi.cpp) ---------------------------------------------------
// The box oapiOpenInputBox opened stays open until it is answered or escaped.
struct InputBox {
    std::string title, text;  // text: what the box shows as given
    int vislen = 20;
    bool (*callback)(void* id, char* str, void* usrdata) = nullptr;
    void* usrdata = nullptr;
    unsigned serial = 0;  // counts the boxes opened
};
// The open box, or null.
const InputBox* openInputBox();
// Enters a text (cut to 255 characters) into the open box: its callback gets
// it, and the box closes when the callback returns true. False when no box
// is open.
bool answerInputBox(const std::string& text);
// Closes the open box without calling back. False when no box is open.
bool escapeInputBox();

// --- Random numbers (oapi.cpp) ------------------------------------------------
void seedRandom(uint64_t seed);
void queueRand(double value);  // the next oapiRand calls return these first

// --- Flight quantities (physics.cpp) -------------------------------------------
void pin(Vessel* v, FlightQty q, double value);
void unpin(Vessel* v, FlightQty q);
struct AtmState {
    double T = 0, p = 0, rho = 0;
};
// Earth's standard atmosphere at an altitude (zeros above 1000 km)
// (atmosphere.cpp).
AtmState atmosphere(double alt);
// The air of a body at an altitude (zeros for a body without air).
AtmState atmosphereOf(const Body* b, double alt);
// The body's atmosphere constants, or null for a body without air.
const ATMCONST* atmosphereConstants(const Body* b);
// A flight quantity of the vessel from its state (or its pinned value).
double flightQty(Vessel* v, FlightQty q);
// The host's motion of one free vessel over a step: gravity and the
// external forces (thrust, aerodynamics, AddForce), ground contact.
void moveVessel(Vessel* v, double dt);

// --- Animations (animation.cpp) -------------------------------------------------
// Checks that every component of the vessel's animations names groups its
// meshes have; reports each one that does not. Returns the number reported.
int checkAnimationGroups(Vessel* v);
// Removes the animation components that transform mesh `mesh` of the vessel
// (every mesh when mesh is negative); used when meshes are deleted.
void dropMeshAnimations(Vessel* v, int mesh);
// Where a point of group `group` of mesh `mesh` stands under the vessel's
// current animation states: every component that moves the group, in
// creation order, each with its parents. The mesh is taken to stand as at
// each animation's initial state, and a rotation turns by the right-hand
// rule about its axis.
VECTOR3 animatedPoint(Vessel* v, UINT mesh, UINT group, const VECTOR3& p);

// --- Attachments and docking (sim/world/vessel_links.cpp) -------------------------------------
// The vessel's parent through one of its parent points, or null.
Vessel* attachedParent(Vessel* v);
// Moves every child attached to the vessel (and their children, and what is
// docked to them) to where the attachment points and docking ports hold them:
// position, rotation and the parent's velocity.
// Attached children do not move on their own: the step calls this for every
// free vessel once its motion is integrated.
void placeChildren(Vessel* v);
// Whether the vessel is docked, directly or through others, to a vessel that
// hangs on a parent: the parent carries the whole docked group, which
// placeChildren moves with the child, and the step moves none of it.
bool carriedByParent(Vessel* v);
// Detaches the vessel from its parent and its children and undocks every
// port (both sides), as when the vessel is deleted.
void releaseLinks(Vessel* v);

// --- Flight model: thrust, aerodynamics, ground (sim/flight/) -----------------
// The forces of one step. Advances the control surfaces towards their
// commands (1 unit/s) and their animations, burns the propellant of every
// firing thruster, evaluates the airfoils in creation order (calling the
// modules' coefficient functions), the control surfaces and drag elements,
// and takes the forces given with AddForce since the last step (forceAccum is
// cleared). Returns the total force in the vessel frame (N); torque, when
// given, gets the moment about the vessel origin (N m, vessel frame).
// The step calls this once per vessel before integrating the motion; the
// acceleration it adds is mul(rot, F) / mass. The ground's forces are not
// among them: the step works them out at each of its substeps.
VECTOR3 externalForce(Vessel* v, double dt, VECTOR3* torque = nullptr);
// The pilot's input for a control surface type (keyboard or stick), -1..1:
// honoured only while the aerodynamic control mode enables that surface
// (bit 1 elevator, 2 rudder, 4 ailerons; trims and flaps always).
void pilotControl(Vessel* v, AIRCTRL_TYPE type, double level);
// Ground contact: landed, or within twice its size of the surface with a
// touchdown point (turned into the horizon frame) on or below it.
bool groundContact(Vessel* v);
// Distance of the vessel origin from the plane of its touchdown points.
double cogElevation(Vessel* v);
// Airspeed vector in the local horizon frame (x east, y up, z north).
VECTOR3 horizonAirspeed(Vessel* v);

// --- DDS textures (dds.cpp) -----------------------------------------------------
// The top image of a DDS file, 0xAARRGGBB pixels row by row from the top.
struct DdsImage {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};
// True when the bytes begin with the DDS signature.
bool isDDS(const unsigned char* data, size_t size);
// Decodes uncompressed RGB and RGBA pixels (16, 24 or 32 bits, any
// contiguous channel masks; alpha 255 where the file has none) and DXT1,
// DXT3 and DXT5 blocks, up to 4096 pixels a side; mipmaps below the top image
// are not read. Anything else, or a file too short for what its header says,
// is refused: false, img empty and error saying why.
bool decodeDDS(const unsigned char* data, size_t size, DdsImage& img, std::string& error);

// --- Drawing (sim/draw/) ----------------------------------------------------------
// Surfaces are RGB pixel buffers (0xRRGGBB, the format oapiGetColour gives).
// A surface for a texture file "Textures\<name>", read as DDS (dds.cpp).
// A texture that is missing or not a readable DDS gives no surface and a
// report naming the texture and `user`, what asked for it (a mesh, an
// exhaust).
SURFHANDLE textureSurface(const std::string& texName, const std::string& user);
// Copies the rectangle (x, y, w, h) of a mesh texture as it was loaded, before
// anything was painted into it, to the top left of dst; false for a surface
// that is not a mesh texture or a rectangle outside it.
bool copyLoadedTexture(SURFHANDLE dst, SURFHANDLE tex, int x, int y, int w, int h);
bool surfaceSize(SURFHANDLE s, int& w, int& h);
// Pixel colour as 0xRRGGBB; false outside the surface or for a bad handle.
bool surfacePixel(SURFHANDLE s, int x, int y, DWORD& rgb);
bool isSurface(SURFHANDLE s);
// PNG files of any surface (8-bit RGB); readPNG makes a new surface.
bool writePNG(SURFHANDLE s, const std::string& file);
SURFHANDLE readPNG(const std::string& file);
// A surface from a BMP or PNG image in memory; null when it is neither or broken.
SURFHANDLE decodeImage(const unsigned char* data, size_t size);
// oapiColourFill and oapiBlt, telling whether they drew: false for a bad
// handle or a negative size (nothing is drawn then).
bool colourFill(SURFHANDLE tgt, DWORD fillcolor, int tgtx = 0, int tgty = 0, int w = 0, int h = 0);
bool blit(SURFHANDLE tgt, SURFHANDLE src, int tgtx, int tgty, int srcx, int srcy, int w, int h, DWORD ck = SURF_NO_CK);
// What one copy of a rectangle between two surfaces, made again and again
// (a cockpit area every frame), saw the last time: each row's last write in
// the source and in the target. A row that neither surface has written since
// still holds what the copy put there, and is passed over; when neither
// surface was written at all since, the copy is not looked at again.
struct BlitMemo {
    SURFHANDLE tgt = nullptr, src = nullptr;
    long long tgtx = 0, tgty = 0, srcx = 0, srcy = 0, w = 0, h = 0;
    std::vector<unsigned long long> srcRow, tgtRow;
    unsigned long long srcVersion = 0, tgtVersion = 0;  // after the last copy
};
// blit without a colour key, passing over the rows the memo shows unchanged.
bool blitAgain(SURFHANDLE tgt, SURFHANDLE src, int tgtx, int tgty, int srcx, int srcy, int w, int h, BlitMemo& memo);
// A surface painted again and again (a cockpit area every frame, the HUD):
// between beginRepaint and endRepaint its drawing calls are collected, not
// drawn. endRepaint draws them, unless they are the calls of the last
// repaint kept in the memo, over sources unchanged, onto a surface nobody
// wrote since, and the first of them covers the whole surface: its pixels
// are what the calls would draw then, and are left as they are; when only
// some calls differ, only what they draw is drawn again. Whatever
// reads the surface meanwhile (a copy from it, a pixel, a PNG), or writes a
// surface the calls read, has them drawn first. clearFirst starts the
// repaint with a clear of what was drawn since the last (the HUD).
struct RepaintMemo {
    std::vector<unsigned char> calls;
    std::vector<int> boxes;  // the rectangle each call may draw in, four numbers a call (empty: not known)
    unsigned long long version = 0;  // the surface's last write once they were drawn
    bool valid = false;
};
void beginRepaint(SURFHANDLE surf, bool clearFirst = false);
// True when the calls were drawn now (or before, or the surface went).
bool endRepaint(SURFHANDLE surf, RepaintMemo* memo);
// Text drawn with TextOutA on a device context, in drawing order.
struct DrawnText {
    int x = 0, y = 0;
    std::string text;
};
// One HUD frame: the surface it was drawn into and the texts the vessel drew
// (the host's standard HUD texts are left out).
struct HudFrame {
    SURFHANDLE surf = nullptr;
    int mode = 0;
    std::vector<DrawnText> texts;
};
void setHudSize(int w, int h);  // default 800 x 600
// Draws the vessel's HUD as the host does each frame: clears the HUD surface,
// fills a HUDPAINTSPEC from the HUD size and calls clbkDrawHUD with the HUD
// mode and a device context holding the HUD pen, brush, font and colour.
// Returns false when the HUD is off or the vessel has no interface.
bool drawHUD(Vessel* v, HudFrame* frame = nullptr);
// The standard HUD, which the base VESSEL2::clbkDrawHUD draws.
void drawStandardHUD(Vessel* v, int mode, const HUDPAINTSPEC* hps, HDC hdc);

// --- Cockpit (cockpit.cpp) ---------------------------------------------------------
struct CockpitArea {
    int id = 0;
    bool painted = false;  // registered with a rectangle and a texture
    RECT rect{};
    int redraw = 0, mouse = 0, bkmode = 0;
    SURFHANDLE tgt = nullptr;
    SURFHANDLE work = nullptr;        // area-sized surface handed to the painter
    SURFHANDLE background = nullptr;  // texture content as registered
    BlitMemo in, out;                 // the painter's surface prepared, and copied back
    RepaintMemo repaint;              // what the painter drew on its surface last
    enum Shape { None, Sphere, Quad } shape = None;
    VECTOR3 cnt{};
    double rad = 0;
    VECTOR3 quad[4] = {};
    bool redrawRequested = false;
};
struct MfdEvent {
    int mfd = 0;
    std::string what;  // "toggle", "button b e", "key k"
};
struct Cockpit {
    Vessel* vessel = nullptr;  // whose cockpit is loaded
    int mode = 0;              // COCKPIT_VIRTUAL, COCKPIT_PANELS or COCKPIT_GENERIC
    int position = 0;          // VC position or panel id
    std::vector<CockpitArea> areas;
    int neighbours[4] = {-1, -1, -1, -1};  // left, right, top, bottom
    bool hasHud = false;
    VCHUDSPEC hud{};
    std::map<int, VCMFDSPEC> mfds;
    bool mfdOn[12] = {true, true, true, true, true, true, true, true, true, true, true, true};
    std::vector<MfdEvent> mfdEvents;
    // A mouse button held down on an area that takes held events (mouse flag
    // 16 for the left button, 32 for the right): the area gets a held event
    // at the point every frame until the button is released.
    struct HeldButton {
        int area = -1;  // -1: the button is up
        VECTOR3 point{};
    } held[2];          // left, right
    // A left-button drag in progress: the held point moves evenly from `from`
    // to `to` over `seconds` of simulation time from `start`, then the button
    // is released there.
    struct Drag {
        bool active = false;
        double start = 0, seconds = 0;
        VECTOR3 from{}, to{};
    } drag;
    // Frames went by without a paint, the camera elsewhere: a look at the
    // cockpit paints it first (paintUnseenCockpit).
    bool unpainted = false;
};
Cockpit& cockpit();
// Loads the vessel's cockpit in a view (COCKPIT_VIRTUAL: clbkLoadVC(position);
// COCKPIT_PANELS: clbkLoadPanel, falling back to the generic cockpit) and
// sets the host's cockpit mode. Returns what the vessel's callback returned.
bool loadCockpit(Vessel* v, int mode, int position = 0);
CockpitArea* findArea(int id);
// One frame of the cockpit: held buttons first (a held event to the area
// each button is held on; a drag moves its point and ends with a release),
// then, while the camera looks at the cockpit (cockpitSeen), every area
// whose redraw flags call for it (every frame, or requested) is painted
// through clbkVCRedrawEvent; unseen, the cockpit is marked unpainted.
void cockpitFrame();
// A mouse event on an area: relative coordinates for a quadrilateral area,
// the point for a spherical one. The vessel gets only the events the area's
// mouse flags take (during playback only areas with flag 64). A press on an
// area that takes held events of that button holds the button there; a
// release (lbup, rbup) ends the hold of its button, wherever it was.
// Returns what clbkVCMouseEvent returned (false when not delivered).
bool cockpitMouse(int id, int event, const VECTOR3& p);
// A click at a point of the cockpit (vessel frame, m), routed to the area
// whose shape holds it: within a sphere, or on a quadrilateral (within 1 cm
// of its plane, inside its edges). Where shapes overlap the area the point
// lies deepest in wins (a sphere: distance from the centre over the radius;
// a quadrilateral: distance from its plane over 1 cm), the first registered
// on a tie. A quadrilateral gets the point's coordinates along its edges
// from corner 1 to 2 and 1 to 3 (0..1), a sphere the point's offset from
// its centre. Sets *area to the id (or -1) when asked; false when no area
// holds the point or the event was not delivered.
bool cockpitClickAt(const VECTOR3& point, int event, int* area = nullptr);
// A left-button drag on area id: a press at `from` now, held events every
// frame moving evenly to `to` over `seconds` of simulation time, then the
// release at `to` (cockpitFrame plays it). False, and nothing pressed, when
// there is no such area, it takes no left-button held events, or seconds is
// not above 0.
bool cockpitDrag(int id, double seconds, const VECTOR3& from, const VECTOR3& to);
// A pixel (0xRRGGBB) of a painted area as its texture now shows it, at
// (x, y) relative to the area's rectangle; false outside the rectangle or
// for an area that paints no texture.
bool areaPixel(int id, int x, int y, DWORD& rgb);
// The index of a texture among the textures of the cockpit vessel's meshes,
// as oapiGetTextureHandle counts them (from 1); 0 when none of them is it.
int cockpitTextureIndex(SURFHANDLE tex);

// --- Camera (cockpit.cpp) ----------------------------------------------------------
// Whether the camera is in the loaded cockpit: internal, the cockpit the
// focus vessel's, of the camera's cockpit mode (World::cockpitMode).
bool cockpitSeen();
// A look at a cockpit frames went by without: its due areas painted now, as
// a frame would, in no time (the step 0 while they paint). Nothing when it
// was painted since.
void paintUnseenCockpit();
// Puts the camera in the focus vessel's cockpit (true) or outside it.
void setCameraInternal(bool internal);

// --- Visuals (visual.cpp) -------------------------------------------------------
// A vessel's visual exists while the vessel is seen. It keeps its own copy of
// the vertices of the vessel's meshes, which MeshgroupTransform moves, and the
// list of the transforms applied to it.
struct Visual {
    Vessel* vessel = nullptr;
    struct MeshCopy {
        const Mesh* source = nullptr;  // the template the copy was made from
        std::vector<std::vector<NTVERTEX>> groups;
    };
    std::vector<MeshCopy> meshes;                 // by the vessel's mesh index
    std::vector<MESHGROUP_TRANSFORM> transforms;  // every transform applied, in order
};
// Creates the vessel's visual (or returns the one it has) and calls
// clbkVisualCreated(vis, 1) on a new one. The runner gives every vessel in
// view its visual, as the simulator's camera does.
Visual* createVisual(Vessel* v);
// Calls clbkVisualDestroyed and removes the vessel's visual, if it has one.
void destroyVisual(Vessel* v);
// The vessel's visual, or null.
Visual* visualOf(Vessel* v);
// The visual's copy of a group of one of the vessel's meshes, brought in line
// with the mesh the vessel has at that index; null when there is none.
const std::vector<NTVERTEX>* visualVertices(Vessel* v, UINT mesh, UINT group);
// User flag bit of a mesh group that keeps it from being drawn.
constexpr DWORD kHiddenGroupFlag = 0x2;
// The groups of one of the vessel's meshes its visual draws, in order: every
// group whose user flags do not hold kHiddenGroupFlag. Empty without a
// visual or a mesh at that index.
std::vector<UINT> drawnGroups(Vessel* v, UINT mesh);

}  // namespace sim
