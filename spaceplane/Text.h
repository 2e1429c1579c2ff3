// Fixed-size text buffers.
#pragma once

#include <cstddef>

namespace spaceplane {

// Copies src into dst of the given size, cut to fit and always terminated.
void CopyText(char* dst, size_t size, const char* src);

// Numbers written as printf writes them, cut to fit like snprintf: value in
// decimal zero-padded to `width` characters ("%0*d"), and with `decimals`
// digits after the point ("%.*f"). Painters write numbers every frame;
// these cost a fraction of a printf.
void FormatPadded(char* dst, size_t size, int value, int width);
void FormatFixed(char* dst, size_t size, double value, int decimals);

}  // namespace spaceplane
