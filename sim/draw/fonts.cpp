// Fonts and text: the font files for Windows face names (Liberation, then
// DejaVu), their metrics for Windows font heights through FreeType, glyphs
// kept once rendered, and text blended into a surface by coverage.
#include <cctype>
#include <cmath>
#include <tuple>

#include "sim/draw/draw_internal.h"

#include FT_TRUETYPE_TABLES_H

using namespace sim::draw;

namespace sim {
namespace draw {

namespace {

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
    // Texts come in runs of one font: the last size found is asked first.
    static FT_Face lastFace = nullptr;
    static int lastEm = 0;
    static GlyphSize* last = nullptr;
    if (last && lastFace == face && lastEm == em) return last->sizeOk ? last : nullptr;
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
    last = it->second.get();
    lastFace = face;
    lastEm = em;
    return last->sizeOk ? last : nullptr;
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

// Colour c over pixel p by a coverage of 1..255.
void blendPixel(uint32_t& p, DWORD c, int cover) {
    if (cover >= 255) {
        p = c & 0xFFFFFF;
        return;
    }
    auto mix = [cover](uint32_t a, uint32_t b) { return (a * (255 - cover) + b * cover + 127) / 255; };
    uint32_t r = mix((p >> 16) & 0xFF, (c >> 16) & 0xFF), g = mix((p >> 8) & 0xFF, (c >> 8) & 0xFF),
             b = mix(p & 0xFF, c & 0xFF);
    p = (r << 16) | (g << 8) | b;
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
    const long long c0 = std::max({0LL, -(long long)left, (long long)theClip.l - left}),
                    c1 = std::min({w, (long long)s->w - left, (long long)theClip.r - left});
    const long long r0 = std::max({0LL, -(long long)top, (long long)theClip.t - top}),
                    r1 = std::min({rows, (long long)s->h - top, (long long)theClip.b - top});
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

}  // namespace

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

// The union of the background (when opaque) and the glyphs' boxes, walked
// as textRaw walks them.
Box textBox(const TextStyle& st, int x, int y, const char* text, int len) {
    long long l = kNoClip, t = kNoClip, r = -kNoClip, b = -kNoClip;
    auto add = [&](long long l1, long long t1, long long r1, long long b1) {
        if (l1 >= r1 || t1 >= b1) return;
        l = std::min(l, l1);
        t = std::min(t, t1);
        r = std::max(r, r1);
        b = std::max(b, b1);
    };
    if (st.bkMode == OPAQUE)
        add(x, y, clampCoord((long long)x + textWidth(st.face, st.em, text, len)), (long long)y + st.cell);
    if (GlyphSize* gs = glyphSize(st.face, st.em)) {
        long pen = (long)x * 64;
        long long baseline = (long long)y + st.ascent;
        for (int i = 0; i < len; i++) {
            const Glyph& g = rendered(st.face, st.em, gs, (unsigned char)text[i]);
            if (!g.renderOk) continue;
            long long gl = (pen >> 6) + g.left, gt = baseline - g.top;
            add(gl, gt, gl + g.width, gt + g.rows);
            pen += g.renderAdvance;
        }
    }
    if (l >= r) return Box();
    return Box{clampCoord(l), clampCoord(t), clampCoord(r), clampCoord(b)};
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

}  // namespace draw
}  // namespace sim
