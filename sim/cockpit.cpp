// The cockpit of the vessel being flown: virtual cockpit areas with their
// click shapes and redraw flags, painting through clbkVCRedrawEvent with the
// areas' backgrounds kept, mouse events, neighbours, HUD and MFD
// registrations, and the MFD controls (recorded).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/flightmodel.h"
#include "sim/host.h"

namespace sim {

namespace {

// Keeps one shared record of the flown vessel's cockpit and passes redraws and mouse events
// between it and the vessel's callbacks. Loading empties the record, sets the mode and lets the
// vessel's load callback fill it through the oapiVC registration functions, after which areas get
// their first painting. Each frame then repaints areas that are due, and redraw triggers only
// raise a flag for that pass. Callbacks may re-register or drop areas, so code that runs after one
// looks the area up again by id instead of keeping a reference.
const int kMfdCount = 12;

// Checks the stored vessel against the world's handles before each use and forgets it once it is
// no longer known, so callers must handle null. The callbacks are fetched anew each time, not
// kept.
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

// Surfaces are destroyed before the list is emptied, since the areas hold the handles to them.
// Vessel, mode, position, MFD on states and the MFD event log are left as they are.
void clearCockpit() {
    Cockpit& c = cockpit();
    for (auto& a : c.areas) dropSurfaces(a);
    c.areas.clear();
    for (int& n : c.neighbours) n = -1;
    c.hasHud = false;
    c.hud = VCHUDSPEC{};
    c.mfds.clear();
}

// Registering an id again resets that area in its existing slot, so ids stay unique and the order
// that cockpitClickAt searches in does not change. Click shape, flags and surfaces of the earlier
// registration are lost. The returned reference lasts only until the list next changes.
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
// back into the texture at the area's rectangle.
void paint(CockpitArea& a, int event) {
    VESSEL2* vs = cockpitVessel();
    if (!vs) return;
    // An area without a live texture still gets its redraw event, with a null surface.
    bool painted = a.painted && isSurface(a.tgt);
    SURFHANDLE surf = nullptr;
    if (painted) {
        if (a.bkmode == PANEL_MAP_DIRECT) {
            surf = a.tgt;
        } else {
            // The work surface is made at the first paint and reused. In modes other than
            // background and current it is handed over as the last paint left it.
            if (!isSurface(a.work)) a.work = oapiCreateSurface(areaWidth(a), areaHeight(a));
            surf = a.work;
            if (a.bkmode == PANEL_MAP_BACKGROUND && a.background)
                oapiBlt(a.work, a.background, 0, 0, 0, 0, areaWidth(a), areaHeight(a));
            else if (a.bkmode == PANEL_MAP_CURRENT)
                oapiBlt(a.work, a.tgt, 0, 0, (int)a.rect.left, (int)a.rect.top, areaWidth(a), areaHeight(a));
        }
    }
    // The id is copied out because the reference may dangle once the callback has changed the area
    // list.
    int id = a.id;
    sim::CallbackScope scope;  // a vessel deleted in its callback goes when the call ends
    bool drawn = vs->clbkVCRedrawEvent(id, event, surf);
    // The painter may have changed the cockpit; find the area again.
    CockpitArea* again = findArea(id);
    // The drawing reaches the texture only if the vessel reports that it drew, and only with the
    // area's present mode, surfaces and rectangle.
    if (drawn && again && painted && again->bkmode != PANEL_MAP_DIRECT && isSurface(again->work) &&
        isSurface(again->tgt))
        oapiBlt(again->tgt, again->work, (int)again->rect.left, (int)again->rect.top, 0, 0, areaWidth(*again),
                areaHeight(*again));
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

// Returns null for an unknown id. The pointer is good only until areas are added or cleared, so
// fetch it again after any vessel callback.
CockpitArea* findArea(int id) {
    for (auto& a : cockpit().areas)
        if (a.id == id) return &a;
    return nullptr;
}

// Returns whether the vessel's load callback succeeded. Any mode but virtual ends in the generic
// cockpit unless panels were asked for and loaded.
bool loadCockpit(Vessel* v, int mode, int position) {
    clearCockpit();
    Cockpit& c = cockpit();
    c.vessel = v;
    c.position = position;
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
            // Drops whatever the failed panel load had already registered, so it cannot mix with
            // the generic cockpit.
            clearCockpit();
            c.mode = COCKPIT_GENERIC;
            world().cockpitMode = COCKPIT_GENERIC;
            ok = vs && vs->clbkLoadGenericCockpit();
        }
    }
    // Every area with redraw flags is painted once as the cockpit comes up.
    if (c.mode == COCKPIT_VIRTUAL) {
        // Ids are gathered first because a painter may change the list while it is being walked.
        std::vector<int> ids;
        for (auto& a : c.areas)
            if (a.redraw != PANEL_REDRAW_NEVER) ids.push_back(a.id);
        for (int id : ids)
            if (CockpitArea* a = findArea(id)) paint(*a, PANEL_REDRAW_INIT);
    }
    return ok;
}

void cockpitFrame() {
    Cockpit& c = cockpit();
    if (c.mode != COCKPIT_VIRTUAL || !cockpitVessel()) return;
    std::vector<std::pair<int, int>> due;
    for (auto& a : c.areas) {
        // An area painted every frame gets that event even when a redraw was also requested, so it
        // is painted once.
        if (a.redraw & PANEL_REDRAW_ALWAYS)
            due.push_back({a.id, PANEL_REDRAW_ALWAYS});
        else if (a.redrawRequested)
            due.push_back({a.id, PANEL_REDRAW_USER});
        // Cleared before any painting starts, so a request made by a painter survives until the
        // next frame.
        a.redrawRequested = false;
    }
    for (auto& d : due)
        if (CockpitArea* a = findArea(d.first)) paint(*a, d.second);
}

// Returns what the vessel's callback answers, or false if the event is not delivered. The area
// must have asked for one of the event's bits, and during playback it must also carry the replay
// flag.
bool cockpitMouse(int id, int event, const VECTOR3& p) {
    Cockpit& c = cockpit();
    VESSEL2* vs = cockpitVessel();
    CockpitArea* a = findArea(id);
    if (!vs || !a || c.mode != COCKPIT_VIRTUAL) return false;
    if (!(a->mouse & event & 0x3F)) return false;
    if (world().playback && !(a->mouse & PANEL_MOUSE_ONREPLAY)) return false;
    // The callback works on a copy, so the caller's point stays unchanged.
    VECTOR3 q = p;
    sim::CallbackScope scope;  // a vessel deleted in its callback goes when the call ends
    bool used = vs->clbkVCMouseEvent(id, event & 0x3F, q);
    a = findArea(id);
    // Areas painted every frame are left to cockpitFrame, which saves a second painting.
    if (a && (a->redraw & PANEL_REDRAW_MOUSE) && !(a->redraw & PANEL_REDRAW_ALWAYS)) paint(*a, PANEL_REDRAW_MOUSE);
    return used;
}

// Areas are tried in registration order and the first one containing the point decides the result.
// Spheres pass on the offset from their centre, quadrilaterals the fractions along their two
// edges.
bool cockpitClickAt(const VECTOR3& point, int event) {
    for (auto& a : cockpit().areas) {
        if (a.shape == CockpitArea::Sphere) {
            if (length(point - a.cnt) <= a.rad) return cockpitMouse(a.id, event, point - a.cnt);
        } else if (a.shape == CockpitArea::Quad) {
            VECTOR3 e1 = a.quad[1] - a.quad[0], e2 = a.quad[2] - a.quad[0], d = point - a.quad[0];
            double l1 = dotp(e1, e1), l2 = dotp(e2, e2);
            // Written as a negated test so that NaN is skipped along with zero-length edges, which
            // would divide by zero below.
            if (!(l1 > 0) || !(l2 > 0)) continue;
            // With corners (0,0,0), (2,0,0) and (0,1,0), the point (1,0.25,0) gives u = 2/4 = 0.5
            // and v = 0.25/1 = 0.25.
            double u = dotp(d, e1) / l1, v = dotp(d, e2) / l2;
            VECTOR3 n = unit(crossp(e1, e2));
            if (u < 0 || u > 1 || v < 0 || v > 1 || std::fabs(dotp(d, n)) > 0.01) continue;
            return cockpitMouse(a.id, event, _V(u, v, 0));
        }
    }
    return false;
}

}  // namespace sim

