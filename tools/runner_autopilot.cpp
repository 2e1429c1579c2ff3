// Script commands for the focus vessel's autopilots (sim/flight/autopilot.h),
// which fly it through the pilot's pitch, yaw and bank inputs:
//
//   T autopilot pitch|aoa|path|sideslip|bank|heading ANGLE   (path: the
//        flight path's angle to the horizon, held by the pitch)
//   T autopilot MODE by time|altitude X1 A1 X2 A2 ...   a programme: the
//        angle against the seconds since this line or the altitude (m),
//        linear between rows, held beyond either end
//   T autopilot prograde          nose along the airspeed: aoa 0, sideslip 0
//   T autopilot speed MPS | speed off   the airspeed, by the main group's level
//   T autopilot track LAT LON COURSE [INTERCEPT]   by banking, along the
//        line over the ground through LAT LON (degrees north, east) on
//        COURSE (degrees from north), turning in towards it at most by
//        INTERCEPT degrees (1..90, default 30): a runway's centre line
//        from its threshold
//   T autopilot MODE off | prograde off | off
//
// Angles in degrees. The host's flight notes (an autopilot that cannot hold
// its target, a navigation mode that switched itself off) are printed as
// they come: "12.340: SK-01 navmode holdalt off: no hover thrust".
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "sim/flight/autopilot.h"
#include "sim/host.h"
#include "tools/runner.h"

