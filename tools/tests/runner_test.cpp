// The runner: command line, script reading and playing, status line output,
// saving, and commands registered from outside the dispatcher.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/host.h"
#include "tests/support/scenario_text.h"
#include "tests/support/temp_folder.h"
#include "tools/runner.h"

namespace {

// A command of the test's own, registered as any runner_*.cpp file does:
// "T say TEXT" puts TEXT on the status line.
orlaq::CommandRegistrar regSay("say", [](const orlaq::ScriptEvent& e, bool check, std::string& error) {
    if (e.args.size() != 1) {
        error = "say needs one word";
        return false;
    }
    if (!check) snprintf(sim::world().debugString, sizeof sim::world().debugString, "%s", e.args[0].c_str());
    return true;
});

class Runner : public ::testing::Test {
protected:
    TempFolder tmp{"orlaq-runner"};
    std::string dir;
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.path();
        write("Config/Vessels/Plain.cfg", "ClassName = Plain\n");
        write("two.scn",
              "BEGIN_FOCUS\n  Ship A\nEND_FOCUS\n"
              "BEGIN_SHIPS\n"
              "A:Plain\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 7672.6 0\nEND\n"
              "B:Plain\n  STATUS Orbiting Earth\n  RPOS 6771000 0 5000\n  RVEL 0 7672.6 0\nEND\n"
              "END_SHIPS\n");
    }
    std::string write(const std::string& rel, const std::string& text) { return tmp.write(rel, text); }
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return orlaq::runCommandLine(args, out, err);
    }
    // What the run printed before its closing summary.
    std::string events() const {
        std::string o = out.str();
        return o.substr(0, o.find("summary: "));
    }
    std::ostringstream out, err;
};

