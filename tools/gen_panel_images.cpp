// orlaq-gen-panels OUTROOT: draws the spaceplanes' cockpit panel images with
// the stand-in host's own text (bold Liberation Sans, the host's Arial) and
// the textures the shipped meshes and the Dovrane's exhausts name, and writes
// them under OUTROOT as the source tree keeps them:
//
//   skivra/res/101.bmp 102.bmp 103.bmp          payload lamp images, 61 x 31
//   dovrane/res/1000.bmp                        fuel counter digit strip, 70 x 10
//   dovrane/res/1001.bmp 1002.bmp 1003.bmp      payload lamp images, 55 x 28
//   data/Textures/Orlaq/SkivraVC_instruments.dds   cockpit textures, 512 x 512:
//   data/Textures/Orlaq/SkivraVC_crewcargo.dds     a dark panel with labels
//   data/Textures/Orlaq/DovraneVC_instruments.dds  beside the painted areas
//   data/Textures/Orlaq/SkivraVC_NN.dds, DovraneVC_NN.dds
//                                               the cockpit meshes' other
//                                               textures, which no group shows:
//                                               plain panel, 4 x 4
//   data/Textures/Orlaq/DovraneExhaust.dds      the engines' exhaust glow, 64 x 64
//
// The bitmaps are 8 bits a pixel with a palette of 16 shades from the ground
// colour to the image's one ink colour (text is drawn smoothed), bottom-up,
// as Windows resource compilers and LoadBitmap take them. The textures are
// DDS as the simulator reads them, written here uncompressed, 32 bits a
// pixel and without mipmaps: exact and the same on every run, the labels'
// smoothed text kept as drawn (block compression would smear it, and the
// cockpit areas restore their background from the texture as loaded). Each
// painted area's rectangle is left plain dark, framed, with its label beside
// it. Run it with the source root to regenerate everything; a test
// regenerates into a temporary folder and compares.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "sim/host.h"

namespace {

struct Rgb {
    int r, g, b;
};

const Rgb kGround = {53, 65, 53};
const Rgb kSkivraGreen = {24, 158, 41};
const Rgb kSkivraYellow = {255, 242, 0};
const Rgb kDovraneGreen = {22, 165, 40};
const Rgb kDovraneYellow = {255, 252, 0};

DWORD colour(Rgb c) { return oapiGetColour((DWORD)c.r, (DWORD)c.g, (DWORD)c.b); }

// A surface of the ground colour.
SURFHANDLE blank(int w, int h, Rgb ground) {
    SURFHANDLE s = oapiCreateSurface(w, h);
    oapiColourFill(s, colour(ground));
    return s;
}

// Bold Arial text, transparent, at (x, y) as TextOutA places it.
void text(SURFHANDLE s, int x, int y, int height, const char* t, Rgb ink) {
    HDC dc = oapiGetDC(s);
    HFONT font = CreateFontA(height, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(ink.r, ink.g, ink.b));
    TextOutA(dc, x, y, t, (int)std::strlen(t));
    SelectObject(dc, old);
    DeleteObject(font);
    oapiReleaseDC(s, dc);
}

// Where a text's ink falls when written at (0, 0): left, top, right,
// bottom (exclusive), from a trial drawing.
struct Box {
    int l = 0, t = 0, r = 0, b = 0;
    int w() const { return r - l; }
    int h() const { return b - t; }
};
Box inkBox(int height, const char* t) {
    const int side = 4 * height + 16 * (int)std::strlen(t), at = 2 * height;
    SURFHANDLE s = blank(side, side, {0, 0, 0});
    text(s, at, at, height, t, {255, 255, 255});
    Box box{side, side, 0, 0};
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            DWORD c = 0;
            if (sim::surfacePixel(s, x, y, c) && c) {
                box.l = std::min(box.l, x);
                box.t = std::min(box.t, y);
                box.r = std::max(box.r, x + 1);
                box.b = std::max(box.b, y + 1);
            }
        }
    oapiDestroySurface(s);
    if (box.r == 0) return Box();
    box.l -= at;
    box.r -= at;
    box.t -= at;
    box.b -= at;
    return box;
}

