// Drawing: surfaces as RGB pixel buffers, the GDI calls the modules paint
// with (fonts through FreeType, pens, brushes, text, rectangles, lines),
// bitmap resources of the modules, PNG files, and the head-up display.
//
// Pixels are 0xRRGGBB, the value oapiGetColour gives; GDI colours
// (COLORREF, 0x00BBGGRR) are converted where they are used. Every write is
// clipped to its surface. Handles are checked against the live objects, so a
// bad or stale handle is refused rather than followed.
//
// Bitmap resources: a module's resource id N (or resource name) is the file
// "<module file without .so>.res/N.bmp" (or N.png) beside the module, e.g.
// Modules/Skivra.res/101.bmp. BMP files may be 1, 4, 8 (palette), 24 or 32 bits
// per pixel, uncompressed.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <png.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <type_traits>
#include <unordered_set>
#include <sys/stat.h>

#include "sim/flight/flightmodel.h"
#include "sim/host.h"

namespace sim {

namespace {

const int kMaxSurfaceSide = 4096;  // the largest texture side the host takes
const DWORD kHudColour = 0x00FF00;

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
    // Clears what was drawn since the last clear to black.
    void clearDrawn() {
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
    GdiObject stock[18];
    bool stockReady = false;
    FT_Library ft = nullptr;
    bool ftFailed = false, fontMissingReported = false;
    std::map<std::string, FT_Face> faces;
    Surface* hud = nullptr;
    int hudW = 800, hudH = 600;
};

// Lives for the whole process: surfaces and fonts may be used until exit.
DrawState& ds() {
    static DrawState* s = new DrawState;
    return *s;
}

DWORD fromColorref(COLORREF c) { return ((DWORD)GetRValue(c) << 16) | ((DWORD)GetGValue(c) << 8) | GetBValue(c); }
COLORREF toColorref(DWORD c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

Surface* surfaceOf(SURFHANDLE h) { return ds().surfaces.has(h) ? static_cast<Surface*>(h) : nullptr; }

Surface* newSurface(int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) return nullptr;
    Surface* s = new Surface(w, h);
    ds().surfaces.insert(s);
    return s;
}

DC* dcOf(HDC h) {
    DC* d = reinterpret_cast<DC*>(h);
    return ds().dcs.has(d) ? d : nullptr;
}

GdiObject* objectOf(HGDIOBJ h) {
    GdiObject* o = reinterpret_cast<GdiObject*>(h);
    if (!o) return nullptr;
    DrawState& s = ds();
    // std::less orders any two pointers.
    if (!std::less<const GdiObject*>()(o, s.stock) && std::less<const GdiObject*>()(o, s.stock + 18)) return s.stockReady && o->kind != Kind::Bitmap ? o : nullptr;
    return s.objects.has(o) ? o : nullptr;
}

void put(Surface* s, int x, int y, DWORD c) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    s->px[(size_t)y * s->w + x] = c & 0xFFFFFF;
    s->mark(x, y, x + 1, y + 1);
}

// Colour c over pixel p by a coverage of 1..255.
inline void blendPixel(uint32_t& p, DWORD c, int cover) {
    if (cover >= 255) {
        p = c & 0xFFFFFF;
        return;
    }
    auto mix = [cover](uint32_t a, uint32_t b) { return (a * (255 - cover) + b * cover + 127) / 255; };
    uint32_t r = mix((p >> 16) & 0xFF, (c >> 16) & 0xFF), g = mix((p >> 8) & 0xFF, (c >> 8) & 0xFF),
             b = mix(p & 0xFF, c & 0xFF);
    p = (r << 16) | (g << 8) | b;
}


// Coordinates far outside any surface, brought into a range where sums of
// them cannot overflow; what is visible does not change.
int clampCoord(long long v) {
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

Repaint theRepaint;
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

bool collects(const Surface* s) { return s && repaint().surf == s; }

void fillRect(Surface* s, int l, int t, int r, int b, DWORD c);
void drawLine(Surface* s, int x0, int y0, int x1, int y1, DWORD c, int w);
void textRaw(Surface* s, const TextStyle& st, int x, int y, const char* text, int len);
bool blitRaw(Surface* t, const Surface* s, int tgtx, int tgty, int srcx, int srcy, int w, int h, DWORD ck,
             BlitMemo* memo);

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
void collect(Paint c, bool coversAll, const CallFields& f, const char* more = nullptr, size_t moreLen = 0) {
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

void fillRect(Surface* s, int l, int t, int r, int b, DWORD c) {
    if (collects(s)) {
        CallFields f;
        f << l << t << r << b << c;
        collect(Paint::Fill, l <= 0 && t <= 0 && r >= s->w && b >= s->h, f);
        return;
    }
    settleWrite(s);
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, s->w);
    b = std::min(b, s->h);
    s->mark(l, t, r, b);
    if (l >= r) return;
    for (int y = t; y < b; y++) std::fill_n(s->px.data() + (size_t)y * s->w + l, r - l, c & 0xFFFFFF);
}

// --- Fonts ---------------------------------------------------------------------

bool fileExists(const std::string& f) {
    struct stat st;
    return stat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The font file for a face name and style: Liberation (metric-compatible with
// the Windows core fonts), then DejaVu.
std::string fontFile(const std::string& face, bool bold, bool italic) {
    std::string f;
    for (char c : face) f += (char)std::tolower((unsigned char)c);
    enum { Sans, Mono, Serif } family = Sans;
    if (f.find("courier") != std::string::npos || f.find("mono") != std::string::npos ||
        f.find("console") != std::string::npos || f.find("fixed") != std::string::npos)
        family = Mono;
    else if (f.find("times") != std::string::npos || f.find("serif") != std::string::npos ||
             f.find("georgia") != std::string::npos)
        family = Serif;
    static const char* libDirs[] = {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/",
                                    "/usr/share/fonts/liberation/", "/usr/share/fonts/TTF/"};
    static const char* libNames[] = {"LiberationSans", "LiberationMono", "LiberationSerif"};
    static const char* libStyles[] = {"-Regular", "-Bold", "-Italic", "-BoldItalic"};
    static const char* djDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                                   "/usr/share/fonts/TTF/"};
    static const char* djNames[] = {"DejaVuSans", "DejaVuSansMono", "DejaVuSerif"};
    static const char* djStyles[3][4] = {{"", "-Bold", "-Oblique", "-BoldOblique"},
                                         {"", "-Bold", "-Oblique", "-BoldOblique"},
                                         {"", "-Bold", "-Italic", "-BoldItalic"}};
    int style = (bold ? 1 : 0) + (italic ? 2 : 0);
    // Found once for each family and style: cockpits make their fonts again
    // every frame.
    static std::string found[3][4];
    static bool looked[3][4] = {};
    if (looked[family][style]) return found[family][style];
    std::string file;
    // Styled file first, then the regular one of the same family.
    for (int st : {style, 0}) {
        for (const char* d : libDirs) {
            std::string p = std::string(d) + libNames[family] + libStyles[st] + ".ttf";
            if (file.empty() && fileExists(p)) file = p;
        }
        for (const char* d : djDirs) {
            std::string p = std::string(d) + djNames[family] + djStyles[family][st] + ".ttf";
            if (file.empty() && fileExists(p)) file = p;
        }
    }
    if (file.empty() && family != Sans) file = fontFile("Arial", bold, italic);
    found[family][style] = file;
    looked[family][style] = true;
    return file;
}

FT_Face faceFor(const std::string& file) {
    DrawState& s = ds();
    if (file.empty()) return nullptr;
    auto it = s.faces.find(file);
    if (it != s.faces.end()) return it->second;
    if (!s.ft && !s.ftFailed && FT_Init_FreeType(&s.ft)) {
        s.ft = nullptr;
        s.ftFailed = true;
    }
    FT_Face face = nullptr;
    if (s.ft && FT_New_Face(s.ft, file.c_str(), 0, &face)) face = nullptr;
    s.faces[file] = face;
    return face;
}

// Windows font heights: negative = character height (the em), positive = cell
// height (ascent + descent), 0 = the default. Worked out once for each
// request: cockpits make their fonts again every frame.
void setupFont(GdiObject* o, int height, bool bold, bool italic, const char* faceName) {
    struct Metrics {
        FT_Face face;
        int em, ascent, cell;
    };
    using Key = std::tuple<std::string, int, bool, bool>;
    static std::map<Key, Metrics> made;
    static const std::pair<const Key, Metrics>* last = nullptr;  // most fonts are the last one again
    if (last && std::get<1>(last->first) == height && std::get<2>(last->first) == bold &&
        std::get<3>(last->first) == italic && std::get<0>(last->first) == faceName) {
        o->kind = Kind::Font;
        o->face = last->second.face;
        o->em = last->second.em;
        o->ascent = last->second.ascent;
        o->cell = last->second.cell;
        return;
    }
    Key key(faceName, height, bold, italic);
    auto it = made.find(key);
    if (it == made.end()) {
        Metrics m{faceFor(fontFile(faceName, bold, italic)), 0, 0, 0};
        int cell = height > 0 ? height : (height < 0 ? 0 : 16);
        double asc = 0.905, desc = 0.212;  // Arial's proportions of the em
        if (m.face && m.face->units_per_EM) {
            double upm = m.face->units_per_EM;
            TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(m.face, FT_SFNT_OS2));
            if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
                asc = os2->usWinAscent / upm;
                desc = os2->usWinDescent / upm;
            } else {
                asc = m.face->ascender / upm;
                desc = -m.face->descender / upm;
            }
        }
        if (cell > 0) {
            m.em = std::max(1, (int)std::lround(cell / (asc + desc)));
            m.cell = cell;
        } else {
            m.em = std::min(2000, -height);
            m.cell = std::max(1, (int)std::lround(m.em * (asc + desc)));
        }
        m.em = std::min(m.em, 2000);
        m.cell = std::min(m.cell, 4000);
        m.ascent = std::min(m.cell, (int)std::lround(m.em * asc));
        it = made.emplace(key, m).first;
    }
    last = &*it;
    o->kind = Kind::Font;
    o->face = it->second.face;
    o->em = it->second.em;
    o->ascent = it->second.ascent;
    o->cell = it->second.cell;
}

void initStock() {
    DrawState& s = ds();
    if (s.stockReady) return;
    for (int i = 0; i < 18; i++) {
        s.stock[i].stock = true;
        s.stock[i].kind = Kind::Bitmap;  // unused slots
    }
    auto brush = [&](int i, DWORD c, bool null) {
        s.stock[i].kind = Kind::Brush;
        s.stock[i].colour = c;
        s.stock[i].null = null;
    };
    brush(WHITE_BRUSH, 0xFFFFFF, false);
    brush(1, 0xC0C0C0, false);  // light grey
    brush(2, 0x808080, false);  // grey
    brush(3, 0x404040, false);  // dark grey
    brush(BLACK_BRUSH, 0x000000, false);
    brush(NULL_BRUSH, 0, true);
    auto pen = [&](int i, DWORD c, bool null) {
        s.stock[i].kind = Kind::Pen;
        s.stock[i].colour = c;
        s.stock[i].null = null;
        s.stock[i].style = null ? PS_NULL : PS_SOLID;
    };
    pen(WHITE_PEN, 0xFFFFFF, false);
    pen(BLACK_PEN, 0x000000, false);
    pen(NULL_PEN, 0, true);
    for (int i = 10; i <= 17; i++) setupFont(&s.stock[i], 16, false, false, (i == 10 || i == 11 || i == 16) ? "Courier New" : "Arial");
    s.stockReady = true;
}

GdiObject* stockObject(int id) {
    initStock();
    if (id < 0 || id >= 18 || id == 9 || ds().stock[id].kind == Kind::Bitmap) return nullptr;
    return &ds().stock[id];
}

bool selectedAnywhere(GdiObject* o) {
    for (DC* d : ds().dcs)
        if (d->live && (d->font == o || d->pen == o || d->brush == o)) return true;
    return false;
}

// What FreeType gives for one character of a face at one pixel size: its
// advance as loaded for measuring, and its rendered coverage. Kept so that a
// frame that draws the same text again costs no FreeType calls.
struct Glyph {
    bool measured = false, measureOk = false;
    long advance = 0;  // 26.6, as loaded with FT_LOAD_DEFAULT
    bool rendered = false, renderOk = false;
    long renderAdvance = 0;  // 26.6, as loaded with FT_LOAD_RENDER
    int left = 0, top = 0;
    unsigned rows = 0, width = 0;
    std::vector<unsigned char> cover;  // rows x width, 0..255
    // Each row's first covered column and the column after its last (equal
    // when the row is empty).
    std::vector<unsigned> rowFirst, rowEnd;
};

struct GlyphSize {
    bool sizeOk = false;
    Glyph glyphs[256];
};

// Glyphs by face, pixel size and character. Bounded: past the limit the
// cache starts afresh.
struct GlyphCache {
    std::map<std::pair<FT_Face, int>, std::unique_ptr<GlyphSize>> sizes;
    size_t bytes = 0;
    static constexpr size_t kMaxBytes = 64u << 20;
};

GlyphCache& glyphCache() {
    static GlyphCache* c = new GlyphCache;
    return *c;
}

// The glyphs of a face at a pixel size; null when FreeType cannot set it.
GlyphSize* glyphSize(FT_Face face, int em) {
    GlyphCache& c = glyphCache();
    auto key = std::make_pair(face, em);
    auto it = c.sizes.find(key);
    if (it == c.sizes.end()) {
        if (c.bytes > GlyphCache::kMaxBytes) {
            c.sizes.clear();
            c.bytes = 0;
        }
        auto gs = std::make_unique<GlyphSize>();
        gs->sizeOk = !FT_Set_Pixel_Sizes(face, 0, (FT_UInt)em);
        c.bytes += sizeof(GlyphSize);
        it = c.sizes.emplace(key, std::move(gs)).first;
    }
    return it->second->sizeOk ? it->second.get() : nullptr;
}

const Glyph& measured(FT_Face face, int em, GlyphSize* gs, unsigned char ch) {
    Glyph& g = gs->glyphs[ch];
    if (!g.measured) {
        g.measured = true;
        FT_Set_Pixel_Sizes(face, 0, (FT_UInt)em);
        g.measureOk = !FT_Load_Char(face, ch, FT_LOAD_DEFAULT);
        if (g.measureOk) g.advance = face->glyph->advance.x;
    }
    return g;
}

const Glyph& rendered(FT_Face face, int em, GlyphSize* gs, unsigned char ch) {
    Glyph& g = gs->glyphs[ch];
    if (!g.rendered) {
        g.rendered = true;
        FT_Set_Pixel_Sizes(face, 0, (FT_UInt)em);
        g.renderOk = !FT_Load_Char(face, ch, FT_LOAD_RENDER);
        if (g.renderOk) {
            FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.renderAdvance = slot->advance.x;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.rows = bm.rows;
            g.width = bm.width;
            g.cover.resize((size_t)bm.rows * bm.width);
            for (unsigned r = 0; r < bm.rows; r++) {
                const unsigned char* row = bm.buffer + (long)r * bm.pitch;
                for (unsigned c = 0; c < bm.width; c++)
                    g.cover[(size_t)r * bm.width + c] = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                                            ? ((row[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0)
                                                            : row[c];
            }
            g.rowFirst.assign(bm.rows, 0);
            g.rowEnd.assign(bm.rows, 0);
            for (unsigned r = 0; r < bm.rows; r++) {
                const unsigned char* row = g.cover.data() + (size_t)r * bm.width;
                unsigned f = 0, e = bm.width;
                while (f < e && !row[f]) f++;
                while (e > f && !row[e - 1]) e--;
                g.rowFirst[r] = f;
                g.rowEnd[r] = e;
            }
            glyphCache().bytes += g.cover.size() + 2 * sizeof(unsigned) * bm.rows;
        }
    }
    return g;
}

// Pixel width of a text in a font (sum of advances).
int textWidth(FT_Face face, int em, const char* text, int len) {
    GlyphSize* gs = face ? glyphSize(face, em) : nullptr;
    if (!gs) return 0;
    long long pen = 0;
    for (int i = 0; i < len; i++) {
        const Glyph& g = measured(face, em, gs, (unsigned char)text[i]);
        if (g.measureOk) pen += g.advance;
    }
    return clampCoord(pen / 64);
}

// A glyph's coverage blended into a surface with its top left corner at
// (left, top): what blend does for each pixel, clipped once for the glyph,
// each row marked drawn from its first to its last covered pixel.
void blendGlyph(Surface* s, const Glyph& g, int left, int top, DWORD colour) {
    // Most of what a glyph covers is black (a cleared HUD): the colour
    // blended over black, by coverage, is worked out once per colour.
    static struct {
        DWORD colour = 0;
        bool made = false;
        uint32_t px[256];
    } overBlack;
    if (!overBlack.made || overBlack.colour != colour) {
        for (int cover = 1; cover < 256; cover++) {
            overBlack.px[cover] = 0;
            blendPixel(overBlack.px[cover], colour, cover);
        }
        overBlack.colour = colour;
        overBlack.made = true;
    }
    // Over any other pixel the last blend at each coverage is kept: a
    // cockpit's text is mostly drawn over one panel colour.
    static struct {
        bool made = false;
        uint32_t under = 0, px = 0;
        DWORD colour = 0;
    } overLast[256];
    auto blendOne = [colour](uint32_t& p, int cover) {
        if (p == 0) {
            p = overBlack.px[cover];
            return;
        }
        auto& k = overLast[cover];
        if (!k.made || k.under != p || k.colour != colour) {
            k.made = true;
            k.under = p;
            k.colour = colour;
            blendPixel(p, colour, cover);
            k.px = p;
            return;
        }
        p = k.px;
    };
    const long long w = (long long)g.width, rows = (long long)g.rows;
    const long long c0 = std::max(0LL, -(long long)left), c1 = std::min(w, (long long)s->w - left);
    const long long r0 = std::max(0LL, -(long long)top), r1 = std::min(rows, (long long)s->h - top);
    for (long long r = r0; r < r1; r++) {
        const unsigned char* row = g.cover.data() + r * w;
        const int y = (int)(top + r);
        uint32_t* line = s->px.data() + (size_t)y * s->w;
        long long first = -1, last = -1;
        if (c0 == 0 && c1 == w) {
            // The whole row is on the surface: its covered columns are known.
            first = g.rowFirst[(size_t)r];
            last = (long long)g.rowEnd[(size_t)r] - 1;
            if (last < first) continue;
            for (long long c = first; c <= last; c++) {
                int cover = row[c];
                if (cover <= 0) continue;
                blendOne(line[left + c], cover);
            }
            s->mark((int)(left + first), y, (int)(left + last + 1), y + 1);
            continue;
        }
        for (long long c = c0; c < c1; c++) {
            int cover = row[c];
            if (cover <= 0) continue;
            if (first < 0) first = c;
            last = c;
            blendOne(line[left + c], cover);
        }
        if (first >= 0) s->mark((int)(left + first), y, (int)(left + last + 1), y + 1);
    }
}

void drawText(DC* d, int x, int y, const char* text, int len) {
    Surface* s = d->surf;
    GdiObject* font = d->font;
    FT_Face face = font ? font->face : nullptr;
    if (!face) {
        if (!ds().fontMissingReported) {
            ds().fontMissingReported = true;
            world().report("", 0, "No usable font file (Liberation Sans or DejaVu Sans): text is not drawn");
        }
        return;
    }
    if (std::abs((long long)x) > (1 << 24) || std::abs((long long)y) > (1 << 24)) return;  // nowhere near
    TextStyle st;
    st.face = face;
    st.em = font->em;
    st.ascent = font->ascent;
    st.cell = font->cell;
    st.bkMode = d->bkMode;
    st.bk = d->bk;
    st.colour = d->text;
    if (collects(s)) {
        CallFields f;
        f << st.face << st.em << st.ascent << st.cell << st.bkMode << st.bk << st.colour << x << y << len;
        collect(Paint::Text, false, f, text, (size_t)len);
        return;
    }
    settleWrite(s);
    textRaw(s, st, x, y, text, len);
}

void textRaw(Surface* s, const TextStyle& st, int x, int y, const char* text, int len) {
    if (st.bkMode == OPAQUE)
        fillRect(s, x, y, clampCoord((long long)x + textWidth(st.face, st.em, text, len)), y + st.cell, st.bk);
    GlyphSize* gs = glyphSize(st.face, st.em);
    if (!gs) return;
    long pen = (long)x * 64;  // 26.6 fixed point
    int baseline = y + st.ascent;
    for (int i = 0; i < len; i++) {
        const Glyph& g = rendered(st.face, st.em, gs, (unsigned char)text[i]);
        if (!g.renderOk) continue;
        blendGlyph(s, g, (int)(pen >> 6) + g.left, baseline - g.top, st.colour);
        pen += g.renderAdvance;
    }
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

// --- Images ----------------------------------------------------------------------

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
uint16_t le16(const unsigned char* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

std::unique_ptr<Surface> decodeBMP(const std::vector<unsigned char>& b) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return nullptr;
    uint32_t offset = le32(&b[10]), hsize = le32(&b[14]);
    if (hsize < 40 || 14 + (size_t)hsize > b.size()) return nullptr;
    int64_t w = (int32_t)le32(&b[18]), h = (int32_t)le32(&b[22]);
    int bpp = le16(&b[28]);
    uint32_t comp = le32(&b[30]), used = le32(&b[46]);
    bool topDown = h < 0;
    if (h < 0) h = -h;
    if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) return nullptr;
    if (!(comp == 0 || (comp == 3 && bpp == 32))) return nullptr;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        size_t n = used ? used : (1u << bpp);
        if (n > 256) return nullptr;
        size_t at = 14 + hsize;
        if (at + n * 4 > b.size()) return nullptr;
        for (size_t i = 0; i < n; i++)
            palette.push_back(((uint32_t)b[at + 4 * i + 2] << 16) | (b[at + 4 * i + 1] << 8) | b[at + 4 * i]);
    }
    size_t stride = (((size_t)w * bpp + 31) / 32) * 4;
    if (offset > b.size() || stride * h > b.size() - offset) return nullptr;
    auto s = std::make_unique<Surface>((int)w, (int)h);
    for (int y = 0; y < s->h; y++) {
        const unsigned char* row = &b[offset + stride * (topDown ? y : s->h - 1 - y)];
        for (int x = 0; x < s->w; x++) {
            uint32_t c;
            if (bpp == 24)
                c = (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x];
            else if (bpp == 32)
                c = (row[4 * x + 2] << 16) | (row[4 * x + 1] << 8) | row[4 * x];
            else {
                int per = 8 / bpp, shift = 8 - bpp * (x % per + 1);
                size_t idx = (row[x / per] >> shift) & ((1 << bpp) - 1);
                c = idx < palette.size() ? palette[idx] : 0;
            }
            s->px[(size_t)y * s->w + x] = c;
        }
    }
    return s;
}

std::unique_ptr<Surface> decodePNG(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return nullptr;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return nullptr;
    if (img.width == 0 || img.height == 0 || img.width > (unsigned)kMaxSurfaceSide ||
        img.height > (unsigned)kMaxSurfaceSide) {
        png_image_free(&img);
        return nullptr;
    }
    img.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
        png_image_free(&img);
        return nullptr;
    }
    auto s = std::make_unique<Surface>((int)img.width, (int)img.height);
    for (size_t i = 0; i < s->px.size(); i++) s->px[i] = (buf[3 * i] << 16) | (buf[3 * i + 1] << 8) | buf[3 * i + 2];
    return s;
}

// A BMP or PNG image, told apart by its signature.
std::unique_ptr<Surface> decodeAny(const std::vector<unsigned char>& b) {
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return decodeBMP(b);
    if (b.size() >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return decodePNG(b);
    return nullptr;
}

std::unique_ptr<Surface> loadImage(const std::string& file) {
    if (file.empty() || !fileExists(file)) return nullptr;
    return decodeAny(readFile(file));
}

Surface* adopt(std::unique_ptr<Surface> s) {
    if (!s) return nullptr;
    Surface* p = s.release();
    ds().surfaces.insert(p);
    return p;
}

// The file of a loaded module, from the instance handle the host gave it.
std::string modulePath(HINSTANCE h) {
    if (!h) return std::string();
    for (auto& m : world().modules) {
        if ((void*)m.second.get() == (void*)h || m.second->dl == (void*)h) return m.second->path;
    }
    return std::string();
}

DC* newDC(Surface* s) {
    initStock();
    DC* d = ds().dcs.make();
    d->surf = s;
    d->font = &ds().stock[13];  // system font
    d->pen = &ds().stock[BLACK_PEN];
    d->brush = &ds().stock[WHITE_BRUSH];
    return d;
}

void freeDC(DC* d) {
    ds().dcs.release(d);
}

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

}  // namespace

// --- Host-side operations ----------------------------------------------------------

SURFHANDLE textureSurface(const std::string& texName, const std::string& user) {
    const std::string hostPath = "Textures\\" + texName;
    const std::string path = resolvePath(hostPath);
    if (path.empty() || !fileExists(path)) {
        world().report(hostPath, 0, "texture not found (named by " + user + ")");
        return nullptr;
    }
    std::vector<unsigned char> bytes = readFile(path);
    DdsImage img;
    std::string error;
    if (!decodeDDS(bytes.data(), bytes.size(), img, error)) {
        world().report(hostPath, 0, "texture not read (named by " + user + "): " + error);
        return nullptr;
    }
    Surface* tex = adopt(std::make_unique<Surface>(img.w, img.h));
    for (size_t i = 0; i < tex->px.size(); i++) tex->px[i] = img.px[i] & 0xFFFFFF;
    tex->loaded = tex->px;
    return tex;
}

bool copyLoadedTexture(SURFHANDLE dst, SURFHANDLE tex, int x, int y, int w, int h) {
    Surface* t = surfaceOf(tex);
    Surface* d = surfaceOf(dst);
    if (!t || !d || t->loaded.size() != t->px.size()) return false;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > t->w || y + h > t->h || w > d->w || h > d->h) return false;
    settleWrite(d);
    for (int r = 0; r < h; r++) {
        auto from = t->loaded.begin() + (long)(y + r) * t->w + x;
        std::copy(from, from + w, d->px.begin() + (long)r * d->w);
    }
    d->mark(0, 0, w, h);
    return true;
}

