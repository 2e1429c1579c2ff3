// The runner's cockpit, hud and snapshot commands on a bundled Skivra
// scenario: HUD lines printed as they change, PNG snapshots, bad arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/host.h"
#include "tests/support/TempFolder.h"
#include "tools/runner.h"

namespace {

class RunnerCockpit : public ::testing::Test {
protected:
    TempFolder tmp{"orlaq-cockpit"};
    std::string dir, root;
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.path();
        const char* r = std::getenv("ORLAQ_ROOT");
        ASSERT_TRUE(r);
        root = r;
    }
    int run(const std::string& script, double until) {
        std::string file = dir + "/script.txt";
        std::ofstream(file) << script;
        out.str("");
        err.str("");
        return orlaq::runCommandLine({"run", root + "/Scenarios/Orlaq/SkivraPelmora.scn", "--root", root, "--script",
                                      file, "--until", std::to_string(until), "--dt", "0.5", "--out", dir},
                                     out, err);
    }
    std::ostringstream out, err;
};

TEST_F(RunnerCockpit, HudLinesArePrintedAsTheyChangeAndSnapshotsWritten) {
    ASSERT_EQ(run("0 cockpit vc\n1 hud 0\n2 hud 1\n3 cockpit panel\n4 snapshot after-panel\n", 5), 0) << err.str();
    std::string o = out.str();
    // Cockpit view: the vessel's status lines; HUD off: nothing; outside the
    // virtual cockpit the status lines go.
    size_t on = o.find("0.000: HUD: RCS ROT | ENGINE OFF");
    size_t off = o.find("1.500: HUD: \n");
    size_t back = o.find("2.500: HUD: RCS ROT | ENGINE OFF");
    size_t panel = o.find("3.500: HUD: ", back == std::string::npos ? 0 : back);
    EXPECT_NE(on, std::string::npos) << o;
    EXPECT_NE(off, std::string::npos) << o;
    EXPECT_NE(back, std::string::npos) << o;
    EXPECT_NE(panel, std::string::npos) << o;
    EXPECT_EQ(o.find("RCS ROT", panel), std::string::npos) << o;
    EXPECT_EQ(sim::world().cockpitMode, COCKPIT_GENERIC);
    // A second run in the same process starts with a fresh view.
    ASSERT_EQ(run("", 1), 0) << err.str();
    EXPECT_EQ(out.str().find("0.000: HUD: RCS ROT | ENGINE OFF"), 0u) << out.str();
    SURFHANDLE png = sim::readPNG(dir + "/after-panel-hud.png");
    ASSERT_TRUE(png);
    int w = 0, h = 0;
    sim::surfaceSize(png, w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

TEST_F(RunnerCockpit, BadArgumentsAreReportedWithTheirLine) {
    EXPECT_EQ(run("0 cockpit side\n0 hud 4\n0 hud\n0 snapshot ../outside\n0 snapshot a/b\n"
                  "0 click x\n0 click 5 sideways\n0 clickat 1 2\n"
                  "1 hud 0\n2 snapshot off\n2 click 99 rbdown\n0 click 1e300\n0 click 2.5\n",
                  3),
              1);
    std::string e = err.str();
    for (int line = 1; line <= 8; line++)
        EXPECT_NE(e.find("script.txt:" + std::to_string(line) + ":"), std::string::npos) << e;
    EXPECT_NE(e.find("script.txt:10: the HUD is off"), std::string::npos) << e;
    EXPECT_NE(e.find("script.txt:11: no cockpit area 99"), std::string::npos) << e;
    // Area ids out of an int's range or with a fraction are refused, not cast.
    EXPECT_NE(e.find("script.txt:12: click needs a cockpit area id"), std::string::npos) << e;
    EXPECT_NE(e.find("script.txt:13: click needs a cockpit area id"), std::string::npos) << e;
    EXPECT_FALSE(std::filesystem::exists(dir + "/../outside-hud.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/off-hud.png"));
}

}  // namespace