// A one-pixel rectangular outline inset by `inset` from the image's edges.
void frame(SURFHANDLE s, int w, int h, int inset, Rgb ink) {
    DWORD c = colour(ink);
    oapiColourFill(s, c, inset, inset, w - 2 * inset, 1);
    oapiColourFill(s, c, inset, h - 1 - inset, w - 2 * inset, 1);
    oapiColourFill(s, c, inset, inset, 1, h - 2 * inset);
    oapiColourFill(s, c, w - 1 - inset, inset, 1, h - 2 * inset);
}

// Two words, one over the other, centred in the frame, in the largest font
// whose lines fit inside it with a margin.
void twoLines(SURFHANDLE s, int w, int h, const char* top, const char* bottom, Rgb ink) {
    const int inset = 1, margin = 2, gap = 2;
    int height = 4;
    for (int tryH = 5; tryH <= 40; tryH++) {
        Box a = inkBox(tryH, top), b = inkBox(tryH, bottom);
        int room = w - 2 * (inset + 1 + margin), tall = h - 2 * (inset + 1 + margin);
        if (std::max(a.w(), b.w()) > room || a.h() + gap + b.h() > tall) break;
        height = tryH;
    }
    frame(s, w, h, inset, ink);
    Box a = inkBox(height, top), b = inkBox(height, bottom);
    int block = a.h() + gap + b.h();
    int y0 = (h - block) / 2;
    text(s, (w - a.w()) / 2 - a.l, y0 - a.t, height, top, ink);
    text(s, (w - b.w()) / 2 - b.l, y0 + a.h() + gap - b.t, height, bottom, ink);
}

// The fuel counter's digit strip: digit d inked within the 6 x 9 block at
// (7 d, 0), all digits on one baseline, each centred in its block.
void digitStrip(SURFHANDLE s, Rgb ink) {
    const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    int height = 4;
    for (int tryH = 5; tryH <= 20; tryH++) {
        bool fits = true;
        for (const char* d : digits) {
            Box b = inkBox(tryH, d);
            fits = fits && b.w() <= 6 && b.h() <= 9;
        }
        if (!fits) break;
        height = tryH;
    }
    int top = 100, bottom = -100;
    for (const char* d : digits) {
        Box b = inkBox(height, d);
        top = std::min(top, b.t);
        bottom = std::max(bottom, b.b);
    }
    int y = (9 - (bottom - top)) / 2 - top;
    for (int d = 0; d < 10; d++) {
        Box b = inkBox(height, digits[d]);
        text(s, 7 * d + (6 - b.w()) / 2 - b.l, y, height, digits[d], ink);
    }
}

// A thin smoothed quarter circle of radius r about (cx, cy), the quarter
// towards (dx, dy) (each -1 or +1).
void arc(SURFHANDLE s, double cx, double cy, double r, int dx, int dy, Rgb ink, Rgb ground) {
    int w = 0, h = 0;
    sim::surfaceSize(s, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double px = x + 0.5 - cx, py = y + 0.5 - cy;
            if (px * dx < 0 || py * dy < 0) continue;
            double a = 1 - std::fabs(std::hypot(px, py) - r) / 0.75;
            if (a <= 0) continue;
            a = std::min(1.0, a);
            Rgb c = {(int)std::lround(ground.r + a * (ink.r - ground.r)),
                     (int)std::lround(ground.g + a * (ink.g - ground.g)),
                     (int)std::lround(ground.b + a * (ink.b - ground.b))};
            oapiColourFill(s, colour(c), x, y, 1, 1);
        }
}

// --- 8-bit BMP ------------------------------------------------------------------

