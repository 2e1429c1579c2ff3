// The Skivra's crew and cargo aboard: the add-crew dialog, EVA, the airlock
// by situation, the captain rule, the keys without crew and the cargo
// requests.
#include <cstring>

#include "skivra_fixture.h"
#include "sim/flight/pilot.h"

namespace {

// Fixture for the crew and cargo tests. BoxTitle tells which input box is open, and Dialog walks
// the add-crew dialog from the click to the last answer.
class SkivraCrewTest : public SkivraTest {
protected:
    // Returns "<closed>" when there is no box, so one string comparison covers both an open and a
    // closed dialog without touching a null box.
    static std::string BoxTitle() {
        const sim::InputBox* box = sim::openInputBox();
        return box ? box->title : "<closed>";
    }
    // Starts the dialog and gives the three answers, a step after each.
    static void Dialog(sim::Vessel* v, const char* name, const char* age, const char* function) {
        // The click starts the dialog and the step after it gives it time to open a box. The same
        // holds between answers: without the steps the next answer could meet a box that is not
        // there yet.
        Click(v, SkivraAreas::kCrewAdd);
        sim::step(0.02);
        EXPECT_TRUE(sim::answerInputBox(name));
        sim::step(0.02);
        EXPECT_TRUE(sim::answerInputBox(age));
        sim::step(0.02);
        EXPECT_TRUE(sim::answerInputBox(function));
        sim::step(0.02);
    }
};

TEST_F(SkivraCrewTest, DefaultCrewIsAboardAndWelcomed) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(S(v)->crew.Roster().count, 3);
    sim::step(0.02);
    // The crew's lines, then the cargo's (the slot doors closed with the bay).
    std::vector<std::string> saved = Saved(v);
    EXPECT_EQ(saved.back(), "UCGO @@0,0,0,0,@@1,0,0,0,@@2,0,0,0,@@3,0,0,0,@@4,0,0,0,@@5,0,0,0,");
    // The cargo line is the last one saved, so end() - 4 up to end() - 1 picks the three lines
    // before it, one for each default member.
    std::vector<std::string> crew(saved.end() - 4, saved.end() - 1);
    EXPECT_EQ(crew, (std::vector<std::string>{"UMMUCREW Capt-Oren_Vale-41-65-74", "UMMUCREW Eng-Mira_Calloway-27-67-55",
                                              "UMMUCREW Doc-Toma_Brisk-15-70-45"}));
    EXPECT_STREQ(S(v)->crewMessage, "Welcome aboard !");
    EXPECT_EQ(S(v)->crewMessageTimer, 15);
    EXPECT_STREQ(S(v)->cargo.ShownCatalogueEntry(), "NONE");
}

TEST_F(SkivraCrewTest, DialogAsksThreeBoxesAndHoldsTheAgeWithinFiveToHundred) {
    struct Case {
        const char* typed;
        // Typed 3 is raised to 5, 250 is cut to 100, text without a number ends at the lower limit
        // 5, and 42 passes unchanged. The 3 is typed as "03" because a single character is refused
        // as an answer.
        int age;
    } cases[] = {{"03", 5}, {"250", 100}, {"abc", 5}, {"42", 42}};
    for (const Case& c : cases) {
        // The vessels of earlier cases stay in the world, so each case gets its own name, such as
        // SK-03.
        sim::Vessel* v = InOrbit(std::string("SK-") + c.typed);
        ASSERT_NE(v, nullptr);
        Dialog(v, "Ada Quill", c.typed, "Sci");
        EXPECT_EQ(BoxTitle(), "<closed>");
        // The three default members hold indices 0 to 2, so the new one must be at index 3. The
        // assertion stops the test before that entry is read if nobody was added.
        ASSERT_EQ(S(v)->crew.Roster().count, 4) << c.typed;
        EXPECT_STREQ(S(v)->crew.Roster().members[3].name, "Ada Quill");
        EXPECT_EQ(S(v)->crew.Roster().members[3].age, c.age) << c.typed;
        // The dialog never asks for a pulse: a new member starts with 70.
        EXPECT_EQ(S(v)->crew.Roster().members[3].pulse, 70);
        EXPECT_STREQ(S(v)->crew.Roster().members[3].functionCode, "Sci");
        // The message gives the age after limiting, so typing 250 reports "aged 100".
        EXPECT_EQ(std::string(S(v)->crewMessage), "Crew \"Ada Quill\" aged " + std::to_string(c.age) + " added to vessel");
        // Step 0 is the idle state, reached again once the third answer is used.
        EXPECT_EQ(S(v)->crew.Dialog().step, 0);
    }
}