TEST_F(Runner, PlaysTheScriptPrintsStatusChangesAndSaves) {
    std::string script = write("s.txt",
                               "# status line, placing and focus\n"
                               "1 say hello\n"
                               "2 say hello   # unchanged: not printed again\n"
                               "0.5 place B A 10 0 0\n"
                               "3 say bye\n"
                               "3 focus B\n"
                               "3.5 key 37 shift ctrl\n");
    std::string saved = dir + "/saved.scn";
    ASSERT_EQ(0, run({"run", dir + "/two.scn", "--root", dir, "--dt", "0.5", "--until", "4", "--script", script,
                      "--save", saved}))
        << err.str();
    EXPECT_EQ("1.000: hello\n3.000: bye\n", events());
    EXPECT_EQ("", err.str());
    const std::string summary = out.str().substr(events().size());
    for (std::string want : std::vector<std::string>{"summary: 2 vessels (A, B)\n", "summary: 8 steps of 0.5 s, 4.000 s simulated in ",
                             "summary: scenario saved in " + saved + "\n", "summary: 0 problems reported\n"})
        EXPECT_NE(std::string::npos, summary.find(want)) << want << "\n" << summary;
    sim::World& w = sim::world();
    EXPECT_DOUBLE_EQ(4.0, w.simt);
    sim::Vessel* a = w.find("A");
    sim::Vessel* b = w.find("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b, w.focus);
    EXPECT_NEAR(10.0, dist(a->rpos, b->rpos), 0.05);  // placed beside A, moving with it
    std::string text = FileText(saved);
    EXPECT_NE(std::string::npos, text.find("BEGIN_FOCUS\n  Ship B\nEND_FOCUS\n"));
    EXPECT_NE(std::string::npos, text.find("B:Plain\n  STATUS Orbiting Earth\n  RPOS "));
}

TEST_F(Runner, BadScriptLinesAreReportedByLineAndTheRunGoesOn) {
    std::string script = write("bad.txt",
                               "1 say fine\n"
                               "2 fly away\n"
                               "soon say late\n"
                               "3 key 300\n"
                               "3 key 30 meta\n"
                               "4\n"
                               "5 place B A 1 2\n"
                               "6 focus Nobody\n"
                               "7 place B A 1e308 1e308 1e308\n"
                               "99 say never\n");
    EXPECT_EQ(1, run({"run", dir + "/two.scn", "--root", dir, "--dt", "1", "--until", "8", "--script", script}));
    const std::string e = err.str();
    for (const char* want : {"bad.txt:2: unknown command fly", "bad.txt:3:", "bad.txt:4:", "bad.txt:5: unknown key modifier meta",
                             "bad.txt:6: no command", "bad.txt:7:", "bad.txt:8: no vessel named Nobody",
                             "bad.txt:9: place beyond 1e15 m", "bad.txt:10: after the end"})
        EXPECT_NE(std::string::npos, e.find(want)) << want << "\n" << e;
    EXPECT_EQ("1.000: fine\n", events());  // the good lines still play
    std::string count = "summary: " + std::to_string(std::count(e.begin(), e.end(), '\n')) + " problems reported\n";
    EXPECT_NE(std::string::npos, out.str().find(count)) << out.str();
    EXPECT_DOUBLE_EQ(8.0, sim::world().simt);
}

// NUL bytes in a script are spaces, as in a scenario; a line longer than
// 255 characters is cut and reported, and what is left of it still plays.
TEST_F(Runner, ScriptNulBytesAreSpacesAndLongLinesAreCut) {
    std::string text = std::string("1\0focus\0B\n", 11) + "2 focus A" + std::string(300, ' ') + "x\n";
    std::string script = write("nul.txt", text);
    EXPECT_EQ(1, run({"run", dir + "/two.scn", "--root", dir, "--dt", "1", "--until", "3", "--script", script}));
    EXPECT_NE(std::string::npos, err.str().find("nul.txt:2: line longer than 255 characters cut")) << err.str();
    EXPECT_EQ(std::string::npos, err.str().find("nul.txt:1:")) << err.str();
    EXPECT_EQ(sim::world().find("A"), sim::world().focus);
}

TEST_F(Runner, CommandLineErrors) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"walk", "x.scn"},
        {"run"},
        {"run", "a.scn", "b.scn"},
        {"run", "a.scn", "--dt"},
        {"run", "a.scn", "--dt", "0"},
        {"run", "a.scn", "--dt", "fast"},
        {"run", "a.scn", "--until", "-1"},
        {"run", "a.scn", "--seed", "-4"},
        {"run", "a.scn", "--colour", "red"},
        {"run", "a.scn", "--root", "/nonexistent/root"},
        {"run", "a.scn", "--until", "1e12", "--dt", "0.001"},
    };
    for (const auto& args : bad) {
        EXPECT_EQ(2, run(args)) << (args.empty() ? "" : args.back());
        EXPECT_NE(std::string::npos, err.str().find("orlaq-sim")) << err.str();
    }
    // An unreadable scenario or script is a failed run, reported by name.
    EXPECT_EQ(1, run({"run", dir + "/none.scn", "--root", dir, "--until", "0"}));
    EXPECT_NE(std::string::npos, err.str().find("none.scn")) << err.str();
    EXPECT_EQ(1, run({"run", dir + "/two.scn", "--root", dir, "--until", "0", "--script", dir + "/none.txt"}));
    EXPECT_NE(std::string::npos, err.str().find("none.txt")) << err.str();
}

TEST_F(Runner, ScenarioNamesResolveUnderTheRootAndOutDirIsMade) {
    write("Scenarios/Test/Two.scn", "BEGIN_SHIPS\nA:Plain\nEND\nEND_SHIPS\n");
    EXPECT_EQ(0, run({"run", "test\\two", "--root", dir, "--until", "0.1", "--out", dir + "/snaps"})) << err.str();
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/snaps"));
    EXPECT_EQ(dir + "/snaps", orlaq::runContext().outDir);
    EXPECT_TRUE(orlaq::hasCommand("key") && orlaq::hasCommand("focus") && orlaq::hasCommand("place"));
}

// Every bundled scenario runs cleanly; what the run saves loads back to the
// same lines for every vessel.
// Saved lines alike word by word, numbers within the last written digit: a
// vessel attached to a parent is placed from the parent's rounded state when
// it is read back.
void expectSameLines(const std::vector<std::string>& a, const std::vector<std::string>& b, const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); i++) {
        std::vector<std::string> wa = sim::splitWords(a[i]), wb = sim::splitWords(b[i]);
        bool same = wa.size() == wb.size();
        for (size_t k = 0; same && k < wa.size(); k++) {
            double x, y;
            same = wa[k] == wb[k] ||
                   (sim::parseNumber(wa[k], x) && sim::parseNumber(wb[k], y) && std::fabs(x - y) <= 1.5e-3);
        }
        EXPECT_TRUE(same) << what << ": " << a[i] << " | " << b[i];
    }
}

