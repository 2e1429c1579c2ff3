// Surfaces as pixel buffers: the checked handles of surfaces, device
// contexts and GDI objects, fills, lines and copies between surfaces (opaque
// or colour-keyed), and the surface calls of the host's interface.
#include <cmath>

#include "sim/draw/draw_internal.h"

using namespace sim::draw;

namespace sim {
namespace draw {

namespace {

void put(Surface* s, int x, int y, DWORD c) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    if (x < theClip.l || y < theClip.t || x >= theClip.r || y >= theClip.b) return;
    s->px[(size_t)y * s->w + x] = c & 0xFFFFFF;
    s->mark(x, y, x + 1, y + 1);
}

// Clips a copy of a w x h rectangle to the source, then to the target; false
// when nothing is left of it.
bool clipBlit(const Surface* t, const Surface* s, long long& tgtx, long long& tgty, long long& srcx, long long& srcy,
              long long& w, long long& h) {
    if (srcx < 0) { w += srcx; tgtx -= srcx; srcx = 0; }
    if (srcy < 0) { h += srcy; tgty -= srcy; srcy = 0; }
    w = std::min(w, (long long)s->w - srcx);
    h = std::min(h, (long long)s->h - srcy);
    if (tgtx < 0) { w += tgtx; srcx -= tgtx; tgtx = 0; }
    if (tgty < 0) { h += tgty; srcy -= tgty; tgty = 0; }
    w = std::min(w, (long long)t->w - tgtx);
    h = std::min(h, (long long)t->h - tgty);
    return w > 0 && h > 0;
}

// Narrows a clipped copy further to a rectangle of the target.
bool clipToBox(const Box& c, long long& tgtx, long long& tgty, long long& srcx, long long& srcy, long long& w,
               long long& h) {
    if (tgtx < c.l) { w -= c.l - tgtx; srcx += c.l - tgtx; tgtx = c.l; }
    if (tgty < c.t) { h -= c.t - tgty; srcy += c.t - tgty; tgty = c.t; }
    w = std::min(w, (long long)c.r - tgtx);
    h = std::min(h, (long long)c.b - tgty);
    return w > 0 && h > 0;
}

}  // namespace

bool blitSurfaces(Surface* t, Surface* s, int tgtx, int tgty, int srcx, int srcy, int w, int h, DWORD ck,
                  BlitMemo* memo) {
    if (!t || !s || w < 0 || h < 0) return false;
    settleRead(s);
    if (collects(t)) {
        long long cx = tgtx, cy = tgty, csx = srcx, csy = srcy, cw = w, ch = h;
        bool all = repaint().used == 0 && ck == SURF_NO_CK && clipBlit(t, s, cx, cy, csx, csy, cw, ch) && cx == 0 &&
                   cy == 0 && cw == t->w && ch == t->h;
        CallFields f;
        f << static_cast<const Surface*>(s) << s->version << tgtx << tgty << srcx << srcy << w << h << ck;
        collect(Paint::Blit, all, f);
        Repaint& r = repaint();
        if (std::find(r.sources.begin(), r.sources.end(), s) == r.sources.end()) r.sources.push_back(s);
        return true;
    }
    settleWrite(t);
    return blitRaw(t, s, tgtx, tgty, srcx, srcy, w, h, ck, memo);
}

Surface* newSurface(int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) return nullptr;
    Surface* s = new Surface(w, h);
    ds().surfaces.insert(s);
    return s;
}

GdiObject* objectOf(HGDIOBJ h) {
    GdiObject* o = reinterpret_cast<GdiObject*>(h);
    if (!o) return nullptr;
    DrawState& s = ds();
    // std::less orders any two pointers.
    const std::less<const GdiObject*> before;
    if (!before(o, s.stock) && before(o, s.stock + kStockCount))
        return s.stockReady && o->kind != Kind::Bitmap ? o : nullptr;
    return s.objects.has(o) ? o : nullptr;
}

DC* newDC(Surface* s) {
    initStock();
    DC* d = ds().dcs.make();
    d->surf = s;
    d->font = &ds().stock[kSystemFont];
    d->pen = &ds().stock[BLACK_PEN];
    d->brush = &ds().stock[WHITE_BRUSH];
    return d;
}

void freeDC(DC* d) {
    ds().dcs.release(d);
}

void fillRect(Surface* s, int l, int t, int r, int b, DWORD c) {
    if (collects(s)) {
        CallFields f;
        f << l << t << r << b << c;
        collect(Paint::Fill, l <= 0 && t <= 0 && r >= s->w && b >= s->h, f);
        return;
    }
    settleWrite(s);
    l = std::max({l, 0, theClip.l});
    t = std::max({t, 0, theClip.t});
    r = std::min({r, s->w, theClip.r});
    b = std::min({b, s->h, theClip.b});
    s->mark(l, t, r, b);
    if (l >= r) return;
    for (int y = t; y < b; y++) std::fill_n(s->px.data() + (size_t)y * s->w + l, r - l, c & 0xFFFFFF);
}

