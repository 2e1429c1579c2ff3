// DDS textures: each pixel format the host reads decodes to its exact
// pixels; broken or unsupported files are refused with the reason and never
// read past their end (every fixture is exactly as long as its bytes); the
// host loads textures from DDS files and reports a texture it cannot find
// or read.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "sim/host.h"
#include "sim/tests/dds_fixture.h"
#include "tests/support/temp_folder.h"

using namespace ddstest;

namespace {

// Feeds DDS bytes built in memory to the decoder and compares pixels or error text with tables,
// then loads textures through the host from a temporary folder. The first two tests go through
// decode(), which bundles the decoder's verdict, image and message in one value for each row. The
// last test needs the world reset onto its folder before it asks for a texture, and reads failures
// from the world's list of reports.
struct Decoded {
    bool ok;
    sim::DdsImage img;
    std::string error;
};
Decoded decode(const Bytes& b) {
    Decoded d;
    // A copy of exactly the file's length, so that a read past it is caught.
    std::unique_ptr<unsigned char[]> exact(new unsigned char[b.size() ? b.size() : 1]);
    // The vector itself may have spare capacity behind its last byte, where a memory checker could
    // miss an overrun.
    std::copy(b.begin(), b.end(), exact.get());
    // An empty file is passed as a null pointer with length 0, so the decoder has to check the
    // length before it reads. The buffer is freed on return, while the pixels live on in the
    // image's own vector.
    d.ok = sim::decodeDDS(b.empty() ? nullptr : exact.get(), b.size(), d.img, d.error);
    return d;
}

// 0xE4 per row: pixel x of each row takes colour x of the block.
const Bytes kIndicesByColumn = {0xE4, 0xE4, 0xE4, 0xE4};

// Joins the parts in the order given, so that a compressed block can be written as alphas,
// endpoint colours and indices.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(DdsReader, DecodesEachPixelFormatExactly) {
    Format argb;
    // The default format has no alpha mask; setting one makes the top byte count as alpha.
    argb.a = 0xFF000000;
    // Red sits in the lowest byte here, so the bytes 11 22 33 40 must come out as 0x40112233.
    Format abgr{nullptr, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000};
    Format rgb24{nullptr, 24};
    // Five bits widen to eight over the full range: blue 16 of 31 becomes 0x84, not 0x80.
    Format r5g6b5{nullptr, 16, 0xF800, 0x07E0, 0x001F, 0};
    Format a1r5g5b5{nullptr, 16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    Format dxt1{"DXT1"}, dxt3{"DXT3"}, dxt5{"DXT5"};
    // DXT5: alphas 255 and 0 and the six between, pixel i taking index i % 8.
    Bytes dxt5Alpha = {255, 0};
    uint64_t bits = 0;
    // Three bits for each pixel, pixel 0 lowest: indices 0, 1 and 2 make the first byte 0x88.
    // Sixteen pixels fill 48 bits, which the next loop writes as six bytes, low byte first.
    for (int i = 0; i < 16; i++) bits |= (uint64_t)(i % 8) << (3 * i);
    for (int i = 0; i < 6; i++) dxt5Alpha.push_back((unsigned char)(bits >> (8 * i)));
    // The steps between are sevenths, rounded down: index 2 is 6 * 255 / 7 = 218 and index 7 is
    // 255 / 7 = 36.
    const uint32_t dxt5Table[8] = {255, 0, 218, 182, 145, 109, 72, 36};
    // With the first alpha not above the second: four between, then 0 and 255.
    Bytes dxt5Six = dxt5Alpha;
    // Swapping just the endpoints keeps the index bits, so any change in the result comes from the
    // other alpha mode.
    std::swap(dxt5Six[0], dxt5Six[1]);
    // The steps are now fifths of 255: 51, 102, 153 and 204.
    const uint32_t dxt5SixTable[8] = {0, 255, 51, 102, 153, 204, 0, 255};
    std::vector<uint32_t> dxt5Want, dxt5SixWant, dxt3Want;
    for (int i = 0; i < 16; i++) {
        dxt5Want.push_back((dxt5Table[i % 8] << 24) | 0xFFFFFF);
        dxt5SixWant.push_back((dxt5SixTable[i % 8] << 24) | 0xFFFFFF);
        // The byte 0xF0 holds alpha 0 for the even pixel and 15, widened to 255, for the odd one.
        // The endpoints are black then white, an order that means three colours in DXT1; index 2
        // must still be a third of white, 0x55, and not the average 0x7F.
        dxt3Want.push_back((i % 2 ? 0xFF000000u : 0u) | 0x555555);
    }
    std::vector<uint32_t> fourColours, threeColours;
    for (int y = 0; y < 4; y++) {
        // Red and blue endpoints, then the two mixes at thirds: 2 * 255 / 3 = 170 = 0xAA of the
        // nearer colour and 0x55 of the other.
        for (uint32_t c : {0xFFFF0000u, 0xFF0000FFu, 0xFFAA0055u, 0xFF5500AAu}) fourColours.push_back(c);
        // Index 2 is the plain average, 255 / 2 = 127 = 0x7F, and index 3 has zero alpha as well
        // as zero colour.
        for (uint32_t c : {0xFF0000FFu, 0xFFFF0000u, 0xFF7F007Fu, 0x00000000u}) threeColours.push_back(c);
    }
    const struct {
        const char* what;
        Bytes file;
        int w, h;
        std::vector<uint32_t> want;  // 0xAARRGGBB, rows from the top
    } cases[] = {
        {"X8R8G8B8: the unused byte is no alpha", file(2, 1, Format(), {0x33, 0x22, 0x11, 0x00, 0x66, 0x55, 0x44, 0x7F}),
         2, 1, {0xFF112233, 0xFF445566}},
        {"A8R8G8B8", file(1, 1, argb, {0x33, 0x22, 0x11, 0x80}), 1, 1, {0x80112233}},
        {"A8B8G8R8", file(1, 1, abgr, {0x11, 0x22, 0x33, 0x40}), 1, 1, {0x40112233}},
        {"R8G8B8, rows of 9 bytes unpadded",
         file(3, 2, rgb24, {0x33, 0x22, 0x11, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0x80, 0x80}), 3, 2,
         {0xFF112233, 0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080}},
        {"R5G6B5, channels widened to 8 bits", file(3, 1, r5g6b5, {0x00, 0xF8, 0xE0, 0x07, 0x10, 0x00}), 3, 1,
         {0xFFFF0000, 0xFF00FF00, 0xFF000084}},
        {"A1R5G5B5", file(2, 1, a1r5g5b5, {0x00, 0xFC, 0xE0, 0x03}), 2, 1, {0xFFFF0000, 0x0000FF00}},
        {"DXT1, four colours (first endpoint above the second)",
         file(4, 4, dxt1, concat({{0x00, 0xF8, 0x1F, 0x00}, kIndicesByColumn})), 4, 4, fourColours},
        {"DXT1, three colours and transparent black",
         file(4, 4, dxt1, concat({{0x1F, 0x00, 0x00, 0xF8}, kIndicesByColumn})), 4, 4, threeColours},
        {"DXT3: 4-bit alphas, always four colours",
         file(4, 4, dxt3, concat({Bytes(8, 0xF0), {0x00, 0x00, 0xFF, 0xFF}, Bytes(4, 0xAA)})), 4, 4, dxt3Want},
        {"DXT5: interpolated alphas", file(4, 4, dxt5, concat({dxt5Alpha, {0xFF, 0xFF, 0x00, 0x00}, Bytes(4, 0)})), 4, 4,
         dxt5Want},
        {"DXT5: four alphas between the two, then 0 and 255",
         file(4, 4, dxt5, concat({dxt5Six, {0xFF, 0xFF, 0x00, 0x00}, Bytes(4, 0)})), 4, 4, dxt5SixWant},
        {"DXT1 of 5 x 1: two blocks, the second's first column",
         file(5, 1, dxt1, concat({{0xFF, 0xFF, 0, 0}, Bytes(4, 0), {0x00, 0xF8, 0x1F, 0x00}, Bytes(4, 0)})), 5, 1,
         {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF0000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Decoded d = decode(c.file);
        // Stops the whole test at the first row that is refused, with the decoder's reason in the
        // output.
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.img.w, c.w);
        EXPECT_EQ(d.img.h, c.h);
        // Compares the number of pixels too, so the unused columns of the 5 x 1 image's second
        // block must have been cut off.
        EXPECT_EQ(d.img.px, c.want);
    }
}

TEST(DdsReader, RefusesBrokenAndUnsupportedFilesSayingWhy) {
    Bytes shortHeader = header(4, 4, Format());
    // One byte less than a full header, which is the 4-byte signature plus 124 bytes.
    shortHeader.resize(127);
    Bytes badSize = header(4, 4, Format());
    // The header's size field starts at byte 4, low byte first, so 124 becomes 100.
    badSize[4] = 100;
    Bytes luminance = file(1, 1, Format(), {0, 0, 0, 0});
    // Byte 80 is the low byte of the pixel format flags, after the signature, 72 bytes of header
    // fields and the format's own size.
    luminance[80] = 0x00;  // pixel format flags: neither RGB nor FourCC
    luminance[82] = 0x02;
    Bytes cut = plain(2, 2, 0x123456);
    // Four pixels of 4 bytes need 16 bytes; 15 remain.
    cut.pop_back();
    const struct {
        const char* what;
        Bytes file;
        const char* says;
    } cases[] = {
        {"nothing", {}, "not a DDS file"},
        {"a PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, "not a DDS file"},
        {"a header cut short", shortHeader, "cut short (127 of 128"},
        {"a header of the wrong size", badSize, "wrong size (100"},
        {"no width", file(0, 4, Format(), {}), "0 x 4 pixels"},
        {"too wide", header(4097, 1, Format()), "4097 x 1 pixels"},
        {"a cube map", header(4, 4, Format(), 0x200 | 0xFE00), "cube maps"},
        {"the extended header", file(4, 4, Format{"DX10"}, Bytes(64, 0)), "DX10"},
        {"another compression", file(4, 4, Format{"ATI2"}, Bytes(64, 0)), "'ATI2' is not read"},
        {"8 bits a pixel", file(1, 1, Format{nullptr, 8, 0xE0, 0x1C, 0x03, 0}, {0}), "8 bits a pixel"},
        {"a mask in two runs", file(1, 1, Format{nullptr, 32, 0xF0F0, 0, 0, 0}, Bytes(4, 0)), "one run of bits"},
        {"a mask beyond the pixel", file(1, 1, Format{nullptr, 16, 0xFF0000, 0xFF00, 0xFF, 0}, Bytes(2, 0)),
         "one run of bits"},
        {"no colour masks", file(1, 1, Format{nullptr, 32, 0, 0, 0, 0}, Bytes(4, 0)), "without colour masks"},
        {"neither RGB nor compressed", luminance, "neither RGB nor DXT"},
        {"pixels one byte short", cut, "ends inside its pixels (16 bytes needed, 15 there)"},
        {"a block short", file(8, 4, Format{"DXT1"}, Bytes(15, 0)), "(16 bytes needed, 15 there)"},
        {"a large header and no pixels", header(4096, 4096, Format{"DXT5"}), "16777216 bytes needed, 0 there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Decoded d = decode(c.file);
        EXPECT_FALSE(d.ok);
        // Looks for a part of the message, so the wording around it may change, but the numbers in
        // the table must stay.
        EXPECT_NE(d.error.find(c.says), std::string::npos) << d.error;
        // A refusal has to leave no pixels and no width, so a caller cannot take a half-read image
        // for a usable one.
        EXPECT_TRUE(d.img.px.empty());
        EXPECT_EQ(d.img.w, 0);
    }
}

// A mesh's textures and an exhaust texture come from DDS files under
// Textures\ (names matched ignoring case); a missing or unreadable one gives
// no surface and a report that names it and what asked for it, once for a
// mesh's texture.
TEST(DdsTextures, LoadFromTheTreeAndReportWhatIsMissing) {
    TempFolder root("orlaq-dds");
    // Without a folder the writes below would have no proper place to go, so the test ends here.
    ASSERT_FALSE(root.path().empty());
    sim::resetWorld(root.path());
    root.write("Textures/Orlaq/Panel.dds", text(plain(2, 2, 0x3A3E42)));
    root.write("Textures/Orlaq/Glow.dds", text(plain(1, 1, 0xFFEE00)));
    root.write("Textures/Orlaq/Picture.dds", "\x89PNG\r\n\x1a\n");
    auto m = std::make_unique<sim::Mesh>();
    m->name = "Orlaq\\Fixture";
    // Asks for the first file in another case and with a backslash, unlike the path written above.
    // The second does not exist and the third is no DDS file.
    m->textures = {"orlaq\\PANEL.dds", "Orlaq\\Gone.dds", "Orlaq\\Picture.dds"};
    // Taken before the move: the mesh keeps its address when the world becomes its owner, but m is
    // null afterwards.
    MESHHANDLE h = m.get();
    sim::world().meshes.push_back(std::move(m));

    // Texture numbers start at 1, so 1 means the first entry of the mesh's list.
    SURFHANDLE panel = oapiGetTextureHandle(h, 1);
    ASSERT_TRUE(panel);
    int w = 0, hh = 0;
    ASSERT_TRUE(sim::surfaceSize(panel, w, hh));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(hh, 2);
    DWORD c = 0;
    ASSERT_TRUE(sim::surfacePixel(panel, 1, 1, c));
    // The colour comes back without the opaque alpha that the decoder gives such a pixel.
    EXPECT_EQ(c, 0x3A3E42u);
    EXPECT_TRUE(sim::world().reports.empty());

    // The second round must fail again without adding reports.
    for (int twice = 0; twice < 2; twice++) {
        EXPECT_EQ(oapiGetTextureHandle(h, 2), nullptr);
        EXPECT_EQ(oapiGetTextureHandle(h, 3), nullptr);
    }
    // Exhaust names come without an extension; the report for Smoke below shows that the host adds
    // folder and ending. The cast is needed because the function takes a non-const string.
    SURFHANDLE glow = oapiRegisterExhaustTexture(const_cast<char*>("Orlaq\\Glow"));
    EXPECT_TRUE(glow);
    // Registering a name again returns the surface already loaded.
    EXPECT_EQ(oapiRegisterExhaustTexture(const_cast<char*>("Orlaq\\Glow")), glow);
    EXPECT_EQ(oapiRegisterExhaustTexture(const_cast<char*>("Orlaq\\Smoke")), nullptr);
    EXPECT_EQ(oapiRegisterExhaustTexture(const_cast<char*>("Orlaq\\Smoke")), nullptr);

    const auto& r = sim::world().reports;
    // Two from the mesh and two from the repeated Smoke registration. The check must end the test
    // on failure, since the entries are indexed below.
    ASSERT_EQ(r.size(), 4u);  // a mesh's texture once, each exhaust registration
    EXPECT_EQ(r[0].file, "Textures\\Orlaq\\Gone.dds");
    EXPECT_EQ(r[0].text, "texture not found (named by mesh Orlaq\\Fixture)");
    EXPECT_EQ(r[1].file, "Textures\\Orlaq\\Picture.dds");
    EXPECT_NE(r[1].text.find("not read (named by mesh Orlaq\\Fixture): not a DDS file"), std::string::npos);
    EXPECT_EQ(r[2].file, "Textures\\Orlaq\\Smoke.dds");
    EXPECT_EQ(r[2].text, "texture not found (named by an exhaust)");
    EXPECT_EQ(r[3].file, r[2].file);
    // Drops the mesh, surfaces and reports before the folder object goes out of scope; r must not
    // be used after this.
    sim::resetWorld(std::string());
}

}  // namespace