TEST(RunnerBundled, EveryScenarioRunsAndItsSaveReloadsTheSame) {
    const char* root = getenv("ORLAQ_ROOT");
    ASSERT_TRUE(root);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(root) + "/Scenarios/Orlaq"))
        if (e.path().extension() == ".scn") files.push_back(e.path().string());
    ASSERT_FALSE(files.empty());
    TempFolder tmp("orlaq-runner");
    const std::string saved = tmp.file("saved.scn");
    for (const std::string& f : files) {
        std::ostringstream out, err;
        EXPECT_EQ(0, orlaq::runCommandLine({"run", f, "--root", root, "--until", "3", "--save", saved}, out, err))
            << f << "\n" << err.str();
        std::vector<std::pair<std::string, std::vector<std::string>>> after;
        for (const auto& v : sim::world().vessels) after.push_back({v->name, sim::savedLines(v.get())});
        sim::resetWorld(root);
        EXPECT_TRUE(sim::loadScenario(saved)) << f;
        ASSERT_EQ(after.size(), sim::world().vessels.size()) << f;
        for (const auto& a : after) {
            sim::Vessel* v = sim::world().find(a.first);
            ASSERT_NE(nullptr, v) << f << " " << a.first;
            expectSameLines(a.second, sim::savedLines(v), f + " " + a.first);
        }
    }
}

// The program itself on the bundled launch stack.
TEST(RunnerProgram, RunsTheBundledLaunchStack) {
    const char* root = getenv("ORLAQ_ROOT");
    ASSERT_TRUE(root);
    TempFolder tmp("orlaq-runner");
    std::string saved = tmp.file("saved.scn");
    std::string cmd = std::string("\"") + ORLAQ_SIM_EXE + "\" run Orlaq\\\\LaunchStack --root \"" + root +
                      "\" --until 2 --save \"" + saved + "\" > /dev/null";
    EXPECT_EQ(0, std::system(cmd.c_str())) << cmd;
    std::string text = FileText(saved);
    EXPECT_NE(std::string::npos, text.find("PM-01:Pelmora\n")) << text;
    EXPECT_NE(std::string::npos, text.find("END_SHIPS\n"));
}

}  // namespace

namespace {

TEST_F(Runner, EveryVesselGetsItsVisualOnceAndTheCallLogIsWritten) {
    ASSERT_EQ(0, run({"run", dir + "/two.scn", "--root", dir, "--dt", "0.5", "--until", "2", "--out", dir,
                      "--call-log", "1000"}))
        << err.str();
    for (const char* name : {"A", "B"}) {
        sim::Vessel* v = sim::world().find(name);
        ASSERT_TRUE(v);
        EXPECT_TRUE(sim::visualOf(v)) << name;
        int created = 0;
        for (const sim::Call& c : v->calls) created += c.op == "clbkVisualCreated";
        EXPECT_EQ(1, created) << name;
    }
    std::ifstream log(dir + "/calls.txt");
    std::string first;
    std::getline(log, first);
    EXPECT_EQ("A: clbkSetClassCaps", first);
    sim::setCallLog(0);
}

}  // namespace

