// The cockpit of the vessel being flown: virtual cockpit areas with their
// click shapes and redraw flags, painting through clbkVCRedrawEvent with the
// areas' backgrounds kept, mouse events, neighbours, HUD and MFD
// registrations, and the MFD controls (recorded).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "sim/draw/draw_internal.h"
#include "sim/flight/flightmodel.h"
#include "sim/host.h"

namespace sim {

namespace {

const int kMfdCount = 12;
// The button events an area's mouse flags select (PANEL_MOUSE_ONREPLAY is
// no event).
const int kMouseEvents = PANEL_MOUSE_DOWN | PANEL_MOUSE_UP | PANEL_MOUSE_PRESSED;

VESSEL2* cockpitVessel() {
    Cockpit& c = cockpit();
    if (!c.vessel || !world().fromHandle(static_cast<OBJHANDLE>(c.vessel))) {
        c.vessel = nullptr;
        return nullptr;
    }
    return callbacksOf(vesselInterface(c.vessel));
}

void dropSurfaces(CockpitArea& a) {
    if (a.work) oapiDestroySurface(a.work);
    if (a.background) oapiDestroySurface(a.background);
    a.work = a.background = nullptr;
}

void clearCockpit() {
    Cockpit& c = cockpit();
    for (auto& a : c.areas) dropSurfaces(a);
    c.areas.clear();
    for (int& n : c.neighbours) n = -1;
    c.hasHud = false;
    c.hud = VCHUDSPEC{};
    c.mfds.clear();
    for (auto& b : c.held) b = Cockpit::HeldButton();
    c.drag = Cockpit::Drag();
}

CockpitArea& addArea(int id) {
    Cockpit& c = cockpit();
    for (auto& a : c.areas) {
        if (a.id == id) {
            dropSurfaces(a);
            a = CockpitArea();
            a.id = id;
            return a;
        }
    }
    c.areas.emplace_back();
    c.areas.back().id = id;
    return c.areas.back();
}

int areaWidth(const CockpitArea& a) { return (int)(a.rect.right - a.rect.left); }
int areaHeight(const CockpitArea& a) { return (int)(a.rect.bottom - a.rect.top); }

// Paints one area: the painter gets an area-sized surface prepared by the
// background mode (or the texture itself in direct mode); what it drew goes
// back into the texture at the area's rectangle. Each surface is looked up
// once before the painter runs and once after (it may destroy them).
void paint(CockpitArea& a, int event) {
    using draw::surfaceOf;
    VESSEL2* vs = cockpitVessel();
    if (!vs) return;
    draw::Surface* tgt = a.painted ? surfaceOf(a.tgt) : nullptr;
    const bool painted = tgt != nullptr;
    SURFHANDLE surf = nullptr;
    const bool repainted = painted && a.bkmode != PANEL_MAP_DIRECT;
    if (painted && !repainted) {
        surf = a.tgt;
    } else if (repainted) {
        draw::Surface* work = surfaceOf(a.work);
        if (!work) work = surfaceOf(a.work = oapiCreateSurface(areaWidth(a), areaHeight(a)));
        surf = a.work;
        draw::beginRepaintOf(work, false);
        if (a.bkmode == PANEL_MAP_BACKGROUND && a.background)
            draw::blitSurfaces(work, surfaceOf(a.background), 0, 0, 0, 0, areaWidth(a), areaHeight(a), SURF_NO_CK,
                               &a.in);
        else if (a.bkmode == PANEL_MAP_CURRENT)
            draw::blitSurfaces(work, tgt, 0, 0, (int)a.rect.left, (int)a.rect.top, areaWidth(a), areaHeight(a),
                               SURF_NO_CK, &a.in);
    }
    int id = a.id;
    sim::CallbackScope scope;  // a vessel deleted in its callback goes when the call ends
    bool drawn = vs->clbkVCRedrawEvent(id, event, surf);
    if (!repainted) return;
    // The painter may have changed the cockpit; find the area again.
    CockpitArea* again = findArea(id);
    draw::Surface* work = surfaceOf(surf);
    draw::endRepaintOf(work, again && again->work == surf ? &again->repaint : nullptr);
    if (!drawn || !again || again->bkmode == PANEL_MAP_DIRECT) return;
    draw::Surface* from = again->work == surf ? work : surfaceOf(again->work);
    if (from)
        draw::blitSurfaces(surfaceOf(again->tgt), from, (int)again->rect.left, (int)again->rect.top, 0, 0,
                           areaWidth(*again), areaHeight(*again), SURF_NO_CK, &again->out);
}

// Hands one mouse event to the vessel when the area takes it.
bool deliver(int id, int event, const VECTOR3& p) {
    VESSEL2* vs = cockpitVessel();
    CockpitArea* a = findArea(id);
    if (!vs || !a || cockpit().mode != COCKPIT_VIRTUAL) return false;
    if (!(a->mouse & event & kMouseEvents)) return false;
    if (vs->Playback() && !(a->mouse & PANEL_MOUSE_ONREPLAY)) return false;
    VECTOR3 q = p;
    sim::CallbackScope scope;  // a vessel deleted in its callback goes when the call ends
    bool used = vs->clbkVCMouseEvent(id, event & kMouseEvents, q);
    a = findArea(id);
    if (a && (a->redraw & PANEL_REDRAW_MOUSE) && !(a->redraw & PANEL_REDRAW_ALWAYS)) paint(*a, PANEL_REDRAW_MOUSE);
    return used;
}

// The events of the left (0) and right (1) buttons.
const int kDown[2] = {PANEL_MOUSE_LBDOWN, PANEL_MOUSE_RBDOWN};
const int kUp[2] = {PANEL_MOUSE_LBUP, PANEL_MOUSE_RBUP};
const int kPressed[2] = {PANEL_MOUSE_LBPRESSED, PANEL_MOUSE_RBPRESSED};

// The held events of one frame: each held button's area gets its held event
// at the button's point; a drag moves the left button's point first and
// releases it at the end of its time.
void heldFrame() {
    Cockpit& c = cockpit();
    bool dragEnds = false;
    if (c.drag.active && c.held[0].area >= 0) {
        double f = (world().simt - c.drag.start) / c.drag.seconds;
        // The frame at the drag's end time (to rounding) is its last.
        if (!(f < 1 - 1e-9)) {
            f = 1;
            dragEnds = true;
        }
        if (f < 0) f = 0;
        c.held[0].point = c.drag.from + (c.drag.to - c.drag.from) * f;
    } else {
        c.drag = Cockpit::Drag();
    }
    for (int b = 0; b < 2; b++) {
        Cockpit::HeldButton h = c.held[b];
        if (h.area < 0) continue;
        CockpitArea* a = findArea(h.area);
        if (!a || !(a->mouse & kPressed[b])) {
            c.held[b] = Cockpit::HeldButton();  // the area went or no longer takes it
            if (b == 0) c.drag = Cockpit::Drag();
            continue;
        }
        deliver(h.area, kPressed[b], h.point);
    }
    // The painter or the vessel may have ended the drag (a new cockpit).
    if (dragEnds && c.drag.active && c.held[0].area >= 0) {
        int id = c.held[0].area;
        VECTOR3 at = c.drag.to;
        c.held[0] = Cockpit::HeldButton();
        c.drag = Cockpit::Drag();
        deliver(id, PANEL_MOUSE_LBUP, at);
    }
}

void record(int mfd, const std::string& what) {
    MfdEvent e;
    e.mfd = mfd;
    e.what = what;
    cockpit().mfdEvents.push_back(e);
}

}  // namespace

Cockpit& cockpit() {
    static Cockpit c;
    return c;
}

CockpitArea* findArea(int id) {
    // Asked for several times per area each frame: where each id was last
    // found is kept (by id for the small ids cockpits use, else in a map),
    // and checked before it is used.
    static std::vector<size_t> bySmallId;
    static std::unordered_map<int, size_t> byId;
    const int kSmall = 4096;
    auto& areas = cockpit().areas;
    size_t known = (size_t)-1;
    if (id >= 0 && id < kSmall) {
        if ((size_t)id < bySmallId.size()) known = bySmallId[(size_t)id];
    } else {
        auto it = byId.find(id);
        if (it != byId.end()) known = it->second;
    }
    if (known < areas.size() && areas[known].id == id) return &areas[known];
    for (size_t i = 0; i < areas.size(); i++)
        if (areas[i].id == id) {
            if (id >= 0 && id < kSmall) {
                if ((size_t)id >= bySmallId.size()) bySmallId.resize((size_t)id + 1, (size_t)-1);
                bySmallId[(size_t)id] = i;
            } else {
                byId[id] = i;
            }
            return &areas[i];
        }
    return nullptr;
}

bool loadCockpit(Vessel* v, int mode, int position) {
    clearCockpit();
    Cockpit& c = cockpit();
    c.vessel = v;
    c.position = position;
    world().camera.position = position;
    VESSEL2* vs = cockpitVessel();
    bool ok = false;
    sim::CallbackScope scope;  // a vessel deleted in its callbacks goes when loading ends
    if (mode == COCKPIT_VIRTUAL) {
        c.mode = COCKPIT_VIRTUAL;
        world().cockpitMode = COCKPIT_VIRTUAL;  // the vessel may ask while it loads
        ok = vs && vs->clbkLoadVC(position);
    } else {
        // A vessel without panels is shown in the generic cockpit.
        c.mode = COCKPIT_PANELS;
        world().cockpitMode = COCKPIT_PANELS;
        ok = vs && mode == COCKPIT_PANELS && vs->clbkLoadPanel(position);
        if (!ok) {
            clearCockpit();
            c.mode = COCKPIT_GENERIC;
            world().cockpitMode = COCKPIT_GENERIC;
            ok = vs && vs->clbkLoadGenericCockpit();
        }
    }
    // Every area with redraw flags is painted once as the cockpit comes up.
    if (c.mode == COCKPIT_VIRTUAL) {
        std::vector<int> ids;
        for (auto& a : c.areas)
            if (a.redraw != PANEL_REDRAW_NEVER) ids.push_back(a.id);
        for (int id : ids)
            if (CockpitArea* a = findArea(id)) paint(*a, PANEL_REDRAW_INIT);
    }
    return ok;
}

namespace {

// Paints every area whose redraw flags call for it now: every frame, or
// asked for since its last paint.
void paintDue() {
    Cockpit& c = cockpit();
    c.unpainted = false;
    static std::vector<std::pair<int, int>> due;  // kept: made again every frame
    due.clear();
    for (auto& a : c.areas) {
        if (a.redraw & PANEL_REDRAW_ALWAYS)
            due.push_back({a.id, PANEL_REDRAW_ALWAYS});
        else if (a.redrawRequested)
            due.push_back({a.id, PANEL_REDRAW_USER});
        a.redrawRequested = false;
    }
    // A vessel a painter deletes goes once the frame's painting is done; the
    // painters after it find it gone already.
    sim::CallbackScope scope;
    for (auto& d : due)
        if (CockpitArea* a = findArea(d.first)) paint(*a, d.second);
}

}  // namespace

bool cockpitSeen() {
    const World& w = world();
    const Cockpit& c = cockpit();
    return w.camera.internal && c.vessel && c.vessel == w.focus && c.mode == w.cockpitMode;
}

void cockpitFrame() {
    Cockpit& c = cockpit();
    if (c.mode != COCKPIT_VIRTUAL || !cockpitVessel()) return;
    heldFrame();
    if (c.mode != COCKPIT_VIRTUAL || !cockpitVessel()) return;
    // Nobody looks at it: the painting waits (requests stay asked for) until
    // the camera comes in or a look asks for it.
    if (!cockpitSeen()) {
        c.unpainted = true;
        return;
    }
    paintDue();
}

void paintUnseenCockpit() {
    Cockpit& c = cockpit();
    if (!c.unpainted || c.mode != COCKPIT_VIRTUAL || !cockpitVessel()) return;
    // A look takes no time: the painters' timers must not run on.
    World& w = world();
    double simdt = w.simdt;
    w.simdt = 0;
    paintDue();
    w.simdt = simdt;
}

void setCameraInternal(bool internal) { world().camera.internal = internal; }

bool cockpitMouse(int id, int event, const VECTOR3& p) {
    Cockpit& c = cockpit();
    if (!cockpitVessel() || c.mode != COCKPIT_VIRTUAL) return false;
    CockpitArea* a = findArea(id);
    for (int b = 0; b < 2; b++) {
        if (event & kUp[b]) {
            c.held[b] = Cockpit::HeldButton();
            if (b == 0) c.drag = Cockpit::Drag();
        }
        if (event & kDown[b]) {
            // A new press replaces any hold of the same button.
            c.held[b] = Cockpit::HeldButton();
            if (b == 0) c.drag = Cockpit::Drag();
            if (a && (a->mouse & kPressed[b]) && (!cockpitVessel()->Playback() || (a->mouse & PANEL_MOUSE_ONREPLAY))) {
                c.held[b].area = id;
                c.held[b].point = p;
            }
        }
    }
    return deliver(id, event, p);
}

bool cockpitDrag(int id, double seconds, const VECTOR3& from, const VECTOR3& to) {
    Cockpit& c = cockpit();
    CockpitArea* a = findArea(id);
    if (!cockpitVessel() || c.mode != COCKPIT_VIRTUAL || !a || !(a->mouse & PANEL_MOUSE_LBPRESSED) ||
        !(seconds > 0) || !std::isfinite(seconds))
        return false;
    cockpitMouse(id, PANEL_MOUSE_LBDOWN, from);
    if (c.held[0].area != id) return true;  // the press went nowhere (playback)
    c.drag.active = true;
    c.drag.start = world().simt;
    c.drag.seconds = seconds;
    c.drag.from = from;
    c.drag.to = to;
    return true;
}

bool cockpitClickAt(const VECTOR3& point, int event, int* area) {
    if (area) *area = -1;
    const CockpitArea* best = nullptr;
    double bestDepth = 2;
    VECTOR3 bestPoint{};
    for (auto& a : cockpit().areas) {
        if (a.shape == CockpitArea::Sphere) {
            if (!(a.rad > 0)) continue;
            double depth = length(point - a.cnt) / a.rad;
            if (depth <= 1 && depth < bestDepth) {
                best = &a;
                bestDepth = depth;
                bestPoint = point - a.cnt;
            }
        } else if (a.shape == CockpitArea::Quad) {
            // The point as corner 1 + u (corner 2 - corner 1) + v (corner 3 -
            // corner 1) + an offset off the plane, for any parallelogram.
            VECTOR3 e1 = a.quad[1] - a.quad[0], e2 = a.quad[2] - a.quad[0], d = point - a.quad[0];
            double g11 = dotp(e1, e1), g12 = dotp(e1, e2), g22 = dotp(e2, e2);
            double det = g11 * g22 - g12 * g12;
            if (!(det > 1e-12 * g11 * g22)) continue;  // degenerate: no plane
            double d1 = dotp(d, e1), d2 = dotp(d, e2);
            double u = (d1 * g22 - d2 * g12) / det, v = (d2 * g11 - d1 * g12) / det;
            double depth = length(d - e1 * u - e2 * v) / 0.01;
            if (u < 0 || u > 1 || v < 0 || v > 1 || depth > 1) continue;
            if (depth < bestDepth) {
                best = &a;
                bestDepth = depth;
                bestPoint = _V(u, v, 0);
            }
        }
    }
    if (!best) return false;
    int id = best->id;
    if (area) *area = id;
    return cockpitMouse(id, event, bestPoint);
}

bool areaPixel(int id, int x, int y, DWORD& rgb) {
    const CockpitArea* a = findArea(id);
    if (!a || !a->painted || x < 0 || y < 0 || x >= areaWidth(*a) || y >= areaHeight(*a)) return false;
    return surfacePixel(a->tgt, (int)a->rect.left + x, (int)a->rect.top + y, rgb);
}

int cockpitTextureIndex(SURFHANDLE tex) {
    Cockpit& c = cockpit();
    if (!tex || !cockpitVessel()) return 0;
    for (const MeshSlot& m : c.vessel->meshes) {
        if (!m.used || !m.mesh) continue;
        const std::vector<SURFHANDLE>& t = m.mesh->textureSurfaces;
        for (size_t k = 0; k < t.size(); k++)
            if (t[k] == tex) return (int)k + 1;
    }
    return 0;
}

}  // namespace sim

