/*
 * Reads and writes the values of scenario lines. NextInt and NextDouble each take one number and
 * advance the text pointer, and the other readers chain them, handing results over only when the
 * whole value is good. A damaged line therefore leaves the former state in place.
 */
#include "spaceplane/StateLines.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/HostCalls.h"
#include "kit/Keyword.h"
#include "spaceplane/TwoPosition.h"

namespace spaceplane {

bool Keyword(const char* line, const char* key) { return kit::Keyword(line, key); }

bool NextInt(const char*& p, int& value) {
    char* end = nullptr;
    errno = 0;
    long v = strtol(p, &end, 10);
    // Where long is no wider than int, only ERANGE shows an overflow, because strtol then returns
    // a limit that passes the range test.
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    // The integer stops at a decimal point or an exponent ("1.0" is 1), but
    // a number that goes on beyond an int ("1e308", "3e9") is no value of
    // an integer field.
    char* numEnd = nullptr;
    double whole = strtod(p, &numEnd);
    if (numEnd > end && !(whole >= INT_MIN && whole <= INT_MAX)) return false;
    value = static_cast<int>(v);
    p = end;
    return true;
}

bool NextDouble(const char*& p, double& value) {
    char* end = nullptr;
    double v = strtod(p, &end);
    // An overflowing number comes back from strtod as infinity and is refused here too.
    if (end == p || !std::isfinite(v)) return false;
    value = v;
    p = end;
    return true;
}

// A NaN fails both comparisons and is not held.
bool TemperatureHeld(double kelvin) { return kelvin > 0 && kelvin <= 1e6; }

bool ReadIntDouble(const char* p, int& i, double& d) {
    int ti;
    double td;
    if (!NextInt(p, ti) || !NextDouble(p, td)) return false;
    i = ti;
    d = td;
    return true;
}

bool ReadTwoPosition(const char* p, int& status, double& proc) {
    int code;
    double pos;
    if (!ReadIntDouble(p, code, pos)) return false;
    if (code < 0 || code > 3 || pos < 0 || pos > 1) return false;
    status = code;
    proc = pos;
    return true;
}

void FormatSavedNumber(char* buf, unsigned size, double value, int decimals) {
    if (!buf || size == 0) return;
    int n = snprintf(buf, size, "%.*f", decimals, value);
    // snprintf returns the length the full text needs, so a result of size or more means that it
    // was cut.
    if (n < 0 || static_cast<unsigned>(n) >= size) snprintf(buf, size, "%.17g", value);
}

bool ReadTwoPositionLine(const char* line, const char* keyword, TwoPosition& system) {
    if (!Keyword(line, keyword)) return false;
    int status = system.Status();
    double position = system.Position();
    if (ReadTwoPosition(line + std::strlen(keyword), status, position)) system.Restore(status, position);
    // A line with this keyword counts as taken even when its values are bad.
    return true;
}

void WriteTwoPositionLine(FILEHANDLE scn, const char* keyword, const TwoPosition& system) {
    char value[64];
    std::snprintf(value, sizeof(value), "%d %0.4f", system.Status(), system.Position());
    kit::WriteScenarioString(scn, keyword, value);
}

}  // namespace spaceplane
