// Script rules on the bundled scenarios with their modules loaded: when and
// whenever fire on the step their condition becomes true, wait sections
// count from the moment they fired, stop conditions end a run, a crash ends
// it with its own status; the trace's chosen columns and the orbit's
// quantities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tests/support/runner_fixture.h"
#include "tools/runner.h"

namespace {

// A test hook: "T crash NAME" sets the host's crash flag of the vessel, as
// its impact rule would.
orlaq::CommandRegistrar regCrash("crash", [](const orlaq::ScriptEvent& e, bool check, std::string& error) {
    sim::Vessel* v = e.args.size() == 1 ? sim::world().find(e.args[0]) : nullptr;
    if (check) return e.args.size() == 1;
    if (!v) error = "no such vessel";
    if (v) v->crashed = true;
    return v != nullptr;
});

// A trace without quoted fields: each row by its header's names.
std::vector<std::map<std::string, std::string>> readTrace(const std::string& file) {
    std::vector<std::map<std::string, std::string>> rows;
    std::ifstream in(file);
    std::string line;
    std::vector<std::string> header;
    while (std::getline(in, line)) {
        std::vector<std::string> fields(1);
        for (char c : line)
            if (c == ',')
                fields.emplace_back();
            else
                fields.back().push_back(c);
        if (header.empty()) {
            header = fields;
            continue;
        }
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < header.size() && i < fields.size(); i++) row[header[i]] = fields[i];
        rows.push_back(row);
    }
    return rows;
}

// The times printed on the lines "T: what".
std::vector<double> stamps(const std::string& output, const std::string& what) {
    std::vector<double> t;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(": ");
        if (colon != std::string::npos && line.substr(colon + 2) == what) t.push_back(std::stod(line.substr(0, colon)));
    }
    return t;
}

std::string fixed3(double t) {
    char s[32];
    snprintf(s, sizeof s, "%.3f", t);
    return s;
}

class RunnerRules : public RunnerFixture {
protected:
    RunnerRules() : RunnerFixture("orlaq-rules") {}
    std::string csv() const { return dir + "/trace.csv"; }
    // The take-off with the trace of every step of SK-01.
    std::string TakeOff(const std::string& rules, const std::string& until, std::vector<std::string> more = {}) {
        more.insert(more.end(), {"--trace", csv(), "--trace-every", "0.02", "--trace-vessel", "SK-01",
                                 "--trace-columns", "altitude,main,vertical_speed,landed"});
        return RunScenario(Bundled("SkivraTakeoff.scn"), "0 throttle main 0.5\n12 stick 1 0 0\n" + rules, until,
                           "saved.scn", more);
    }
};

// The first step the condition holds is the stamp, and the row before does
// not hold it; a when fires once, a whenever each time it becomes true.
TEST_F(RunnerRules, WhenFiresOnTheStepItBecomesTrueAndWheneverRearms) {
    TakeOff("when altitude > 20 key 34\n"
            "5 throttle main 1\n"
            "10 throttle main 1\n"
            "whenever main > 0.9 throttle main 0.5\n"
            "when main > 0.9 hud 2\n",
            "35");
    ASSERT_EQ(status, 0) << output << errors;
    std::vector<double> up = stamps(output, "when altitude > 20");
    ASSERT_EQ(up.size(), 1u) << output;
    auto rows = readTrace(csv());
    size_t at = rows.size();
    for (size_t i = 0; i < rows.size(); i++)
        if (std::fabs(std::stod(rows[i]["time_s"]) - up[0]) < 1e-6) at = i;
    ASSERT_TRUE(at > 0 && at < rows.size()) << up[0];
    EXPECT_GE(std::stod(rows[at]["altitude_m"]), 20.0);  // printed to the millimetre
    EXPECT_LT(std::stod(rows[at - 1]["altitude_m"]), 20.0);
    // The level set at 5 and at 10 holds after the step that starts there;
    // each time it is taken back at once, before the next step: only the
    // rows of those steps show it. Every rule sees the state the step left.
    EXPECT_EQ(stamps(output, "whenever main > 0.9"), (std::vector<double>{5.02, 10.02}));
    EXPECT_EQ(stamps(output, "when main > 0.9"), (std::vector<double>{5.02}));
    for (const auto& r : rows) {
        const std::string& t = r.at("time_s");
        EXPECT_EQ(std::stod(r.at("main")), t == "0.000" ? 0.0 : t == "5.020" || t == "10.020" ? 1.0 : 0.5) << t;
    }
}