namespace {

std::vector<std::vector<std::string>> readCsv(const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> row(1);
        bool quoted = false;
        for (size_t i = 0; i < line.size(); i++) {
            char c = line[i];
            if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                row.back() += '"';
                i++;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                row.emplace_back();
            } else {
                row.back() += c;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(Runner, FlightCommandsAreCheckedLineByLine) {
    std::string script = write("fly.txt",
                               "1 throttle warp 1\n"
                               "1 throttle main 1.5\n"
                               "1 stick 0 0\n"
                               "1 stick 0 0 2\n"
                               "1 navmode fly on\n"
                               "1 navmode killrot maybe\n"
                               "1 hold 78\n"
                               "1 hold 300 1\n"
                               "1 hold 78 0\n"
                               "1 hold 78 1 meta\n"
                               "1 save\n"
                               "2 throttle main 0.5\n"  // A has no engines
                               "2 navmode prograde on\n"
                               "2 stick 0.5 -0.5 1\n"
                               "2 hold 181 0.5\n"  // keypad /: attitude mode
                               "3 save " + dir + "/mid.scn\n");
    EXPECT_EQ(1, run({"run", dir + "/two.scn", "--root", dir, "--dt", "0.5", "--until", "4", "--script", script}));
    const std::string e = err.str();
    for (int line = 1; line <= 11; line++)
        EXPECT_NE(std::string::npos, e.find("fly.txt:" + std::to_string(line) + ": ")) << line << "\n" << e;
    EXPECT_NE(std::string::npos, e.find("fly.txt:12: A has no main thruster group")) << e;
    EXPECT_EQ(std::string::npos, e.find("fly.txt:13")) << e;
    sim::World& w = sim::world();
    EXPECT_EQ(w.stick[0], 0.5);
    EXPECT_EQ(w.stick[1], -0.5);
    // The held keypad / reached the host; prograde dropped out: A has no thrusters.
    EXPECT_EQ(w.find("A")->attitudeMode, RCS_LIN);
    EXPECT_FALSE(w.find("A")->navmode[NAVMODE_PROGRADE]);
    EXPECT_TRUE(std::filesystem::exists(dir + "/mid.scn"));
    EXPECT_NE(std::string::npos, out.str().find("summary: scenario saved in " + dir + "/mid.scn\n")) << out.str();
}

TEST_F(Runner, TraceRowsPerIntervalAndVessel) {
    std::string script = write("t.txt", "1.2 say a,\"b\"\n");
    std::string csv = dir + "/t.csv";
    ASSERT_EQ(0, run({"run", dir + "/two.scn", "--root", dir, "--dt", "0.1", "--until", "2.05", "--script", script,
                      "--trace", csv, "--trace-every", "0.5"}))
        << err.str();
    auto rows = readCsv(csv);
    ASSERT_EQ(rows.size(), 1u + 2 * 6);  // header; t = 0, 0.5, 1, 1.5, 2 and the end, 2.1, for A and B
    const std::vector<std::string> header = {
        "time_s",     "vessel",     "altitude_m",   "latitude_deg",     "longitude_deg",      "airspeed_mps", "mach",
        "dynamic_pressure_pa",      "aoa_deg",      "sideslip_deg",     "pitch_deg",          "bank_deg",
        "heading_deg", "vertical_speed_mps", "mass_kg", "main", "retro", "hover", "status"};
    EXPECT_EQ(rows[0], header);
    const char* times[] = {"0.000", "0.500", "1.000", "1.500", "2.000", "2.100"};
    // The airspeed is against the air, which turns with the Earth.
    ASSERT_TRUE(sim::world().find("A") && sim::world().find("B"));
    const double air[2] = {sim::world().find("A")->iface->GetAirspeed(), sim::world().find("B")->iface->GetAirspeed()};
    for (size_t i = 1; i < rows.size(); i++) {
        ASSERT_EQ(rows[i].size(), header.size()) << i;
        EXPECT_EQ(rows[i][0], times[(i - 1) / 2]);
        EXPECT_EQ(rows[i][1], i % 2 ? "A" : "B");
        EXPECT_NEAR(std::stod(rows[i][2]), 400e3, 1e3);        // altitude
        EXPECT_NEAR(std::stod(rows[i][5]), air[i % 2 ? 0 : 1], 1.0);  // airspeed
        EXPECT_EQ(rows[i][18], i >= 7 && i % 2 ? "a,\"b\"" : "");  // status line of the focus vessel A
    }
    EXPECT_NE(std::string::npos, out.str().find("summary: trace saved in " + csv + "\n")) << out.str();

    // One vessel only; a vessel that is not there is an error.
    ASSERT_EQ(0, run({"run", dir + "/two.scn", "--root", dir, "--until", "1", "--trace", csv, "--trace-vessel", "B"}));
    rows = readCsv(csv);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][1], "B");
    EXPECT_EQ(1, run({"run", dir + "/two.scn", "--root", dir, "--until", "1", "--trace", csv, "--trace-vessel", "C"}));
    EXPECT_NE(std::string::npos, err.str().find("no vessel named C")) << err.str();
    EXPECT_EQ(2, run({"run", dir + "/two.scn", "--root", dir, "--trace", csv, "--trace-every", "0"}));
    EXPECT_EQ(1, run({"run", dir + "/two.scn", "--root", dir, "--trace", dir + "/no/such/dir/t.csv"}));
}

// Over six hours at 0.1 s steps the summed steps drift from their count by
// many ulps: every row still comes at its multiple of the interval, none a
// step late. Thin air at 400 km still has a dynamic pressure to read.
TEST_F(Runner, TraceRowsStayOnTheirTimesInALongRun) {
    std::string csv = dir + "/long.csv";
    ASSERT_EQ(0, run({"run", dir + "/two.scn", "--root", dir, "--dt", "0.1", "--until", "21600", "--trace", csv,
                      "--trace-every", "60", "--trace-vessel", "A"}))
        << err.str();
    auto rows = readCsv(csv);
    ASSERT_EQ(rows.size(), 1u + 361);
    for (size_t i = 1; i < rows.size(); i++) {
        char want[32];
        snprintf(want, sizeof want, "%.3f", 60.0 * (double)(i - 1));
        EXPECT_EQ(rows[i][0], want);
    }
    EXPECT_GT(std::stod(rows[1][7]), 0) << rows[1][7];
}

// The trace's columns chosen on the command line or by the script, the
// command line winning; a name that is no quantity is an error of either.
TEST_F(Runner, TraceColumnsChosen) {
    std::string csv = dir + "/c.csv";
    std::string script = write("c.txt", "trace-columns mass,status\n");
    ASSERT_EQ(0, run({"run", dir + "/two.scn", "--root", dir, "--until", "1", "--trace", csv, "--trace-columns",
                      "altitude_m,orbital_speed,periapsis,crashed", "--script", script}))
        << err.str();
    auto rows = readCsv(csv);
    ASSERT_EQ(rows.size(), 1u + 4);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"time_s", "vessel", "altitude_m", "orbital_speed_mps",
                                                 "periapsis_alt_m", "crashed"}));
    EXPECT_NEAR(std::stod(rows[1][3]), 7672.6, 0.01);
    EXPECT_EQ(rows[1][5], "0");
    ASSERT_EQ(0, run({"run", dir + "/two.scn", "--root", dir, "--until", "1", "--trace", csv, "--script", script}));
    EXPECT_EQ(readCsv(csv)[0], (std::vector<std::string>{"time_s", "vessel", "mass_kg", "status"}));
    EXPECT_EQ(2, run({"run", dir + "/two.scn", "--root", dir, "--trace", csv, "--trace-columns", "altitude,,mass"}));
    EXPECT_EQ(2, run({"run", dir + "/two.scn", "--root", dir, "--trace", csv, "--trace-columns", "height"}));
    EXPECT_NE(std::string::npos, err.str().find("unknown quantity height")) << err.str();
}

