/*
 * Both number writers build their text in a local buffer and pass it to CopyText, which cuts and
 * terminates it; only FormatFixed's fallback writes straight to the destination.
 */
#include "spaceplane/Text.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace spaceplane {

void CopyText(char* dst, size_t size, const char* src) {
    if (!dst || size == 0) return;
    size_t n = src ? strnlen(src, size - 1) : 0;
    if (n) memcpy(dst, src, n);
    dst[n] = '\0';
}

void FormatPadded(char* dst, size_t size, int value, int width) {
    char digits[16];
    // Widened before the sign is dropped, since negating the smallest int as an int would
    // overflow.
    long long v = value;
    auto r = std::to_chars(digits, digits + sizeof digits, v < 0 ? -v : v);
    char text[80];
    size_t n = 0, len = (size_t)(r.ptr - digits);
    // The sign counts towards the width and precedes the zeros: -5 at width 4 gives "-005".
    if (v < 0) text[n++] = '-';
    while (width > 0 && n + len < (size_t)width && n + len < sizeof text - 1) text[n++] = '0';
    std::memcpy(text + n, digits, len);
    text[n + len] = '\0';
    CopyText(dst, size, text);
}

void FormatFixed(char* dst, size_t size, double value, int decimals) {
    // Room for the largest double in fixed form; otherwise printf itself.
    char text[400];
    auto r = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) {
        if (dst && size) snprintf(dst, size, "%.*f", decimals, value);
        return;
    }
    *r.ptr = '\0';
    CopyText(dst, size, text);
}

}  // namespace spaceplane
