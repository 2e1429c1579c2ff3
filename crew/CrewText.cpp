/*
 * Bounded copying, case-blind comparison and in-place replacement for zero-terminated text,
 * working byte by byte on ASCII ranges without the locale. Length, copy and comparisons accept
 * null; the replacing functions need a real string.
 */
#include "CrewText.h"

#include <cstring>

namespace crew {

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}  // namespace

size_t BoundedLength(const char* s, size_t max) {
    if (!s) return 0;
    size_t n = 0;
    while (n < max && s[n]) ++n;
    return n;
}

void CopyText(char* dst, size_t dstSize, const char* src, size_t maxChars) {
    if (!dst || dstSize == 0) return;
    size_t limit = dstSize - 1;
    // The smaller limit wins: 25 characters into a 40-byte buffer copies at most 25. Since src is
    // not read beyond it, a field inside a longer line can be copied.
    if (maxChars < limit) limit = maxChars;
    size_t n = BoundedLength(src, limit);
    if (n) std::memcpy(dst, src, n);
    dst[n] = '\0';
}

bool EqualNoCase(const char* a, const char* b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (Lower(*a) != Lower(*b)) return false;
    // Equal only if both ended together; "Oren" and "Oren Vale" differ here.
    return *a == *b;
}

bool StartsWithNoCase(const char* s, const char* prefix) {
    if (!s || !prefix) return false;
    for (; *prefix; ++s, ++prefix)
        if (!*s || Lower(*s) != Lower(*prefix)) return false;
    return true;
}

void SanitiseName(char* name) {
    for (; *name; ++name)
        if (!IsAlnum(*name)) *name = ' ';
}

bool IsCodeChar(char c) { return IsAlnum(c) || c == '_'; }

void SanitiseCode(char* code) {
    for (; *code; ++code)
        if (!IsCodeChar(*code)) *code = '_';
}

void ReplaceChar(char* s, char from, char to) {
    for (; *s; ++s)
        if (*s == from) *s = to;
}

}  // namespace crew
