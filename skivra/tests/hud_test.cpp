// The Skivra's marks on the head-up display.
#include "SkivraTest.h"

namespace {

class SkivraHudTest : public SkivraTest {
protected:
    void SetUp() override {
        SkivraTest::SetUp();
        v = MakeSkivra("SK");
        ASSERT_NE(v, nullptr);
        OnGround(v, false);
        sim::setFocus(v);
        sim::setHudSize(800, 600);
        oapiSetHUDMode(HUD_ORBIT);
        sim::world().cockpitMode = COCKPIT_VIRTUAL;
    }

    // The texts the vessel drew in one HUD frame.
    std::vector<sim::DrawnText> Frame() {
        sim::HudFrame frame;
        EXPECT_TRUE(sim::drawHUD(v, &frame));
        surf = frame.surf;
        return frame.texts;
    }

    static const sim::DrawnText* Find(const std::vector<sim::DrawnText>& texts, const std::string& text) {
        for (const sim::DrawnText& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }

    // The left edge of the nose-wheel box of an 800 x 600 HUD (marker size
    // 25, so e = 12 and q = 6 around the centre 400, 300).
    bool GearSymbolShown() {
        DWORD edge = 0, inside = 0;
        EXPECT_TRUE(sim::surfacePixel(surf, 394, 245, edge));
        EXPECT_TRUE(sim::surfacePixel(surf, 400, 246, inside));
        EXPECT_EQ(inside, 0u);
        // The main wheels stand mirrored about the centre: the left box
        // spans x 364..375, the right one 424..435, both y 276..287.
        DWORD leftWheel = 0, rightWheel = 0, rightInside = 0, beyondRight = 0;
        EXPECT_TRUE(sim::surfacePixel(surf, 364, 280, leftWheel));
        EXPECT_TRUE(sim::surfacePixel(surf, 424, 280, rightWheel));
        EXPECT_TRUE(sim::surfacePixel(surf, 430, 282, rightInside));
        EXPECT_TRUE(sim::surfacePixel(surf, 437, 280, beyondRight));
        EXPECT_EQ(edge != 0, leftWheel != 0);
        EXPECT_EQ(edge != 0, rightWheel != 0);
        EXPECT_EQ(rightInside, 0u);
        EXPECT_EQ(beyondRight, 0u);
        return edge != 0;
    }

    sim::Vessel* v = nullptr;
    SURFHANDLE surf = nullptr;
};

TEST_F(SkivraHudTest, StatusLinesSitAtTheLowerLeftInTheVirtualCockpit) {
    auto texts = Frame();
    const sim::DrawnText* rcs = Find(texts, "RCS ROT");
    ASSERT_NE(rcs, nullptr);
    EXPECT_EQ(rcs->x, 0);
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
    sim::world().simdt = 1.0;
    for (int i = 0; i < 15; i++) ASSERT_NE(Find(Frame(), "Welcome aboard !"), nullptr) << "frame " << i;
    EXPECT_EQ(S(v)->crewMessageTimer, 0);
    EXPECT_EQ(Find(Frame(), "Welcome aboard !"), nullptr);
    // A new write restarts the timer.
    TestCommand(v, "crew-message", "hello");
    EXPECT_EQ(S(v)->crewMessageTimer, 15);
    EXPECT_NE(Find(Frame(), "hello"), nullptr);
}

}  // namespace