using namespace sim;

void oapiVCRegisterArea(int id, const RECT& tgtrect, int draw_event, int mouse_event, int bkmode, SURFHANDLE tgt) {
    CockpitArea& a = addArea(id);
    a.redraw = draw_event;
    a.mouse = mouse_event;
    a.bkmode = bkmode;
    int w = 0, h = 0;
    if (!surfaceSize(tgt, w, h)) return;  // no texture: a click area only
    RECT r = tgtrect;
    r.left = std::max<LONG>(0, r.left);
    r.top = std::max<LONG>(0, r.top);
    r.right = std::min<LONG>(w, r.right);
    r.bottom = std::min<LONG>(h, r.bottom);
    if (r.right <= r.left || r.bottom <= r.top) return;
    a.painted = true;
    a.rect = r;
    a.tgt = tgt;
    if (bkmode == PANEL_MAP_BACKGROUND || bkmode == PANEL_MAP_BGONREQUEST) {
        // The panel's own background: the texture as loaded, not what an
        // earlier load of the cockpit painted into it.
        a.background = oapiCreateSurface(areaWidth(a), areaHeight(a));
        if (!copyLoadedTexture(a.background, tgt, (int)r.left, (int)r.top, areaWidth(a), areaHeight(a)))
            oapiBlt(a.background, tgt, 0, 0, (int)r.left, (int)r.top, areaWidth(a), areaHeight(a));
    }
}

