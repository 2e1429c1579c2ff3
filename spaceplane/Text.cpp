#include "spaceplane/Text.h"

#include <cstring>

namespace spaceplane {

void CopyText(char* dst, size_t size, const char* src) {
    if (!dst || size == 0) return;
    size_t n = src ? strnlen(src, size - 1) : 0;
    if (n) memcpy(dst, src, n);
    dst[n] = '\0';
}

}  // namespace spaceplane
