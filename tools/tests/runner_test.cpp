// The runner: command line, script reading and playing, status line output,
// saving, and commands registered from outside the dispatcher.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/host.h"
#include "tests/support/TempFolder.h"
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
    EXPECT_EQ("1.000: hello\n3.000: bye\n", out.str());
    EXPECT_EQ("", err.str());
    sim::World& w = sim::world();
    EXPECT_DOUBLE_EQ(4.0, w.simt);
    sim::Vessel* a = w.find("A");
    sim::Vessel* b = w.find("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b, w.focus);
    EXPECT_NEAR(10.0, dist(a->rpos, b->rpos), 0.05);  // placed beside A, moving with it
    std::ifstream in(saved);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("BEGIN_FOCUS\n  Ship B\nEND_FOCUS\n"));
    EXPECT_NE(std::string::npos, text.str().find("B:Plain\n  STATUS Orbiting Earth\n  RPOS "));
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
                               "99 say never\n");
    EXPECT_EQ(1, run({"run", dir + "/two.scn", "--root", dir, "--dt", "1", "--until", "8", "--script", script}));
    const std::string e = err.str();
    for (const char* want : {"bad.txt:2: unknown command fly", "bad.txt:3:", "bad.txt:4:", "bad.txt:5: unknown key modifier meta",
                             "bad.txt:6: no command", "bad.txt:7:", "bad.txt:8: no vessel named Nobody",
                             "bad.txt:9: after the end"})
        EXPECT_NE(std::string::npos, e.find(want)) << want << "\n" << e;
    EXPECT_EQ("1.000: fine\n", out.str());  // the good lines still play
    EXPECT_DOUBLE_EQ(8.0, sim::world().simt);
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
            EXPECT_EQ(a.second, sim::savedLines(v)) << f << " " << a.first;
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
    std::ifstream in(saved);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("PM-01:Pelmora\n")) << text.str();
    EXPECT_NE(std::string::npos, text.str().find("END_SHIPS\n"));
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
