// The reader of a recording's streams: directives (STARTMJD, REF, FRM,
// CRD) and time-ordered samples or events, line by line.
#include <strings.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/host.h"
#include "sim/recording.h"

namespace sim {
namespace {

// The frame state the directives set so far.
struct Directives {
    // Null until a REF line is read, so samples above the first REF are stored with no body.
    const Body* ref = nullptr;
    bool polar = false, equatorial = false, horizon = false;
};

// Demands exactly n words from index from on: a position line (from 1, n 6) must have 7 words, and
// an extra word fails it just as a missing one does. On failure out may be partly filled.
bool numbers(const std::vector<std::string>& w, size_t from, double* out, size_t n) {
    if (w.size() != from + n) return false;
    for (size_t k = 0; k < n; k++)
        if (!parseNumber(w[from + k], out[k])) return false;
    return true;
}

// A directive line; false with error set for a bad one. handled is false
// for a line that is no directive.
bool readDirective(StreamKind kind, const std::vector<std::string>& w, Directives& d, Track& track, bool& handled,
                   std::string& error) {
    handled = true;
    const std::string& key = w[0];
    // The first word clears the flag and the second sets it, in any letter case. The directive
    // keys themselves are compared exactly, so "frm" is no directive.
    auto value = [&](const char* a, const char* b, bool& flag) {
        if (w.size() == 2 && strcasecmp(w[1].c_str(), a) == 0) return flag = false, true;
        if (w.size() == 2 && strcasecmp(w[1].c_str(), b) == 0) return flag = true, true;
        error = key + " takes " + a + " or " + b;
        return false;
    };
    if (key == "STARTMJD") {
        double m;
        if (numbers(w, 1, &m, 1) && std::fabs(m) < 1e7) return track.startMjd = m, true;
        error = "STARTMJD takes a date";
        return false;
    }
    if (key == "REF") {
        const Body* b = w.size() == 2 ? bodyByName(w[1]) : nullptr;
        if (b) return d.ref = b, true;
        error = "REF names no body the host knows";
        return false;
    }
    // FRM has a different second choice in each stream. A key that does not belong to the stream,
    // such as CRD among attitudes, falls through as not handled, and readEntry then refuses it as
    // not a time.
    if (key == "FRM" && kind == StreamKind::Pos) return value("ECLIPTIC", "EQUATORIAL", d.equatorial);
    if (key == "FRM" && kind == StreamKind::Att) return value("ECLIPTIC", "HORIZON", d.horizon);
    if (key == "CRD" && kind == StreamKind::Pos) return value("CARTESIAN", "POLAR", d.polar);
    handled = false;
    return true;
}

// A sample or event line at time t (the first word); false with error set.
bool readEntry(StreamKind kind, const std::vector<std::string>& w, const std::string& line, const Directives& d,
               Track& track, std::string& error) {
    double t;
    if (!parseNumber(w[0], t) || t < 0 || t > 1e12) {
        error = "not a directive nor a time: " + w[0].substr(0, 40);
        return false;
    }
    if (kind == StreamKind::Events) {
        if (w.size() < 2) return error = "an event without a tag", false;
        if (!track.events.empty() && t < track.events.back().t) return error = "an event before the one above", false;
        // The search starts behind the time, so a tag whose characters also occur in the time is
        // not found there: in "12.5 2 abc" the tag "2" is found at 5, not at 1, and the data is
        // "abc".
        size_t at = line.find(w[1], w[0].size()) + w[1].size();
        track.events.push_back({t, w[1], trimText(line.substr(at)), 0});
        return true;
    }
    // Times are never negative here, so -1 lets the first sample through. Equal times pass as
    // well.
    const double lastT = kind == StreamKind::Pos ? (track.pos.empty() ? -1 : track.pos.back().t)
                                                 : (track.att.empty() ? -1 : track.att.back().t);
    if (t < lastT) return error = "a sample before the one above", false;
    double x[6];
    if (kind == StreamKind::Att) {
        if (!numbers(w, 1, x, 3)) return error = "an attitude sample takes a time and three angles", false;
        track.att.push_back({t, _V(x[0], x[1], x[2]), d.horizon, d.ref});
        return true;
    }
    if (!numbers(w, 1, x, 6)) return error = "a position sample takes a time, a position and its rates", false;
    // The sample keeps its numbers as read, with the frame flags in force at this line; a later
    // directive does not change it. The cartesian p and v serve only the bounds check.
    PosSample s{t, _V(x[0], x[1], x[2]), _V(x[3], x[4], x[5]), d.polar, d.equatorial, d.ref};
    VECTOR3 p = s.p, v = s.v;
    if (d.polar) polarToCartesian(s.p, s.v, p, v);
    // A place beyond the host's bounds, or angles too large to be read as
    // angles (a turn's sine and cosine lose every digit).
    const bool angles = !d.polar || (std::fabs(x[1]) < 1e6 && std::fabs(x[2]) < 1e6);
    if (!angles || !positionHeld(p) || !velocityHeld(v))
        return error = "a position sample beyond what the host can hold", false;
    track.pos.push_back(s);
    return true;
}

}  // namespace

// Stops at the first bad line, with line counted from 1. Entries read before it stay in track, and
// error and line are set only on failure.
bool readStream(StreamKind kind, const std::vector<std::string>& lines, Track& track, std::string& error, int& line) {
    Directives d;
    for (size_t i = 0; i < lines.size(); i++) {
        // Measured before trimming, so blanks at the ends count too.
        if (lines[i].size() > kMaxRecordingLine) {
            error = "line longer than " + std::to_string(kMaxRecordingLine) + " characters";
            line = (int)i + 1;
            return false;
        }
        std::string text = trimText(lines[i]);
        if (text.empty()) continue;
        std::vector<std::string> w = splitWords(text);
        bool handled = false;
        std::string what;
        // Event streams have no directives: handled stays false and the line goes straight to
        // readEntry.
        bool ok = kind == StreamKind::Events || readDirective(kind, w, d, track, handled, what);
        if (ok && !handled) ok = readEntry(kind, w, text, d, track, what);
        // readEntry stores 0 as the line number; a successful event read has just appended the
        // entry that is completed here.
        if (ok && kind == StreamKind::Events) track.events.back().line = (int)i + 1;
        if (!ok) {
            error = what;
            line = (int)i + 1;
            return false;
        }
    }
    return true;
}

bool goodRecordingName(const std::string& name) {
    // 64 characters pass, 65 do not.
    if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
    if (name[0] == '.' || name[0] == ' ' || name.back() == ' ' || name.back() == '.') return false;
    if (name.find("..") != std::string::npos) return false;
    // Without separators the name stays a single path component when startRecording builds folder
    // and file names from it. Bytes from 0x7F up are refused, so accented letters are too.
    for (unsigned char c : name)
        if (c < 0x20 || c >= 0x7F || std::string("/\\:*?\"<>|").find((char)c) != std::string::npos) return false;
    return true;
}

}  // namespace sim