void put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back((unsigned char)(v & 0xFF));
    b.push_back((unsigned char)((v >> 8) & 0xFF));
}
void put32(std::vector<unsigned char>& b, unsigned v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

const int kShades = 16;

// The surface as an 8-bit BMP whose palette runs in 16 shades from the
// ground to the ink; each pixel takes the shade nearest to it.
std::vector<unsigned char> bmp8(SURFHANDLE s, Rgb ground, Rgb ink) {
    int w = 0, h = 0;
    sim::surfaceSize(s, w, h);
    Rgb pal[kShades];
    for (int k = 0; k < kShades; k++) {
        double a = (double)k / (kShades - 1);
        pal[k] = {(int)std::lround(ground.r + a * (ink.r - ground.r)),
                  (int)std::lround(ground.g + a * (ink.g - ground.g)),
                  (int)std::lround(ground.b + a * (ink.b - ground.b))};
    }
    const unsigned stride = ((unsigned)w + 3) & ~3u;
    const unsigned offset = 14 + 40 + 4 * kShades, size = offset + stride * (unsigned)h;
    std::vector<unsigned char> b;
    b.push_back('B');
    b.push_back('M');
    put32(b, size);
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);  // BITMAPINFOHEADER
    put32(b, (unsigned)w);
    put32(b, (unsigned)h);  // bottom-up
    put16(b, 1);
    put16(b, 8);
    put32(b, 0);  // BI_RGB
    put32(b, stride * (unsigned)h);
    put32(b, 2835);  // 72 dpi
    put32(b, 2835);
    put32(b, kShades);
    put32(b, kShades);
    for (const Rgb& c : pal) {
        b.push_back((unsigned char)c.b);
        b.push_back((unsigned char)c.g);
        b.push_back((unsigned char)c.r);
        b.push_back(0);
    }
    for (int y = h - 1; y >= 0; y--) {
        for (int x = 0; x < w; x++) {
            DWORD c = 0;
            sim::surfacePixel(s, x, y, c);
            int r = (int)((c >> 16) & 0xFF), g = (int)((c >> 8) & 0xFF), bl = (int)(c & 0xFF);
            int best = 0;
            long bestD = -1;
            for (int k = 0; k < kShades; k++) {
                long d = (long)(r - pal[k].r) * (r - pal[k].r) + (long)(g - pal[k].g) * (g - pal[k].g) +
                         (long)(bl - pal[k].b) * (bl - pal[k].b);
                if (bestD < 0 || d < bestD) {
                    best = k;
                    bestD = d;
                }
            }
            b.push_back((unsigned char)best);
        }
        for (unsigned x = (unsigned)w; x < stride; x++) b.push_back(0);
    }
    return b;
}

// --- DDS ------------------------------------------------------------------------