TEST_F(SkivraCrewTest, RefusedAnswersKeepTheBoxOpen) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Click(v, SkivraAreas::kCrewAdd);
    sim::step(0.02);
    EXPECT_EQ(BoxTitle(), "Enter new crew's name (or escape)");
    // One character, or more than 38, is no answer.
    for (const std::string& t : {std::string("X"), std::string(39, 'a')}) {
        // A refused answer still returns true here, so the refusal shows in the unchanged title
        // and in the dialog staying at step 2, its wait for the name.
        EXPECT_TRUE(sim::answerInputBox(t));
        EXPECT_EQ(BoxTitle(), "Enter new crew's name (or escape)") << t;
        EXPECT_EQ(S(v)->crew.Dialog().step, 2);
    }
    EXPECT_TRUE(sim::answerInputBox("Ada Quill"));
    sim::step(0.02);
    // A one-digit age is one character as well.
    EXPECT_TRUE(sim::answerInputBox("3"));
    EXPECT_EQ(BoxTitle(), "Enter crew's age");
    EXPECT_TRUE(sim::answerInputBox("33"));
    sim::step(0.02);
    EXPECT_EQ(BoxTitle(), "Enter function (Capt,Sec,Vip,Sci,Doc,Tech,Crew,Pax)");
    // A function the roster would cut or change is asked for again.
    for (const char* f : {"Captain", "C-1"}) {
        // "Captain" is longer than any code the box lists, and "C-1" holds the hyphen that
        // separates the fields of a saved line such as Capt-Oren_Vale-41-65-74. Step 6 is the wait
        // for the function.
        EXPECT_TRUE(sim::answerInputBox(f));
        EXPECT_EQ(S(v)->crew.Dialog().step, 6) << f;
    }
    EXPECT_TRUE(sim::answerInputBox("Capt"));
    sim::step(0.02);
    EXPECT_STREQ(S(v)->crew.Roster().members[3].functionCode, "Capt");
    // The refused "3" left nothing behind: the age is that of the accepted answer.
    EXPECT_EQ(S(v)->crew.Roster().members[3].age, 33);
}

TEST_F(SkivraCrewTest, EscapedBoxLeavesTheDialogWaitingUntilTheNextStart) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Click(v, SkivraAreas::kCrewAdd);
    sim::step(0.02);
    EXPECT_TRUE(sim::escapeInputBox());
    // Several steps pass to show that time alone neither reopens the box nor ends the wait at step
    // 2.
    Run(0.1);
    EXPECT_EQ(S(v)->crew.Dialog().step, 2);
    EXPECT_EQ(BoxTitle(), "<closed>");
    EXPECT_EQ(S(v)->crew.Roster().count, 3);
    // A new click begins again with the name box even though the dialog never returned to step 0.
    Click(v, SkivraAreas::kCrewAdd);
    sim::step(0.02);
    EXPECT_EQ(BoxTitle(), "Enter new crew's name (or escape)");
}

TEST_F(SkivraCrewTest, FullVesselRefusesTheNewMember) {
    // Four saved members fill the four seats and stand in place of the default crew, so the count
    // is 4 and not 7.
    sim::Vessel* v = InOrbit("SK", {"UMMUCREW Capt-Oren_Vale-41-65-74", "UMMUCREW Eng-Mira_Calloway-27-67-55",
                                    "UMMUCREW Doc-Toma_Brisk-15-70-45", "UMMUCREW Sci-Ada_Quill-34-70-70"});
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(S(v)->crew.Roster().count, 4);
    // All three boxes are still asked and answered; the refusal comes after the last one, when the
    // member would be added.
    Dialog(v, "Bo Lind", "30", "Pax");
    EXPECT_STREQ(S(v)->crewMessage, "ERROR: Crew not added (vessel full?)");
    EXPECT_EQ(S(v)->crew.Roster().count, 4);
}

