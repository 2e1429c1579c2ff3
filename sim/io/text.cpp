// Small text helpers shared by the host's readers (class files, meshes,
// scenario files) and the runner.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "sim/host.h"

namespace sim {

// Text is trimmed, split and turned into checked numbers here for the readers. Non-finite numbers
// are handled from both sides: parsing refuses them, and a word scan finds them in text about to
// be saved or already in a file. Two further checks bound positions and velocities before they are
// accepted.
std::string trimText(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && isspace((unsigned char)s[a])) a++;
    while (b > a && isspace((unsigned char)s[b - 1])) b--;
    return s.substr(a, b - a);
}

std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> words;
    std::string cur;
    for (char c : s) {
        if (isspace((unsigned char)c)) {
            if (!cur.empty()) words.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) words.push_back(cur);
    return words;
}

// Refuses trailing text ("1.5x"), overflow ("1e400") and "nan" or "inf"; d is written only on
// success.
bool parseNumber(const std::string& s, double& d) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = strtod(s.c_str(), &end);
    if (*end || errno == ERANGE || !std::isfinite(v)) return false;
    d = v;
    return true;
}

// Blank lines are kept, so an index still matches its place in the data: "a\r\n\nb" gives "a", ""
// and "b". A final newline adds no empty line.
std::vector<std::string> splitLines(const char* data, size_t size) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == '\n') {
            if (!cur.empty() && cur.back() == '\r') cur.pop_back();
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += data[i];
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

// The colon separates words too, so the entry "0:nan" is found, while a name such as "nancy" is
// not, since whole words are compared.
bool hasNonFiniteNumber(const std::string& line) {
    size_t i = 0;
    while (i < line.size()) {
        size_t j = line.find_first_of(" \t:", i);
        if (j == std::string::npos) j = line.size();
        std::string w = line.substr(i, j - i);
        if (w == "nan" || w == "-nan" || w == "inf" || w == "-inf") return true;
        i = j + 1;
    }
    return false;
}

bool saveMetNonFinite() {
    for (const Report& r : world().reports)
        if (r.text.find(kNonFiniteLeftOut) != std::string::npos) return true;
    return false;
}

bool fileHasNonFinite(const std::string& path, const std::vector<std::string>& carried) {
    std::vector<std::string> lines;
    readFileLines(path, lines);
    for (const std::string& l : lines) {
        if (!hasNonFiniteNumber(l)) continue;
        // As read, or its first 255 characters (a line cut on reading).
        const std::string t = trimText(l);
        bool read = false;
        // A file line counts as carried when some carried line begins with it; a file line longer
        // than the carried one does not match.
        for (std::string c : carried) {
            std::replace(c.begin(), c.end(), '\0', ' ');  // as the reader takes a NUL byte
            read = read || trimText(c).compare(0, t.size(), t) == 0;
        }
        if (!read) return true;
    }
    return false;
}

// The limit holds for each axis, not for the distance, and a NaN fails because its comparison is
// false.
bool positionHeld(const VECTOR3& p) {
    const double kMaxDistance = 1e15;
    return std::fabs(p.x) <= kMaxDistance && std::fabs(p.y) <= kMaxDistance && std::fabs(p.z) <= kMaxDistance;
}

bool velocityHeld(const VECTOR3& v) {
    const double kLightSpeed = 299792458.0;
    return std::fabs(v.x) <= kLightSpeed && std::fabs(v.y) <= kLightSpeed && std::fabs(v.z) <= kLightSpeed;
}

}  // namespace sim
