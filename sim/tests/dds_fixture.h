// Small DDS files made byte by byte for the texture tests: a header with the
// given pixel format and the pixel bytes after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ddstest {

using Bytes = std::vector<unsigned char>;

inline void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back((unsigned char)(v >> (8 * i)));
}

// The pixel format of a file: FourCC set for a compressed one, else the bit
// count and masks (alpha mask 0 for none).
struct Format {
    const char* fourCC = nullptr;
    uint32_t bits = 32, r = 0xFF0000, g = 0xFF00, b = 0xFF, a = 0;
};

inline Bytes header(uint32_t w, uint32_t h, const Format& f, uint32_t caps2 = 0) {
    Bytes out = {'D', 'D', 'S', ' '};
    put32(out, 124);
    put32(out, 0x100F);
    put32(out, h);
    put32(out, w);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int i = 0; i < 11; i++) put32(out, 0);
    put32(out, 32);
    if (f.fourCC) {
        put32(out, 0x4);
        out.insert(out.end(), f.fourCC, f.fourCC + 4);
        for (int i = 0; i < 5; i++) put32(out, 0);
    } else {
        put32(out, 0x40 | (f.a ? 0x1 : 0));
        put32(out, 0);
        put32(out, f.bits);
        put32(out, f.r);
        put32(out, f.g);
        put32(out, f.b);
        put32(out, f.a);
    }
    put32(out, 0x1000);
    put32(out, caps2);
    for (int i = 0; i < 3; i++) put32(out, 0);
    return out;
}

inline Bytes file(uint32_t w, uint32_t h, const Format& f, const Bytes& pixels) {
    Bytes out = header(w, h, f);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// A 32-bit X8R8G8B8 file of w x h pixels, all of one colour (0xRRGGBB).
inline Bytes plain(uint32_t w, uint32_t h, uint32_t rgb) {
    Bytes px;
    for (uint32_t i = 0; i < w * h; i++) put32(px, rgb);
    return file(w, h, Format(), px);
}

inline std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace ddstest