TEST_F(SkivraCrewTest, EvaOfSlotTwoThroughTheOpenBayNamesWhoLeft) {
    sim::Vessel* v = InOrbit("SK", {});
    ASSERT_NE(v, nullptr);
    // The bay is put fully open at once, and the following step lets the rest of the vessel react
    // to it before the EVA is requested.
    S(v)->bay.Place(1);
    sim::step(0.02);
    EXPECT_TRUE(Click(v, SkivraAreas::kCrewNext));
    EXPECT_EQ(S(v)->crew.Selected(), 1);
    EXPECT_TRUE(Click(v, SkivraAreas::kCrewNext));
    EXPECT_EQ(S(v)->crew.Selected(), 2);
    Click(v, SkivraAreas::kCrewEva);
    EXPECT_STREQ(S(v)->crewMessage, "EVA OK - Toma Brisk left the ship");
    // A successful EVA puts the selection back to the first seat, so it does not stay on the one
    // just vacated.
    EXPECT_EQ(S(v)->crew.Selected(), 0);
    EXPECT_EQ(S(v)->crew.Roster().count, 2);
    sim::Vessel* figure = sim::world().find("UMmu_Doc-Toma_Brisk");
    ASSERT_NE(figure, nullptr);
    // Out through the bay: 2 m above the vessel's origin.
    VECTOR3 d = figure->rpos - v->rpos;
    // The second column of the rotation matrix is the vessel's own y axis in world coordinates, so
    // this product is the upward part of the offset. As the whole length is 2 as well, nothing is
    // left along x or z.
    EXPECT_NEAR(d.x * v->rot.m12 + d.y * v->rot.m22 + d.z * v->rot.m32, 2, 1e-6);
    EXPECT_NEAR(length(d), 2, 1e-6);
    // Selection stays within the four seats.
    for (int i = 0; i < 5; i++) Click(v, SkivraAreas::kCrewNext);
    // Five clicks from 0 stop at 3, where wrapping round would give 1. Empty seats can be selected
    // too, since two members remain aboard.
    EXPECT_EQ(S(v)->crew.Selected(), 3);
    for (int i = 0; i < 5; i++) Click(v, SkivraAreas::kCrewPrevious);
    EXPECT_EQ(S(v)->crew.Selected(), 0);
}

TEST_F(SkivraCrewTest, EvaInFlightWithTheBayClosedIsRefused) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    sim::step(0.02);
    EXPECT_EQ(S(v)->crew.Roster().airlockDoor, 0);
    Click(v, SkivraAreas::kCrewEva);
    EXPECT_STREQ(S(v)->crewMessage, "Error, airlock is closed, unable to EVA");
    EXPECT_EQ(S(v)->crew.Roster().count, 3);
}

TEST_F(SkivraCrewTest, GroundAirlockOverridesTheToggle) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    OnGround(v, true);
    sim::step(0.02);
    ASSERT_EQ(S(v)->crew.Roster().airlockDoor, 1);
    // The key is taken and closes the airlock at once, but the next step opens it again because
    // the vessel stands on the ground. That reopening writes no message, so the status line keeps
    // the old text.
    EXPECT_EQ(sim::pressKey(OAPI_KEY_A), 1);
    EXPECT_EQ(S(v)->crew.Roster().airlockDoor, 0);
    EXPECT_STREQ(S(v)->statusLine, "Airlock is now closed");
    sim::step(0.02);
    EXPECT_EQ(S(v)->crew.Roster().airlockDoor, 1);
    EXPECT_STREQ(S(v)->statusLine, "Airlock is now closed");
    // Members leave beside the vessel.
    EXPECT_EQ(S(v)->crew.Roster().evaPos.x, -4);
    EXPECT_EQ(S(v)->crew.Roster().evaPos.y, 0);
}

TEST_F(SkivraCrewTest, OnlyALivingCaptainKeepsTheEnginesAlive) {
    struct Case {
        const char* function;
        // The first letter may be of either case, but "CAPT" does not count, so the comparison is
        // not simply blind to case.
        bool captain;
    } cases[] = {{"Capt", true}, {"capt", true}, {"CAPT", false}, {"Eng", false}};
    int n = 0;
    for (const Case& c : cases) {
        // A doctor is aboard in every case, so the engines are cut for want of a captain and not
        // for want of crew.
        sim::Vessel* v = InOrbit("SK-" + std::to_string(n++),
                                 {"ENGINE 2", "THLEVEL 0:1.0 1:1.0 2:1.0 10:0.5",
                                  std::string("UMMUCREW ") + c.function + "-Oren_Vale-41-65-74",
                                  "UMMUCREW Doc-Toma_Brisk-15-70-45"});
        ASSERT_NE(v, nullptr);
        for (int k = 0; k < 3; k++) {
            sim::step(0.02);
            EXPECT_EQ(S(v)->crew.CaptainAboard(), c.captain) << c.function;
            double sum = 0;
            for (const auto& th : v->thrusters) sum += th->level;
            if (c.captain) {
                // Three main levels of 1.0 and one attitude level of 0.5 add up to 3.5, so nothing
                // was touched.
                EXPECT_EQ(sum, 3.5) << c.function;
                EXPECT_EQ(S(v)->engines.Mode(), EngineMode::kMain);
            } else {
                EXPECT_EQ(sum, 0) << c.function;
                EXPECT_EQ(S(v)->engines.Mode(), EngineMode::kOff);
                EXPECT_EQ(v->attitudeMode, RCS_NONE);
                EXPECT_EQ(v->adCtrlMode, 0u);
            }
            // Without a captain the next step has to bring this level back to 0, which shows the
            // cut is repeated and not done once. With a captain it is 0.5 already, and the sum
            // stays 3.5.
            v->thrusters[10]->level = 0.5;  // an attitude thruster fired again
        }
    }
}