namespace orlaq {
namespace {

const char kUsage[] =
    "autopilot needs pitch, aoa, path, sideslip, bank or heading with an angle, \"off\" or \"by time|altitude X1 A1 "
    "X2 A2 ...\"; or prograde [off]; or track LAT LON COURSE [INTERCEPT] or track off; or speed MPS|off; or off";

// The angles each mode takes (degrees).
struct Range {
    sim::ApMode mode;
    double lo, hi;
};
const Range kRanges[] = {
    {sim::ApMode::Pitch, -90, 90}, {sim::ApMode::Aoa, -180, 180},    {sim::ApMode::Path, -90, 90},    {sim::ApMode::Sideslip, -90, 90},
    {sim::ApMode::Bank, -180, 180}, {sim::ApMode::Heading, -360, 360},
};

bool angleOf(sim::ApMode mode, const std::string& s, double& rad) {
    double d = 0;
    if (!sim::parseNumber(s, d)) return false;
    for (const Range& r : kRanges)
        if (r.mode == mode && d >= r.lo && d <= r.hi) {
            rad = d * RAD;
            return true;
        }
    return false;
}

// "by time|altitude X1 A1 ...": the rows from args[from] on.
bool readProgramme(const ScriptEvent& e, size_t from, sim::ApTarget& t, std::string& error) {
    const std::string& by = e.args[from];
    if (!strcasecmp(by.c_str(), "time"))
        t.by = sim::ApBy::Time;
    else if (!strcasecmp(by.c_str(), "altitude"))
        t.by = sim::ApBy::Altitude;
    else {
        error = "autopilot: a programme goes by time or by altitude";
        return false;
    }
    size_t n = e.args.size() - from - 1;
    if (n < 4 || n % 2 || n / 2 > sim::kApMaxRows) {
        error = "autopilot: a programme needs 2 to " + std::to_string(sim::kApMaxRows) +
                " rows of " + by + " and angle";
        return false;
    }
    for (size_t i = from + 1; i + 1 < e.args.size(); i += 2) {
        double x = 0, a = 0;
        bool good = sim::parseNumber(e.args[i], x) && x >= (t.by == sim::ApBy::Time ? 0 : -1e5) && x <= 1e9;
        if (!good || (!t.rows.empty() && !(x > t.rows.back().first))) {
            error = "autopilot: the " + by + " of each row must be a number above the last one's (" + e.args[i] + ")";
            return false;
        }
        if (!angleOf(t.mode, e.args[i + 1], a)) {
            error = std::string("autopilot: ") + e.args[i + 1] + " is no " + sim::apModeName(t.mode) + " angle";
            return false;
        }
        t.rows.push_back({x, a});
    }
    return true;
}

// "track LAT LON COURSE [INTERCEPT]": the line through the point on the
// course.
bool readTrack(const std::vector<std::string>& a, sim::ApTarget& t, std::string& error) {
    double lat = 0, lng = 0, course = 0, intercept = 30;
    if ((a.size() != 4 && a.size() != 5) || !sim::parseNumber(a[1], lat) || !sim::parseNumber(a[2], lng) ||
        !sim::parseNumber(a[3], course) || std::fabs(lat) > 90 || std::fabs(lng) > 360 || course < 0 ||
        course > 360 || (a.size() == 5 && !(sim::parseNumber(a[4], intercept) && intercept >= 1 && intercept <= 90))) {
        error = "autopilot: track needs a latitude (-90..90), a longitude (-360..360), a course (0..360) and may "
                "take an intercept angle (1..90), in degrees";
        return false;
    }
    t.mode = sim::ApMode::Track;
    t.lat = lat * RAD;
    t.lng = lng * RAD;
    t.intercept = intercept * RAD;
    t.rows = {{0, course * RAD}};
    return true;
}

// The targets a line sets (none for an "off" line, with what it switches
// off in offMode).
bool readLine(const ScriptEvent& e, std::vector<sim::ApTarget>& set, sim::ApMode& offMode, bool& off,
              std::string& error) {
    const auto& a = e.args;
    off = false;
    if (a.size() == 1 && !strcasecmp(a[0].c_str(), "off")) {
        off = true;
        offMode = sim::ApMode::Off;
        return true;
    }
    if (!a.empty() && !strcasecmp(a[0].c_str(), "prograde")) {
        bool isOff = a.size() == 2 && !strcasecmp(a[1].c_str(), "off");
        if (a.size() != 1 && !isOff) return (error = kUsage, false);
        sim::ApTarget aoa, slip;
        aoa.mode = sim::ApMode::Aoa;
        slip.mode = sim::ApMode::Sideslip;
        aoa.rows = slip.rows = {{0, 0}};
        if (isOff) {
            off = true;
            offMode = sim::ApMode::Aoa;  // and the sideslip, below
        }
        set = {aoa, slip};
        return true;
    }
    sim::ApMode mode = a.empty() ? sim::ApMode::Off : sim::apModeByName(a[0]);
    if (mode == sim::ApMode::Off || a.size() < 2) return (error = kUsage, false);
    sim::ApTarget t;
    t.mode = mode;
    if (a.size() == 2 && !strcasecmp(a[1].c_str(), "off")) {
        off = true;
        offMode = mode;
        return true;
    }
    if (mode == sim::ApMode::Track) {
        if (!readTrack(a, t, error)) return false;
        set = {t};
        return true;
    }
    if (!strcasecmp(a[1].c_str(), "by")) {
        if (a.size() < 3) return (error = kUsage, false);
        if (!readProgramme(e, 2, t, error)) return false;
    } else {
        double rad = 0;
        if (a.size() != 2) return (error = kUsage, false);
        if (!angleOf(mode, a[1], rad)) {
            error = "autopilot: " + a[1] + " is no " + a[0] + " angle";
            return false;
        }
        t.rows = {{0, rad}};
    }
    set = {t};
    return true;
}

// "speed MPS" or "speed off": the airspeed hold.
bool speedLine(const ScriptEvent& e, bool check, std::string& error) {
    double mps = -1;
    bool off = e.args.size() == 2 && !strcasecmp(e.args[1].c_str(), "off");
    if (e.args.size() != 2 || (!off && !(sim::parseNumber(e.args[1], mps) && mps >= 0 && mps <= 1e4))) {
        error = "autopilot: speed needs an airspeed (0..10000 m/s) or off";
        return false;
    }
    if (check) return true;
    sim::Vessel* v = focusOrError(error);
    if (!v) return false;
    if (!sim::setAutothrottle(v, off ? -1 : mps)) {
        error = "autopilot: " + v->name + " takes no autopilot";
        return false;
    }
    return true;
}

bool autopilotCommand(const ScriptEvent& e, bool check, std::string& error) {
    if (!e.args.empty() && !strcasecmp(e.args[0].c_str(), "speed")) return speedLine(e, check, error);
    std::vector<sim::ApTarget> set;
    sim::ApMode offMode = sim::ApMode::Off;
    bool off = false;
    if (!readLine(e, set, offMode, off, error)) return false;
    if (check) return true;
    sim::Vessel* v = focusOrError(error);
    if (!v) return false;
    if (off) {
        if (set.empty()) {
            sim::autopilotOff(v, offMode);
        } else {
            for (const sim::ApTarget& t : set) sim::autopilotOff(v, t.mode);
        }
        return true;
    }
    for (const sim::ApTarget& t : set)
        if (!sim::setAutopilot(v, t)) {
            error = "autopilot: " + v->name + " takes no autopilot";
            return false;
        }
    return true;
}

CommandRegistrar reg("autopilot", autopilotCommand);

// The flight notes printed so far in this run.
size_t& notesShown() {
    static size_t n = 0;
    return n;
}

RunHookRegistrar resetNotes(RunPhase::Reset, [](std::ostream&, std::ostream&) {
    notesShown() = 0;
    return true;
});

FrameHookRegistrar printNotes([](std::ostream& out) {
    const auto& notes = sim::world().flightNotes;
    size_t& shown = notesShown();
    if (shown > notes.size()) shown = 0;  // a fresh world
    for (; shown < notes.size(); ++shown) {
        char stamp[32];
        snprintf(stamp, sizeof stamp, "%.3f", notes[shown].t);
        out << stamp << ": " << notes[shown].vessel << " " << notes[shown].text << "\n";
    }
});

}  // namespace
}  // namespace orlaq
