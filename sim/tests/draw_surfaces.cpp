// Drawing: fills, blits, GDI text and shapes into surfaces, bitmap
// resources, PNG files and HUD frames.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "sim/tests/flight_fixture.h"
#include "tests/support/temp_folder.h"

using namespace flighttest;

namespace {

DWORD px(SURFHANDLE s, int x, int y) {
    // The start value has its top byte set, which no colour compared here has, so a failed read
    // that leaves c alone cannot pass for a pixel. The check does not stop the test; it reports
    // the coordinates and goes on.
    DWORD c = 0xDEADBEEF;
    EXPECT_TRUE(sim::surfacePixel(s, x, y, c)) << x << "," << y;
    return c;
}

// Bounding box of the pixels that differ from a colour.
struct Box {
    // The edges start reversed, so the first differing pixel sets all four. With no such pixel n
    // stays 0 and r stays below l, so a loop from l to r does not run.
    int l = 1 << 30, t = 1 << 30, r = -1, b = -1, n = 0;
};
// Both corners are inclusive: a single pixel at (3, 4) gives l = r = 3, t = b = 4 and n = 1.
Box inkBox(SURFHANDLE s, DWORD ground) {
    Box box;
    int w, h;
    sim::surfaceSize(s, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (px(s, x, y) != ground) {
                box.l = std::min(box.l, x);
                box.t = std::min(box.t, y);
                box.r = std::max(box.r, x);
                box.b = std::max(box.b, y);
                box.n++;
            }
    return box;
}

TEST(Draw, FillAndBlitAreClippedAndHonourTheColourKey) {
    SURFHANDLE a = oapiCreateSurface(8, 8), b = oapiCreateSurface(4, 4);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(sim::colourFill(a, oapiGetColour(10, 20, 30)));
    // Pixels read back as 0xRRGGBB: 10, 20, 30 is 0A, 14, 1E. The corner shows that a fill without
    // a rectangle covers the whole surface.
    EXPECT_EQ(px(a, 7, 7), 0x0A141Eu);
    EXPECT_TRUE(sim::colourFill(b, oapiGetColour(255, 0, 0), 0, 0, 4, 4));
    EXPECT_TRUE(sim::colourFill(b, oapiGetColour(0, 0, 255), 1, 1, 2, 2));
    // Key out the blue centre; the blit hangs over the right and bottom edges.
    EXPECT_TRUE(sim::blit(a, b, 6, 6, 0, 0, 4, 4, oapiGetColour(0, 0, 255)));
    // Target (6, 6) takes source (0, 0), which is red. Target (7, 7) would take source (1, 1),
    // which is the key colour.
    EXPECT_EQ(px(a, 6, 6), 0xFF0000u);
    EXPECT_EQ(px(a, 7, 7), 0x0A141Eu);  // keyed pixel leaves the target
    EXPECT_TRUE(sim::blit(a, b, -2, -2, 0, 0, 4, 4));
    // The blit starts two pixels outside, so (0, 0) takes source (2, 2), the blue centre, now
    // copied because no key is given. (1, 1) takes source (3, 3), red again.
    EXPECT_EQ(px(a, 0, 0), 0x0000FFu);
    EXPECT_EQ(px(a, 1, 1), 0xFF0000u);
    EXPECT_TRUE(sim::colourFill(a, 0, -100, -100, 1000, 1000));
    EXPECT_EQ(px(a, 3, 3), 0u);
    // Bad handles and sizes are refused.
    int junk = 0;
    // The address of a plain int stands for any pointer that is no surface: each call must refuse
    // it instead of reading through it.
    EXPECT_FALSE(sim::colourFill(&junk, 0));
    EXPECT_FALSE(sim::blit(a, &junk, 0, 0, 0, 0, 1, 1));
    EXPECT_EQ(oapiGetDC(&junk), nullptr);
    EXPECT_EQ(oapiCreateSurface(0, 10), nullptr);
    oapiDestroySurface(b);
    // The variable b still holds the old pointer value after the destroy, so the handle has to be
    // recognised as dead, here and as a blit source.
    EXPECT_FALSE(sim::isSurface(b));
    EXPECT_FALSE(sim::blit(a, b, 0, 0, 0, 0, 1, 1));
    oapiDestroySurface(a);
}

TEST(Draw, TextOutPutsGlyphPixelsInsideTheTextCell) {
    SURFHANDLE s = oapiCreateSurface(300, 80);
    HDC dc = oapiGetDC(s);
    ASSERT_TRUE(dc);
    // A negative height asks for the em size, here 20 pixels, where a positive one would ask for
    // the height of the whole cell.
    HFONT font = CreateFontA(-20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    EXPECT_TRUE(old != nullptr);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 254, 0));
    EXPECT_TRUE(TextOutA(dc, 20, 10, "00075", 5));
    Box box = inkBox(s, 0);
    ASSERT_GT(box.n, 50) << "no glyph pixels drawn";
    EXPECT_GE(box.l, 20);
    EXPECT_GE(box.t, 10);
    EXPECT_LE(box.b, 10 + 24);  // within the cell of a 20-pixel em
    // Five digits from x = 20 must end between 56 and 90, which leaves room for advances of about
    // 9 to 14 pixels each.
    EXPECT_LT(box.r, 20 + 5 * 14);
    EXPECT_GT(box.r, 20 + 4 * 9);
    // Pure text colour where the glyphs are solid; green only.
    bool solid = false;
    for (int y = box.t; y <= box.b; y++)
        for (int x = box.l; x <= box.r; x++) {
            DWORD c = px(s, x, y);
            // Smoothed glyph edges may be darker shades of the text colour, but over black they
            // can hold neither red nor blue.
            EXPECT_EQ(c & 0xFF00FF, 0u);
            if (c == 0x00FE00) solid = true;
        }
    EXPECT_TRUE(solid);
    // Opaque mode paints the cell in the background colour.
    oapiColourFill(s, 0);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, 100, 40, "A", 1);
    // The cell's top left corner is white although the letter's ink need not reach it; the pixel
    // to its left is untouched.
    EXPECT_EQ(px(s, 100, 40), 0xFFFFFFu);
    EXPECT_EQ(px(s, 99, 40), 0u);
    // Text at the edges is clipped, and a length past the text's end is cut.
    EXPECT_TRUE(TextOutA(dc, 290, 70, "WWWW", 400));
    EXPECT_TRUE(TextOutA(dc, -50, -10, "WWWW", 4));
    // Adding a glyph's width to this position would pass the largest int. The call still succeeds,
    // with nothing to draw on the surface.
    EXPECT_TRUE(TextOutA(dc, 2147483600, 2147483600, "WWWW", 4));
    EXPECT_FALSE(TextOutA(dc, 0, 0, nullptr, 3));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(font));
    oapiReleaseDC(s, dc);
    EXPECT_FALSE(TextOutA(dc, 0, 0, "X", 1));  // released
    oapiDestroySurface(s);
}

