// Repaints: a surface painted again every frame gets its pixels drawn only
// when the frame's calls differ from the last frame's, and always matches
// the same calls drawn straight away.
#include <cstdio>
#include <cstring>
#include <vector>

#include "sim/tests/flight_fixture.h"

using namespace flighttest;

namespace {

const int kW = 64, kH = 24;

std::vector<DWORD> pixels(SURFHANDLE s) {
    int w = 0, h = 0;
    EXPECT_TRUE(sim::surfaceSize(s, w, h));
    std::vector<DWORD> all;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            DWORD c = 0;
            sim::surfacePixel(s, x, y, c);
            all.push_back(c);
        }
    return all;
}

// What a cockpit painter does each frame: its background over the whole
// surface, a text, a lamp image and a line.
void paintFrame(SURFHANDLE s, SURFHANDLE background, SURFHANDLE lamp, const char* text) {
    sim::blit(s, background, 0, 0, 0, 0, kW, kH);
    HDC dc = oapiGetDC(s);
    HFONT font = CreateFontA(-14, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(20, 230, 40));
    TextOutA(dc, 2, 4, text, (int)std::strlen(text));
    MoveToEx(dc, 0, kH - 2, nullptr);
    LineTo(dc, kW, kH - 2);
    SelectObject(dc, old);
    DeleteObject(font);
    oapiReleaseDC(s, dc);
    sim::blit(s, lamp, kW - 10, 2, 0, 0, 8, 8);
}

struct Painter {
    SURFHANDLE surf = oapiCreateSurface(kW, kH), ref = oapiCreateSurface(kW, kH);
    SURFHANDLE background = oapiCreateSurface(kW, kH), lamp = oapiCreateSurface(8, 8);
    sim::RepaintMemo memo;
    Painter() {
        sim::colourFill(background, oapiGetColour(60, 60, 70));
        sim::colourFill(lamp, oapiGetColour(250, 200, 0));
    }
    ~Painter() {
        for (SURFHANDLE s : {surf, ref, background, lamp}) oapiDestroySurface(s);
    }
    // One frame repainted, and the same frame drawn straight into ref.
    bool frame(const char* text) {
        sim::beginRepaint(surf);
        paintFrame(surf, background, lamp, text);
        bool drawn = sim::endRepaint(surf, &memo);
        paintFrame(ref, background, lamp, text);
        return drawn;
    }
};

TEST(Repaint, TheSameCallsDrawNothingAndOtherCallsDrawAgain) {
    Painter p;
    EXPECT_TRUE(p.frame("1250"));
    EXPECT_EQ(pixels(p.surf), pixels(p.ref));
    EXPECT_FALSE(p.frame("1250"));
    EXPECT_FALSE(p.frame("1250"));
    EXPECT_EQ(pixels(p.surf), pixels(p.ref));
    EXPECT_TRUE(p.frame("1249"));
    EXPECT_EQ(pixels(p.surf), pixels(p.ref));
    EXPECT_FALSE(p.frame("1249"));
}

TEST(Repaint, AChangedSourceOrAWriteBetweenFramesDrawsAgain) {
    Painter p;
    p.frame("42");
    EXPECT_FALSE(p.frame("42"));
    // The lamp image changes: the same calls now copy other pixels.
    sim::colourFill(p.lamp, oapiGetColour(255, 0, 0));
    EXPECT_TRUE(p.frame("42"));
    EXPECT_EQ(pixels(p.surf), pixels(p.ref));
    EXPECT_FALSE(p.frame("42"));
    // Something else draws on the surface between frames.
    sim::colourFill(p.surf, oapiGetColour(0, 0, 255), 0, 0, 5, 5);
    EXPECT_TRUE(p.frame("42"));
    EXPECT_EQ(pixels(p.surf), pixels(p.ref));
}

