// Runner commands for what the pilot sees and does in the cockpit: the
// camera, the cockpit view and position, the HUD mode, PNG snapshots of the
// HUD and the cockpit textures, mouse events on the cockpit areas; and,
// every frame, the focus vessel's cockpit painted while the camera is in it
// (held buttons first) and its HUD drawn, with the HUD's text lines printed
// whenever they change. A look at the cockpit (snapshot, areas, a cockpit
// view) paints it first when frames went by unseen.
//
//   T camera cockpit|extern  the camera into the focus vessel's cockpit or
//                        out of it (F1 toggles)
//   T cockpit vc|panel   the camera into the focus vessel's virtual cockpit
//                        (position 0) or panels
//   T vc POS             the camera to virtual cockpit position POS; an
//                        error when the vessel refuses it
//   T hud MODE           0 off, 1 orbit, 2 surface, 3 docking
//   T snapshot NAME      writes NAME-hud.png and, for each texture the
//                        cockpit paints, NAME-vcK.png with K its index among
//                        the vessel's mesh textures (as oapiGetTextureHandle
//                        counts) into --out DIR
//   T areas NAME         writes NAME-areas-vcK.png (K as for snapshot): each
//                        painted texture with its painted areas outlined and
//                        numbered, and lists the areas on the output
//   T click ID [EVENT] [X Y [Z]]   a mouse event on cockpit area ID (the
//                        coordinates the vessel gets, default 0)
//   T clickat X Y Z [EVENT]        a mouse event at a cockpit point (vessel
//                        frame, m), routed to the area there
//   T drag ID SECONDS X0 Y0 X1 Y1  the left button pressed on area ID at
//                        (X0, Y0), held while the point moves evenly to
//                        (X1, Y1) over SECONDS, released there
// EVENT: lbdown (default), rbdown, lbup, rbup, lbpressed, rbpressed. A press
// on an area that takes held events holds the button there (a held event
// every frame) until its release.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tools/runner.h"

namespace orlaq {
namespace {

struct HudLines {
    std::vector<std::string> last;
    bool shown = false;
    double lastT = -1;  // simulation time of the last frame
};
HudLines& hudLines() {
    static HudLines h;
    return h;
}

// The focus vessel's cockpit is brought up in the host's cockpit mode when
// the camera is in it and it is not loaded yet (at the start of the run, a
// new focus, the camera coming in), or for a look at it (unseen: true).
void followFocus(bool unseen = false) {
    sim::Vessel* f = sim::world().focus;
    if (!f || sim::cockpit().vessel == f || !(unseen || sim::world().camera.internal)) return;
    int mode = sim::world().cockpitMode == COCKPIT_VIRTUAL ? COCKPIT_VIRTUAL : COCKPIT_PANELS;
    sim::loadCockpit(f, mode, 0);
}

}  // namespace

void lookIntoCockpit() {
    followFocus(true);
    sim::paintUnseenCockpit();
}

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (size_t i = 0; i < lines.size(); i++) s += (i ? " | " : "") + lines[i];
    return s;
}

// One frame of what the pilot sees: cockpit areas, then the HUD.
void frame(std::ostream& out) {
    HudLines& h = hudLines();
    double now = sim::world().simt;
    if (now < h.lastT || (now == 0 && h.lastT > 0)) {
        // A new run in this process: nothing of the last one's view is kept.
        h = HudLines();
        sim::cockpit().vessel = nullptr;
    }
    h.lastT = now;
    followFocus();
    sim::cockpitFrame();
    sim::HudFrame hud;
    std::vector<std::string> lines;
    if (sim::world().focus && sim::drawHUD(sim::world().focus, &hud))
        for (auto& t : hud.texts)
            if (!t.text.empty()) lines.push_back(t.text);
    if (!h.shown || lines != h.last) {
        if (h.shown || !lines.empty()) {
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "%.3f", sim::world().simt);
            out << stamp << ": HUD: " << joined(lines) << "\n";
        }
        h.last = lines;
        h.shown = true;
    }
}

std::string stamp() {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", sim::world().simt);
    return t;
}

