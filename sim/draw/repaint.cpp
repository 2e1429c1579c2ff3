// Repaints: the drawing calls of a surface painted again every frame are
// collected, and drawn at the end unless they would draw the pixels the
// surface already holds (draw_internal.h tells when).
#include "sim/draw/draw_internal.h"

using namespace sim::draw;

namespace sim {
namespace draw {

Repaint theRepaint;

// Draws the collected calls and ends the repaint.
void drawCollected() {
    Repaint& r = repaint();
    Surface* s = r.surf;
    r.surf = nullptr;  // from here every call draws
    if (!s) return;
    const unsigned char *p = r.calls.data(), *end = p + r.used;
    while (p < end) {
        switch ((Paint)*p++) {
        case Paint::Clear:
            s->clearDrawn();
            break;
        case Paint::Fill: {
            int l = getField<int>(p), t = getField<int>(p), rr = getField<int>(p), b = getField<int>(p);
            fillRect(s, l, t, rr, b, getField<DWORD>(p));
            break;
        }
        case Paint::Line: {
            int x0 = getField<int>(p), y0 = getField<int>(p), x1 = getField<int>(p), y1 = getField<int>(p);
            DWORD c = getField<DWORD>(p);
            drawLine(s, x0, y0, x1, y1, c, getField<int>(p));
            break;
        }
        case Paint::Text: {
            TextStyle st;
            st.face = getField<FT_Face>(p);
            st.em = getField<int>(p);
            st.ascent = getField<int>(p);
            st.cell = getField<int>(p);
            st.bkMode = getField<int>(p);
            st.bk = getField<DWORD>(p);
            st.colour = getField<DWORD>(p);
            int x = getField<int>(p), y = getField<int>(p), len = getField<int>(p);
            textRaw(s, st, x, y, reinterpret_cast<const char*>(p), len);
            p += len;
            break;
        }
        case Paint::Blit: {
            const Surface* src = getField<const Surface*>(p);
            getField<unsigned long long>(p);  // its version, for the comparison
            int tx = getField<int>(p), ty = getField<int>(p), sx = getField<int>(p), sy = getField<int>(p);
            int w = getField<int>(p), h = getField<int>(p);
            blitRaw(s, src, tx, ty, sx, sy, w, h, getField<DWORD>(p), nullptr);
            break;
        }
        }
    }
}

// Before s is read: the calls collected for it are drawn.
void settleRead(const Surface* s) {
    if (collects(s)) drawCollected();
}

// Before s is written other than through a collected call: the calls
// collected for it, or reading it, are drawn.
void settleWrite(const Surface* s) {
    Repaint& r = repaint();
    if (!r.surf || !s) return;
    if (s == r.surf || std::find(r.sources.begin(), r.sources.end(), s) != r.sources.end()) drawCollected();
}

// A collected call, its fields and then `more` bytes of text; the first
// call tells whether the repaint covers the surface.
void collect(Paint c, bool coversAll, const CallFields& f, const char* more, size_t moreLen) {
    Repaint& r = repaint();
    if (r.used == 0) r.covers = coversAll;
    const size_t n = 1 + f.n + moreLen;
    if (r.used + n > r.calls.size()) r.calls.resize(std::max(2 * r.calls.size(), r.used + n + 256));
    unsigned char* p = r.calls.data() + r.used;
    *p = (unsigned char)c;
    std::memcpy(p + 1, f.bytes, f.n);
    if (moreLen) std::memcpy(p + 1 + f.n, more, moreLen);
    r.used += n;
}

}  // namespace draw

void beginRepaint(SURFHANDLE surf, bool clearFirst) {
    drawCollected();  // a repaint still open is drawn as it stands
    Repaint& r = repaint();
    r.surf = surfaceOf(surf);
    r.covers = false;
    r.used = 0;
    r.sources.clear();
    if (r.surf && clearFirst) collect(Paint::Clear, true, CallFields());
}

bool endRepaint(SURFHANDLE surf, RepaintMemo* memo) {
    Repaint& r = repaint();
    Surface* s = surfaceOf(surf);
    if (!s || r.surf != s) {
        // Drawn already (something read it) or gone: nothing to keep.
        if (memo) memo->valid = false;
        return true;
    }
    r.calls.resize(r.used);  // shrinking keeps the capacity
    if (memo && memo->valid && r.covers && memo->version == s->version && memo->calls == r.calls) {
        r.surf = nullptr;
        return false;
    }
    drawCollected();
    if (memo) {
        memo->calls.swap(r.calls);
        memo->version = s->version;
        memo->valid = r.covers;
    }
    return true;
}

}  // namespace sim
