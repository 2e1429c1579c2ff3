// Repaints: a surface painted again every frame gets its pixels drawn only
// when the frame's calls differ from the last frame's, and always matches
// the same calls drawn straight away.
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
