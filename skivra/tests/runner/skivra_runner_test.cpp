// Bundled Skivra scenarios run by the runner, as a user would run them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/host.h"
#include "tests/support/scenario_text.h"
#include "tests/support/runner_fixture.h"

namespace {

class SkivraRunner : public RunnerFixture {
protected:
    SkivraRunner() : RunnerFixture("orlaq-skivra-runner") {}

    // Runs a bundled scenario with a script; returns the saved scenario.
    std::string Run(const std::string& scenario, const std::string& script, const std::string& until) {
        return RunCleanly(Bundled(scenario), script, until);
    }
};

TEST_F(SkivraRunner, GearGivenAtOneSecondIsDownAndSavedAfterTwentyOne) {
    std::string scn = Run("SkivraPelmora.scn", "1 key 34\n", "21.1");
    std::vector<std::string> skivra = Block(scn, "SK-03");
    ASSERT_FALSE(skivra.empty()) << scn;
    EXPECT_TRUE(Has(skivra, "GEAR 1 1.0000")) << scn;
    EXPECT_FALSE(Block(scn, "PM-01").empty());
}

TEST_F(SkivraRunner, ReleaseKeyLetsTheQuorvaneGo) {
    std::string held = Run("SkivraQuorvane.scn", "", "1");
    EXPECT_TRUE(Has(Block(held, "QV-01"), "ATTACHED 0:0,SK-02")) << held;
    std::string scn = Run("SkivraQuorvane.scn", "1 key 36\n", "3");
    std::vector<std::string> quorvane = Block(scn, "QV-01");
    ASSERT_FALSE(quorvane.empty()) << scn;
    EXPECT_FALSE(Has(quorvane, "ATTACHED")) << scn;
}

TEST_F(SkivraRunner, LandedScenarioKeepsItsGearAndReloads) {
    std::string scn = Run("SkivraRunway.scn", "", "2");
    std::vector<std::string> skivra = Block(scn, "SK-01");
    EXPECT_TRUE(Has(skivra, "STATUS Landed Earth")) << scn;
    EXPECT_TRUE(Has(skivra, "GEAR 1 1.0000")) << scn;
}

TEST_F(SkivraRunner, SnapshotShowsGearSymbolAndEnginesOffInTheCockpit) {
    Run("SkivraRunway.scn", "0.5 cockpit vc\n0.5 hud 2\n1 snapshot runway\n", "1.5");
    SURFHANDLE hud = sim::readPNG(dir + "/runway-hud.png");
    ASSERT_NE(hud, nullptr);
    int w = 0, h = 0;
    ASSERT_TRUE(sim::surfaceSize(hud, w, h));
    // The nose-wheel box above the HUD centre (marker size h / 24).
    int e = std::max(2, h / 24) / 2;
    DWORD px = 0;
    ASSERT_TRUE(sim::surfacePixel(hud, w / 2 - e / 2, h / 2 - 5 * e + 1, px));
    EXPECT_NE(px, 0u);
    // The engine line at the lower left, as printed and as drawn.
    EXPECT_NE(output.find("ENGINE OFF"), std::string::npos) << output;
    bool lit = false;
    for (int y = h - 25; y < h - 13 && !lit; y++)
        for (int x = 0; x < 80 && !lit; x++)
            lit = sim::surfacePixel(hud, x, y, px) && px != 0;
    EXPECT_TRUE(lit);
}

}  // namespace

// The cockpit example: a pre-flight clicked through on the runway and the
// cockpit textures snapshotted with what the run left on them.
TEST_F(SkivraRunner, CockpitPreflightIsClickedThroughAndSnapshotted) {
    std::string script = FileText(ORLAQ_SOURCE_DIR "/tools/examples/skivra_cockpit.txt");
    ASSERT_FALSE(script.empty());
    std::string scn = Run("SkivraRunway.scn", script, "12");
    std::vector<std::string> sk = Block(scn, "SK-01");
    ASSERT_FALSE(sk.empty()) << scn;
    EXPECT_TRUE(Has(sk, "LIGHTS 1 1 1")) << scn;
    EXPECT_TRUE(Has(sk, "ENGINE 2")) << scn;
    EXPECT_TRUE(Has(sk, "GEAR 1 1.0000")) << scn;  // refused on the ground
    EXPECT_FALSE(Has(sk, "THLEVEL")) << scn;       // back at idle
    EXPECT_TRUE(Has(sk, "NAVFREQ 20 0")) << scn;    // receiver 0 up 20 channels
    std::vector<std::string> tanks = LinesStarting(sk, "PRPLEVEL 0:0.99");
    EXPECT_EQ(tanks.size(), 1u) << scn;  // the main engines ran
    EXPECT_NE(scn.find("BEGIN_HUD\n  TYPE Surface\nEND_HUD"), std::string::npos) << scn;
    EXPECT_NE(output.find("3.020: HUD: RCS ROT | MAIN"), std::string::npos) << output;

    auto pixel = [](SURFHANDLE s, int x, int y) {
        DWORD rgb = 0xDEADBEEF;
        EXPECT_TRUE(sim::surfacePixel(s, x, y, rgb)) << x << "," << y;
        return rgb;
    };
    SURFHANDLE instruments = sim::readPNG(dir + "/preflight-vc10.png");
    SURFHANDLE crewCargo = sim::readPNG(dir + "/preflight-vc20.png");
    ASSERT_TRUE(instruments && crewCargo) << output;
    // Main tank bar nearly full, green; the lamp blank with no payload.
    EXPECT_EQ(pixel(instruments, 98, 66), 0x02A502u);
    EXPECT_EQ(pixel(instruments, 98 + 250, 66), 0x02A502u);
    EXPECT_EQ(pixel(instruments, 89 + 30, 222 + 15), 0x354135u);
    // The second crew row and cargo slot selected: white behind them, the
    // bracket's tick at slot 2.
    auto whiteIn = [&](SURFHANDLE s, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; y++)
            for (int x = x0; x < x0 + w; x++) n += pixel(s, x, y) == 0xFFFFFF;
        return n;
    };
    EXPECT_EQ(whiteIn(crewCargo, 20, 52, 191, 14), 0);
    EXPECT_GT(whiteIn(crewCargo, 20, 52 + 25, 191, 14), 20);
    EXPECT_EQ(whiteIn(crewCargo, 260, 37, 200, 14), 0);
    EXPECT_GT(whiteIn(crewCargo, 260, 37 + 27, 200, 14), 20);
    EXPECT_EQ(pixel(crewCargo, 242 + 11, 40 + 29), 0xD2D2D2u);
    EXPECT_NE(pixel(crewCargo, 242 + 11, 40), 0xD2D2D2u);
}