TEST_F(SkivraCrewTest, WithNobodyAboardTheThrustAndTrimKeysCountAsReleased) {
    sim::Vessel* empty = InOrbit("SK-EMPTY", {"PRPLEVEL 0:1.0"});
    sim::Vessel* crewed = InOrbit("SK-CREW");
    ASSERT_TRUE(empty && crewed);
    ASSERT_EQ(S(empty)->crew.Roster().count, 0);
    for (sim::Vessel* v : {empty, crewed}) {
        bool nobody = v == empty;
        // Key calls go to the vessel with the focus, so it moves to the one under test.
        sim::setFocus(v);
        for (DWORD k : {OAPI_KEY_ADD, OAPI_KEY_SUBTRACT, OAPI_KEY_INSERT, OAPI_KEY_DELETE, OAPI_KEY_NUMPAD8})
            sim::holdKey(k, 0.02);
        // The key state is checked both for a call that handles G and returns 1 and for one that
        // returns 0, so the clearing must not depend on G being used.
        for (bool down : {false, true}) {
            EXPECT_EQ(sim::pressKey(OAPI_KEY_G, sim::KeyMods(), down), down ? 1 : 0);
            const unsigned char* after = sim::keyStateAfterCall();
            for (DWORD k : {OAPI_KEY_ADD, OAPI_KEY_SUBTRACT, OAPI_KEY_INSERT, OAPI_KEY_DELETE})
                EXPECT_EQ(after[k], nobody ? 0 : 0x80) << k;
            // Keypad 8 is held as a control: it is neither a thrust nor a trim key here, so its
            // 0x80 held mark survives with nobody aboard too.
            EXPECT_EQ(after[OAPI_KEY_NUMPAD8], 0x80);
        }
        // G still works without crew.
        EXPECT_EQ(S(v)->gear.Status(), 3);
        // The step uses up the 0.02 s holds from above before the trim is read, so that their
        // effect is not taken for that of the next hold.
        sim::step(0.02);
        // The host's trim key, pressed and held, acts only with someone aboard.
        double trim = v->ctrlLevel[AIRCTRL_ELEVATORTRIM];
        sim::holdKey(OAPI_KEY_DELETE, 0.02);
        sim::step(0.02);
        EXPECT_EQ(v->ctrlLevel[AIRCTRL_ELEVATORTRIM] != trim, !nobody);
        // A held keypad + gives full main thrust only with someone aboard.
        while (S(v)->engines.Mode() != EngineMode::kMain && Click(v, SkivraAreas::kEngineSelector, PANEL_MOUSE_RBDOWN)) {
        }
        // The loop above also ends when a click is not taken, so the mode has to be confirmed.
        ASSERT_EQ(S(v)->engines.Mode(), EngineMode::kMain);
        double fuel = v->tanks[0]->mass;
        sim::holdKey(OAPI_KEY_ADD, 0.5);
        Run(0.6);
        // Fuel burnt still shows the thrust after the key is let go, which happens 0.5 s into the
        // 0.6 s run.
        EXPECT_EQ(v->tanks[0]->mass < fuel, !nobody) << fuel << " -> " << v->tanks[0]->mass;
    }
}

