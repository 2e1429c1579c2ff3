// The Dovrane's marks on the head-up display.
#include "dovrane_fixture.h"
#include "tests/support/hud_fixture.h"

namespace {

// Sets up one Dovrane, off the ground and seen through the surface HUD, and reads its marks back
// from the frames drawn.
class DovraneHudTest : public DovraneTest, protected HudFixture {
protected:
    void SetUp() override {
        DovraneTest::SetUp();
        v = MakeDovrane("DV");
        ASSERT_NE(v, nullptr);
        // The gear key is refused on the ground, so the blinking test needs the vessel off it.
        OnGround(v, false);
        ShowHud(v, HUD_SURFACE);
    }
    // The gear symbol of the last frame: its nose wheel.
    bool GearSymbolShown() { return NoseWheelLit(); }
    sim::Vessel* v = nullptr;
};

TEST_F(DovraneHudTest, WelcomeMessageShowsForFifteenSecondsOfHudFrames) {
    const std::string welcome = "Welcome aboard ! E=EVA 1,2=select UMmu A=Open/Close airlock S=info M=add crew";
    sim::step(0.5);
    auto texts = Frame();
    const sim::DrawnText* t = Find(texts, welcome);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 5);
    EXPECT_EQ(t->y, 150);  // (600 / 60) * 15
    EXPECT_DOUBLE_EQ(S(v)->Crew().MessageTime(), 14.5);
    // Each frame takes the last step's 0.5 s off the message: 15 - 0.5 = 14.5 after the first, and
    // 29 more take away 29 * 0.5 = 14.5, leaving exactly 0.
    for (int i = 0; i < 29; i++) Frame();
    EXPECT_EQ(S(v)->Crew().MessageTime(), 0);
    EXPECT_EQ(Find(Frame(), welcome), nullptr);
}

TEST_F(DovraneHudTest, SpeedBrakeLineOnlyInTheVirtualCockpit) {
    // Without the brake there is no line even in the right view, so the one found later comes from
    // the key.
    EXPECT_EQ(Find(Frame(), "SPEEDBRAKE 10%"), nullptr);
    sim::pressKey(OAPI_KEY_B);
    auto texts = Frame();
    const sim::DrawnText* t = Find(texts, "SPEEDBRAKE 10%");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 0);
    EXPECT_EQ(t->y, 587);
    // Only the view changes here; the brake keeps its setting, so a missing line is due to the
    // cockpit mode.
    sim::world().cockpitMode = COCKPIT_GENERIC;
    EXPECT_EQ(Find(Frame(), "SPEEDBRAKE 10%"), nullptr);
}

TEST_F(DovraneHudTest, GearSymbolSteadyWhenDownBlinkingWhileMovingGoneWhenUp) {
    Frame();
    EXPECT_TRUE(GearSymbolShown());
    sim::pressKey(OAPI_KEY_G);
    sim::step(0.3);  // simulation time 0.3: lit
    Frame();
    EXPECT_TRUE(GearSymbolShown());
    sim::step(0.4);  // 0.7: dark
    Frame();
    EXPECT_FALSE(GearSymbolShown());
    Run(20.5, 0.5);
    // The gear must have finished moving, or a dark moment of the blinking would pass for a symbol
    // that is gone.
    ASSERT_EQ(S(v)->Gear().Status(), 0);
    Frame();
    EXPECT_FALSE(GearSymbolShown());
}

}  // namespace