TEST(Repaint, ReadsAndSourceWritesDuringARepaintSeeTheCallsDrawn) {
    Painter p;
    sim::beginRepaint(p.surf);
    sim::blit(p.surf, p.background, 0, 0, 0, 0, kW, kH);
    sim::blit(p.surf, p.lamp, 0, 0, 0, 0, 8, 8);
    // A read in the middle sees what was asked so far.
    DWORD c = 0;
    ASSERT_TRUE(sim::surfacePixel(p.surf, 1, 1, c));
    EXPECT_EQ(c, 0xFAC800u);
    sim::colourFill(p.surf, oapiGetColour(1, 2, 3), 20, 0, 4, 4);
    EXPECT_TRUE(sim::endRepaint(p.surf, &p.memo));
    ASSERT_TRUE(sim::surfacePixel(p.surf, 21, 1, c));
    EXPECT_EQ(c, 0x010203u);

    // A source written after a copy from it was asked: the copy shows the
    // source as it was when it was asked.
    sim::beginRepaint(p.surf);
    sim::blit(p.surf, p.background, 0, 0, 0, 0, kW, kH);
    sim::blit(p.surf, p.lamp, 0, 0, 0, 0, 8, 8);
    sim::colourFill(p.lamp, oapiGetColour(0, 255, 0));
    sim::blit(p.surf, p.lamp, 10, 0, 0, 0, 8, 8);
    sim::endRepaint(p.surf, &p.memo);
    ASSERT_TRUE(sim::surfacePixel(p.surf, 1, 1, c));
    EXPECT_EQ(c, 0xFAC800u);
    ASSERT_TRUE(sim::surfacePixel(p.surf, 11, 1, c));
    EXPECT_EQ(c, 0x00FF00u);
}

TEST(Repaint, CallsThatDoNotCoverTheSurfaceAreDrawnEveryTime) {
    Painter p;
    // Text alone blends over what is there: drawn twice it is not drawn once.
    auto textOnly = [](SURFHANDLE s) {
        HDC dc = oapiGetDC(s);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(200, 200, 200));
        TextOutA(dc, 1, 1, "AW", 2);
        oapiReleaseDC(s, dc);
    };
    sim::colourFill(p.surf, oapiGetColour(10, 10, 10));
    sim::colourFill(p.ref, oapiGetColour(10, 10, 10));
    for (int i = 0; i < 3; i++) {
        sim::beginRepaint(p.surf);
        textOnly(p.surf);
        EXPECT_TRUE(sim::endRepaint(p.surf, &p.memo)) << i;
        textOnly(p.ref);
        EXPECT_EQ(pixels(p.surf), pixels(p.ref)) << i;
    }
}

TEST(Repaint, ASurfaceDestroyedDuringItsRepaintTakesItsCallsAlong) {
    SURFHANDLE s = oapiCreateSurface(kW, kH);
    sim::RepaintMemo memo;
    sim::beginRepaint(s);
    sim::colourFill(s, oapiGetColour(9, 9, 9));
    oapiDestroySurface(s);
    EXPECT_TRUE(sim::endRepaint(s, &memo));
    EXPECT_FALSE(memo.valid);
    // The next repaint of another surface starts clean.
    SURFHANDLE t = oapiCreateSurface(4, 4);
    sim::beginRepaint(t);
    sim::colourFill(t, oapiGetColour(1, 1, 1));
    EXPECT_TRUE(sim::endRepaint(t, &memo));
    DWORD c = 0;
    ASSERT_TRUE(sim::surfacePixel(t, 3, 3, c));
    EXPECT_EQ(c, 0x010101u);
    oapiDestroySurface(t);
}

}  // namespace

