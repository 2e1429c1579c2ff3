// DDS textures as the simulator's meshes name them: the top image of an
// uncompressed RGB or RGBA file (16, 24 or 32 bits a pixel, any contiguous
// channel masks) or of a DXT1, DXT3 or DXT5 compressed one. Every read is
// checked against the file's size first; anything else is refused with the
// reason.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sim/host.h"

namespace sim {
namespace {

// Turns the top image of a DDS file in memory into rows of 0xAARRGGBB pixels. decodeDDS checks the
// signature, header, size and kind, then passes the bytes to the uncompressed or the block decoder
// as the pixel format flags say. Each decoder works out how many bytes it needs and compares that
// with the file before it allocates or reads pixels. Failures go through refuse, which sets the
// reason and returns false, and the caller then gets an empty image.
const size_t kHeaderEnd = 128;  // "DDS " and the 124-byte header
const int kMaxSide = 4096;      // the largest texture side the host takes

// Where the header's fields are in the file, and the pixel format's within
// it; the sizes the header and its pixel format give of themselves.
const size_t kSizeAt = 4, kHeightAt = 12, kWidthAt = 16, kPixelFormatAt = 76, kCaps2At = 112;
// These offsets count from the start of the pixel format, not of the file.
const size_t kPfFlagsAt = 4, kPfFourCCAt = 8, kPfBitsAt = 12, kPfMasksAt = 16;
const uint32_t kHeaderSize = 124, kPixelFormatSize = 32;

const uint32_t kPfAlphaPixels = 0x1, kPfFourCC = 0x4, kPfRgb = 0x40;
const uint32_t kCaps2CubeMap = 0x200, kCaps2Volume = 0x200000;

// Built byte by byte, so the result depends on neither the host's byte order nor the alignment of
// the pointer.
uint32_t le32(const unsigned char* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
uint32_t le16(const unsigned char* p) { return (uint32_t)p[0] | ((uint32_t)p[1] << 8); }

// Packs the letters just as le32 reads them from the file, first letter lowest, so codes compare
// as plain numbers.
uint32_t fourCC(const char* s) { return le32(reinterpret_cast<const unsigned char*>(s)); }

// A FourCC as text for a report, unprintable bytes as '?'.
std::string fourCCText(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; i++) {
        char c = (char)((v >> (8 * i)) & 0xFF);
        s += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return s;
}

// One channel of an uncompressed pixel: where its mask sits and how wide it is.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t max = 0;  // the mask's largest value once shifted down

    // Accepts a mask only if its bits are contiguous. 0x7E0 shifts down by 5 to 0x3F, and 0x3F &
    // 0x40 is 0, so it passes; 0x5 gives 5 & 6 = 4 and is refused.
    bool set(uint32_t m) {
        mask = m;
        // A zero mask means the channel is absent. It must leave here, as the loop below would
        // never find a set bit.
        if (!m) return true;
        while (!((m >> shift) & 1)) shift++;
        uint64_t v = (uint64_t)m >> shift;
        if (v & (v + 1)) return false;  // not one run of bits
        max = v;
        return true;
    }
    // The channel scaled to 0..255; `absent` when the file has no such channel.
    uint32_t value(uint32_t px, uint32_t absent) const {
        // Also keeps max, which is 0 for an absent channel, from being a divisor.
        if (!mask) return absent;
        // 64 bits are needed because a wide channel times 255 overflows 32. Half of max is added
        // to round to nearest: 16 in a 5-bit channel gives (4080 + 15) / 31 = 132.
        uint64_t v = (px & mask) >> shift;
        return (uint32_t)((v * 255 + max / 2) / max);
    }
};

bool refuse(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// Relies on decodeDDS having checked that the file holds a whole header, since the size
// subtraction is unsigned, and having set the image's width and height.
bool decodeUncompressed(const unsigned char* data, size_t size, const unsigned char* pf, DdsImage& img,
                        std::string& error) {
    const uint32_t flags = le32(pf + kPfFlagsAt), bits = le32(pf + kPfBitsAt);
    if (bits != 16 && bits != 24 && bits != 32)
        return refuse(error, "an uncompressed DDS of " + std::to_string(bits) + " bits a pixel is not read");
    Channel r, g, b, a;
    // Shifting a 32-bit one by 32 is undefined, so that depth has its own case.
    const uint32_t fits = bits == 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
    const unsigned char* m = pf + kPfMasksAt;
    // Without the alpha flag the fourth mask is ignored and the pixels come out opaque.
    const uint32_t masks[4] = {le32(m), le32(m + 4), le32(m + 8), (flags & kPfAlphaPixels) ? le32(m + 12) : 0};
    Channel* channels[4] = {&r, &g, &b, &a};
    for (int k = 0; k < 4; k++) {
        if ((masks[k] & ~fits) || !channels[k]->set(masks[k]))
            return refuse(error, "a DDS channel mask that is not one run of bits within the pixel");
    }
    // One colour mask is enough; the missing colours read as 0.
    if (!r.mask && !g.mask && !b.mask) return refuse(error, "a DDS of RGB pixels without colour masks");
    // Rows are taken as tightly packed: a 24-bit image 3 pixels wide has a pitch of 9 bytes, with
    // no padding.
    const size_t bytes = bits / 8, pitch = (size_t)img.w * bytes, need = pitch * (size_t)img.h;
    if (size - kHeaderEnd < need)
        return refuse(error, "the DDS file ends inside its pixels (" + std::to_string(need) + " bytes needed, " +
                                 std::to_string(size - kHeaderEnd) + " there)");
    img.px.resize((size_t)img.w * img.h);
    for (int y = 0; y < img.h; y++) {
        const unsigned char* row = data + kHeaderEnd + pitch * (size_t)y;
        for (int x = 0; x < img.w; x++) {
            const unsigned char* p = row + bytes * (size_t)x;
            // A 24-bit pixel is read as two bytes and one, because a four-byte read would run past
            // the end on the last pixel.
            uint32_t v = bytes == 2 ? le16(p) : (bytes == 3 ? (le16(p) | ((uint32_t)p[2] << 16)) : le32(p));
            img.px[(size_t)y * img.w + x] = (a.value(v, 255) << 24) | (r.value(v, 0) << 16) | (g.value(v, 0) << 8) |
                                            b.value(v, 0);
        }
    }
    return true;
}

// The four colours of a DXT colour block (0xAARRGGBB); in DXT1's
// three-colour mode (first endpoint not above the second) the fourth is
// transparent black.
void blockColours(const unsigned char* p, bool dxt1, uint32_t out[4]) {
    // The endpoints are compared below as raw 16-bit values, so they are kept alongside their
    // expanded colours.
    const uint32_t c0 = le16(p), c1 = le16(p + 2);
    int rgb[4][3];
    for (int k = 0; k < 2; k++) {
        uint32_t c = k ? c1 : c0;
        uint32_t r5 = (c >> 11) & 31, g6 = (c >> 5) & 63, b5 = c & 31;
        // Repeating the top bits in the low ones spreads the channel over the full range: 31
        // becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132.
        rgb[k][0] = (int)((r5 << 3) | (r5 >> 2));
        rgb[k][1] = (int)((g6 << 2) | (g6 >> 4));
        rgb[k][2] = (int)((b5 << 3) | (b5 >> 2));
    }
    // DXT3 and DXT5 blocks use four colours whatever the order of their endpoints.
    const bool four = !dxt1 || c0 > c1;
    for (int i = 0; i < 3; i++) {
        if (four) {
            // Divisions round down. Endpoint values 255 and 0 give 170 and 85 here, or 127 in the
            // three-colour case.
            rgb[2][i] = (2 * rgb[0][i] + rgb[1][i]) / 3;
            rgb[3][i] = (rgb[0][i] + 2 * rgb[1][i]) / 3;
        } else {
            rgb[2][i] = (rgb[0][i] + rgb[1][i]) / 2;
            rgb[3][i] = 0;
        }
    }
    for (int k = 0; k < 4; k++)
        out[k] = ((k == 3 && !four) ? 0u : 0xFF000000u) | ((uint32_t)rgb[k][0] << 16) | ((uint32_t)rgb[k][1] << 8) |
                 (uint32_t)rgb[k][2];
}

// The 16 alphas of a DXT5 alpha block, in pixel order.
void dxt5Alphas(const unsigned char* p, uint32_t out[16]) {
    const uint32_t a0 = p[0], a1 = p[1];
    uint32_t table[8] = {a0, a1};
    // The order of the endpoints picks the table. With 255 and 0 the six steps between run from
    // 1530 / 7 = 218 down to 255 / 7 = 36; otherwise there are four steps, and the last two
    // entries are fixed at 0 and 255.
    if (a0 > a1) {
        for (int k = 1; k <= 6; k++) table[k + 1] = ((7 - k) * a0 + k * a1) / 7;
    } else {
        for (int k = 1; k <= 4; k++) table[k + 1] = ((5 - k) * a0 + k * a1) / 5;
        table[6] = 0;
        table[7] = 255;
    }
    // The 3-bit indices cross byte boundaries (pixel 2 uses bits 6 to 8), so all six bytes are
    // joined before they are split.
    uint64_t bits = 0;
    for (int i = 0; i < 6; i++) bits |= (uint64_t)p[2 + i] << (8 * i);
    for (int i = 0; i < 16; i++) out[i] = table[(bits >> (3 * i)) & 7];
}

bool decodeCompressed(const unsigned char* data, size_t size, uint32_t code, DdsImage& img, std::string& error) {
    const bool dxt1 = code == fourCC("DXT1"), dxt3 = code == fourCC("DXT3"), dxt5 = code == fourCC("DXT5");
    if (!dxt1 && !dxt3 && !dxt5) {
        if (code == fourCC("DX10")) return refuse(error, "DDS files with the extended (DX10) header are not read");
        return refuse(error, "DDS compression '" + fourCCText(code) + "' is not read (DXT1, DXT3 and DXT5 are)");
    }
    // Partial blocks at the edges are stored whole, so the counts round up: a 5 x 5 DXT1 image
    // takes 2 x 2 blocks, or 32 bytes.
    const size_t blockBytes = dxt1 ? 8 : 16, across = ((size_t)img.w + 3) / 4, down = ((size_t)img.h + 3) / 4;
    const size_t need = across * down * blockBytes;
    if (size - kHeaderEnd < need)
        return refuse(error, "the DDS file ends inside its pixels (" + std::to_string(need) + " bytes needed, " +
                                 std::to_string(size - kHeaderEnd) + " there)");
    img.px.resize((size_t)img.w * img.h);
    for (size_t by = 0; by < down; by++)
        for (size_t bx = 0; bx < across; bx++) {
            const unsigned char* block = data + kHeaderEnd + (by * across + bx) * blockBytes;
            // DXT3 and DXT5 blocks hold 8 bytes of alpha ahead of the colours.
            const unsigned char* colour = dxt1 ? block : block + 8;
            uint32_t colours[4], alphas[16];
            blockColours(colour, dxt1, colours);
            if (dxt5) dxt5Alphas(block, alphas);
            const uint32_t indices = le32(colour + 4);
            for (int i = 0; i < 16; i++) {
                const size_t x = bx * 4 + (size_t)(i % 4), y = by * 4 + (size_t)(i / 4);
                // Edge blocks cover pixels beyond the image, which are dropped.
                if (x >= (size_t)img.w || y >= (size_t)img.h) continue;
                uint32_t c = colours[(indices >> (2 * i)) & 3];
                if (dxt3) {
                    // Two alphas share a byte, the low half first. Times 17 maps 0..15 onto
                    // 0..255, so 8 becomes 136.
                    uint32_t a4 = (block[i / 2] >> (4 * (i % 2))) & 15;
                    c = (c & 0xFFFFFF) | ((a4 * 17) << 24);
                } else if (dxt5) {
                    c = (c & 0xFFFFFF) | (alphas[i] << 24);
                }
                img.px[y * (size_t)img.w + x] = c;
            }
        }
    return true;
}

}  // namespace

bool isDDS(const unsigned char* data, size_t size) { return data && size >= 4 && std::memcmp(data, "DDS ", 4) == 0; }

// On failure the image is empty and error holds the reason; on success error is empty. Bytes after
// the top image are ignored, so files with mipmaps load too.
bool decodeDDS(const unsigned char* data, size_t size, DdsImage& img, std::string& error) {
    img = DdsImage();
    error.clear();
    if (!isDDS(data, size)) return refuse(error, "not a DDS file (it does not begin with \"DDS \")");
    // Must come before any header field is read, and both decoders subtract the header length from
    // the size.
    if (size < kHeaderEnd)
        return refuse(error, "the DDS header is cut short (" + std::to_string(size) + " of " +
                                 std::to_string(kHeaderEnd) + " bytes)");
    if (le32(data + kSizeAt) != kHeaderSize || le32(data + kPixelFormatAt) != kPixelFormatSize)
        return refuse(error, "a DDS header of the wrong size (" + std::to_string(le32(data + kSizeAt)) +
                                 ", pixel format " + std::to_string(le32(data + kPixelFormatAt)) + ")");
    const uint32_t h = le32(data + kHeightAt), w = le32(data + kWidthAt);
    // Checked while still unsigned, so the casts to int and the byte counts in the decoders cannot
    // overflow.
    if (w < 1 || h < 1 || w > (uint32_t)kMaxSide || h > (uint32_t)kMaxSide)
        return refuse(error, "a DDS of " + std::to_string(w) + " x " + std::to_string(h) + " pixels (1 to " +
                                 std::to_string(kMaxSide) + " a side are read)");
    if (le32(data + kCaps2At) & (kCaps2CubeMap | kCaps2Volume))
        return refuse(error, "DDS cube maps and volume textures are not read");
    img.w = (int)w;
    img.h = (int)h;
    const unsigned char* pf = data + kPixelFormatAt;
    const uint32_t flags = le32(pf + kPfFlagsAt);
    bool ok;
    // The FourCC flag wins if a file sets both it and the RGB flag.
    if (flags & kPfFourCC)
        ok = decodeCompressed(data, size, le32(pf + kPfFourCCAt), img, error);
    else if (flags & kPfRgb)
        ok = decodeUncompressed(data, size, pf, img, error);
    else
        ok = refuse(error, "a DDS pixel format that is neither RGB nor DXT compressed");
    // Width and height are already set by now, so a failed decode has to clear them.
    if (!ok) img = DdsImage();
    return ok;
}

}  // namespace sim