TEST(Draw, RectanglesAndLinesUseThePenAndBrush) {
    SURFHANDLE s = oapiCreateSurface(40, 40);
    HDC dc = oapiGetDC(s);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // The rectangle covers pixels 10 to 19 both ways, the pen on its border and the brush within.
    EXPECT_TRUE(Rectangle(dc, 10, 10, 20, 20));
    EXPECT_EQ(px(s, 10, 10), 0xFF0000u);  // outline
    EXPECT_EQ(px(s, 19, 19), 0xFF0000u);
    EXPECT_EQ(px(s, 20, 20), 0u);  // right and bottom excluded
    EXPECT_EQ(px(s, 15, 15), 0x0000FFu);
    EXPECT_FALSE(DeleteObject(brush));  // still selected
    // Selecting the stock brush frees the blue one for deletion, and it leaves the rectangles
    // drawn from here on hollow.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    // The width, from the smallest int to the largest, does not fit an int. Only the top edge, at
    // row 38, crosses the surface.
    EXPECT_TRUE(Rectangle(dc, -2147483647 - 1, 38, 2147483647, 2147483647));  // no overflow
    EXPECT_EQ(px(s, 20, 38), 0xFF0000u);
    // Position plus size exceeds an int in this fill and in the blit below, which also copies the
    // surface onto itself. Both count as done though they lie wholly outside.
    EXPECT_TRUE(sim::colourFill(s, 0, 2147483000, 2147483000, 2147483647, 2147483647));
    EXPECT_TRUE(sim::blit(s, s, -2147483647, 2147483647, 2147483647, -2147483647, 2147483647, 2147483647));
    // Wipes rows 38 and 39, and with them the red edge left by the huge rectangle.
    oapiColourFill(s, 0, 0, 38, 40, 2);
    EXPECT_TRUE(Rectangle(dc, 30, 30, 60, 60));  // clipped
    EXPECT_EQ(px(s, 30, 35), 0xFF0000u);
    EXPECT_EQ(px(s, 35, 35), 0u);  // hollow
    MoveToEx(dc, 0, 5, nullptr);
    EXPECT_TRUE(LineTo(dc, 8, 5));
    EXPECT_EQ(px(s, 0, 5), 0xFF0000u);
    EXPECT_EQ(px(s, 7, 5), 0xFF0000u);
    EXPECT_EQ(px(s, 8, 5), 0u);  // end point excluded
    // Far-away end points are clipped, whatever their size.
    MoveToEx(dc, 0, 39, nullptr);
    EXPECT_TRUE(LineTo(dc, 2000000000, 39));
    EXPECT_EQ(px(s, 39, 39), 0xFF0000u);
    MoveToEx(dc, -2147483647, -2147483647, nullptr);
    // The two ends are further apart than an int can hold, yet the clipped line must keep its
    // slope and pass through every point with x = y, such as (25, 25).
    EXPECT_TRUE(LineTo(dc, 2147483647, 2147483647));
    EXPECT_EQ(px(s, 25, 25), 0xFF0000u);
    MoveToEx(dc, -100, -5, nullptr);
    EXPECT_TRUE(LineTo(dc, 100, -5));  // wholly outside
    (void)oldBrush;
    oapiReleaseDC(s, dc);
    DeleteObject(pen);
    oapiDestroySurface(s);
}