// The timed lines after a wait count from the moment it fired; a second
// wait watches once the lines before it have played.
TEST_F(RunnerRules, WaitSectionsCountFromTheMomentTheyFired) {
    TakeOff("wait altitude > 20\n"
            "0 key 34\n"
            "1.5 throttle main 0.9\n"
            "wait main > 0.85\n"
            "0.5 throttle main 0.7\n",
            "30");
    ASSERT_EQ(status, 0) << output << errors;
    std::vector<double> first = stamps(output, "wait altitude > 20"), second = stamps(output, "wait main > 0.85");
    ASSERT_EQ(first.size(), 1u) << output;
    ASSERT_EQ(second.size(), 1u) << output;
    EXPECT_NEAR(second[0], first[0] + 1.5 + 0.02, 1e-6);
    auto rows = readTrace(csv());
    double lowered = -1;
    for (const auto& r : rows)
        if (lowered < 0 && std::stod(r.at("time_s")) > second[0] && std::stod(r.at("main")) < 0.75)
            lowered = std::stod(r.at("time_s"));
    EXPECT_NEAR(lowered, second[0] + 0.5 + 0.02, 1e-6);
}

// A stop condition from the command line or the script ends the run on the
// step it becomes true, with the summary saying why; what was still to come
// is not played and is no problem.
TEST_F(RunnerRules, StopConditionsEndTheRun) {
    const struct {
        std::string rule;
        std::vector<std::string> options;
        std::string why;
    } cases[] = {
        {"", {"--stop-when", "altitude > 50"}, "altitude > 50"},
        {"stop when SK-01 altitude > 50\n", {}, "SK-01 altitude > 50"},
        {"", {"--until", "not landed", "--until", "60"}, "not landed"},
    };
    for (const auto& c : cases) {
        TakeOff(c.rule + "50 key 34\n", "40", c.options);
        EXPECT_EQ(status, 0) << c.why << "\n" << output << errors;
        std::vector<double> t = stamps(output, "stop when " + c.why);
        ASSERT_EQ(t.size(), 1u) << output;
        EXPECT_NEAR(t[0], sim::world().simt, 1e-6);
        EXPECT_TRUE(Printed("summary: stopped at " + fixed3(t[0]) + " s: " + c.why)) << output;
        auto rows = readTrace(csv());
        ASSERT_FALSE(rows.empty());
        EXPECT_NEAR(std::stod(rows.back()["time_s"]), t[0], 1e-6);
    }
    // A script's stop with no time given runs past the usual 10 s limit.
    std::ofstream(dir + "/stop.txt") << "0 throttle main 0.5\n12 stick 1 0 0\nstop when altitude > 20\n";
    std::ostringstream out, err;
    EXPECT_EQ(0, orlaq::runCommandLine({"run", Bundled("SkivraTakeoff.scn"), "--script", dir + "/stop.txt"}, out, err))
        << err.str();
    EXPECT_NE(std::string::npos, out.str().find(" s: altitude > 20\n")) << out.str();
    EXPECT_GT(sim::world().simt, 15);
    // Landed from the start, the stop waits until the vessel has left the ground.
    EXPECT_LT(sim::world().simt, 40);
    TakeOff("24 stick 0.5 0 0\n", "40", {"--until", "landed"});
    EXPECT_TRUE(Printed("summary: stopped at the time limit, 40.000 s")) << output;
}

