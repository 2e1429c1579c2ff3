// Fixed-size text buffers.
#pragma once

#include <cstddef>

namespace spaceplane {

// Copies src into dst of the given size, cut to fit and always terminated.
void CopyText(char* dst, size_t size, const char* src);

}  // namespace spaceplane