bool cockpitCommand(const ScriptEvent& e, bool check, std::string& error) {
    if (e.args.size() != 1 || (e.args[0] != "vc" && e.args[0] != "panel")) {
        error = "cockpit needs vc or panel";
        return false;
    }
    if (check) return true;
    sim::Vessel* f = focusOrError(error);
    if (!f) return false;
    bool vc = e.args[0] == "vc";
    sim::setCameraInternal(true);
    if (!sim::loadCockpit(f, vc ? COCKPIT_VIRTUAL : COCKPIT_PANELS, 0) && vc && runContext().out)
        *runContext().out << stamp() << ": " << f->name << " has no virtual cockpit position 0\n";
    return true;
}

bool vcCommand(const ScriptEvent& e, bool check, std::string& error) {
    int pos = 0;
    if (e.args.size() != 1 || !toInt(e.args[0], pos)) {
        error = "vc needs a cockpit position number";
        return false;
    }
    if (check) return true;
    sim::Vessel* f = focusOrError(error);
    if (!f) return false;
    sim::setCameraInternal(true);
    if (!sim::loadCockpit(f, COCKPIT_VIRTUAL, pos)) {
        error = f->name + " refuses virtual cockpit position " + e.args[0];
        return false;
    }
    return true;
}

// The camera into the focus vessel's cockpit (loaded and painted at once
// when frames went by unseen) or out of it.
bool cameraCommand(const ScriptEvent& e, bool check, std::string& error) {
    if (e.args.size() != 1 || (e.args[0] != "cockpit" && e.args[0] != "extern")) {
        error = "camera needs cockpit or extern";
        return false;
    }
    if (check) return true;
    const bool in = e.args[0] == "cockpit";
    sim::setCameraInternal(in);
    if (in) lookIntoCockpit();
    return true;
}

bool hudCommand(const ScriptEvent& e, bool check, std::string& error) {
    if (e.args.size() != 1 || e.args[0].size() != 1 || e.args[0][0] < '0' || e.args[0][0] > '3') {
        error = "hud needs a mode 0..3 (0 off, 1 orbit, 2 surface, 3 docking)";
        return false;
    }
    if (check) return true;
    oapiSetHUDMode(e.args[0][0] - '0');
    return true;
}

// The textures the cockpit paints into, in the order of their first area,
// each with its file suffix: "-vcK" with K its index among the vessel's mesh
// textures, or, a surface of no mesh, "-areaID" by its first area.
struct PaintedTexture {
    SURFHANDLE surf;
    std::string suffix;
};
std::vector<PaintedTexture> paintedTextures() {
    std::vector<PaintedTexture> out;
    for (const sim::CockpitArea& a : sim::cockpit().areas) {
        if (!a.painted || !sim::isSurface(a.tgt) ||
            std::any_of(out.begin(), out.end(), [&](const PaintedTexture& t) { return t.surf == a.tgt; }))
            continue;
        int k = sim::cockpitTextureIndex(a.tgt);
        out.push_back({a.tgt, k ? "-vc" + std::to_string(k) : "-area" + std::to_string(a.id)});
    }
    return out;
}

// Snapshot names become file names: letters, digits, '-', '_' and '.' only,
// not starting with a dot, so a script cannot write outside --out.
bool snapshotCommand(const ScriptEvent& e, bool check, std::string& error) {
    if (e.args.size() != 1 || !goodOutputName(e.args[0])) {
        error = "snapshot needs a NAME of letters, digits, '-', '_' or '.'";
        return false;
    }
    if (check) return true;
    sim::Vessel* f = focusOrError(error);
    if (!f) return false;
    lookIntoCockpit();
    std::string base = runContext().outDir + "/" + e.args[0];
    // A look at the HUD takes no time: the vessel's timers must not run down.
    sim::World& w = sim::world();
    double simdt = w.simdt;
    w.simdt = 0;
    sim::HudFrame hud;
    bool drawn = sim::drawHUD(f, &hud);
    w.simdt = simdt;
    if (!drawn) {
        error = "the HUD is off: no snapshot";
        return false;
    }
    if (!sim::writePNG(hud.surf, base + "-hud.png")) {
        error = "cannot write " + base + "-hud.png";
        return false;
    }
    notePicture(base + "-hud.png");
    for (const PaintedTexture& t : paintedTextures()) {
        const std::string file = base + t.suffix + ".png";
        if (!sim::writePNG(t.surf, file)) {
            error = "cannot write " + file;
            return false;
        }
        notePicture(file);
    }
    return true;
}