TEST(Draw, PngFilesAreWrittenAndReadBack) {
    SURFHANDLE s = oapiCreateSurface(5, 3);
    oapiColourFill(s, oapiGetColour(1, 2, 3));
    // Unequal sides and one odd pixel in the last corner make a swapped width and height, a
    // flipped image or a changed channel order show up after reading back.
    oapiColourFill(s, oapiGetColour(200, 100, 50), 4, 2, 1, 1);
    TempFolder tmp("orlaq-draw");
    ASSERT_FALSE(tmp.path().empty());
    std::string file = tmp.file("surface.png");
    ASSERT_TRUE(sim::writePNG(s, file));
    SURFHANDLE back = sim::readPNG(file);
    ASSERT_TRUE(back);
    int w = 0, h = 0;
    ASSERT_TRUE(sim::surfaceSize(back, w, h));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(px(back, 0, 0), 0x010203u);
    EXPECT_EQ(px(back, 4, 2), 0xC86432u);
    EXPECT_FALSE(sim::writePNG(nullptr, file));
    EXPECT_FALSE(sim::writePNG(s, "/nonexistent-dir/x.png"));
    std::string bad = tmp.write("bad.png", "not a png");
    EXPECT_EQ(sim::readPNG(bad), nullptr);
}

// An 8-bit palette BMP, 3 x 2 pixels, bottom-up rows padded to 4 bytes.
void writeBmp(const std::string& file) {
    // 14 bytes of file header and 40 of info header make 54; two palette entries of 4 bytes and
    // two padded rows of 4 bring the file to 70.
    unsigned char f[54 + 4 * 2 + 8] = {0};
    // Stores the value lowest byte first, as the format wants, whatever the byte order of the
    // machine.
    auto le32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; i++) f[at + i] = (unsigned char)(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    le32(2, sizeof f);
    // The pixels start at 62, right after the palette. The positive height written at 22 is what
    // makes the rows run bottom-up.
    le32(10, 54 + 8);
    le32(14, 40);
    le32(18, 3);
    le32(22, 2);
    f[26] = 1;
    f[28] = 8;
    le32(46, 2);
    // palette: 0 = (53, 65, 53), 1 = (24, 158, 41), stored B, G, R, 0
    unsigned char pal[8] = {53, 65, 53, 0, 41, 158, 24, 0};
    std::memcpy(f + 54, pal, 8);
    unsigned char rows[8] = {0, 1, 0, 0, 1, 1, 1, 0};  // bottom row, then top row
    std::memcpy(f + 62, rows, 8);
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<char*>(f), sizeof f);
}

