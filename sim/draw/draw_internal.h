// What the drawing files of the stand-in share: surfaces as RGB pixel
// buffers, GDI objects and device contexts, the sets of live handles they
// are checked against, the calls a repaint collects, and the drawing
// primitives every drawing call ends in.
//
// Pixels are 0xRRGGBB, the value oapiGetColour gives; GDI colours
// (COLORREF, 0x00BBGGRR) are converted where they are used. Every write is
// clipped to its surface. Handles are checked against the live objects, so a
// bad or stale handle is refused rather than followed.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "sim/host.h"

namespace sim {
namespace draw {

const int kMaxSurfaceSide = 4096;  // the largest texture side the host takes

// The stock objects' ids beyond those host/ declares (their Windows values),
// and the size of the stock table. Id 9 has no object; DEFAULT_PALETTE's id
// is answered with a font, as the font ids around it.
enum StockId {
    kLightGreyBrush = 1,
    kGreyBrush = 2,
    kDarkGreyBrush = 3,
    kOemFixedFont = 10,
    kAnsiFixedFont = 11,
    kAnsiVarFont = 12,
    kSystemFont = 13,
    kDeviceDefaultFont = 14,
    kDefaultPalette = 15,
    kSystemFixedFont = 16,
    kDefaultGuiFont = 17,
    kStockCount = 18
};

// A rectangle of pixels, right and bottom excluded; empty when l >= r or
// t >= b.
struct Box {
    int l = 0, t = 0, r = 0, b = 0;
    bool empty() const { return l >= r || t >= b; }
    bool meets(const Box& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
};

// Where the drawing primitives may write: everywhere, but while a repaint
// draws again only the rectangles that changed (repaint.cpp).
extern Box theClip;
const int kNoClip = 1 << 30;
inline bool clipped() { return theClip.l > -kNoClip; }

struct Surface {
    bool live = true;
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // What was drawn into since the last clear: for each row the span of
    // columns (left inclusive, right exclusive), so that the HUD clears
    // only that. A HUD draws a few lines and texts over a mostly empty frame.
    std::vector<int> rowL, rowR;
    // A mesh texture's pixels as loaded, before anything painted into it:
    // what a cockpit area's stored background is taken from.
    std::vector<uint32_t> loaded;
    // Each row's last write, numbered across all surfaces (never 0): a
    // repeated blit passes over rows written by neither side since it ran.
    std::vector<unsigned long long> rowWrite;
    // The number of the last write anywhere on the surface: equal numbers
    // mean equal pixels.
    unsigned long long version = 0;
    static inline unsigned long long writes = 0;
    Surface(int w_, int h_)
        : w(w_), h(h_), px((size_t)w_ * (size_t)h_, 0), rowL((size_t)h_, w_), rowR((size_t)h_, 0),
          rowWrite((size_t)h_, ++writes), version(writes) {}
    // Every write of pixels marks the rows it wrote.
    void mark(int l, int t, int r, int b) {
        if (l >= r) return;
        const unsigned long long n = ++writes;
        version = n;
        for (int y = std::max(t, 0); y < std::min(b, h); y++) {
            rowL[(size_t)y] = std::min(rowL[(size_t)y], l);
            rowR[(size_t)y] = std::max(rowR[(size_t)y], r);
            rowWrite[(size_t)y] = n;
        }
    }
    // Clears what was drawn since the last clear to black. Within a clip
    // only its part is cleared, and the spans are left as they are: they
    // still hold every pixel that is not black.
    void clearDrawn() {
        if (clipped()) {
            for (int y = std::max(theClip.t, 0); y < std::min(theClip.b, h); y++) {
                int l = std::max(rowL[(size_t)y], theClip.l), r = std::min(rowR[(size_t)y], theClip.r);
                if (l < r) {
                    std::fill(px.begin() + (long)y * w + l, px.begin() + (long)y * w + r, 0u);
                    rowWrite[(size_t)y] = version = ++writes;
                }
            }
            return;
        }
        for (int y = 0; y < h; y++) {
            int l = rowL[(size_t)y], r = rowR[(size_t)y];
            if (l < r) {
                std::fill(px.begin() + (long)y * w + l, px.begin() + (long)y * w + r, 0u);
                rowWrite[(size_t)y] = version = ++writes;
            }
            rowL[(size_t)y] = w;
            rowR[(size_t)y] = 0;
        }
    }
};

enum class Kind { Font, Pen, Brush, Bitmap };

struct GdiObject {
    bool live = false;
    Kind kind = Kind::Pen;
    bool stock = false;
    // Font
    FT_Face face = nullptr;  // null when no font file can be read
    int em = 16, ascent = 13, cell = 16;
    // Pen and brush
    int style = PS_SOLID, width = 1;
    bool null = false;
    DWORD colour = 0;  // 0xRRGGBB
    // Bitmap
    std::unique_ptr<Surface> bitmap;
};

struct DC {
    bool live = false;
    Surface* surf = nullptr;
    GdiObject *font = nullptr, *pen = nullptr, *brush = nullptr;
    DWORD text = 0, bk = 0xFFFFFF;  // 0xRRGGBB
    int bkMode = OPAQUE;
    int x = 0, y = 0;
    bool logText = true;
    std::vector<DrawnText> texts;
};

// The handles of one kind, looked up on every drawing call (each object has
// a `live` flag). Those found lately are kept by a few bits of their
// address: a frame asks for the same few again and again. Device contexts
// and GDI objects, made and deleted many times a frame, are kept for reuse
// once deleted (`make`, `release`); surfaces are freed (`insert`, `erase`).
template <class T>
struct LiveSet {
    std::unordered_set<T*> all;  // live ones, and those kept for reuse
    std::vector<T*> spare;       // released, for the next make
    T* recent[64] = {};
    static size_t slot(const void* p) { return (reinterpret_cast<uintptr_t>(p) >> 6) & 63; }
    bool has(const void* p) {
        if (!p) return false;
        T*& r = recent[slot(p)];
        if (r == p) return r->live;
        auto it = all.find(static_cast<T*>(const_cast<void*>(p)));
        if (it == all.end()) return false;
        r = *it;
        return r->live;
    }
    void insert(T* p) {
        all.insert(p);
        p->live = true;
    }
    void erase(T* p) {
        if (recent[slot(p)] == p) recent[slot(p)] = nullptr;
        all.erase(p);
    }
    T* make() {
        T* p;
        if (spare.empty()) {
            p = new T;
            all.insert(p);
        } else {
            p = spare.back();
            spare.pop_back();
        }
        p->live = true;
        return p;
    }
    void release(T* p) {
        *p = T();  // what it held goes now
        p->live = false;
        spare.push_back(p);
    }
    auto begin() { return all.begin(); }
    auto end() { return all.end(); }
};

struct DrawState {
    LiveSet<Surface> surfaces;
    LiveSet<GdiObject> objects;
    LiveSet<DC> dcs;
    GdiObject stock[kStockCount];
    bool stockReady = false;
    FT_Library ft = nullptr;
    bool ftFailed = false, fontMissingReported = false;
    std::map<std::string, FT_Face> faces;
    Surface* hud = nullptr;
    int hudW = 800, hudH = 600;
};

// Lives for the whole process: surfaces and fonts may be used until exit.
// Inline: every drawing call asks for it several times.
inline DrawState& ds() {
    static DrawState* s = new DrawState;
    return *s;
}

// The live object behind a handle, or null.
inline Surface* surfaceOf(SURFHANDLE h) { return ds().surfaces.has(h) ? static_cast<Surface*>(h) : nullptr; }
inline DC* dcOf(HDC h) {
    DC* d = reinterpret_cast<DC*>(h);
    return ds().dcs.has(d) ? d : nullptr;
}
GdiObject* objectOf(HGDIOBJ h);
// A new blank surface, or null when a side is out of range.
Surface* newSurface(int w, int h);
// A device context on s with the stock font, pen and brush selected, and
// its release (kept for reuse).
DC* newDC(Surface* s);
void freeDC(DC* d);
// The stock objects, made on first use; null for an id without one.
void initStock();
GdiObject* stockObject(int id);

// Coordinates far outside any surface, brought into a range where sums of
// them cannot overflow; what is visible does not change.
inline int clampCoord(long long v) {
    const long long lim = 1 << 24;
    return (int)std::max(-lim, std::min(lim, v));
}

// --- Repaints --------------------------------------------------------------------
// A surface painted again every frame (a cockpit area, the HUD) mostly gets
// the same drawing calls as the frame before. While it is repainted, its
// calls are collected instead of drawn. At the end, calls equal to the last
// repaint's, reading sources that have not changed, onto a surface nobody
// wrote since, would draw the very pixels it holds: nothing is drawn then.
// This holds only when the first call covers the whole surface (a clear, a
// fill or an opaque copy), so that what was there before does not matter.
// Then, when some calls differ, only the rectangles that the changed calls
// of either frame may draw in are drawn again, with every call over them
// (drawChanged).
// Whatever reads the surface before the end, or writes a surface the calls
// read, has the collected calls drawn first.
enum class Paint : unsigned char { Clear, Fill, Line, Text, Blit };

// What a text is drawn with, taken from the device context when it is asked.
struct TextStyle {
    FT_Face face = nullptr;
    int em = 0, ascent = 0, cell = 0, bkMode = TRANSPARENT;
    DWORD bk = 0, colour = 0;
};

struct Repaint {
    Surface* surf = nullptr;  // the surface being repainted, or null
    bool covers = false;      // the first call covers the whole surface
    std::vector<unsigned char> calls;  // the first `used` bytes hold the calls
    size_t used = 0;
    std::vector<const Surface*> sources;  // the surfaces the calls read
};

// The one repaint open at a time.
extern Repaint theRepaint;
inline Repaint& repaint() { return theRepaint; }

// One call's fields, laid end to end.
struct CallFields {
    unsigned char bytes[64];
    size_t n = 0;
    template <class T>
    CallFields& operator<<(const T& x) {
        static_assert(std::is_trivially_copyable<T>::value, "plain values only");
        std::memcpy(bytes + n, &x, sizeof x);
        n += sizeof x;
        return *this;
    }
};

template <class T>
T getField(const unsigned char*& p) {
    T x;
    std::memcpy(&x, p, sizeof x);
    p += sizeof x;
    return x;
}

inline bool collects(const Surface* s) { return s && repaint().surf == s; }

// Draws the collected calls and ends the repaint.
void drawCollected();
// Draws, when it pays, only what differs from the calls the surface shows
// (repaint.cpp tells how); false when nothing was drawn.
bool drawChanged(Surface* s, RepaintMemo& last);
// Before s is read: the calls collected for it are drawn.
void settleRead(const Surface* s);
// Before s is written other than through a collected call: the calls
// collected for it, or reading it, are drawn.
void settleWrite(const Surface* s);
// A collected call, its fields and then `more` bytes of text; the first
// call tells whether the repaint covers the surface.
void collect(Paint c, bool coversAll, const CallFields& f, const char* more = nullptr, size_t moreLen = 0);

// The host's repaint and copy calls on surfaces already looked up (the
// cockpit's painting passes what it found once). Null surfaces are refused
// as the handles' calls refuse bad handles.
void beginRepaintOf(Surface* s, bool clearFirst);
bool endRepaintOf(Surface* s, RepaintMemo* memo);
bool blitSurfaces(Surface* t, Surface* s, int tgtx, int tgty, int srcx, int srcy, int w, int h, DWORD ck,
                  BlitMemo* memo);

// --- Drawing primitives -----------------------------------------------------------
// Each is collected while its surface is repainted, else drawn.
void fillRect(Surface* s, int l, int t, int r, int b, DWORD c);
// A line of pen width w from (x0, y0) to (x1, y1), the end point excluded.
void drawLine(Surface* s, int x0, int y0, int x1, int y1, DWORD c, int w);
// A text in the device context's font, colours and background mode.
void drawText(DC* d, int x, int y, const char* text, int len);
// What the collected calls draw: a text, a copy of a rectangle.
// textBox: the pixels textRaw may write, on no surface in particular.
Box textBox(const TextStyle& st, int x, int y, const char* text, int len);
void textRaw(Surface* s, const TextStyle& st, int x, int y, const char* text, int len);
bool blitRaw(Surface* t, const Surface* s, int tgtx, int tgty, int srcx, int srcy, int w, int h, DWORD ck,
             BlitMemo* memo);

// --- Fonts and files ----------------------------------------------------------------
// Sets o up as a font of a Windows font height, bold or not, italic or not,
// by face name.
void setupFont(GdiObject* o, int height, bool bold, bool italic, const char* faceName);
bool fileExists(const std::string& f);

}  // namespace draw
}  // namespace sim