namespace {

// One drawing call of a generated frame: what it draws and where.
struct Item {
    int kind = 0;  // 0 fill, 1 line, 2 transparent text, 3 opaque text, 4 keyed copy, 5 opaque copy
    int x = 0, y = 0, a = 0, b = 0;
    char text[8] = "0";
};

void drawItems(SURFHANDLE s, SURFHANDLE background, SURFHANDLE lamp, bool clearFirst, const std::vector<Item>& items) {
    if (!clearFirst) sim::blit(s, background, 0, 0, 0, 0, kW, kH);
    HDC dc = oapiGetDC(s);
    HFONT font = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(240, 40, 40));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    SetTextColor(dc, RGB(230, 230, 60));
    SetBkColor(dc, RGB(0, 0, 160));
    for (const Item& it : items) {
        switch (it.kind) {
        case 0: sim::colourFill(s, oapiGetColour(it.a * 40, 90, it.b * 30), it.x, it.y, it.a + 3, it.b + 2); break;
        case 1:
            MoveToEx(dc, it.x, it.y, nullptr);
            LineTo(dc, it.x + it.a * 4 - 10, it.y + it.b * 3 - 8);
            break;
        case 2:
        case 3:
            SetBkMode(dc, it.kind == 2 ? TRANSPARENT : OPAQUE);
            TextOutA(dc, it.x - 4, it.y - 6, it.text, (int)std::strlen(it.text));
            break;
        case 4: sim::blit(s, lamp, it.x - 3, it.y - 3, 0, 0, 8, 8, oapiGetColour(250, 200, 0)); break;
        default: sim::blit(s, lamp, it.x - 3, it.y - 3, it.a % 4, it.b % 4, 6, 5); break;
        }
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
    DeleteObject(pen);
    DeleteObject(font);
    oapiReleaseDC(s, dc);
}

// Frames of overlapping calls of every kind, a few of them changed (moved,
// recoloured, other text, added, removed) from one frame to the next: the
// repainted surface always holds what drawing every call gives, whether its
// first call covers it with a copy or is the clear of what was drawn.
TEST(Repaint, ChangedCallsDrawnAgainGiveThePixelsOfEveryCallDrawn) {
    for (bool clearFirst : {false, true}) {
        Painter p;
        // The lamp with a keyed hole, so that keyed copies show what is under them.
        sim::colourFill(p.lamp, oapiGetColour(10, 200, 250), 2, 2, 4, 4);
        unsigned seed = 12345;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return (int)((seed >> 16) % (unsigned)n);
        };
        std::vector<Item> items(14);
        for (size_t i = 0; i < items.size(); i++) {
            Item& it = items[i];
            it.kind = (int)(i % 6);
            it.x = next(kW);
            it.y = next(kH);
            it.a = next(6);
            it.b = next(6);
            std::snprintf(it.text, sizeof it.text, "%d", next(1000));
        }
        int partial = 0;
        for (int frame = 0; frame < 200; frame++) {
            const int changes = frame % 7 == 0 ? 0 : 1 + next(3);
            for (int c = 0; c < changes; c++) {
                Item& it = items[(size_t)next((int)items.size())];
                switch (next(5)) {
                case 0: it.x = next(kW); it.y = next(kH); break;
                case 1: it.a = next(6); break;
                case 2: std::snprintf(it.text, sizeof it.text, "%d", next(1000)); break;
                case 3:
                    if (items.size() < 20) items.insert(items.begin() + next((int)items.size()), it);
                    break;
                default:
                    if (items.size() > 8) items.erase(items.begin() + next((int)items.size()));
                    break;
                }
            }
            sim::beginRepaint(p.surf, clearFirst);
            drawItems(p.surf, p.background, p.lamp, clearFirst, items);
            const bool drawn = sim::endRepaint(p.surf, &p.memo);
            // The same calls, every one drawn.
            sim::beginRepaint(p.ref, clearFirst);
            drawItems(p.ref, p.background, p.lamp, clearFirst, items);
            sim::endRepaint(p.ref, nullptr);
            ASSERT_EQ(pixels(p.surf), pixels(p.ref)) << "clear " << clearFirst << " frame " << frame;
            if (changes == 0 && frame > 0) {
                EXPECT_FALSE(drawn) << frame;
            }
            partial += drawn;
        }
        EXPECT_GT(partial, 100);
    }
}

}  // namespace