// A line of pen width w from (x0, y0) to (x1, y1), the end point excluded.
// The line is first clipped to the surface (with a margin for the pen), so
// far-away end points cost nothing and no coordinate overflows.
void drawLine(Surface* s, int x0, int y0, int x1, int y1, DWORD c, int w) {
    if (collects(s)) {
        CallFields f;
        f << x0 << y0 << x1 << y1 << c << w;
        collect(Paint::Line, false, f);
        return;
    }
    settleWrite(s);
    double ax = x0, ay = y0, bx = x1, by = y1;
    double dx = bx - ax, dy = by - ay;
    double lo = 0, hi = 1, m = w + 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax + m, s->w - 1 + m - ax, ay + m, s->h - 1 + m - ay};
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0) {
            if (q[i] < 0) return;  // parallel to this edge and outside it
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0)
            lo = std::max(lo, t);
        else
            hi = std::min(hi, t);
        if (lo > hi) return;
    }
    bool clippedEnd = hi < 1;
    int cx0 = (int)std::lround(ax + lo * dx), cy0 = (int)std::lround(ay + lo * dy);
    int cx1 = (int)std::lround(ax + hi * dx), cy1 = (int)std::lround(ay + hi * dy);
    int ddx = std::abs(cx1 - cx0), ddy = -std::abs(cy1 - cy0);
    int sx = cx0 < cx1 ? 1 : -1, sy = cy0 < cy1 ? 1 : -1;
    int err = ddx + ddy;
    int half = (w - 1) / 2;
    auto plot = [&](int x, int y) {
        if (w <= 1)
            put(s, x, y, c);
        else
            fillRect(s, x - half, y - half, x - half + w, y - half + w, c);
    };
    while (!(cx0 == cx1 && cy0 == cy1)) {
        plot(cx0, cy0);
        int e2 = 2 * err;
        if (e2 >= ddy) {
            err += ddy;
            cx0 += sx;
        }
        if (e2 <= ddx) {
            err += ddx;
            cy0 += sy;
        }
    }
    if (clippedEnd) plot(cx0, cy0);  // the true end lies beyond the surface
}

bool blitRaw(Surface* t, const Surface* s, int tgtx_, int tgty_, int srcx_, int srcy_, int w_, int h_, DWORD ck,
             BlitMemo* memo) {
    SURFHANDLE tgt = t, src = const_cast<Surface*>(s);
    long long tgtx = tgtx_, tgty = tgty_, srcx = srcx_, srcy = srcy_, w = w_, h = h_;
    if (!clipBlit(t, s, tgtx, tgty, srcx, srcy, w, h)) return true;
    if (clipped() && !clipToBox(theClip, tgtx, tgty, srcx, srcy, w, h)) return true;
    if (ck != SURF_NO_CK) t->mark((int)tgtx, (int)tgty, (int)(tgtx + w), (int)(tgty + h));
    // A blit within one surface reads the surface as it was before.
    std::vector<uint32_t> copy;
    const uint32_t* from = s->px.data();
    if (s == t) {
        copy = s->px;
        from = copy.data();
        memo = nullptr;
    }
    if (memo && !(memo->tgt == tgt && memo->src == src && memo->tgtx == tgtx && memo->tgty == tgty &&
                  memo->srcx == srcx && memo->srcy == srcy && memo->w == w && memo->h == h)) {
        // Another copy than last time: every row is looked at.
        *memo = BlitMemo{tgt, src, tgtx, tgty, srcx, srcy, w, h, {}, {}, 0, 0};
        memo->srcRow.assign((size_t)h, 0);
        memo->tgtRow.assign((size_t)h, 0);
    } else if (memo && memo->srcVersion == s->version && memo->tgtVersion == t->version) {
        return true;  // neither written since: the target holds the copy
    }
    // A row at a time: cockpits blit whole areas every frame.
    const uint32_t key = ck & 0xFFFFFF;
    for (long long y = 0; y < h; y++) {
        const uint32_t* in = from + (size_t)((srcy + y) * s->w + srcx);
        uint32_t* out = t->px.data() + (size_t)((tgty + y) * t->w + tgtx);
        if (ck == SURF_NO_CK) {
            const size_t sy = (size_t)(srcy + y), ty = (size_t)(tgty + y);
            if (memo && memo->srcRow[(size_t)y] == s->rowWrite[sy] && memo->tgtRow[(size_t)y] == t->rowWrite[ty])
                continue;
            // Most rows already hold what they get (an area painted the same
            // again): they are left clean, and of the others only the
            // pixels from the first to the last that differ are copied.
            long long first = 0, last = w;
            if (std::memcmp(out, in, (size_t)w * sizeof(uint32_t)) == 0) first = last;
            while (first < last && out[first] == in[first]) first++;
            while (last > first && out[last - 1] == in[last - 1]) last--;
            if (first < last) {
                std::memcpy(out + first, in + first, (size_t)(last - first) * sizeof(uint32_t));
                t->mark((int)(tgtx + first), (int)ty, (int)(tgtx + last), (int)ty + 1);
            }
            if (memo) {
                memo->srcRow[(size_t)y] = s->rowWrite[sy];
                memo->tgtRow[(size_t)y] = t->rowWrite[ty];
            }
            continue;
        }
        for (long long x = 0; x < w; x++)
            if (in[x] != key) out[x] = in[x];
    }
    if (memo) {
        memo->srcVersion = s->version;
        memo->tgtVersion = t->version;
    }
    return true;
}

}  // namespace draw

