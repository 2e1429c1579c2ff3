// The few functions of LLVM's C++ library that its headers declare but
// leave to its compiled library, which Debian does not ship for Windows:
// the decimal forms of integers and the fixed form of doubles that
// std::to_chars uses. Written here over the C runtime.
#include <charconv>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

_LIBCPP_BEGIN_NAMESPACE_STD

namespace __itoa {

char* __u64toa(uint64_t value, char* buffer) noexcept {
    char digits[20];
    int n = 0;
    do {
        digits[n++] = (char)('0' + value % 10);
        value /= 10;
    } while (value);
    while (n) *buffer++ = digits[--n];
    return buffer;
}

char* __u32toa(uint32_t value, char* buffer) noexcept { return __u64toa(value, buffer); }

}  // namespace __itoa

// The fixed form with a given precision is what printf's "%.*f" writes in
// the "C" locale (the C runtime rounds it correctly); any other form is not
// written here and answers that it is not supported.
to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
    if (fmt != chars_format::fixed || precision < 0) return {last, errc::not_supported};
    char text[400];
    int n = snprintf(text, sizeof text, "%.*f", precision, value);
    if (n < 0 || (size_t)n >= sizeof text || n > last - first) return {last, errc::value_too_large};
    memcpy(first, text, (size_t)n);
    return {first + n, errc()};
}

_LIBCPP_END_NAMESPACE_STD
