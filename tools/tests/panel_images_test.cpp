// The cockpit panel images and textures: the generator draws exactly what
// the source tree keeps, and the shipped textures are all its own; each
// module's bitmaps load through LoadBitmapA (8 bits with a palette) with
// their sizes, ground colour, ink colours and layout; the cockpit meshes'
// textures load from their DDS files with their windows plain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/host_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<unsigned char> bytesOf(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Every file under a folder, as paths relative to it, sorted.
std::vector<std::string> filesUnder(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) out.push_back(std::filesystem::relative(it->path(), dir).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(PanelImages, TheGeneratorDrawsWhatTheSourceTreeKeeps) {
    TempFolder tmp{"orlaq-panels"};
    ASSERT_FALSE(tmp.path().empty());
    std::string cmd = std::string("'") + ORLAQ_GEN_PANELS + "' '" + tmp.path() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::vector<std::string> made = filesUnder(tmp.path());
    ASSERT_FALSE(made.empty());
    for (const std::string& f : made) {
        std::vector<unsigned char> bytes = bytesOf(tmp.path() + "/" + f), kept = bytesOf(std::string(ORLAQ_SOURCE_DIR) + "/" + f);
        if (f.size() > 4 && f.compare(f.size() - 4, 4, ".bmp") == 0) {
            ASSERT_GT(bytes.size(), 54u) << f;
            EXPECT_EQ(bytes[28], 8) << f << ": 8 bits a pixel";
        }
        EXPECT_TRUE(bytes == kept) << f << " differs from what the generator draws: run the panel-images target";
    }
    // Nothing stale: the shipped textures are exactly those the generator writes.
    std::vector<std::string> shipped;
    for (const std::string& f : filesUnder(std::string(ORLAQ_SOURCE_DIR) + "/data/Textures"))
        shipped.push_back("data/Textures/" + f);
    std::vector<std::string> madeTextures;
    for (const std::string& f : made)
        if (f.rfind("data/Textures/", 0) == 0) madeTextures.push_back(f);
    EXPECT_EQ(shipped, madeTextures);
}

// The cockpit meshes' painted textures come from the installation tree:
// dark, plain windows where the areas paint, the panel around them.
class CockpitTextures : public HostTest {};

TEST_F(CockpitTextures, LoadWithTheirWindowsPlain) {
    const struct {
        const char* mesh;
        int texture;
        RECT area;  // a painted area's rectangle
    } cases[] = {
        {"Orlaq\\SkivraVC", 10, {98, 58, 359, 75}},     // main tank bar
        {"Orlaq\\SkivraVC", 10, {40, 466, 249, 506}},   // second receiver's frequency
        {"Orlaq\\SkivraVC", 20, {260, 37, 460, 187}},   // cargo list
        {"Orlaq\\dovraneVC", 13, {358, 176, 495, 197}}, // heat flux scale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + " " + std::to_string(c.texture));
        MESHHANDLE m = oapiLoadMeshGlobal(c.mesh);
        ASSERT_TRUE(m);
        SURFHANDLE t = oapiGetTextureHandle(m, (DWORD)c.texture);
        ASSERT_TRUE(t);
        DWORD inside = 0, corner = 0, outside = 0;
        ASSERT_TRUE(sim::surfacePixel(t, (int)c.area.left, (int)c.area.top, corner));
        int plain = 0;
        for (LONG y = c.area.top; y < c.area.bottom; y++)
            for (LONG x = c.area.left; x < c.area.right; x++)
                if (sim::surfacePixel(t, (int)x, (int)y, inside) && inside == corner) plain++;
        EXPECT_EQ(plain, (c.area.right - c.area.left) * (c.area.bottom - c.area.top));
        ASSERT_TRUE(sim::surfacePixel(t, (int)c.area.left - 3, (int)c.area.top - 3, outside));
        EXPECT_NE(outside, corner);  // the panel is lighter than the window
        EXPECT_LT(corner & 0xFF, 0x30u);
    }
}

class PanelBitmaps : public HostTest {
protected:
    // The image of resource id of a module, as the module loads it.
    SURFHANDLE Load(const char* module, int id) {
        std::string error;
        sim::Module* m = sim::loadModule(module, error);
        EXPECT_TRUE(m) << error;
        if (!m) return nullptr;
        HBITMAP bmp = LoadBitmapA(m->initHandle, MAKEINTRESOURCE(id));
        EXPECT_TRUE(bmp) << module << " " << id;
        return bmp ? oapiCreateSurface(bmp, true) : nullptr;
    }
    // How many pixels of the rectangle are exactly the colour.
    static int Count(SURFHANDLE s, DWORD rgb, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                DWORD c = 0;
                if (sim::surfacePixel(s, x, y, c) && c == rgb) n++;
            }
        return n;
    }
};

