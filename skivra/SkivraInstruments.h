// What the Skivra's painted cockpit instruments share: text colours, the
// scale markers and the cut of a text to a panel's width. Each subsystem
// paints its own instruments with them.
#pragma once

#include <cstddef>
#include <cstring>

#include "Orbitersdk.h"

namespace SkivraInstruments {

// Text colours, set on the device context.
const COLORREF kTextGreen = RGB(0, 254, 0);
const COLORREF kTextYellow = RGB(254, 254, 0);
const COLORREF kTextRed = RGB(254, 0, 0);
const COLORREF kTextGrey = RGB(208, 208, 208);

// Pixels from a number: truncated towards zero.
inline int Pixels(double x) { return (int)x; }

// A text of at most `chars` characters of src.
template <size_t N>
void Cut(char (&dst)[N], const char* src, size_t chars) {
    static_assert(N > 0, "buffer");
    size_t n = 0;
    if (src)
        while (n < chars && n + 1 < N && src[n]) n++;
    if (src) std::memcpy(dst, src, n);
    dst[n] = '\0';
}

// A marker along a horizontal scale of 170 pixels, value 0 at the left end
// and fullScale at the right, kept inside the scale.
void HorizontalMarker(SURFHANDLE surf, double value, double fullScale);
// A marker across a vertical scale, y pixels from its top.
void VerticalMarker(SURFHANDLE surf, int y);

}  // namespace SkivraInstruments
