// The bundled Dovrane scenarios run by the runner, as a user would run them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tests/support/scenario_text.h"
#include "tests/support/runner_fixture.h"

namespace {

class DovraneRunner : public RunnerFixture {
protected:
    DovraneRunner() : RunnerFixture("dovrane-runner") {}

    // Runs a scenario (a file) with a script; returns the saved scenario.
    std::string Run(const std::string& scenario, const std::string& script, const std::string& until,
                    const std::string& saveAs) {
        return RunCleanly(scenario, script, until, saveAs);
    }
};

TEST_F(DovraneRunner, CarrierReleasesTheSkivraInFlightAndBothFlyOnFree) {
    const std::string carrier = root + "/Scenarios/Orlaq/DovraneCarrierFlight.scn";
    std::string held = Run(carrier, "", "0.5", "held.scn");
    EXPECT_TRUE(Has(Block(held, "SK-01"), "ATTACHED 0:0,DV-01")) << held;

    // J (36) at 1 s releases the Skivra and the view goes to it.
    std::string released = Run(carrier, "1 key 36\n", "3", "released.scn");
    EXPECT_NE(released.find("BEGIN_FOCUS\n  Ship SK-01\nEND_FOCUS"), std::string::npos) << released;
    std::vector<std::string> dv = Block(released, "DV-01"), sk = Block(released, "SK-01");
    ASSERT_FALSE(dv.empty() || sk.empty()) << released;
    EXPECT_FALSE(Has(sk, "ATTACHED")) << released;
    EXPECT_TRUE(Has(dv, "STATUS Orbiting Earth"));
    EXPECT_TRUE(Has(sk, "STATUS Orbiting Earth"));
    EXPECT_TRUE(Has(dv, "GEAR 0 0.0000"));
    EXPECT_TRUE(Has(dv, "WING 1 1.0000"));
    EXPECT_TRUE(Has(dv, "UMMUCREW Capt-Per_Solden-41-65-74"));
    EXPECT_TRUE(Has(sk, "BAY 0 0.0000"));

    // Reloaded, the two stay apart with their states.
    std::string again = Run(tmp.file("released.scn"), "", "1", "again.scn");
    EXPECT_NE(again.find("BEGIN_FOCUS\n  Ship SK-01\nEND_FOCUS"), std::string::npos) << again;
    EXPECT_FALSE(Has(Block(again, "SK-01"), "ATTACHED")) << again;
    EXPECT_TRUE(Has(Block(again, "DV-01"), "GEAR 0 0.0000")) << again;
    EXPECT_TRUE(Has(Block(again, "DV-01"), "UMMUCREW Eng-Lina_Harrow-27-67-55")) << again;
    EXPECT_TRUE(Has(Block(again, "SK-01"), "ENGINE 1")) << again;
}

TEST_F(DovraneRunner, CarrierOnTheRunwayKeepsItsPayloadAndTheGearDown) {
    std::string scn = Run(root + "/Scenarios/Orlaq/DovraneCarrier.scn", "1 key 34\n2 key 36\n", "3", "runway.scn");
    std::vector<std::string> dv = Block(scn, "DV-01");
    EXPECT_TRUE(Has(dv, "STATUS Landed Earth")) << scn;
    EXPECT_TRUE(Has(dv, "GEAR 1 1.0000")) << scn;  // G refused on the ground
    // J releases on the ground too; the payload is then free beside it.
    EXPECT_FALSE(Has(Block(scn, "SK-01"), "ATTACHED")) << scn;
}

TEST_F(DovraneRunner, CaptainWalksOutOfTheAirlockAndBackIn) {
    // E (18) sends slot 0 out under the nose; the figure walks away, then
    // back into the airlock box under the nose.
    std::string scn = Run(root + "/Scenarios/Orlaq/DovraneRunway.scn",
                          "1 key 18\n"
                          "2 place UMmu_Capt-Per_Solden DV-01 0 -3.25 -20\n"
                          "3 place UMmu_Capt-Per_Solden DV-01 0 -2 8.5\n",
                          "5", "walk.scn");
    EXPECT_NE(output.find("EVA OK - Per Solden left the ship"), std::string::npos) << output;
    EXPECT_NE(output.find("Capt \"Per Solden\" aged 41 entered into our ship"), std::string::npos) << output;
    std::vector<std::string> dv = Block(scn, "DV-01");
    EXPECT_TRUE(Has(dv, "UMMUCREW Capt-Per_Solden-41-65-74")) << scn;
    EXPECT_TRUE(Has(dv, "UMMUCREW Eng-Lina_Harrow-27-67-55")) << scn;
    EXPECT_TRUE(Block(scn, "UMmu_Capt-Per_Solden").empty()) << scn;
}

// The cockpit example: a pre-flight clicked through on the runway, the
// take-off, and snapshots of the instrument texture from both seats.
TEST_F(DovraneRunner, CockpitPreflightIsClickedThroughAndBothSeatsAreSnapshotted) {
    std::string script = FileText(ORLAQ_SOURCE_DIR "/tools/examples/dovrane_cockpit.txt");
    ASSERT_FALSE(script.empty());
    std::string scn = Run(root + "/Scenarios/Orlaq/DovraneCarrier.scn", script, "95", "cockpit.scn");
    std::vector<std::string> dv = Block(scn, "DV-01");
    EXPECT_TRUE(Has(dv, "LIGHTS 1 1 1")) << scn;
    EXPECT_TRUE(Has(dv, "THLEVEL 0:1.000000 1:1.000000 2:1.000000 3:1.000000 4:1.000000 5:1.000000")) << scn;
    EXPECT_TRUE(Has(dv, "GEAR 2 ")) << scn;         // clicked up once airborne, on its way
    EXPECT_TRUE(Has(dv, "WING 1 1.0000")) << scn;   // refused on the ground
    EXPECT_TRUE(Has(dv, "COG -2.0")) << scn;        // the lift reference back where it was
    EXPECT_TRUE(Has(Block(scn, "SK-01"), "ATTACHED 0:0,DV-01")) << scn;  // release armed only
    EXPECT_NE(output.find("ActualThrust:  1.000000"), std::string::npos) << output;

    // The lamp images as the module ships them.
    auto image = [&](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return sim::decodeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    };
    SURFHANDLE secured = image(root + "/Modules/Dovrane.res/1002.bmp");
    SURFHANDLE armed = image(root + "/Modules/Dovrane.res/1003.bmp");
    ASSERT_TRUE(secured && armed);
    auto lampShows = [](SURFHANDLE tex, SURFHANDLE lamp) {
        DWORD a = 0, b = 1;
        for (int y = 0; y < 28; y++)
            for (int x = 0; x < 55; x++)
                if (!sim::surfacePixel(tex, 31 + x, 156 + y, a) || !sim::surfacePixel(lamp, x, y, b) || a != b)
                    return false;
        return true;
    };
    // Rows of a vertical scale's column in marker grey: one marker, no trace
    // of where it stood before.
    auto markerRows = [](SURFHANDLE tex, int x, int top) {
        int n = 0;
        DWORD c = 0;
        for (int y = top; y < top + 150; y++) n += sim::surfacePixel(tex, x, y, c) && c == 0xD2D2D2;
        return n;
    };
    const struct {
        const char* name;
        SURFHANDLE lamp;
    } shots[] = {{"preflight", secured}, {"climb", armed}, {"rightseat", armed}};
    for (const auto& s : shots) {
        SURFHANDLE tex = sim::readPNG(tmp.file(std::string(s.name) + "-vc13.png"));
        ASSERT_NE(tex, nullptr) << s.name;
        EXPECT_NE(sim::readPNG(tmp.file(std::string(s.name) + "-hud.png")), nullptr) << s.name;
        int w = 0, h = 0;
        EXPECT_TRUE(sim::surfaceSize(tex, w, h));
        EXPECT_EQ(w, 512);
        EXPECT_TRUE(lampShows(tex, s.lamp)) << s.name;
        EXPECT_EQ(markerRows(tex, 140, 70), 7) << s.name;  // lift reference
        EXPECT_EQ(markerRows(tex, 210, 70), 7) << s.name;  // trim
    }
}

}  // namespace
