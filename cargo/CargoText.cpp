/*
 * Cuts, searches and converts the text that the cargo client reads from configuration files and
 * scenario lines. The copying helpers work out how many characters to take and leave the bounded,
 * terminated write to CopyText. Numbers are saturated rather than overflowing, and two checks
 * decide whether a cargo name may serve as a path or stand in a scenario line. Nothing is kept
 * between calls, so they can be made in any order.
 */
#include "CargoText.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

namespace ucgo {

const char kCargoDir[] = "config\\vessels\\UCGO\\Cargos\\";

void CopyText(char* dst, size_t size, const char* src, size_t maxChars) {
    if (!dst || size == 0) return;
    size_t n = 0;
    if (src) {
        // One byte is held back for the terminator: a size of 30 takes at most 29 characters. A
        // null src leaves dst empty.
        size_t limit = size - 1 < maxChars ? size - 1 : maxChars;
        while (n < limit && src[n]) {
            dst[n] = src[n];
            ++n;
        }
    }
    dst[n] = 0;
}

const char* FindNoCase(const char* text, const char* part) {
    if (!text || !part) return nullptr;
    size_t n = std::strlen(part);
    for (const char* p = text; *p; ++p) {
        size_t i = 0;
        while (i < n && p[i] &&
               std::tolower((unsigned char)p[i]) == std::tolower((unsigned char)part[i]))
            ++i;
        if (i == n) return p;
    }
    // Only an empty text gets here with an empty part; in a longer text an empty part already
    // matches at the first character.
    return n == 0 ? text : nullptr;
}

bool ReadLine(FILE* f, char* buf, size_t size) {
    if (!f || !buf || size == 0) return false;
    size_t n = 0;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        // Characters beyond the buffer are read but dropped, so the next call starts on a new
        // line.
        if (n < size - 1) buf[n++] = (char)c;
    }
    while (n > 0 && buf[n - 1] == '\r') --n;
    buf[n] = 0;
    // An empty line still counts as read, since its line end was seen; only a call that meets the
    // end of the file at once gives false.
    return any;
}

int ParseInt(const char* p) {
    if (!p) return 0;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        // Digits stop counting once v reaches 2147483648, which keeps v far inside long long. That
        // value itself must be reachable, so that "-2147483648" comes out exact.
        if (v < (long long)INT_MAX + 1) v = v * 10 + (*p - '0');
        ++p;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

int ClampToInt(double d) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it. Values
    // in range lose their fraction: 1234.9 gives 1234.
    if (std::isnan(d)) return 0;
    if (d >= (double)INT_MAX) return INT_MAX;
    if (d <= (double)INT_MIN) return INT_MIN;
    return (int)d;
}

bool IsSafeCargoName(const char* name) {
    if (!name || !*name) return false;
    if (std::strchr(name, ':')) return false;  // drive or stream
    const char* start = name;
    for (const char* p = name;; ++p) {
        if (*p == '\\' || *p == '/' || *p == 0) {
            // Each separator, and the final terminator, closes a component: "Sub\Box" is checked
            // as "Sub" and then "Box".
            size_t len = (size_t)(p - start);
            if (len == 0) return false;  // leading, doubled or trailing separator
            if ((len == 1 && start[0] == '.') || (len == 2 && start[0] == '.' && start[1] == '.')) return false;
            if (*p == 0) return true;
            start = p + 1;
        }
    }
}

bool FitsCargoLine(const char* name) {
    if (!name) return false;
    // Read as unsigned so that bytes above 127 pass; as negative chars they would fall under the
    // blank test.
    for (const unsigned char* p = (const unsigned char*)name; *p; ++p)
        if (*p <= ' ' || *p == ',' || *p == '@' || *p == ';' || *p == 127) return false;
    return true;
}

const char* ValueOf(const char* line) {
    const char* eq = line ? std::strchr(line, '=') : nullptr;
    if (!eq) return "";
    ++eq;
    while (*eq == ' ' || *eq == '\t') ++eq;
    return eq;
}

void CopyFirstWord(char* dst, size_t size, const char* text, size_t maxChars) {
    size_t n = 0;
    while (text && text[n] && !std::isspace((unsigned char)text[n])) ++n;
    // Text that starts with a blank gives an empty word, because leading blanks are not skipped.
    CopyText(dst, size, text, n < maxChars ? n : maxChars);
}

void CopyDescription(char* dst, size_t size, const char* text) {
    size_t n = 0;
    while (n < 49 && text && text[n] && text[n] != ';' && (unsigned char)text[n] >= 14) ++n;
    CopyText(dst, size, text, n);
}

}  // namespace ucgo