void oapiVCRegisterArea(int id, int draw_event, int mouse_event) {
    CockpitArea& a = addArea(id);
    a.redraw = draw_event;
    a.mouse = mouse_event;
}

void oapiVCSetAreaClickmode_Spherical(int id, const VECTOR3& cnt, double rad) {
    if (CockpitArea* a = findArea(id)) {
        a->shape = CockpitArea::Sphere;
        a->cnt = cnt;
        a->rad = rad;
    }
}

void oapiVCSetAreaClickmode_Quadrilateral(int id, const VECTOR3& p1, const VECTOR3& p2, const VECTOR3& p3,
                                          const VECTOR3& p4) {
    if (CockpitArea* a = findArea(id)) {
        a->shape = CockpitArea::Quad;
        a->quad[0] = p1;
        a->quad[1] = p2;
        a->quad[2] = p3;
        a->quad[3] = p4;
    }
}

void oapiVCSetNeighbours(int left, int right, int top, int bottom) {
    Cockpit& c = cockpit();
    c.neighbours[0] = left;
    c.neighbours[1] = right;
    c.neighbours[2] = top;
    c.neighbours[3] = bottom;
}

void oapiVCRegisterHUD(const VCHUDSPEC* spec) {
    if (!spec) return;
    cockpit().hasHud = true;
    cockpit().hud = *spec;
}

