// The Skivra's marks on the head-up display.
#include "skivra_fixture.h"
#include "tests/support/hud_fixture.h"

namespace {

// Each test starts with a fresh Skivra under an orbit-mode HUD. A test changes the vessel's state,
// draws with Frame() and looks for the text among what that frame drew; Find gives null for a line
// that is absent.
class SkivraHudTest : public SkivraTest, protected HudFixture {
protected:
    void SetUp() override {
        SkivraTest::SetUp();
        v = MakeSkivra("SK");
        ASSERT_NE(v, nullptr);
        OnGround(v, false);
        ShowHud(v, HUD_ORBIT);
    }

    // The gear symbol of the last frame, its main wheels checked against
    // the nose wheel.
    bool GearSymbolShown() {
        // Reads what the last Frame() drew, so a test must draw again after changing the gear or
        // the time.
        bool shown = NoseWheelLit();
        ExpectMainWheelsLike(shown);
        return shown;
    }

    sim::Vessel* v = nullptr;
};

TEST_F(SkivraHudTest, StatusLinesSitAtTheLowerLeftInTheVirtualCockpit) {
    auto texts = Frame();
    const sim::DrawnText* rcs = Find(texts, "RCS ROT");
    ASSERT_NE(rcs, nullptr);
    EXPECT_EQ(rcs->x, 0);
    // The lower-left lines have fixed places: RCS at 563, engine at 575 and speed brake at 587, 12
    // pixels apart, with BAY above them at 550.
    EXPECT_EQ(rcs->y, 600 - 37);
    const sim::DrawnText* engines = Find(texts, "ENGINE OFF");
    ASSERT_NE(engines, nullptr);
    EXPECT_EQ(engines->y, 600 - 25);
    EXPECT_EQ(Find(texts, "BAY"), nullptr);
    const sim::DrawnText* welcome = Find(texts, "Welcome aboard !");
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->x, 5);
    EXPECT_EQ(welcome->y, 150);

    S(v)->bay.Place(1);
    S(v)->engines.HoldMode(static_cast<EngineMode>(0));
    v->iface->SetAttitudeMode(RCS_LIN);
    TestCommand(v, "cargo-message", "Cargo grappled");
    // The texts are a snapshot of one frame, so the new state shows up only in a newly drawn one.
    texts = Frame();
    ASSERT_NE(Find(texts, "BAY"), nullptr);
    EXPECT_EQ(Find(texts, "BAY")->y, 550);
    EXPECT_NE(Find(texts, "OMS"), nullptr);
    EXPECT_NE(Find(texts, "RCS LIN"), nullptr);
    ASSERT_NE(Find(texts, "Cargo grappled"), nullptr);
    EXPECT_EQ(Find(texts, "Cargo grappled")->y, 120);
    S(v)->engines.HoldMode(static_cast<EngineMode>(2));
    v->iface->SetAttitudeMode(RCS_NONE);
    texts = Frame();
    EXPECT_NE(Find(texts, "MAIN"), nullptr);
    EXPECT_NE(Find(texts, "RCS OFF"), nullptr);
}

// "BAY" stands for doors that are open and stopped, not for doors on their
// way.
TEST_F(SkivraHudTest, BayLineOnlyWhileTheDoorsStandOpen) {
    for (int status : {0, 1, 2, 3}) {
        S(v)->bay.Place(status);
        EXPECT_EQ(Find(Frame(), "BAY") != nullptr, status == 1) << "bay " << status;
    }
}

TEST_F(SkivraHudTest, EightSpeedBrakeStepsReadSeventyPercent) {
    // The readings fit steps of 0.1 summed in doubles and cut down to whole tens: eight steps give
    // 0.7999999999999999, which reads 70, and ten give 0.9999999999999999, which reads 90.
    for (int i = 0; i < 8; i++) sim::pressKey(OAPI_KEY_B);
    auto texts = Frame();
    const sim::DrawnText* brake = Find(texts, "SPEEDBRAKE 70%");
    ASSERT_NE(brake, nullptr);
    EXPECT_EQ(brake->y, 600 - 13);
    sim::pressKey(OAPI_KEY_B);
    sim::pressKey(OAPI_KEY_B);
    EXPECT_NE(Find(Frame(), "SPEEDBRAKE 90%"), nullptr);
    sim::pressKey(OAPI_KEY_B);  // clamps to exactly 1
    EXPECT_NE(Find(Frame(), "SPEEDBRAKE 100%"), nullptr);
}

TEST_F(SkivraHudTest, OutsideTheVirtualCockpitOnlyGearAndMessagesShow) {
    // Doors open and brake at half give the BAY and SPEEDBRAKE lines something to show, so their
    // absence below comes from the cockpit mode.
    S(v)->gear.Place(1);
    S(v)->bay.Place(1);
    S(v)->surfaces.HoldSpeedBrake(0.5);
    sim::world().cockpitMode = COCKPIT_GENERIC;
    auto texts = Frame();
    EXPECT_TRUE(GearSymbolShown());
    EXPECT_NE(Find(texts, "Welcome aboard !"), nullptr);
    for (const char* t : {"BAY", "RCS ROT", "ENGINE OFF", "SPEEDBRAKE 50%"}) EXPECT_EQ(Find(texts, t), nullptr) << t;
}

TEST_F(SkivraHudTest, GearSymbolSteadyWhenDownAndBlinkingWhileMoving) {
    // Status 1 is lit at any time; 2 and 3 are lit in the first half of each second, so 3.4 shows
    // the symbol and 3.6 does not.
    struct Case {
        int status;
        double simt;
        bool shown;
    } cases[] = {{0, 0.25, false}, {1, 0.25, true}, {1, 0.75, true}, {3, 10.25, true},
                 {3, 10.75, false}, {2, 3.4, true},  {2, 3.6, false}};
    for (const Case& c : cases) {
        S(v)->gear.Place(c.status);
        sim::world().simt = c.simt;
        Frame();
        EXPECT_EQ(GearSymbolShown(), c.shown) << "gear " << c.status << " at " << c.simt;
    }
}

TEST_F(SkivraHudTest, MessagesExpireAfterFifteenSecondsOfDrawnFrames) {
    // Each drawn frame now counts as one second: the fifteenth still shows the text and leaves the
    // timer at 0, and the sixteenth is blank.
    sim::world().simdt = 1.0;
    for (int i = 0; i < 15; i++) ASSERT_NE(Find(Frame(), "Welcome aboard !"), nullptr) << "frame " << i;
    EXPECT_EQ(S(v)->crewMessageTimer, 0);
    EXPECT_EQ(Find(Frame(), "Welcome aboard !"), nullptr);
    // A new write restarts the timer.
    TestCommand(v, "crew-message", "hello");
    // Checked before the next Frame(), which would already count the timer down.
    EXPECT_EQ(S(v)->crewMessageTimer, 15);
    EXPECT_NE(Find(Frame(), "hello"), nullptr);
}

}  // namespace
