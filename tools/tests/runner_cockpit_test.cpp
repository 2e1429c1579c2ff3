// The runner's cockpit, hud and snapshot commands on a bundled Skivra
// scenario: HUD lines printed as they change, PNG snapshots, bad arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/host.h"
#include "tests/support/temp_folder.h"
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
                  "1 hud 0\n2 snapshot off\n2 click 99 rbdown\n0 click 1e300\n0 click 2.5\n"
                  "0 camera\n0 camera inside\n",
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
    for (int line : {14, 15})
        EXPECT_NE(e.find("script.txt:" + std::to_string(line) + ": camera needs cockpit or extern"), std::string::npos)
            << e;
    EXPECT_FALSE(std::filesystem::exists(dir + "/../outside-hud.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/off-hud.png"));
}

// The runner's cockpit commands on the test vessel CockpitProbe: cockpit
// positions, held buttons and drags, and snapshots named by texture index.
class RunnerProbe : public RunnerCockpit {
protected:
    // camera: the scenario's camera block (none by default).
    int runProbe(const std::string& script, double until, const std::string& camera = "") {
        std::string scn = dir + "/probe.scn";
        std::ofstream(scn) << "BEGIN_FOCUS\n  Ship P-1\nEND_FOCUS\n" << camera
                           << "BEGIN_SHIPS\nP-1:Test\\CockpitProbe\n"
                              "  STATUS Landed Earth\n  POS -80.6 28.6\nEND\nEND_SHIPS\n";
        std::string file = dir + "/script.txt";
        std::ofstream(file) << script;
        out.str("");
        err.str("");
        return orlaq::runCommandLine({"run", scn, "--root", root, "--script", file, "--until", std::to_string(until),
                                      "--dt", "0.1", "--out", dir},
                                     out, err);
    }
    // The mouse events the probe logged, in order.
    static std::vector<std::string> mouse() { return logged("mouse "); }
    // Its paints, "ID EVENT T".
    static std::vector<std::string> redraws() { return logged("redraw "); }
    static std::vector<std::string> logged(const std::string& what) {
        std::vector<std::string> m;
        for (const std::string& l : sim::world().logLines)
            if (l.compare(0, what.size(), what) == 0) m.push_back(l.substr(what.size()));
        return m;
    }
};

const char* const kExtern = "BEGIN_CAMERA\n  TARGET P-1\n  MODE Extern\nEND_CAMERA\nBEGIN_VC\nEND_VC\n";
const char* const kInside = "BEGIN_CAMERA\n  TARGET P-1\n  MODE Cockpit\nEND_CAMERA\nBEGIN_VC\nEND_VC\n";