void oapiVCRegisterMFD(int mfd, const VCMFDSPEC* spec) {
    if (mfd < 0 || mfd >= kMfdCount) return;
    if (spec)
        cockpit().mfds[mfd] = *spec;
    else
        cockpit().mfds.erase(mfd);
}

void oapiVCTriggerRedrawArea(int vc_id, int area_id) {
    Cockpit& c = cockpit();
    if (c.mode != COCKPIT_VIRTUAL || (vc_id >= 0 && vc_id != c.position)) return;
    if (CockpitArea* a = findArea(area_id)) a->redrawRequested = true;
}

void oapiTriggerRedrawArea(int panel_id, int vc_id, int area_id) {
    Cockpit& c = cockpit();
    if (c.mode == COCKPIT_VIRTUAL)
        oapiVCTriggerRedrawArea(vc_id, area_id);
    else if (c.mode == COCKPIT_PANELS && (panel_id < 0 || panel_id == c.position))
        if (CockpitArea* a = findArea(area_id)) a->redrawRequested = true;
}

bool oapiBltPanelAreaBackground(int area_id, SURFHANDLE surf) {
    CockpitArea* a = findArea(area_id);
    draw::Surface* to = draw::surfaceOf(surf);
    if (!a || !a->background || !to) return false;
    // The painter's own surface, every frame: the rows it did not draw on
    // still hold the background.
    return draw::blitSurfaces(to, draw::surfaceOf(a->background), 0, 0, 0, 0, areaWidth(*a), areaHeight(*a),
                              SURF_NO_CK, surf == a->work ? &a->in : nullptr);
}

void oapiToggleMFD_on(int mfd) {
    if (mfd < 0 || mfd >= kMfdCount) return;
    cockpit().mfdOn[mfd] = !cockpit().mfdOn[mfd];
    record(mfd, "toggle");
}

bool oapiProcessMFDButton(int mfd, int bt, int event) {
    if (mfd < 0 || mfd >= kMfdCount) return false;
    char what[48];
    std::snprintf(what, sizeof what, "button %d %d", bt, event);
    record(mfd, what);
    return cockpit().mfdOn[mfd];
}

int oapiSendMFDKey(int mfd, DWORD key) {
    if (mfd < 0 || mfd >= kMfdCount) return 0;
    char what[32];
    std::snprintf(what, sizeof what, "key %u", (unsigned)key);
    record(mfd, what);
    return cockpit().mfdOn[mfd];
}
