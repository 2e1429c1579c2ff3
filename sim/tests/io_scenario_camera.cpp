// The camera in scenario files: its block's mode and the VC or panel block
// read at load, and written back on save.
#include <string>

#include "host/Orbitersdk.h"
#include "sim/world/core.h"
#include "sim/tests/io_fixture.h"

namespace {

using iotest::split;

class IoScenarioCamera : public ::testing::Test {
protected:
    iotest::TempRoot root;
    void SetUp() override {
        root.write("Config/Vessels/Plain.cfg", "ClassName = Plain\n");
        sim::resetWorld(root.dir());
    }
    void TearDown() override { sim::resetWorld(std::string()); }
};

// The camera block's mode and the VC or panel block decide where the camera
// starts; without them it is in the cockpit, in the mode the host had. A
// save writes the blocks back as read while the camera stays there, and says
// where it went when it moved.
TEST_F(IoScenarioCamera, StartsWhereItsBlocksSay) {
    const std::string ships = "BEGIN_SHIPS\nA:Plain\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7670\nEND\nEND_SHIPS\n";
    const std::string presets = "BEGIN_CAMERA\n  TARGET A\n  BEGIN_PRESET\n    MODE Cockpit\n  END_PRESET\n";
    const struct {
        std::string blocks;
        bool internal;
        int mode;
    } cases[] = {
        {"", true, COCKPIT_GENERIC},
        {presets + "  MODE Extern\n  FOV 50.00\nEND_CAMERA\nBEGIN_VC\nEND_VC\n", false, COCKPIT_VIRTUAL},
        {"BEGIN_CAMERA\n  TARGET A\n  MODE Cockpit\nEND_CAMERA\nBEGIN_PANEL\nEND_PANEL\n", true, COCKPIT_PANELS},
        {"BEGIN_CAMERA\n  mode extern\nEND_CAMERA\n", false, COCKPIT_GENERIC},
    };
    for (const auto& c : cases) {
        sim::resetWorld(root.dir());
        sim::world().cockpitMode = COCKPIT_GENERIC;
        ASSERT_TRUE(sim::loadScenarioLines(split(c.blocks + ships), "camera.scn")) << iotest::allReports();
        EXPECT_EQ(sim::world().camera.internal, c.internal) << c.blocks;
        EXPECT_EQ(sim::world().cockpitMode, c.mode) << c.blocks;
        ASSERT_TRUE(sim::saveScenario(root.path("c.scn")));
        std::string saved = iotest::readFile(root.path("c.scn"));
        for (size_t at; (at = saved.find("\n\n")) != std::string::npos;) saved.erase(at, 1);  // blank lines between blocks
        EXPECT_NE(std::string::npos, saved.find(c.blocks)) << saved;
        EXPECT_EQ(c.blocks.empty(), saved.find("CAMERA") == std::string::npos) << saved;
    }
    sim::resetWorld(root.dir());
    ASSERT_FALSE(sim::loadScenarioLines(split("BEGIN_CAMERA\n  MODE Sideways\nEND_CAMERA\n" + ships), "bad.scn"));
    EXPECT_NE(iotest::allReports().find("bad.scn:2: unknown camera mode ignored: MODE Sideways"), std::string::npos)
        << iotest::allReports();
    EXPECT_TRUE(sim::world().camera.internal);

    // Moved: the mode line (not the preset's) says where the camera is, the
    // VC block goes for the panel block of the mode now.
    sim::resetWorld(root.dir());
    ASSERT_TRUE(sim::loadScenarioLines(split(cases[1].blocks + ships), "camera.scn")) << iotest::allReports();
    sim::setCameraInternal(true);
    sim::world().cockpitMode = COCKPIT_PANELS;
    ASSERT_TRUE(sim::saveScenario(root.path("c.scn")));
    std::string saved = iotest::readFile(root.path("c.scn"));
    EXPECT_NE(std::string::npos, saved.find(presets + "  MODE Cockpit\n  FOV 50.00\nEND_CAMERA\n")) << saved;
    EXPECT_EQ(std::string::npos, saved.find("BEGIN_VC")) << saved;
    EXPECT_NE(std::string::npos, saved.find("BEGIN_PANEL\nEND_PANEL\n")) << saved;
    // A scenario without a camera block gets one when the camera went out.
    sim::resetWorld(root.dir());
    ASSERT_TRUE(sim::loadScenarioLines(split(ships), "camera.scn")) << iotest::allReports();
    sim::setCameraInternal(false);
    ASSERT_TRUE(sim::saveScenario(root.path("c.scn")));
    saved = iotest::readFile(root.path("c.scn"));
    EXPECT_NE(std::string::npos, saved.find("BEGIN_CAMERA\n  TARGET A\n  MODE Extern\n  FOV 50.00\nEND_CAMERA\n")) << saved;
    sim::resetWorld(root.dir());
    ASSERT_TRUE(sim::loadScenario(root.path("c.scn"))) << iotest::allReports();
    EXPECT_FALSE(sim::world().camera.internal);
}

}  // namespace