TEST(Draw, BitmapResourcesLoadFromTheModulesResourceFolder) {
    TempFolder tmp("orlaq-draw");
    const std::string& dir = tmp.path();
    ASSERT_FALSE(dir.empty());
    mkdir((dir + "/Panel.res").c_str(), 0755);
    writeBmp(dir + "/Panel.res/101.bmp");
    auto m = std::make_unique<sim::Module>();
    m->name = "Panel";
    m->path = dir + "/Panel.so";
    // The handle is the module's own address, taken before the move below empties m; the world's
    // table then owns the module.
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(m.get());
    sim::world().modules["Panel"] = std::move(m);
    HBITMAP bmp = LoadBitmapA(inst, MAKEINTRESOURCE(101));
    ASSERT_TRUE(bmp);
    SURFHANDLE s = oapiCreateSurface(bmp, true);
    ASSERT_TRUE(s);
    // Index 1 is 24, 158, 41, or 0x189E29. Finding it at the top although the file stores that row
    // last shows that the rows were turned over.
    EXPECT_EQ(px(s, 0, 0), 0x189E29u);  // top row: 1 1 1
    EXPECT_EQ(px(s, 0, 1), 0x354135u);  // bottom row: 0 1 0
    EXPECT_EQ(px(s, 1, 1), 0x189E29u);
    EXPECT_FALSE(DeleteObject(bmp));  // released with the surface
    // A number without a file, a name that is a path leading out of the folder, and a null module
    // all give no bitmap.
    EXPECT_EQ(LoadBitmapA(inst, MAKEINTRESOURCE(102)), nullptr);
    EXPECT_EQ(LoadBitmapA(inst, "../../etc/passwd"), nullptr);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(101)), nullptr);
    EXPECT_EQ(oapiCreateSurface(static_cast<HBITMAP>(nullptr)), nullptr);
}

TEST(Draw, HudFrameGetsThePaintSpecTheHudObjectsAndTheVesselsTexts) {
    TestVessel* tv = nullptr;
    sim::Vessel* v = addVessel("Pilot", &tv);
    sim::setHudSize(640, 480);
    int calls = 0;
    // The painter captures locals by reference, so it may only run while this test does; drawHUD
    // calls it before returning.
    tv->hud = [&](int mode, const HUDPAINTSPEC* hps, HDC dc) {
        calls++;
        EXPECT_EQ(mode, HUD_SURFACE);
        EXPECT_EQ(hps->W, 640);
        EXPECT_EQ(hps->H, 480);
        EXPECT_EQ(hps->CX, 320);
        EXPECT_EQ(hps->CY, 240);
        EXPECT_GT(hps->Markersize, 0);
        sim::drawStandardHUD(v, mode, hps, dc);  // left out of the texts
        Rectangle(dc, 10, 10, 20, 20);
        // A painter's own font, and the HUD's selected back.
        HFONT mine = CreateFontA(12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        // SelectObject hands back the object it replaces, so the HUD's font comes out here and
        // mine when the HUD's is put back.
        HGDIOBJ hudFont = SelectObject(dc, mine);
        ASSERT_TRUE(hudFont);
        EXPECT_EQ(SelectObject(dc, hudFont), mine);
        EXPECT_TRUE(DeleteObject(mine));
        // The delete reports success but has no effect: the next line selects the font again and
        // gets the same one back as the current font.
        EXPECT_TRUE(DeleteObject(hudFont));  // the host's own: kept
        EXPECT_EQ(SelectObject(dc, hudFont), hudFont);
        // The row is 480 / 60 * 15 = 120, the y expected in the recorded text.
        TextOutA(dc, 5, (hps->H / 60) * 15, "MESSAGE", 7);
    };
    sim::world().hudMode = HUD_SURFACE;
    sim::HudFrame frame;
    ASSERT_TRUE(sim::drawHUD(v, &frame));
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(frame.texts.size(), 1u);
    EXPECT_EQ(frame.texts[0].text, "MESSAGE");
    EXPECT_EQ(frame.texts[0].y, 120);
    // HUD pen outline, hollow inside, on a black ground.
    EXPECT_EQ(px(frame.surf, 10, 10), 0x00FF00u);
    EXPECT_EQ(px(frame.surf, 15, 15), 0u);
    Box ink = inkBox(frame.surf, 0);
    // The small rectangle's outline is only 36 pixels, so more than 100 needs other drawing as
    // well.
    EXPECT_GT(ink.n, 100);
    TempFolder tmp("orlaq-draw");
    std::string file = tmp.file("frame-hud.png");
    EXPECT_TRUE(sim::writePNG(frame.surf, file));
    sim::world().hudMode = HUD_NONE;
    // With the HUD off the painter is not called, and the reused frame loses the text of the draw
    // before.
    EXPECT_FALSE(sim::drawHUD(v, &frame));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(frame.texts.empty());
}

}  // namespace