// A rectangle's outline, `width` pixels wide, around it: what is painted
// inside stays in sight.
void outline(SURFHANDLE s, const RECT& r, int width, DWORD colour) {
    const int l = (int)r.left - width, t = (int)r.top - width, w = (int)(r.right - r.left) + 2 * width,
              h = (int)(r.bottom - r.top) + 2 * width;
    oapiColourFill(s, colour, l, t, w, width);
    oapiColourFill(s, colour, l, t + h - width, w, width);
    oapiColourFill(s, colour, l, t, width, h);
    oapiColourFill(s, colour, l + w - width, t, width, h);
}

// The painted areas drawn over the textures they paint, for a reader of
// the cockpit: each texture as the vessel last painted it, every painted
// area's rectangle outlined with its id beside it, written as
// NAME-areas-vcK.png; each area listed on the output as
// "area ID: texture K, L T R B, redraw R, mouse M, background B".
bool areasCommand(const ScriptEvent& e, bool check, std::string& error) {
    if (e.args.size() != 1 || !goodOutputName(e.args[0])) {
        error = "areas needs a NAME of letters, digits, '-', '_' or '.'";
        return false;
    }
    if (check) return true;
    if (!focusOrError(error)) return false;
    lookIntoCockpit();
    const std::string base = runContext().outDir + "/" + e.args[0];
    const DWORD ink = oapiGetColour(255, 0, 200);
    for (const PaintedTexture& t : paintedTextures()) {
        int w = 0, h = 0;
        sim::surfaceSize(t.surf, w, h);
        SURFHANDLE pic = oapiCreateSurface(w, h);
        oapiBlt(pic, t.surf, 0, 0, 0, 0, w, h);
        HDC dc = oapiGetDC(pic);
        HFONT font = CreateFontA(12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(255, 0, 200));
        SetTextColor(dc, RGB(255, 255, 255));
        for (const sim::CockpitArea& a : sim::cockpit().areas) {
            if (!a.painted || a.tgt != t.surf) continue;
            outline(pic, a.rect, 2, ink);
            char id[16];
            std::snprintf(id, sizeof id, "%d", a.id);
            TextOutA(dc, (int)a.rect.left - 2, std::max(0, (int)a.rect.top - 14), id, (int)std::strlen(id));
            if (runContext().out) {
                char line[160];
                std::snprintf(line, sizeof line, "area %d: texture %d, %ld %ld %ld %ld, redraw %d, mouse %d, background %d\n",
                              a.id, sim::cockpitTextureIndex(a.tgt), (long)a.rect.left, (long)a.rect.top,
                              (long)a.rect.right, (long)a.rect.bottom, a.redraw, a.mouse, a.bkmode);
                *runContext().out << stamp() << ": " << line;
            }
        }
        SelectObject(dc, old);
        DeleteObject(font);
        oapiReleaseDC(pic, dc);
        const std::string file = base + "-areas" + t.suffix + ".png";
        const bool ok = sim::writePNG(pic, file);
        oapiDestroySurface(pic);
        if (!ok) {
            error = "cannot write " + file;
            return false;
        }
        noteOutput("areas", file);
        notePicture(file);
    }
    return true;
}

int mouseEvent(const std::string& name) {
    static const struct {
        const char* name;
        int event;
    } events[] = {{"lbdown", PANEL_MOUSE_LBDOWN}, {"rbdown", PANEL_MOUSE_RBDOWN},       {"lbup", PANEL_MOUSE_LBUP},
                  {"rbup", PANEL_MOUSE_RBUP},     {"lbpressed", PANEL_MOUSE_LBPRESSED}, {"rbpressed", PANEL_MOUSE_RBPRESSED}};
    for (auto& e : events)
        if (name == e.name) return e.event;
    return 0;
}

// The words from `from` on: an optional event name and up to three numbers.
bool clickArgs(const std::vector<std::string>& a, size_t from, int& event, VECTOR3& p, size_t& count,
               std::string& error) {
    event = PANEL_MOUSE_LBDOWN;
    count = 0;
    for (size_t i = from; i < a.size(); i++) {
        double d;
        if (int ev = mouseEvent(a[i])) {
            event = ev;
        } else if (sim::parseNumber(a[i], d) && count < 3) {
            sim::component(p, (int)count++) = d;
        } else {
            error = "bad click argument " + a[i] + " (lbdown, rbdown, lbup, rbup, lbpressed, rbpressed, or numbers)";
            return false;
        }
    }
    return true;
}