// Rule lines are checked as they are read, each error naming its line; a
// bad stop condition on the command line is a bad command line.
TEST_F(Runner, BadRuleLinesAreReportedByLine) {
    std::string script = write("r.txt",
                               "when altitude > 5\n"
                               "when height > 5 say x\n"
                               "when altitude >> 5 say x\n"
                               "when altitude > high say x\n"
                               "when altitude say x\n"
                               "when landed fly away\n"
                               "whenever not altitude > 5 say x\n"
                               "wait landed now\n"
                               "stop landed\n"
                               "trace-columns altitude,speed\n"
                               "when Nobody landed say x\n"
                               "when A not landed say fine\n");
    EXPECT_EQ(1, run({"run", dir + "/two.scn", "--root", dir, "--until", "1", "--script", script}));
    const std::string e = err.str();
    for (const char* want :
         {"r.txt:1: when needs a condition and then a command", "r.txt:2: unknown quantity or flag height",
          "r.txt:3: unknown operator >>", "r.txt:4: high is not a number", "r.txt:5: altitude needs an operator",
          "r.txt:6: unknown command fly", "r.txt:7: not goes before a flag only", "r.txt:8: unexpected now",
          "r.txt:9: stop needs when", "r.txt:10: unknown quantity speed", "r.txt:11: no vessel named Nobody"})
        EXPECT_NE(std::string::npos, e.find(want)) << want << "\n" << e;
    EXPECT_EQ("0.000: when A not landed\n0.000: fine\n", events());
    EXPECT_EQ(2, run({"run", dir + "/two.scn", "--root", dir, "--stop-when", "altitude <"}));
    EXPECT_EQ(2, run({"run", dir + "/two.scn", "--root", dir, "--until", "soon"}));
}

}  // namespace