using namespace sim;

// The flags are stored before the texture is looked at, so an area with no usable rectangle still
// takes clicks and redraw events.
void oapiVCRegisterArea(int id, const RECT& tgtrect, int draw_event, int mouse_event, int bkmode, SURFHANDLE tgt) {
    CockpitArea& a = addArea(id);
    a.redraw = draw_event;
    a.mouse = mouse_event;
    a.bkmode = bkmode;
    int w = 0, h = 0;
    if (!surfaceSize(tgt, w, h)) return;  // no texture: a click area only
    RECT r = tgtrect;
    // Clipped to the texture so that later copies stay inside it: left -10 and right 50 on a
    // texture 40 wide become 0 and 40.
    r.left = std::max<LONG>(0, r.left);
    r.top = std::max<LONG>(0, r.top);
    r.right = std::min<LONG>(w, r.right);
    r.bottom = std::min<LONG>(h, r.bottom);
    if (r.right <= r.left || r.bottom <= r.top) return;
    a.painted = true;
    a.rect = r;
    a.tgt = tgt;
    if (bkmode == PANEL_MAP_BACKGROUND || bkmode == PANEL_MAP_BGONREQUEST) {
        // Saved now, before this area's first paint. Paint restores it in background mode; in
        // on-request mode it is copied only through oapiBltPanelAreaBackground.
        a.background = oapiCreateSurface(areaWidth(a), areaHeight(a));
        oapiBlt(a.background, tgt, 0, 0, (int)r.left, (int)r.top, areaWidth(a), areaHeight(a));
    }
}