bool isSurface(SURFHANDLE s) { return surfaceOf(s) != nullptr; }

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

bool writePNG(SURFHANDLE h, const std::string& file) {
    Surface* s = surfaceOf(h);
    if (!s || file.empty()) return false;
    settleRead(s);
    std::vector<unsigned char> buf(s->px.size() * 3);
    for (size_t i = 0; i < s->px.size(); i++) {
        buf[3 * i] = (s->px[i] >> 16) & 0xFF;
        buf[3 * i + 1] = (s->px[i] >> 8) & 0xFF;
        buf[3 * i + 2] = s->px[i] & 0xFF;
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)s->w;
    img.height = (png_uint_32)s->h;
    img.format = PNG_FORMAT_RGB;
    FileWrite out(file);
    bool ok = out.file() && png_image_write_to_stdio(&img, out.file(), 0, buf.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok && out.commit();
}

SURFHANDLE readPNG(const std::string& file) {
    if (!fileExists(file)) return nullptr;
    return adopt(decodePNG(readFile(file)));
}

SURFHANDLE decodeImage(const unsigned char* data, size_t size) {
    if (!data || !size) return nullptr;
    return adopt(decodeAny(std::vector<unsigned char>(data, data + size)));
}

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

namespace {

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

using namespace sim;

// --- Surfaces ---------------------------------------------------------------------------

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

namespace sim {
namespace {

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

bool blitWith(SURFHANDLE tgt, SURFHANDLE src, int tgtx, int tgty, int srcx, int srcy, int w, int h, DWORD ck,
              BlitMemo* memo) {
    Surface *t = surfaceOf(tgt), *s = surfaceOf(src);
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

bool blitRaw(Surface* t, const Surface* s, int tgtx_, int tgty_, int srcx_, int srcy_, int w_, int h_, DWORD ck,
             BlitMemo* memo) {
    SURFHANDLE tgt = t, src = const_cast<Surface*>(s);
    long long tgtx = tgtx_, tgty = tgty_, srcx = srcx_, srcy = srcy_, w = w_, h = h_;
    if (!clipBlit(t, s, tgtx, tgty, srcx, srcy, w, h)) return true;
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
            // again): they are left clean.
            const size_t bytes = (size_t)w * sizeof(uint32_t);
            if (std::memcmp(out, in, bytes) != 0) {
                std::memcpy(out, in, bytes);
                t->mark((int)tgtx, (int)ty, (int)(tgtx + w), (int)ty + 1);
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

}  // namespace
}  // namespace sim

bool sim::blit(SURFHANDLE tgt, SURFHANDLE src, int tgtx, int tgty, int srcx, int srcy, int w, int h, DWORD ck) {
    return blitWith(tgt, src, tgtx, tgty, srcx, srcy, w, h, ck, nullptr);
}

bool sim::blitAgain(SURFHANDLE tgt, SURFHANDLE src, int tgtx, int tgty, int srcx, int srcy, int w, int h,
                    BlitMemo& memo) {
    return blitWith(tgt, src, tgtx, tgty, srcx, srcy, w, h, SURF_NO_CK, &memo);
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

// --- GDI ----------------------------------------------------------------------------------

HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  DWORD, LPCSTR face) {
    GdiObject* o = ds().objects.make();
    char name[64] = {0};
    for (size_t i = 0; face && face[i] && i + 1 < sizeof name; i++) name[i] = face[i];
    setupFont(o, std::max(-2000, std::min(2000, height)), weight >= FW_SEMIBOLD, italic != 0,
              name[0] ? name : "Arial");
    return reinterpret_cast<HFONT>(o);
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    GdiObject* o = ds().objects.make();
    o->kind = Kind::Pen;
    o->style = style;
    o->null = style == PS_NULL;
    o->width = std::max(1, std::min(width, 64));
    o->colour = fromColorref(colour);
    return reinterpret_cast<HPEN>(o);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    GdiObject* o = ds().objects.make();
    o->kind = Kind::Brush;
    o->colour = fromColorref(colour);
    return reinterpret_cast<HBRUSH>(o);
}

HGDIOBJ GetStockObject(int id) { return reinterpret_cast<HGDIOBJ>(stockObject(id)); }

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DC* d = dcOf(hdc);
    GdiObject* o = objectOf(obj);
    if (!d || !o) return nullptr;
    GdiObject** slot = o->kind == Kind::Font ? &d->font : o->kind == Kind::Pen ? &d->pen
                                                      : o->kind == Kind::Brush ? &d->brush : nullptr;
    if (!slot) return nullptr;
    GdiObject* old = *slot;
    *slot = o;
    return reinterpret_cast<HGDIOBJ>(old);
}

BOOL DeleteObject(HGDIOBJ obj) {
    GdiObject* o = objectOf(obj);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    if (selectedAnywhere(o)) return FALSE;  // still selected into a device context
    ds().objects.release(o);
    return TRUE;
}

int SetBkMode(HDC hdc, int mode) {
    DC* d = dcOf(hdc);
    if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = d->bkMode;
    d->bkMode = mode;
    return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    DC* d = dcOf(hdc);
    if (!d) return 0xFFFFFFFF;
    COLORREF old = toColorref(d->text);
    d->text = fromColorref(colour);
    return old;
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
    DC* d = dcOf(hdc);
    if (!d) return 0xFFFFFFFF;
    COLORREF old = toColorref(d->bk);
    d->bk = fromColorref(colour);
    return old;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int len) {
    DC* d = dcOf(hdc);
    if (!d || !d->surf || !text || len < 0) return FALSE;
    len = (int)strnlen(text, (size_t)len);
    if (d->logText) {
        DrawnText t;
        t.x = x;
        t.y = y;
        t.text.assign(text, (size_t)len);
        d->texts.push_back(t);
    }
    drawText(d, x, y, text, len);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DC* d = dcOf(hdc);
    if (!d || !d->surf) return FALSE;
    left = clampCoord(left);
    top = clampCoord(top);
    right = clampCoord(right);
    bottom = clampCoord(bottom);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    Surface* s = d->surf;
    if (d->brush && !d->brush->null) fillRect(s, left, top, right, bottom, d->brush->colour);
    if (d->pen && !d->pen->null) {
        int w = std::min(d->pen->width, std::max(1, std::min(right - left, bottom - top)));
        DWORD c = d->pen->colour;
        fillRect(s, left, top, right, top + w, c);
        fillRect(s, left, bottom - w, right, bottom, c);
        fillRect(s, left, top, left + w, bottom, c);
        fillRect(s, right - w, top, right, bottom, c);
    }
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT oldPoint) {
    DC* d = dcOf(hdc);
    if (!d) return FALSE;
    if (oldPoint) {
        oldPoint->x = d->x;
        oldPoint->y = d->y;
    }
    d->x = x;
    d->y = y;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DC* d = dcOf(hdc);
    if (!d || !d->surf) return FALSE;
    if (d->pen && !d->pen->null) drawLine(d->surf, d->x, d->y, x, y, d->pen->colour, d->pen->width);
    d->x = x;
    d->y = y;
    return TRUE;
}

// --- Bitmap resources -------------------------------------------------------------------------

HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR name) {
    std::string path = modulePath(hInstance);
    if (path.empty() || !name) return nullptr;
    char res[64];
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    if (id < 0x10000) {
        std::snprintf(res, sizeof res, "%u", (unsigned)id);
    } else {
        // A named resource: only plain file-name characters are taken.
        size_t n = 0;
        for (const char* p = name; *p && n + 1 < sizeof res; p++) {
            char c = *p;
            if (!(std::isalnum((unsigned char)c) || c == '_' || c == '-')) return nullptr;
            res[n++] = c;
        }
        res[n] = 0;
        if (!n) return nullptr;
    }
    std::string base = path;
    size_t dot = base.find_last_of('.'), sep = base.find_last_of('/');
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) base.resize(dot);
    std::unique_ptr<Surface> img;
    for (const char* ext : {".bmp", ".png"}) {
        if (!img) img = loadImage(base + ".res/" + res + ext);
    }
    if (!img) return nullptr;
    GdiObject* o = ds().objects.make();
    o->kind = Kind::Bitmap;
    o->bitmap = std::move(img);
    return reinterpret_cast<HBITMAP>(o);
}