const DWORD kGround = 0x354135;  // (53, 65, 53)

TEST_F(PanelBitmaps, LampImagesHaveTheirSizeGroundFrameAndWords) {
    const struct {
        const char* module;
        int id, w, h;
        DWORD ink;
        bool words;
    } cases[] = {
        {"Skivra", 101, 61, 31, 0x189E29, false},  {"Skivra", 102, 61, 31, 0x189E29, true},
        {"Skivra", 103, 61, 31, 0xFFF200, true},   {"Dovrane", 1001, 55, 28, 0x16A528, false},
        {"Dovrane", 1002, 55, 28, 0x16A528, true}, {"Dovrane", 1003, 55, 28, 0xFFFC00, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + std::to_string(c.id));
        SURFHANDLE s = Load(c.module, c.id);
        ASSERT_TRUE(s);
        int w = 0, h = 0;
        sim::surfaceSize(s, w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(Count(s, kGround, 0, h - 1, w, h), w);  // the ground shows at the edge
        int inside = Count(s, c.ink, 3, 3, w - 3, h - 3);
        if (c.words) {
            // A frame one pixel in, and the words inside it.
            EXPECT_EQ(Count(s, c.ink, 1, 1, w - 1, 2), w - 2);
            EXPECT_EQ(Count(s, c.ink, 1, h - 2, w - 1, h - 1), w - 2);
            EXPECT_EQ(Count(s, c.ink, 1, 1, 2, h - 1), h - 2);
            EXPECT_GT(inside, 60);
        } else {
            EXPECT_EQ(inside, 0);  // blank in the middle
        }
    }
    // The Dovrane's blank lamp: arcs in the two upper corners only.
    SURFHANDLE blank = Load("Dovrane", 1001);
    ASSERT_TRUE(blank);
    EXPECT_GT(Count(blank, kGround, 0, 0, 55, 28), 55 * 28 - 40);
    EXPECT_LT(Count(blank, kGround, 0, 0, 9, 9), 81);
    EXPECT_LT(Count(blank, kGround, 46, 0, 55, 9), 81);
    EXPECT_EQ(Count(blank, kGround, 0, 14, 55, 28), 55 * 14);
}

TEST_F(PanelBitmaps, TheDigitStripHasEachDigitInItsOwnBlock) {
    SURFHANDLE s = Load("Dovrane", 1000);
    ASSERT_TRUE(s);
    int w = 0, h = 0;
    sim::surfaceSize(s, w, h);
    EXPECT_EQ(w, 70);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(Count(s, kGround, 0, 9, 70, 10), 70);  // below the 6 x 9 blocks
    for (int d = 0; d < 10; d++) {
        EXPECT_LT(Count(s, kGround, 7 * d, 0, 7 * d + 6, 9), 54 - 5) << d;  // inked
        EXPECT_EQ(Count(s, kGround, 7 * d + 6, 0, 7 * d + 7, 10), 10) << d;  // the gap between blocks
    }
    EXPECT_GT(Count(s, 0x16A528, 0, 0, 70, 10), 20);
}

TEST_F(PanelBitmaps, AMissingResourceGivesNoBitmap) {
    std::string error;
    sim::Module* m = sim::loadModule("Skivra", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(LoadBitmapA(m->initHandle, MAKEINTRESOURCE(104)), nullptr);
    EXPECT_EQ(LoadBitmapA(m->initHandle, "../101"), nullptr);
}

}  // namespace