// The cockpit is painted only while the camera is in it, as the scenario's
// camera block, the camera command and F1 (key 59) put it: the load paints
// every area once (event 3), each frame seen the every-frame area (event 1).
TEST_F(RunnerProbe, TheCockpitIsPaintedWhileTheCameraIsInIt) {
    const struct {
        const char* camera;
        const char* script;
        std::vector<std::string> want;
    } cases[] = {
        {kExtern, "", {}},  // never seen: never loaded, never painted
        {kExtern, "0.2 camera cockpit\n", {"40 3 0.20", "40 1 0.30", "40 1 0.40"}},
        {kExtern, "0.2 key 59\n", {"40 3 0.30", "40 1 0.30", "40 1 0.40"}},
        {kInside, "0.2 camera extern\n", {"40 3 0.00", "40 1 0.00", "40 1 0.10", "40 1 0.20"}},
        {kInside, "0.2 key 59\n0.3 key 59\n",
         {"40 3 0.00", "40 1 0.00", "40 1 0.10", "40 1 0.20", "40 1 0.40"}},
        // No camera block: in the cockpit; the cockpit command puts the camera back in.
        {"", "0.3 camera extern\n0.3 cockpit vc\n", {"40 3 0.00", "40 1 0.00", "40 1 0.10", "40 1 0.20",
                                                       "40 1 0.30", "40 3 0.30", "40 1 0.40"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(runProbe(c.script, 0.4, c.camera), 0) << err.str();
        EXPECT_EQ(redraws(), c.want) << c.camera << c.script;
    }
}

// A look at a cockpit frames went by without (a snapshot, the areas, a
// cockpit view) paints it first, once; a cockpit never loaded is loaded for
// it; one painted since is not painted again.
TEST_F(RunnerProbe, ALookAtAnUnseenCockpitPaintsItFirst) {
    const struct {
        const char* camera;
        const char* script;
        std::vector<std::string> want;
    } cases[] = {
        {kExtern, "0.2 snapshot probe\n", {"40 3 0.20"}},
        {kInside, "0.1 camera extern\n0.3 snapshot probe\n0.3 areas probe\n",
         {"40 3 0.00", "40 1 0.00", "40 1 0.10", "40 1 0.30"}},
        {kInside, "0.1 key 59\n0.3 view probe cockpit\n", {"40 3 0.00", "40 1 0.00", "40 1 0.10", "40 1 0.30"}},
        {kInside, "0.3 snapshot probe\n", {"40 3 0.00", "40 1 0.00", "40 1 0.10", "40 1 0.20", "40 1 0.30",
                                           "40 1 0.40"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(runProbe(c.script, 0.4, c.camera), 0) << err.str();
        EXPECT_EQ(redraws(), c.want) << c.script;
    }
    // What the look painted is in the snapshot.
    ASSERT_EQ(runProbe("0.2 snapshot probe\n", 0.3, kExtern), 0) << err.str();
    SURFHANDLE png = sim::readPNG(dir + "/probe-vc2.png");
    ASSERT_TRUE(png);
    DWORD px = 0;
    EXPECT_TRUE(sim::surfacePixel(png, 12, 12, px));
    EXPECT_EQ(px, 0xFFFF00u);
}

TEST_F(RunnerProbe, ADragHoldsTheButtonEveryFrameAndReleasesAtTheEnd) {
    ASSERT_EQ(runProbe("0 cockpit vc\n0 drag 11 0.5 0.5 0.2 0.5 0.7\n0.2 click 14 rbdown\n1 click 11 lbdown 0 0.3\n"
                       "1.25 click 11 lbup 0 0.35\n",
                       2),
              0)
        << err.str();
    EXPECT_EQ(mouse(), (std::vector<std::string>{"11 1 0.500 0.200", "11 16 0.500 0.300", "11 16 0.500 0.400",
                                                 "14 2 0.000 0.000", "11 16 0.500 0.500", "11 16 0.500 0.600",
                                                 "11 16 0.500 0.700", "11 4 0.500 0.700", "11 1 0.000 0.300",
                                                 "11 16 0.000 0.300", "11 16 0.000 0.300", "11 16 0.000 0.300",
                                                 "11 4 0.000 0.350"}));
}

// A cockpit loaded again keeps the panel's own background, not what the
// first load painted into the texture: moving markers leave no ghosts.
TEST_F(RunnerProbe, ALoadedAgainCockpitKeepsThePanelsOwnBackground) {
    ASSERT_EQ(runProbe("0 vc 0\n0.2 vc 0\n", 0.3), 0) << err.str();
    sim::CockpitArea* a = sim::findArea(40);
    ASSERT_TRUE(a && a->background);
    DWORD painted = 0, background = 0;
    ASSERT_TRUE(sim::surfacePixel(a->tgt, 10, 10, painted));
    ASSERT_TRUE(sim::surfacePixel(a->background, 0, 0, background));
    EXPECT_EQ(painted, 0xFFFF00u);
    EXPECT_NE(background, 0xFFFF00u);
}

// The painted areas drawn over their texture: outlined around where the
// vessel registered them, the painting inside kept, each listed on the output.
TEST_F(RunnerProbe, AreasAreOutlinedOnTheirTextureAndListed) {
    ASSERT_EQ(runProbe("0 cockpit vc\n0.2 areas probe\n0.2 areas ../probe\n", 0.3), 1);
    EXPECT_NE(err.str().find("areas needs a NAME"), std::string::npos) << err.str();
    ASSERT_EQ(runProbe("0 cockpit vc\n0.2 areas probe\n", 0.3), 0) << err.str();
    EXPECT_NE(out.str().find("0.200: area 40: texture 2, 10 10 30 20, redraw 1, mouse 0, background 3"),
              std::string::npos)
        << out.str();
    SURFHANDLE png = sim::readPNG(dir + "/probe-areas-vc2.png");
    ASSERT_TRUE(png);
    const struct {
        int x, y;
        DWORD want;
    } pixels[] = {{8, 15, 0xFF00C8}, {31, 21, 0xFF00C8}, {12, 15, 0xFFFF00}, {20, 15, 0x303030}, {29, 19, 0x303030}, {2, 25, 0x303030}};
    for (const auto& p : pixels) {
        DWORD c = 0;
        EXPECT_TRUE(sim::surfacePixel(png, p.x, p.y, c));
        EXPECT_EQ(c, p.want) << p.x << " " << p.y;
    }
}

TEST_F(RunnerProbe, PositionsClicksAndSnapshots) {
    ASSERT_EQ(runProbe("0 vc 1\n0.1 clickat 0.3 0 1\n0.2 vc 0\n0.3 clickat 0.3 0.01 1 rbdown\n"
                       "0.3 clickat 0.05 0.02 1.005\n0.3 clickat 2 2 2\n0.35 click 11 lbup\n0.4 snapshot probe\n",
                       1),
              0)
        << err.str();
    // Position 1 has no areas; in position 0 the points find their areas.
    EXPECT_EQ(mouse(), (std::vector<std::string>{"14 2 0.000 0.010", "11 1 0.500 0.200", "11 16 0.500 0.200",
                                                 "11 4 0.000 0.000"}));
    EXPECT_NE(out.str().find("0.100: clickat 0.3 0 1: no cockpit area there"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("0.300: clickat 2 2 2: no cockpit area there"), std::string::npos) << out.str();
    // The painted texture is the mesh's second.
    SURFHANDLE png = sim::readPNG(dir + "/probe-vc2.png");
    ASSERT_TRUE(png);
    DWORD c = 0;
    EXPECT_TRUE(sim::surfacePixel(png, 12, 12, c));
    EXPECT_EQ(c, 0xFFFF00u);
    EXPECT_TRUE(std::filesystem::exists(dir + "/probe-hud.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/probe-vc0.png"));

    EXPECT_EQ(runProbe("0 vc 2\n0 vc x\n0 vc\n0.05 vc 0\n0.1 click 40\n0.1 click 14 lbpressed\n0.1 drag 14 1 0 0 1 1\n"
                       "0.1 drag 11 0 0 0 1 1\n0.1 drag 11 1 0 0 1\n",
                       1),
              1);
    std::string e = err.str();
    for (const char* m : {"script.txt:1: P-1 refuses virtual cockpit position 2", "script.txt:2: vc needs",
                          "script.txt:3: vc needs", "script.txt:5: cockpit area 40 takes no lbdown (mouse flags 0)",
                          "script.txt:6: cockpit area 14 takes no lbpressed (mouse flags 3)",
                          "script.txt:7: cockpit area 14 takes no lbpressed", "script.txt:8: drag needs",
                          "script.txt:9: drag needs"})
        EXPECT_NE(e.find(m), std::string::npos) << m << "\n" << e;
}

}  // namespace