TEST_F(SkivraCrewTest, CargoRequestsReportThroughTheCargoLine) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    sim::step(0.02);
    Click(v, SkivraAreas::kCargoGrapple);
    EXPECT_STREQ(S(v)->cargoMessage, "Can't grapple cargo,doors closed ");
    EXPECT_EQ(S(v)->cargoMessageTimer, 15);
    // The doors are still closed, yet the release reports the empty slot and not the doors.
    Click(v, SkivraAreas::kCargoRelease);
    EXPECT_STREQ(S(v)->cargoMessage, "Cargo not released (empty slot, no cargo aboard?)");
    // With the doors open the same grapple gets past the door check and fails on range instead.
    S(v)->bay.Place(1);
    sim::step(0.02);
    Click(v, SkivraAreas::kCargoGrapple);
    EXPECT_STREQ(S(v)->cargoMessage, "No cargo in range");
    // The catalogue: the entry shown moves on, and one is loaded into the
    // selected slot.
    Click(v, SkivraAreas::kCargoCatalogueNext);
    EXPECT_STRNE(S(v)->cargo.ShownCatalogueEntry(), "NONE");
    EXPECT_STREQ(S(v)->cargo.ShownCatalogueEntry(), S(v)->cargo.Hold().catalogueText);
    Click(v, SkivraAreas::kCargoSlotNext);
    Click(v, SkivraAreas::kCargoCatalogueAdd);
    // The selection moved from slot 0 to 1 before the loading, so slot 1 fills and slot 0 stays
    // empty.
    EXPECT_EQ(S(v)->cargo.Hold().slots[1].full, 1);
    EXPECT_EQ(S(v)->cargo.Hold().slots[0].full, 0);
    for (int i = 0; i < 7; i++) Click(v, SkivraAreas::kCargoSlotNext);
    // Seven clicks from slot 1 would reach 8 but stop at 5, the last of six slots; wrapping round
    // would give 2.
    EXPECT_EQ(S(v)->cargo.SelectedSlot(), 5);
    for (int i = 0; i < 7; i++) Click(v, SkivraAreas::kCargoSlotPrevious);
    EXPECT_EQ(S(v)->cargo.SelectedSlot(), 0);
}

}  // namespace

namespace {

// The bay takes cargo up to 5000 kg in all: with 4500 kg aboard a 500 kg
// crate is grappled (it leaves the world and its mass joins the vessel's);
// with 4510 kg aboard it is refused and stays where it is.
TEST_F(SkivraCrewTest, BayTakesCargoUpToFiveTonnes) {
    // The limit itself is allowed: 4500 + 500 is exactly 5000 and passes, while 4510 + 500 is 5010
    // and does not.
    const struct {
        const char* aboard;  // slot 0 as saved
        const char* message;
        bool taken;
    } kCases[] = {{"UCGO @@0,1,1,4500,Crate,", "Cargo grappled", true},
                  {"UCGO @@0,1,1,4510,Crate,", "cargo exceed maximum mass", false}};
    for (const auto& c : kCases) {
        sim::Vessel* v = InOrbit("SK", {c.aboard});
        ASSERT_NE(v, nullptr);
        S(v)->bay.Place(1);  // open: the slots open with it in the next step
        sim::step(0.02);
        VESSELSTATUS2 vs = {};
        vs.version = 2;
        vs.rbody = oapiGetGbodyByName(const_cast<char*>("Earth"));
        // The crate is placed 10 m along the vessel's z axis, relative to Earth, and given the
        // vessel's own velocity so that it does not drift off before the grapple.
        v->iface->Local2Rel(_V(0, 0, 10), vs.rpos);
        v->iface->GetRelativeVel(vs.rbody, vs.rvel);
        sim::Vessel* crate = sim::createVessel("Crate", "UCGO\\Cargos\\Crate", nullptr, &vs);
        ASSERT_NE(crate, nullptr) << Reports();
        sim::postCreate(crate);
        // Both sums rest on a 500 kg crate, so a different mass ends the test here.
        ASSERT_EQ(crate->iface->GetMass(), 500);
        // Read with slot 0 already loaded, so the later difference is the grappled crate alone.
        const double before = v->emptyMass;
        Click(v, SkivraAreas::kCargoSlotNext);  // slot 1, empty
        Click(v, SkivraAreas::kCargoGrapple);
        EXPECT_STREQ(S(v)->cargoMessage, c.message) << c.aboard;
        EXPECT_EQ(sim::world().find("Crate") == nullptr, c.taken) << c.aboard;
        sim::step(0.02);
        EXPECT_NEAR(v->emptyMass - before, c.taken ? 500 : 0, 1e-6) << c.aboard;
        // A grappled crate has already left the world, so its pointer must not be used again; a
        // refused one has to be removed before the next case creates another "Crate".
        if (!c.taken) sim::destroyVessel(crate);
        sim::destroyVessel(v);
    }
}

}  // namespace