// An uncompressed DDS of 32 bits a pixel, rows from the top, one image, no
// mipmaps: A8R8G8B8 when `alpha`, else X8R8G8B8 (the top byte unused).
std::vector<unsigned char> dds32(int w, int h, const std::vector<uint32_t>& argb, bool alpha) {
    std::vector<unsigned char> b = {'D', 'D', 'S', ' '};
    put32(b, 124);
    put32(b, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
    put32(b, (unsigned)h);
    put32(b, (unsigned)w);
    put32(b, 4 * (unsigned)w);  // bytes a row
    put32(b, 0);                // depth
    put32(b, 0);                // mipmaps
    for (int i = 0; i < 11; i++) put32(b, 0);
    put32(b, 32);                          // pixel format size
    put32(b, 0x40 | (alpha ? 0x1 : 0));    // RGB, with alpha
    put32(b, 0);                           // no FourCC
    put32(b, 32);
    put32(b, 0x00FF0000);
    put32(b, 0x0000FF00);
    put32(b, 0x000000FF);
    put32(b, alpha ? 0xFF000000 : 0);
    put32(b, 0x1000);  // a texture
    for (int i = 0; i < 4; i++) put32(b, 0);
    for (uint32_t c : argb) put32(b, alpha ? c : (c & 0xFFFFFF));
    return b;
}

// A surface as an opaque DDS.
std::vector<unsigned char> ddsOf(SURFHANDLE s) {
    int w = 0, h = 0;
    sim::surfaceSize(s, w, h);
    std::vector<uint32_t> px((size_t)w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            DWORD c = 0;
            sim::surfacePixel(s, x, y, c);
            px[(size_t)y * w + x] = (uint32_t)c;
        }
    return dds32(w, h, px, false);
}

bool makeDirs(const std::string& path) {
    for (size_t at = 1; at <= path.size(); at++) {
        if (at < path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool writeFile(const std::string& file, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

struct Image {
    const char* file;
    int w, h;
    Rgb ink;
    void (*draw)(SURFHANDLE s, const Image& im);
    const char* top;
    const char* bottom;
};

void drawNothing(SURFHANDLE, const Image&) {}
void drawWords(SURFHANDLE s, const Image& im) { twoLines(s, im.w, im.h, im.top, im.bottom, im.ink); }
void drawDigits(SURFHANDLE s, const Image& im) { digitStrip(s, im.ink); }
void drawCorners(SURFHANDLE s, const Image& im) {
    const double r = 6;
    arc(s, 1 + r, 1 + r, r, -1, -1, im.ink, kGround);
    arc(s, im.w - 1 - r, 1 + r, r, +1, -1, im.ink, kGround);
}

const Image kImages[] = {
    {"skivra/res/101.bmp", 61, 31, kSkivraGreen, drawNothing, nullptr, nullptr},
    {"skivra/res/102.bmp", 61, 31, kSkivraGreen, drawWords, "PAYLOAD", "SECURED"},
    {"skivra/res/103.bmp", 61, 31, kSkivraYellow, drawWords, "RELEASE", "PAYLOAD"},
    {"dovrane/res/1000.bmp", 70, 10, kDovraneGreen, drawDigits, nullptr, nullptr},
    {"dovrane/res/1001.bmp", 55, 28, kDovraneGreen, drawCorners, nullptr, nullptr},
    {"dovrane/res/1002.bmp", 55, 28, kDovraneGreen, drawWords, "PAYLOAD", "SECURED"},
    {"dovrane/res/1003.bmp", 55, 28, kDovraneYellow, drawWords, "RELEASE", "PAYLOAD"},
};

// --- Cockpit textures -------------------------------------------------------------

const Rgb kPanel = {58, 62, 66};
const Rgb kWindow = {22, 24, 26};
const Rgb kRim = {112, 118, 124};
const Rgb kLabel = {205, 208, 200};
const int kLabelHeight = 14, kSmallHeight = 11;

struct Rect {
    int l, t, r, b;
};

// A painted area's window: plain dark inside, a one-pixel rim around it.
void window(SURFHANDLE s, Rect r) {
    oapiColourFill(s, colour(kRim), r.l - 1, r.t - 1, r.r - r.l + 2, r.b - r.t + 2);
    oapiColourFill(s, colour(kWindow), r.l, r.t, r.r - r.l, r.b - r.t);
}

// A label whose ink is centred on (cx, cy); align -1 puts its ink's right
// edge at cx instead, +1 its left edge.
void label(SURFHANDLE s, int cx, int cy, const char* t, int height = kLabelHeight, int align = 0) {
    Box b = inkBox(height, t);
    int x = align < 0 ? cx - b.w() : (align > 0 ? cx : cx - b.w() / 2);
    text(s, x - b.l, cy - b.h() / 2 - b.t, height, t, kLabel);
}
// Labels beside a window: to its left, or centred above it.
void labelLeft(SURFHANDLE s, Rect r, const char* t, int height = kLabelHeight) {
    label(s, r.l - 8, (r.t + r.b) / 2, t, height, -1);
}
void labelAbove(SURFHANDLE s, Rect r, const char* t, int height = kLabelHeight) {
    label(s, (r.l + r.r) / 2, r.t - 4 - height / 2, t, height);
}

// Tick marks outside a window: n + 1 ticks evenly along its length, below a
// horizontal scale or to the right of a vertical one.
void ticks(SURFHANDLE s, Rect r, int n, bool vertical) {
    for (int k = 0; k <= n; k++) {
        if (vertical)
            oapiColourFill(s, colour(kRim), r.r + 2, r.t + (r.b - r.t - 1) * k / n, 5, 1);
        else
            oapiColourFill(s, colour(kRim), r.l + (r.r - r.l - 1) * k / n, r.b + 2, 1, 5);
    }
}

SURFHANDLE panel() {
    SURFHANDLE s = blank(512, 512, kPanel);
    // A darker border, as a panel's edge.
    oapiColourFill(s, colour({40, 43, 46}), 0, 0, 512, 4);
    oapiColourFill(s, colour({40, 43, 46}), 0, 508, 512, 4);
    oapiColourFill(s, colour({40, 43, 46}), 0, 0, 4, 512);
    oapiColourFill(s, colour({40, 43, 46}), 508, 0, 4, 512);
    return s;
}

SURFHANDLE skivraInstruments() {
    SURFHANDLE s = panel();
    const Rect bars[] = {{98, 58, 359, 75}, {98, 88, 359, 105}, {98, 118, 359, 135}};
    const Rect digits[] = {{372, 58, 461, 75}, {372, 88, 461, 105}, {372, 118, 461, 135}};
    const char* tanks[] = {"MAIN", "OMS", "RCS"};
    label(s, (98 + 461) / 2, 38, "PROPELLANT");
    for (int i = 0; i < 3; i++) {
        window(s, bars[i]);
        window(s, digits[i]);
        labelLeft(s, bars[i], tanks[i]);
        label(s, digits[i].r + 6, (digits[i].t + digits[i].b) / 2, "KG", kSmallHeight, 1);
    }
    const Rect dynp = {111, 173, 281, 189};
    window(s, dynp);
    labelLeft(s, dynp, "DYN P");
    ticks(s, dynp, 4, false);
    const Rect lamp = {89, 222, 150, 253};
    window(s, lamp);
    labelAbove(s, lamp, "PAYLOAD", kSmallHeight);
    const Rect readouts = {105, 265, 305, 340};
    window(s, readouts);
    labelLeft(s, readouts, "TEMP");
    const Rect temps[] = {{111, 344, 281, 360}, {111, 372, 281, 388}, {111, 399, 281, 415}, {111, 427, 281, 443}};
    const char* parts[] = {"FUSE", "SHLD", "WING", "TOP"};
    for (int i = 0; i < 4; i++) {
        window(s, temps[i]);
        labelLeft(s, temps[i], parts[i], kSmallHeight + 1);
    }
    const Rect lift = {325, 220, 375, 455}, trim = {420, 220, 470, 455};
    window(s, lift);
    window(s, trim);
    labelAbove(s, lift, "LIFT");
    labelAbove(s, trim, "TRIM");
    ticks(s, lift, 2, true);
    ticks(s, trim, 2, true);
    const Rect nav1 = {266, 466, 474, 506}, nav2 = {40, 466, 249, 506};
    window(s, nav1);
    window(s, nav2);
    label(s, nav1.l + 2, 460, "NAV1", kSmallHeight - 1, 1);
    label(s, nav2.l + 2, 460, "NAV2", kSmallHeight - 1, 1);
    return s;
}

SURFHANDLE skivraCrewCargo() {
    SURFHANDLE s = panel();
    const Rect crew = {20, 52, 211, 143};
    window(s, crew);
    labelAbove(s, crew, "CREW");
    const Rect cargo = {260, 37, 460, 187}, bracket = {242, 40, 255, 208};
    window(s, cargo);
    window(s, bracket);
    labelAbove(s, cargo, "CARGO");
    for (int i = 0; i < 6; i++) {
        char n[2] = {(char)('1' + i), 0};
        label(s, 236, 37 + 27 * i + 6, n, kSmallHeight, -1);
    }
    const Rect catalogue = {259, 200, 459, 212};
    window(s, catalogue);
    label(s, catalogue.r, 224, "CATALOGUE", kSmallHeight, -1);
    const Rect air = {156, 247, 197, 263};
    window(s, air);
    labelLeft(s, air, "AIR");
    label(s, air.r + 8, (air.t + air.b) / 2, "DAYS", kSmallHeight, 1);
    return s;
}

SURFHANDLE dovraneInstruments(SURFHANDLE digitStripImage) {
    SURFHANDLE s = panel();
    const Rect fuel = {265, 45, 300, 210}, counter = {263, 213, 299, 222};
    window(s, fuel);
    labelAbove(s, fuel, "FUEL");
    ticks(s, fuel, 4, true);
    window(s, counter);
    // The counter's own digits until the first repaint: "000000".
    for (int i = 0; i < 6; i++) oapiBlt(s, digitStripImage, counter.l + 6 * i, counter.t, 0, 0, 6, 9);
    label(s, counter.r + 5, (counter.t + counter.b) / 2, "KG", kSmallHeight - 2, 1);
    const Rect lamp = {31, 156, 86, 184};
    window(s, lamp);
    labelAbove(s, lamp, "PAYLOAD", kSmallHeight);
    const Rect lift = {130, 70, 165, 220}, trim = {200, 70, 240, 220};
    window(s, lift);
    window(s, trim);
    labelAbove(s, lift, "LIFT");
    labelAbove(s, trim, "TRIM");
    ticks(s, lift, 2, true);
    ticks(s, trim, 2, true);
    const Rect scales[] = {{358, 26, 495, 47}, {358, 106, 495, 127}, {358, 176, 495, 197}};
    const char* names[] = {"DYN P", "TEMP", "FLUX"};
    for (int i = 0; i < 3; i++) {
        window(s, scales[i]);
        labelAbove(s, scales[i], names[i]);
        ticks(s, scales[i], 4, false);
    }
    return s;
}

// The exhaust's glow, drawn for additive blending: a white-hot core fading
// through yellow and orange to black and transparent at the rim, round so
// that it reads the same along and across the flame.
std::vector<unsigned char> exhaustGlow() {
    const int side = 64;
    std::vector<uint32_t> px((size_t)side * side);
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            double dx = (x + 0.5) / side * 2 - 1, dy = (y + 0.5) / side * 2 - 1;
            double f = std::max(0.0, 1 - std::hypot(dx, dy));  // 1 at the centre, 0 at the rim
            double a = f * f * (3 - 2 * f);
            int r = (int)std::lround(255 * std::min(1.0, 1.6 * a)), g = (int)std::lround(255 * std::pow(a, 1.3)),
                b = (int)std::lround(255 * std::pow(a, 3.0)), al = (int)std::lround(255 * a);
            px[(size_t)y * side + x] = ((uint32_t)al << 24) | ((uint32_t)r << 16) | ((uint32_t)g << 8) | (uint32_t)b;
        }
    return dds32(side, side, px, true);
}

// The cockpit meshes' textures that no group shows (the painted ones keep
// their index in the mesh's list, as the vessels look them up): plain panel.
struct Padding {
    const char* name;  // data/Textures/Orlaq/<name>_NN.dds
    int count;         // NN runs 1..count
    int painted[2];    // indices drawn above, skipped
};
const Padding kPadding[] = {{"SkivraVC", 20, {10, 20}}, {"DovraneVC", 13, {13, 0}}};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !argv[1][0]) {
        std::fprintf(stderr, "usage: orlaq-gen-panels OUTROOT\n");
        return 2;
    }
    std::string root = argv[1];
    int failed = 0;
    for (const Image& im : kImages) {
        SURFHANDLE s = blank(im.w, im.h, kGround);
        im.draw(s, im);
        std::string file = root + "/" + im.file;
        std::string dir = file.substr(0, file.find_last_of('/'));
        if (!makeDirs(dir) || !writeFile(file, bmp8(s, kGround, im.ink))) {
            std::fprintf(stderr, "orlaq-gen-panels: cannot write %s\n", file.c_str());
            failed++;
        }
        oapiDestroySurface(s);
    }
    // The Dovrane's counter shows its strip's digits.
    SURFHANDLE strip = blank(70, 10, kGround);
    digitStrip(strip, kDovraneGreen);
    std::vector<std::pair<std::string, std::vector<unsigned char>>> textures;
    const struct {
        const char* file;
        SURFHANDLE surf;
    } painted[] = {
        {"SkivraVC_instruments.dds", skivraInstruments()},
        {"SkivraVC_crewcargo.dds", skivraCrewCargo()},
        {"DovraneVC_instruments.dds", dovraneInstruments(strip)},
    };
    for (const auto& t : painted) {
        textures.push_back({t.file, ddsOf(t.surf)});
        oapiDestroySurface(t.surf);
    }
    SURFHANDLE plain = blank(4, 4, kPanel);
    for (const Padding& p : kPadding)
        for (int k = 1; k <= p.count; k++) {
            if (k == p.painted[0] || k == p.painted[1]) continue;
            char name[64];
            std::snprintf(name, sizeof name, "%s_%02d.dds", p.name, k);
            textures.push_back({name, ddsOf(plain)});
        }
    oapiDestroySurface(plain);
    textures.push_back({"DovraneExhaust.dds", exhaustGlow()});
    for (const auto& t : textures) {
        std::string file = root + "/data/Textures/Orlaq/" + t.first;
        if (!makeDirs(file.substr(0, file.find_last_of('/'))) || !writeFile(file, t.second)) {
            std::fprintf(stderr, "orlaq-gen-panels: cannot write %s\n", file.c_str());
            failed++;
        }
    }
    oapiDestroySurface(strip);
    for (const sim::Report& r : sim::world().reports) {
        std::fprintf(stderr, "orlaq-gen-panels: %s\n", r.text.c_str());
        failed++;
    }
    return failed ? 1 : 0;
}
