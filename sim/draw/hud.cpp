// The head-up display: the HUD surface the vessel's clbkDrawHUD paints each
// frame, with the HUD's own pen and font, and the host's standard HUD.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "sim/draw/draw_internal.h"
#include "sim/flight/flightmodel.h"

using namespace sim::draw;

namespace sim {

namespace {

const DWORD kHudColour = 0x00FF00;

// The HUD's own drawing objects, made once.
GdiObject* hudObject(Kind k) {
    static GdiObject pen, font;
    static bool ready = false;
    static int fontFor = 0;
    if (!ready) {
        pen.kind = Kind::Pen;
        pen.colour = kHudColour;
        pen.stock = true;
        // Known handles, so that a HUD painter can select them back.
        ds().objects.insert(&pen);
        ds().objects.insert(&font);
        ready = true;
    }
    if (k == Kind::Pen) return &pen;
    if (fontFor != ds().hudH) {
        setupFont(&font, std::max(10, ds().hudH / 46), false, false, "Arial");
        font.stock = true;
        fontFor = ds().hudH;
    }
    return &font;
}

// before, the number as "%.*f" writes it, after: a line of the standard HUD,
// written every frame (to_chars is many times faster than a printf).
void numberLine(char* line, size_t size, const char* before, double value, int decimals, const char* after) {
    char number[400];
    auto r = std::to_chars(number, number + sizeof number - 1, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        std::snprintf(number, sizeof number, "%.*f", decimals, value);
    else
        *r.ptr = '\0';
    size_t n = 0;
    for (const char* part : {before, (const char*)number, after})
        for (const char* c = part; *c && n + 1 < size; c++) line[n++] = *c;
    if (size) line[n] = '\0';
}

}  // namespace

void setHudSize(int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) return;
    DrawState& s = ds();
    s.hudW = w;
    s.hudH = h;
}

bool drawHUD(Vessel* v, HudFrame* frame) {
    DrawState& s = ds();
    if (frame) {
        frame->texts.clear();
        frame->mode = world().hudMode;
        frame->surf = nullptr;
    }
    int mode = world().hudMode;
    VESSEL2* vs = callbacksOf(vesselInterface(v));
    if (mode == HUD_NONE || !vs) return false;
    if (!s.hud || s.hud->w != s.hudW || s.hud->h != s.hudH) {
        if (s.hud) oapiDestroySurface(s.hud);
        s.hud = newSurface(s.hudW, s.hudH);
        if (!s.hud) return false;
    }
    // Cleared and drawn again, unless the frame draws what the last one did.
    static RepaintMemo memo;
    beginRepaint(s.hud, true);
    HUDPAINTSPEC hps;
    hps.W = s.hudW;
    hps.H = s.hudH;
    hps.CX = s.hudW / 2;
    hps.CY = s.hudH / 2;
    hps.Scale = s.hudH / 40.0;  // pixels per degree of a 40 degree field
    hps.Markersize = std::max(2, s.hudH / 24);
    DC* d = newDC(s.hud);
    d->pen = hudObject(Kind::Pen);
    d->brush = stockObject(NULL_BRUSH);
    d->font = hudObject(Kind::Font);
    d->text = kHudColour;
    d->bkMode = TRANSPARENT;
    sim::CallbackScope scope;  // a vessel deleted in its callback goes when the call ends
    vs->clbkDrawHUD(mode, &hps, reinterpret_cast<HDC>(d));
    endRepaint(s.hud, &memo);
    if (frame) {
        frame->surf = s.hud;
        frame->texts = std::move(d->texts);  // the DC goes next
    }
    freeDC(d);
    return true;
}

void drawStandardHUD(Vessel* v, int mode, const HUDPAINTSPEC* hps, HDC hdc) {
    DC* d = dcOf(hdc);
    VESSEL* vs = vesselInterface(v);
    if (!d || !hps || !vs || !d->surf) return;
    // What this changes of the DC is put back at the end (not the texts the
    // module drew: copying them twice a frame cost more than the drawing).
    struct {
        bool logText;
        GdiObject *pen, *font;
        DWORD text;
        int bkMode, x, y;
    } saved = {d->logText, d->pen, d->font, d->text, d->bkMode, d->x, d->y};
    d->logText = false;
    d->pen = hudObject(Kind::Pen);
    d->font = hudObject(Kind::Font);
    d->text = kHudColour;
    d->bkMode = TRANSPARENT;
    char line[64];
    const char* name = mode == HUD_ORBIT ? "ORBIT Earth" : mode == HUD_SURFACE ? "SURFACE Earth" : "DOCKING";
    TextOutA(hdc, hps->CX - 50, 2, name, (int)std::strlen(name));
    int m = std::max(2, hps->Markersize);
    // Boresight cross
    MoveToEx(hdc, hps->CX - m, hps->CY, nullptr);
    LineTo(hdc, hps->CX + m + 1, hps->CY);
    MoveToEx(hdc, hps->CX, hps->CY - m, nullptr);
    LineTo(hdc, hps->CX, hps->CY + m + 1);
    if (mode == HUD_SURFACE) {
        numberLine(line, sizeof line, "ALT ", vs->GetAltitude(), 0, " m");
        TextOutA(hdc, 10, 2, line, (int)std::strlen(line));
        numberLine(line, sizeof line, "IAS ", vs->GetAirspeed(), 0, " m/s");
        TextOutA(hdc, hps->W - 120, 2, line, (int)std::strlen(line));
        // Horizon line, displaced by the pitch angle
        double pitch = vs->GetPitch() * DEG;
        if (std::isfinite(pitch) && std::fabs(pitch) < 90) {
            int y = hps->CY + (int)(pitch * hps->Scale);
            MoveToEx(hdc, hps->CX - 4 * m, y, nullptr);
            LineTo(hdc, hps->CX + 4 * m, y);
        }
    } else if (mode == HUD_ORBIT) {
        numberLine(line, sizeof line, "ALT ", vs->GetAltitude() / 1000.0, 1, " km");
        TextOutA(hdc, 10, 2, line, (int)std::strlen(line));
    }
    d->logText = saved.logText;
    d->pen = saved.pen;
    d->font = saved.font;
    d->text = saved.text;
    d->bkMode = saved.bkMode;
    d->x = saved.x;
    d->y = saved.y;
}

}  // namespace sim
