// The Dovrane's crew keys: selection, EVA, airlock, head count and the
// add-crew dialog, and which keys act only without Shift or Ctrl.
#include "dovrane_fixture.h"

namespace {

// Presses keys on a landed Dovrane in the simulated host and checks what the crew message, the
// roster and the input box then hold. SetUp makes a new ship with its default crew of two and
// gives it the focus, so that presses reach it; Key sends one press and hands back the ship's
// answer, 1 for a key it took and 0 for one it left alone. State carries over within a test, so
// the order of presses matters: a closed airlock blocks EVA until it is toggled again.
class DovraneCrewTest : public DovraneTest {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use v without
    // checking it for null.
    void SetUp() override {
        DovraneTest::SetUp();
        v = MakeDovrane("DV");
        ASSERT_NE(v, nullptr);
        d = D(v);
        sim::setFocus(v);
    }
    static int Key(DWORD key, bool shift = false, bool ctrl = false) {
        sim::KeyMods mods;
        mods.shift = shift;
        mods.ctrl = ctrl;
        return sim::pressKey(key, mods);
    }
    sim::Vessel* v = nullptr;
    Dovrane* d = nullptr;
};

TEST_F(DovraneCrewTest, SelectionStopsAtTheEndsAndLeavesTheKeyThere) {
    EXPECT_EQ(Key(OAPI_KEY_2), 0);  // already at slot 0
    EXPECT_EQ(Key(OAPI_KEY_1), 1);
    EXPECT_EQ(S(v)->Crew().Selected(), 1);
    EXPECT_STREQ(S(v)->Crew().Message(),
                 "Slot 1 Eng \"Lina Harrow\" aged 27 Selected for EVA or Transfer, please press \"E\" to EVA");
    EXPECT_EQ(S(v)->Crew().MessageTime(), 15);
    EXPECT_EQ(Key(OAPI_KEY_1), 0);  // the last of two
    EXPECT_EQ(S(v)->Crew().Selected(), 1);
    EXPECT_EQ(Key(OAPI_KEY_2), 1);
    EXPECT_EQ(S(v)->Crew().Selected(), 0);
}

TEST_F(DovraneCrewTest, EmptyRosterAnswersTheSelectionKeys) {
    sim::Vessel* empty = MakeFlying("DV-E", 3000, 100);  // a scenario block without crew lines
    ASSERT_NE(empty, nullptr);
    // Presses go to the focused vessel, and SetUp gave the focus to DV; without this line they
    // would act on its crew of two.
    sim::setFocus(empty);
    for (DWORD key : {OAPI_KEY_1, OAPI_KEY_2}) {
        // With nobody aboard the key is still taken and answered with a message, unlike a press at
        // the end of a filled roster, which returns 0.
        EXPECT_EQ(Key(key), 1);
        EXPECT_STREQ(S(empty)->Crew().Message(), "Sorry no one aboard unable to select");
    }
    EXPECT_EQ(Key(OAPI_KEY_E), 1);
    EXPECT_STREQ(S(empty)->Crew().Message(), "Error, no one on board, unable to EVA");
}

TEST_F(DovraneCrewTest, CrewKeysActOnlyWithoutShiftOrCtrl) {
    const struct {
        DWORD key;
        bool shift, ctrl;
    } kRefused[] = {
        {OAPI_KEY_1, true, false}, {OAPI_KEY_2, false, true}, {OAPI_KEY_E, true, false},
        {OAPI_KEY_A, false, true}, {OAPI_KEY_M, true, false}, {OAPI_KEY_M, false, true},
    };
    // Kept as a string of its own, so the old text is still there to compare even if the ship
    // rewrites its message.
    const std::string welcome = S(v)->Crew().Message();
    for (const auto& k : kRefused) EXPECT_EQ(Key(k.key, k.shift, k.ctrl), 0) << k.key;
    EXPECT_EQ(S(v)->Crew().Message(), welcome);
    EXPECT_EQ(S(v)->Crew().Selected(), 0);
    EXPECT_EQ(S(v)->Crew().Roster().count, 2);
    EXPECT_EQ(sim::openInputBox(), nullptr);
    // The others act with modifiers held.
    OnGround(v, false);
    // Status 2 is neither 0 nor 1, the codes the GEAR lines use for up and down, so the press has
    // taken the gear out of its resting state.
    EXPECT_EQ(Key(OAPI_KEY_G, true), 1);
    EXPECT_EQ(S(v)->Gear().Status(), 2);
    EXPECT_EQ(Key(OAPI_KEY_W, false, true), 1);
    EXPECT_EQ(S(v)->Wings().Status(), 2);
    EXPECT_EQ(Key(OAPI_KEY_S, true), 1);
    EXPECT_STREQ(S(v)->Crew().Message(), "2 souls aboard ship DV");
    EXPECT_EQ(Key(OAPI_KEY_B, true, true), 1);
    EXPECT_NEAR(S(v)->Surfaces().SpeedBrake(), 0.1, 1e-12);
    // Released keys and other keys are not taken.
    EXPECT_EQ(sim::pressKey(OAPI_KEY_G, sim::KeyMods(), false), 0);
    EXPECT_EQ(Key(OAPI_KEY_K), 0);
}

TEST_F(DovraneCrewTest, AirlockTogglesAndEvaNeedsItOpen) {
    // The door starts open, so the first toggle closes it.
    EXPECT_EQ(Key(OAPI_KEY_A), 1);
    EXPECT_STREQ(S(v)->Crew().Message(), "Airlock is now closed");
    // A refused EVA still counts as a taken key: the answer is 1 and the message gives the reason.
    EXPECT_EQ(Key(OAPI_KEY_E), 1);
    EXPECT_STREQ(S(v)->Crew().Message(), "Error, airlock is closed, unable to EVA");
    EXPECT_EQ(Key(OAPI_KEY_A), 1);
    EXPECT_STREQ(S(v)->Crew().Message(), "Airlock is now open");
    // The step does not touch the door.
    Run(1);
    // Moves the selection from slot 0 to slot 1, Lina Harrow, who is then the one to leave.
    Key(OAPI_KEY_1);
    EXPECT_EQ(Key(OAPI_KEY_E), 1);
    EXPECT_STREQ(S(v)->Crew().Message(), "EVA OK - Lina Harrow left the ship");
    // One member remains, so slot 1 no longer exists and the selection has to fall back to 0.
    EXPECT_EQ(S(v)->Crew().Selected(), 0);
    EXPECT_EQ(S(v)->Crew().Roster().count, 1);
    EXPECT_EQ(Key(OAPI_KEY_S), 1);
    EXPECT_STREQ(S(v)->Crew().Message(), "1 souls aboard ship DV");
}

TEST_F(DovraneCrewTest, AddCrewDialogAsksThreeQuestionsUntilTheSeatsAreFull) {
    const char* const kNames[] = {"Ada Quill", "Bo Renn"};
    for (const char* name : kNames) {
        ASSERT_EQ(Key(OAPI_KEY_M), 1);
        // A step follows the key and each accepted answer, giving the ship its turn to open the
        // next box or finish the dialog.
        sim::step(0.02);
        ASSERT_NE(sim::openInputBox(), nullptr);
        EXPECT_EQ(sim::openInputBox()->title, "Enter new crew's name (or escape)");
        EXPECT_TRUE(sim::answerInputBox("X"));  // too short: the box stays
        ASSERT_NE(sim::openInputBox(), nullptr);
        EXPECT_TRUE(sim::answerInputBox(name));
        sim::step(0.02);
        ASSERT_NE(sim::openInputBox(), nullptr);
        EXPECT_EQ(sim::openInputBox()->title, "Enter crew's age");
        // An age of 250 is accepted but limited to 100, as the closing message shows.
        sim::answerInputBox("250");
        sim::step(0.02);
        ASSERT_NE(sim::openInputBox(), nullptr);
        sim::answerInputBox("Sci");
        sim::step(0.02);
        EXPECT_EQ(sim::openInputBox(), nullptr);
        EXPECT_EQ(std::string(S(v)->Crew().Message()), std::string("Crew \"") + name + "\" aged 100 added to vessel");
    }
    EXPECT_EQ(S(v)->Crew().Roster().count, 4);
    // Two default members and two added ones fill the four seats, so a fifth pass through the
    // questions ends in the refusal and the count stays at 4.
    Key(OAPI_KEY_M);
    sim::step(0.02);
    sim::answerInputBox("Cy Dale");
    sim::step(0.02);
    sim::answerInputBox("abc");
    sim::step(0.02);
    sim::answerInputBox("Pax");
    sim::step(0.02);
    EXPECT_STREQ(S(v)->Crew().Message(), "ERROR: Crew not added (vessel full?)");
    EXPECT_EQ(S(v)->Crew().Roster().count, 4);
}

}  // namespace