void oapiVCRegisterArea(int id, int draw_event, int mouse_event) {
    CockpitArea& a = addArea(id);
    a.redraw = draw_event;
    a.mouse = mouse_event;
}

// The area must be registered first, as an unknown id is ignored. Registering it again drops the
// click shape.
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

// The specification is copied, so the caller's may go away. Null leaves an earlier registration in
// place.
void oapiVCRegisterHUD(const VCHUDSPEC* spec) {
    if (!spec) return;
    cockpit().hasHud = true;
    cockpit().hud = *spec;
}

// A null specification removes the MFD's registration.
void oapiVCRegisterMFD(int mfd, const VCMFDSPEC* spec) {
    if (mfd < 0 || mfd >= kMfdCount) return;
    if (spec)
        cockpit().mfds[mfd] = *spec;
    else
        cockpit().mfds.erase(mfd);
}

// Only marks the area; cockpitFrame paints it. A negative vc_id matches any position, otherwise it
// must be the one loaded.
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

// Fails for areas registered without a background mode, since no copy was kept for them.
bool oapiBltPanelAreaBackground(int area_id, SURFHANDLE surf) {
    CockpitArea* a = findArea(area_id);
    if (!a || !a->background || !isSurface(surf)) return false;
    return blit(surf, a->background, 0, 0, 0, 0, areaWidth(*a), areaHeight(*a));
}

void oapiToggleMFD_on(int mfd) {
    if (mfd < 0 || mfd >= kMfdCount) return;
    cockpit().mfdOn[mfd] = !cockpit().mfdOn[mfd];
    record(mfd, "toggle");
}

// The press is recorded even when the MFD is off; the result tells whether it is on.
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