// A run in which a vessel crashes ends with status 3, whether a stop
// condition caught it or not.
TEST_F(RunnerRules, ACrashEndsTheRunWithItsOwnStatus) {
    TakeOff("3 crash SK-01\n", "10", {"--until", "crashed"});
    EXPECT_EQ(status, 3) << output << errors;
    EXPECT_TRUE(Printed("summary: stopped at 3.020 s: crashed")) << output;
    TakeOff("3 crash SK-01\n", "5");
    EXPECT_EQ(status, 3) << output << errors;
    EXPECT_TRUE(Printed("summary: stopped at the time limit, 5.000 s")) << output;
    TakeOff("", "1");
    EXPECT_EQ(status, 0) << output << errors;
}

// In a circular orbit the apsides are those of vis-viva from the state the
// scenario gives; the inclination is that of the ecliptic to the equator;
// nothing but gravity acts, so the g-load is nil after the first step.
TEST_F(RunnerRules, OrbitQuantitiesOfTheBayOrbit) {
    RunCleanly(Bundled("SkivraBayOrbit.scn"), "", "2", "saved.scn",
               {"--trace", csv(), "--trace-vessel", "SK-04", "--trace-columns",
                "orbital_speed,apoapsis,periapsis,inclination,g_load,propellant0,propellant2,dynamic_pressure"});
    auto rows = readTrace(csv());
    ASSERT_EQ(rows.size(), 3u);
    const double r = 6671010.0, v = 7729.89, mu = sim::earthBody()->gm, R = sim::earthBody()->radius;
    const double a = 1 / (2 / r - v * v / mu), other = 2 * a - r;  // the far apsis of a start at an apsis
    EXPECT_NEAR(std::stod(rows[0]["apoapsis_alt_m"]), std::max(r, other) - R, 1.0);
    EXPECT_NEAR(std::stod(rows[0]["periapsis_alt_m"]), std::min(r, other) - R, 1.0);
    EXPECT_NEAR(std::stod(rows[0]["orbital_speed_mps"]), v, 1e-3);
    EXPECT_NEAR(std::stod(rows[0]["inclination_deg"]), sim::earthBody()->obliquity * DEG, 1e-3);
    EXPECT_EQ(rows[0]["g_load"], "");  // no step yet to tell
    EXPECT_NEAR(std::stod(rows[2]["g_load"]), 0, 1e-4);
    EXPECT_GT(std::stod(rows[2]["propellant0_kg"]), 0);
    EXPECT_GT(std::stod(rows[2]["dynamic_pressure_pa"]), 0);  // thin air at 300 km, still a number
}

// On the runway: a throttle on the main group while the engine selector is
// at off says that nothing pushes; no angle of attack or sideslip in still
// air; the g-load is one.
TEST_F(RunnerRules, StandingOnTheRunway) {
    RunCleanly(Bundled("SkivraRunway.scn"), "0 throttle main 1\n", "1", "saved.scn",
               {"--trace", csv(), "--trace-every", "0.5"});
    EXPECT_TRUE(Printed("0.000: throttle main: SK-01's main group has no thrust available")) << output;
    auto rows = readTrace(csv());
    // Carried on the Dovrane's back, the Skivra is 0.3 mm/s off the air:
    // no angles are made of that.
    RunCleanly(Bundled("DovraneCarrierLaunch.scn"), "", "1", "saved.scn",
               {"--trace", csv(), "--trace-vessel", "SK-01", "--trace-columns", "airspeed,aoa,sideslip"});
    rows = readTrace(csv());
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        EXPECT_EQ(row.at("airspeed_mps"), "0.000");
        EXPECT_EQ(row.at("aoa_deg"), "");
        EXPECT_EQ(row.at("sideslip_deg"), "");
    }
    RunCleanly(Bundled("SkivraRunway.scn"), "", "1", "saved.scn",
               {"--trace", csv(), "--trace-every", "0.5", "--trace-columns", "g_load,contact,landed,crashed"});
    rows = readTrace(csv());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NEAR(std::stod(rows[2]["g_load"]), 1.0, 0.01);
    EXPECT_EQ(rows[2]["contact"], "1");
    EXPECT_EQ(rows[2]["crashed"], "0");
}

}  // namespace