namespace {

// A bundled flight run by the program as the README runs it: the trace's
// rows, the saved scenario and the PNG of its plot, which must be there.
struct Flight {
    std::vector<std::vector<std::string>> rows;
    std::string saved;
    std::string shown;  // what the run printed
};

Flight fly(const std::string& scenario, const std::string& script, const std::string& until,
           const std::string& options = "") {
    Flight f;
    const char* root = getenv("ORLAQ_ROOT");
    EXPECT_TRUE(root);
    if (!root) return f;
    TempFolder tmp("orlaq-runner");
    std::string saved = tmp.file("saved.scn"), csv = tmp.file("trace.csv"), png = tmp.file("trace.png");
    std::string cmd = std::string("\"") + ORLAQ_SIM_EXE + "\" run Orlaq\\\\" + scenario + " --root \"" + root +
                      "\" --until " + until + " --script \"" ORLAQ_SOURCE_DIR "/tools/examples/" + script +
                      "\" --save \"" + saved + "\" --trace \"" + csv + "\" --plot \"" + png + "\" " + options + " > \"" +
                      tmp.file("out.txt") + "\"";
    EXPECT_EQ(0, std::system(cmd.c_str())) << cmd;
    f.rows = readCsv(csv);
    f.saved = FileText(saved);
    f.shown = FileText(tmp.file("out.txt"));
    EXPECT_NE(std::string::npos, f.shown.find("summary: plot saved in " + png + "\n")) << f.shown;
    SURFHANDLE plot = sim::readPNG(png);
    int w = 0, h = 0;
    EXPECT_TRUE(sim::surfaceSize(plot, w, h));
    EXPECT_GE(w, 600);
    EXPECT_GE(h, 600);
    return f;
}

// One vessel's rows: time, altitude, pitch, vertical speed, main level.
struct Row {
    double t, alt, pitch, vs, main;
};
std::vector<Row> rowsOf(const Flight& f, const std::string& vessel) {
    std::vector<Row> r;
    for (size_t i = 1; i < f.rows.size(); i++)
        if (f.rows[i].size() > 15 && f.rows[i][1] == vessel)
            r.push_back({std::stod(f.rows[i][0]), std::stod(f.rows[i][2]), std::stod(f.rows[i][10]),
                         std::stod(f.rows[i][13]), std::stod(f.rows[i][15])});
    return r;
}

// The README's main job: the Dovrane takes off with the Skivra on its back,
// climbs and releases it; the Skivra's engines light and it climbs away.
TEST(RunnerProgram, MainJobCarrierLaunch) {
    Flight f = fly("DovraneCarrierLaunch", "carrier_launch.txt", "105");
    std::vector<Row> dv = rowsOf(f, "DV-01"), sk = rowsOf(f, "SK-01");
    ASSERT_GT(dv.size(), 100u);
    ASSERT_EQ(dv.size(), sk.size());
    double liftoff = -1;
    for (const Row& r : dv)
        if (liftoff < 0 && r.alt > 10) liftoff = r.t;
    EXPECT_GT(liftoff, 20);
    EXPECT_LT(liftoff, 35);
    const Row& release = dv[89];
    EXPECT_EQ(release.t, 89);
    EXPECT_GT(release.alt, 300);
    EXPECT_GT(release.vs, 5);                          // climbing
    EXPECT_NEAR(sk[89].alt - release.alt, 4.2, 1.0);   // on its back until then
    EXPECT_EQ(sk[89].main, 0);
    EXPECT_GT(sk.back().main, 0.5);                     // then its engines lit
    EXPECT_GT(sk.back().alt - dv.back().alt, 150);     // and it climbs away
    EXPECT_GT(dv.back().vs, 0);                        // the carrier flies on
    EXPECT_EQ(std::string::npos, f.saved.find("ATTACHED")) << f.saved;
}

// The Skivra's own take-off on its main engines: the roll, the nose up on
// the main wheels, lift-off, gear up and the climb.
TEST(RunnerProgram, SkivraTakesOffOnItsMainEngines) {
    Flight f = fly("SkivraTakeoff", "skivra_takeoff.txt", "40");
    std::vector<Row> sk = rowsOf(f, "SK-01");
    ASSERT_GT(sk.size(), 40u);
    double rotated = 0, liftoff = -1;
    for (const Row& r : sk) {
        if (r.alt < 3 && r.pitch > rotated) rotated = r.pitch;  // the main wheels still rolling
        if (liftoff < 0 && r.alt > 10) liftoff = r.t;
    }
    // On its loaded springs the nose comes up only as the speed builds, and
    // the main wheels leave soon after.
    EXPECT_GT(rotated, 2.5);
    EXPECT_GT(liftoff, 15);
    EXPECT_LT(liftoff, 30);
    EXPECT_GT(sk.back().alt, 700);
    EXPECT_GT(sk.back().vs, 100);  // still climbing fast
    EXPECT_EQ(std::string::npos, f.saved.find("  GEAR 1 ")) << f.saved;  // the gear up or on its way
}

// The circuit: off runway 33, a climb, a left turn onto the downwind leg
// and back round to the runway heading, a glide, a gentle touchdown and a
// braked stop on the runway, within its 5.1 km and its 90 m. The trace is
// sampled every 0.1 s so that the first contact row shows the sink rate the
// wheels met the ground with.
TEST(RunnerProgram, SkivraFliesACircuitToAFullStop) {
    Flight f = fly("SkivraCircuit", "skivra_circuit.txt", "900", "--trace-every 0.1");
    ASSERT_GT(f.rows.size(), 100u);
    const std::vector<std::string>& head = f.rows[0];
    auto col = [&](const char* name) {
        return size_t(std::find(head.begin(), head.end(), name) - head.begin());
    };
    const size_t t = col("time_s"), alt = col("altitude_m"), vs = col("vertical_speed_mps"),
                 hdg = col("heading_deg"), lat = col("latitude_deg"), lng = col("longitude_deg"),
                 contact = col("contact");
    ASSERT_LT(std::max({t, alt, vs, hdg, lat, lng, contact}), head.size());
    auto num = [](const std::vector<std::string>& r, size_t c) { return std::stod(r[c]); };
    // Along the runway and to its right, metres, from its threshold (END1 of
    // the simulator's Cape Canaveral base file) on its heading of 330.14.
    const double lat0 = 28.5947222, lng0 = -80.6811456, deg = M_PI / 180, r = 6371010, rw = 330.14 * deg;
    auto runway = [&](const std::vector<std::string>& row, double& along, double& cross) {
        double x = (num(row, lng) - lng0) * deg * std::cos(lat0 * deg) * r, y = (num(row, lat) - lat0) * deg * r;
        along = x * std::sin(rw) + y * std::cos(rw);
        cross = x * std::cos(rw) - y * std::sin(rw);
    };
    bool climbing = false, downwind = false;
    const std::vector<std::string>* touchdown = nullptr;
    for (size_t i = 1; i < f.rows.size() && !touchdown; i++) {
        const std::vector<std::string>& row = f.rows[i];
        if (row.size() < head.size()) continue;
        if (num(row, alt) > 300 && num(row, vs) > 5) climbing = true;
        if (num(row, alt) > 200 && std::fabs(num(row, hdg) - 140) < 5) downwind = true;  // flying back
        if (downwind && row[contact] == "1") touchdown = &row;
    }
    EXPECT_TRUE(climbing);
    EXPECT_TRUE(downwind);
    ASSERT_TRUE(touchdown);
    EXPECT_GT(num(*touchdown, vs), -4);  // the Skivra's gear takes up to 4 m/s down
    double along = 0, cross = 0;
    runway(*touchdown, along, cross);
    EXPECT_GT(along, 0);  // past the threshold
    const std::vector<std::string>& last = f.rows.back();
    runway(last, along, cross);
    EXPECT_GT(along, 0);
    EXPECT_LT(along, 5130);
    EXPECT_LT(std::fabs(cross), 45);
    EXPECT_NEAR(330, num(last, hdg), 5);
    EXPECT_EQ("1", last[col("landed")]);
    EXPECT_NE(std::string::npos, f.saved.find("  STATUS Landed Earth\n")) << f.saved;
    EXPECT_NE(std::string::npos, f.shown.find(": stop when landed\n")) << f.shown;
    for (const char* bad : {"Gear Collapsed", "Crash"}) EXPECT_EQ(std::string::npos, f.shown.find(bad)) << f.shown;
}

}  // namespace