bool isSurface(SURFHANDLE s) { return surfaceOf(s) != nullptr; }

bool surfaceSize(SURFHANDLE h, int& w, int& hh) {
    Surface* s = surfaceOf(h);
    if (!s) return false;
    w = s->w;
    hh = s->h;
    return true;
}

bool surfacePixel(SURFHANDLE h, int x, int y, DWORD& rgb) {
    Surface* s = surfaceOf(h);
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return false;
    settleRead(s);
    rgb = s->px[(size_t)y * s->w + x];
    return true;
}

}  // namespace sim

using namespace sim;

SURFHANDLE oapiCreateSurface(int width, int height) { return newSurface(width, height); }

SURFHANDLE oapiCreateSurface(HBITMAP hBmp, bool release_bmp) {
    GdiObject* o = objectOf(hBmp);
    if (!o || o->kind != Kind::Bitmap || !o->bitmap) return nullptr;
    Surface* s = newSurface(o->bitmap->w, o->bitmap->h);
    if (s) {
        s->px = o->bitmap->px;
        s->mark(0, 0, s->w, s->h);
    }
    if (release_bmp) DeleteObject(hBmp);
    return s;
}

void oapiDestroySurface(SURFHANDLE surf) {
    Surface* s = surfaceOf(surf);
    if (!s) return;
    if (repaint().surf == s)
        repaint().surf = nullptr;  // its collected calls go with it
    else
        settleWrite(s);
    for (DC* d : ds().dcs)
        if (d->surf == s) d->surf = nullptr;
    if (ds().hud == s) ds().hud = nullptr;
    ds().surfaces.erase(s);
    delete s;
}

HDC oapiGetDC(SURFHANDLE surf) {
    Surface* s = surfaceOf(surf);
    if (!s) return nullptr;
    DC* d = newDC(s);
    d->logText = false;  // only the HUD's texts are kept
    return reinterpret_cast<HDC>(d);
}

void oapiReleaseDC(SURFHANDLE, HDC hDC) {
    if (DC* d = dcOf(hDC)) freeDC(d);
}

bool sim::colourFill(SURFHANDLE tgt, DWORD fillcolor, int tgtx, int tgty, int w, int h) {
    Surface* s = surfaceOf(tgt);
    if (!s) return false;
    if (w == 0 && h == 0 && tgtx == 0 && tgty == 0) {
        w = s->w;
        h = s->h;
    }
    if (w < 0 || h < 0) return false;
    fillRect(s, clampCoord(tgtx), clampCoord(tgty), clampCoord((long long)tgtx + w), clampCoord((long long)tgty + h),
             fillcolor);
    return true;
}

bool sim::blit(SURFHANDLE tgt, SURFHANDLE src, int tgtx, int tgty, int srcx, int srcy, int w, int h, DWORD ck) {
    return blitSurfaces(surfaceOf(tgt), surfaceOf(src), tgtx, tgty, srcx, srcy, w, h, ck, nullptr);
}

bool sim::blitAgain(SURFHANDLE tgt, SURFHANDLE src, int tgtx, int tgty, int srcx, int srcy, int w, int h,
                    BlitMemo& memo) {
    return blitSurfaces(surfaceOf(tgt), surfaceOf(src), tgtx, tgty, srcx, srcy, w, h, SURF_NO_CK, &memo);
}

void oapiColourFill(SURFHANDLE tgt, DWORD fillcolor, int tgtx, int tgty, int w, int h) {
    sim::colourFill(tgt, fillcolor, tgtx, tgty, w, h);
}

void oapiBlt(SURFHANDLE tgt, SURFHANDLE src, int tgtx, int tgty, int srcx, int srcy, int w, int h, DWORD ck) {
    sim::blit(tgt, src, tgtx, tgty, srcx, srcy, w, h, ck);
}

DWORD oapiGetColour(DWORD red, DWORD green, DWORD blue) {
    return ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}