std::string eventName(int event) {
    static const char* names[] = {"lbdown", "rbdown", "lbup", "rbup", "lbpressed", "rbpressed"};
    for (int i = 0; i < 6; i++)
        if (event == (1 << i)) return names[i];
    return "event " + std::to_string(event);
}

// Whether area id is there and takes the event; else an error naming why.
bool areaTakes(int id, int event, std::string& error) {
    const sim::CockpitArea* a = sim::findArea(id);
    if (!a) {
        error = "no cockpit area " + std::to_string(id);
        return false;
    }
    if (!(a->mouse & event)) {
        error = "cockpit area " + std::to_string(id) + " takes no " + eventName(event) + " (mouse flags " +
                std::to_string(a->mouse) + ")";
        return false;
    }
    return true;
}

bool clickCommand(const ScriptEvent& e, bool check, std::string& error) {
    int id;
    int event;
    VECTOR3 p{};
    size_t n;
    if (e.args.empty() || !toInt(e.args[0], id)) {
        error = "click needs a cockpit area id";
        return false;
    }
    if (!clickArgs(e.args, 1, event, p, n, error)) return false;
    if (check) return true;
    // A release ends the hold of its button even on an area that takes no
    // release event.
    bool release = event == PANEL_MOUSE_LBUP || event == PANEL_MOUSE_RBUP;
    if (!sim::findArea(id)) {
        error = "no cockpit area " + e.args[0];
        return false;
    }
    if (!release && !areaTakes(id, event, error)) return false;
    sim::cockpitMouse(id, event, p);
    // A vessel playing back a recording takes clicks only on areas that
    // ask for them then (mouse flag 64).
    sim::Vessel* v = sim::world().focus;
    if (!release && v && v->iface && v->iface->Playback() && !(sim::findArea(id)->mouse & PANEL_MOUSE_ONREPLAY) &&
        runContext().out)
        *runContext().out << stamp() << ": click " << id << ": not delivered during playback\n";
    return true;
}

bool clickAtCommand(const ScriptEvent& e, bool check, std::string& error) {
    int event;
    VECTOR3 p{};
    size_t n;
    if (!clickArgs(e.args, 0, event, p, n, error)) return false;
    if (n != 3) {
        error = "clickat needs a point X Y Z";
        return false;
    }
    if (check) return true;
    int area = -1;
    sim::cockpitClickAt(p, event, &area);
    if (area < 0 && runContext().out) {
        char line[160];
        std::snprintf(line, sizeof line, ": clickat %g %g %g: no cockpit area there\n", p.x, p.y, p.z);
        *runContext().out << stamp() << line;
    }
    return true;
}

bool dragCommand(const ScriptEvent& e, bool check, std::string& error) {
    int id = 0;
    double v[5];
    bool good = e.args.size() == 6 && toInt(e.args[0], id);
    for (int i = 0; good && i < 5; i++) good = sim::parseNumber(e.args[i + 1], v[i]) && std::isfinite(v[i]);
    if (!good || !(v[0] > 0) || v[0] > 1e9) {
        error = "drag needs an area ID, the SECONDS it lasts (more than 0) and the points X0 Y0 X1 Y1";
        return false;
    }
    if (check) return true;
    if (!areaTakes(id, PANEL_MOUSE_LBPRESSED, error)) return false;
    if (!sim::cockpitDrag(id, v[0], _V(v[1], v[2], 0), _V(v[3], v[4], 0))) {
        error = "drag: the cockpit is not loaded";
        return false;
    }
    return true;
}

CommandRegistrar regCockpit("cockpit", cockpitCommand);
CommandRegistrar regClick("click", clickCommand);
CommandRegistrar regClickAt("clickat", clickAtCommand);
CommandRegistrar regDrag("drag", dragCommand);
CommandRegistrar regVc("vc", vcCommand);
CommandRegistrar regHud("hud", hudCommand);
CommandRegistrar regCamera("camera", cameraCommand);
CommandRegistrar regSnapshot("snapshot", snapshotCommand);
CommandRegistrar regAreas("areas", areasCommand);
FrameHookRegistrar regFrame(frame);

}  // namespace
}  // namespace orlaq
