// The Skivra's crew, cargo and damage model through the runner, on the
// bundled scenarios, as a user would run them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "skivra/Skivra.h"
#include "tests/support/scenario_text.h"
#include "tests/support/runner_fixture.h"

namespace {

// Plays whole scenarios through the runner and judges them by what a user gets back: the saved
// scenario text, the printed lines, the error text and the exit status. The tests script cockpit
// clicks and commands by time, then pick one vessel's block out of the save. Several feed
// `lastSaved` into a further run to prove that state survives a reload, so that name has to be
// copied before another run replaces it. The hot entry test also looks at the vessel objects still
// in memory after the run.
class SkivraCrewRunner : public RunnerFixture {
protected:
    SkivraCrewRunner() : RunnerFixture("orlaq-skivra-crew-runner") {}

    // Runs a scenario (bundled, or a file of this test's folder) with a
    // script; gives the saved scenario's text. The output goes to `output`
    // and `errors`, the exit status to `status`.
    std::string Run(const std::string& scenario, const std::string& script, const std::string& until,
                    const std::string& dt = "0.02", std::vector<std::string> more = {}) {
        // Only a leading slash marks a file of the test's own, such as `lastSaved`; other names
        // are looked up among the bundled scenarios.
        std::string path = scenario[0] == '/' ? scenario : Bundled(scenario);
        more.insert(more.begin(), {"--dt", dt});
        // The counter gives saved1.scn, saved2.scn and so on, so a run that reloads a save does
        // not write over the file it reads.
        return RunScenario(path, script, until, "saved" + std::to_string(++runs) + ".scn", more);
    }

    int runs = 0;
};

// Function, name with underscores for spaces, then the age: the third line is Doc "Toma Brisk"
// aged 15. The order counts, since the tests compare the whole list.
const std::vector<std::string> kDefaultCrew = {"UMMUCREW Capt-Oren_Vale-41-65-74",
                                                "UMMUCREW Eng-Mira_Calloway-27-67-55",
                                                "UMMUCREW Doc-Toma_Brisk-15-70-45"};

TEST_F(SkivraCrewRunner, CrewAndCargoLinesFollowTheSkivrasOwnAndReloadTheSame) {
    std::string first = Run("SkivraBayOrbit.scn", "", "0.1");
    ASSERT_EQ(status, 0) << errors;
    std::vector<std::string> block = Block(first, "SK-04");
    // Stops the test here, because `end() - 5` below would reach before the start of a shorter
    // block.
    ASSERT_GE(block.size(), 5u) << first;
    // The vessel's own lines end with AERO; the crew's, then the cargo's follow.
    std::vector<std::string> tail(block.end() - 5, block.end());
    EXPECT_EQ(tail[0], "AERO 0.0");
    EXPECT_EQ(std::vector<std::string>(tail.begin() + 1, tail.end() - 1), kDefaultCrew);
    // Six empty slots, each written as its number and "1,0,0"; a loaded slot reads like
    // "@@0,1,1,500,Crate,".
    EXPECT_EQ(tail[4], "UCGO @@0,1,0,0,@@1,1,0,0,@@2,1,0,0,@@3,1,0,0,@@4,1,0,0,@@5,1,0,0,");
    EXPECT_TRUE(Printed("0.000: SK-04 crew: Welcome aboard !")) << output;
    std::string again = Run(lastSaved, "", "0");
    EXPECT_EQ(Block(again, "SK-04"), block);
}

TEST_F(SkivraCrewRunner, AddCrewDialogAnsweredFromTheScript) {
    // "X" does not get past the name box: the age is asked for only at 3.020, after the second
    // name. With a step of 0.02, a command given at 3 shows its effect at 3.020.
    std::string scn = Run("SkivraBayOrbit.scn",
                          "1 click 71\n2 answer X\n3 answer Ada  Quill\n4 answer 34\n5 answer Sci\n", "6");
    ASSERT_EQ(status, 0) << errors;
    EXPECT_TRUE(Printed("1.020: Input box: Enter new crew's name (or escape)")) << output;
    EXPECT_TRUE(Printed("3.020: Input box: Enter crew's age")) << output;
    EXPECT_TRUE(Printed("4.020: Input box: Enter function (Capt,Sec,Vip,Sci,Doc,Tech,Crew,Pax)")) << output;
    EXPECT_TRUE(Printed("5.020: SK-04 crew: Crew \"Ada  Quill\" aged 34 added to vessel")) << output;
    // The new member goes last, and both spaces in the name are kept as two underscores. The
    // script gives only name, age and function, so the closing 70-70 is the module's own.
    EXPECT_EQ(Starting(Block(scn, "SK-04"), "UMMUCREW").back(), "UMMUCREW Sci-Ada__Quill-34-70-70");
    // The member saves and reloads as stored.
    std::string again = Run(lastSaved, "", "0");
    EXPECT_EQ(Starting(Block(again, "SK-04"), "UMMUCREW"), Starting(Block(scn, "SK-04"), "UMMUCREW"));
}

TEST_F(SkivraCrewRunner, AnswerOrEscapeWithoutAnOpenBoxIsAnErrorNamingTheLine) {
    Run("SkivraBayOrbit.scn", "1 answer hello there\n2 escape\n", "3");
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.find("script.txt:1: answer: no input box is open"), std::string::npos) << errors;
    EXPECT_NE(errors.find("script.txt:2: escape: no input box is open"), std::string::npos) << errors;
}

TEST_F(SkivraCrewRunner, EvaThroughTheOpenBayStaysOutUntilPlacedBackInTheAirlock) {
    const std::string script =
        "1 click 70\n1 click 70\n2 click 58\n"
        "6 place UMmu_Doc-Toma_Brisk SK-04 0 8 0\n10 place UMmu_Doc-Toma_Brisk SK-04 0 2 0\n";
    // Ends between the two placings: at offset 0 8 0 he is still a vessel of his own, and two
    // members remain aboard.
    std::string out = Run("SkivraBayOrbit.scn", script, "9");
    ASSERT_EQ(status, 0) << errors;
    EXPECT_TRUE(Printed("2.020: SK-04 crew: EVA OK - Toma Brisk left the ship")) << output;
    EXPECT_EQ(Starting(Block(out, "SK-04"), "UMMUCREW").size(), 2u);
    EXPECT_FALSE(Block(out, "UMmu_Doc-Toma_Brisk").empty()) << out;
    // Flies the same script again from the start, this time past the placing at 10 s.
    std::string back = Run("SkivraBayOrbit.scn", script, "12");
    EXPECT_TRUE(output.find("SK-04 crew: Doc \"Toma Brisk\" aged 15 entered into our ship") != std::string::npos)
        << output;
    // He was last in the list, so the order matches even if a returning member is added at the
    // end.
    EXPECT_EQ(Starting(Block(back, "SK-04"), "UMMUCREW"), kDefaultCrew);
    EXPECT_TRUE(Block(back, "UMmu_Doc-Toma_Brisk").empty()) << back;
}

TEST_F(SkivraCrewRunner, WithoutACaptainTheEnginesStayDead) {
    std::string scn = Run("SkivraNoCaptain.scn", "", "5");
    ASSERT_EQ(status, 0) << errors;
    std::vector<std::string> block = Block(scn, "SK-06");
    EXPECT_TRUE(Starting(block, "THLEVEL").empty()) << scn;
    // The saved engine mode stays 1 although the HUD below reads ENGINE OFF.
    EXPECT_EQ(Starting(block, "ENGINE"), std::vector<std::string>{"ENGINE 1"});
    EXPECT_EQ(Starting(block, "RCSMODE"), std::vector<std::string>{"RCSMODE 0"});
    EXPECT_TRUE(Printed("0.020: HUD: RCS OFF | ENGINE OFF | Welcome aboard !")) << output;
}

// The runner only reads the message lines: the welcome leaves the HUD when
// its 15 s are up, as it does for a pilot.
TEST_F(SkivraCrewRunner, WatchingTheMessageLinesLetsThemExpire) {
    Run("SkivraNoCaptain.scn", "", "16");
    ASSERT_EQ(status, 0) << errors;
    EXPECT_TRUE(Printed("0.020: HUD: RCS OFF | ENGINE OFF | Welcome aboard !")) << output;
    // The welcome first shows at 0.020, so 15.040 is the first step more than 15 s later.
    EXPECT_TRUE(Printed("15.040: HUD: RCS OFF | ENGINE OFF")) << output;
}

TEST_F(SkivraCrewRunner, CargoGrappledSavedReloadedAndReleased) {
    std::string grabbed = Run("SkivraBayOrbit.scn", "1 click 73\n", "2");
    ASSERT_EQ(status, 0) << errors;
    EXPECT_TRUE(Printed("1.020: SK-04 cargo: Cargo grappled")) << output;
    // Once grappled, the crate is no vessel any more and lives on only in the UCGO line.
    EXPECT_TRUE(Block(grabbed, "Crate01").empty());
    std::vector<std::string> cargo = Starting(Block(grabbed, "SK-04"), "UCGO");
    ASSERT_EQ(cargo.size(), 1u);
    // The 24 characters end with the "@" that opens slot 1, so nothing may follow the crate's name
    // in slot 0.
    EXPECT_EQ(cargo[0].compare(0, 24, "UCGO @@0,1,1,500,Crate,@"), 0) << cargo[0];
    // Kept because the reload below moves `lastSaved` on, while the release must also start from
    // this save.
    std::string grabbedFile = lastSaved;
    std::string reloaded = Run(grabbedFile, "", "0");
    EXPECT_EQ(Block(reloaded, "SK-04"), Block(grabbed, "SK-04"));
    std::string released = Run(grabbedFile, "1 click 72\n", "2");
    EXPECT_TRUE(Printed("1.020: SK-04 cargo: Cargo released")) << output;
    EXPECT_FALSE(Block(released, "Crate01").empty()) << released;
    EXPECT_EQ(Starting(Block(released, "SK-04"), "UCGO"),
              std::vector<std::string>{"UCGO @@0,1,0,0,@@1,1,0,0,@@2,1,0,0,@@3,1,0,0,@@4,1,0,0,@@5,1,0,0,"});
}

// A cargo whose file is gone since the save is reported and left out; the
// cargo of the other slots loads as saved.
TEST_F(SkivraCrewRunner, ACargoWhoseFileIsGoneLeavesTheOtherSlotsLoaded) {
    const std::string tree = dir + "/root";
    // Works on a copy, since the test adds and deletes a cargo file that other tests must not see.
    std::filesystem::copy(root, tree, std::filesystem::copy_options::recursive);
    const std::string cargos = tree + "/Config/Vessels/UCGO/Cargos/";
    std::string spare = FileText(cargos + "Crate.cfg");
    ASSERT_FALSE(spare.empty());
    std::ofstream(cargos + "Spare.cfg") << spare;
    std::string scn = FileText(root + "/Scenarios/Orlaq/SkivraBayOrbit.scn");
    const size_t crew = scn.find("  UMMUCREW");
    ASSERT_NE(crew, std::string::npos);
    const std::string loaded = "UCGO @@0,1,1,500,Crate,@@1,1,1,500,Spare,@@2,1,1,250,FuelDrum,@@3,1,0,0,@@4,1,0,0,";
    // Goes in just before the first crew line, to be read as part of that vessel's block.
    scn.insert(crew, "  " + loaded + "\n");
    std::ofstream(dir + "/Three.scn") << scn;

    std::string first = Run(dir + "/Three.scn", "", "0.1", "0.02", {"--root", tree});
    ASSERT_EQ(status, 0) << errors;
    std::vector<std::string> cargo = Starting(Block(first, "SK-04"), "UCGO");
    ASSERT_FALSE(cargo.empty());
    // `rfind` from position 0 is a prefix test; the save may go on after slot 4.
    EXPECT_EQ(cargo[0].rfind(loaded, 0), 0u) << cargo[0];

    std::filesystem::remove(cargos + "Spare.cfg");
    std::string second = Run(lastSaved, "", "0.1", "0.02", {"--root", tree});
    EXPECT_TRUE(Printed("0.000: log: UCGO: cargo group @@1,1,1,500,Spare, skipped: no such cargo configuration"))
        << output;
    cargo = Starting(Block(second, "SK-04"), "UCGO");
    ASSERT_FALSE(cargo.empty());
    // Slot 1 is now empty and the drum is still in slot 2: the slots do not close up.
    EXPECT_EQ(cargo[0].rfind("UCGO @@0,1,1,500,Crate,@@1,1,0,0,@@2,1,1,250,FuelDrum,@@3,1,0,0,", 0), 0u) << cargo[0];
}

TEST_F(SkivraCrewRunner, HotEntryHeatsTheHullUntilWingsAndHullGiveWay) {
    // The coarser step of 0.05 needs 2700 steps for 135 s instead of 6750.
    std::string scn = Run("SkivraHotEntry.scn", "", "135", "0.05");
    ASSERT_EQ(status, 0) << errors;
    std::vector<std::string> block = Block(scn, "SK-05");
    for (const char* key : {"TEMP ", "BTEMP ", "WTEMP "}) {
        std::vector<std::string> t = Starting(block, key);
        ASSERT_EQ(t.size(), 1u) << key;
        // The key's trailing space is skipped with it, so `atof` starts right at the number.
        EXPECT_GT(std::atof(t[0].c_str() + std::string(key).size()), 1425) << t[0];
    }
    // Wing failures are printed with their times as they happen.
    size_t at = output.find(": Right Wing Broken Due to Excessive Heat\n");
    if (at == std::string::npos) at = output.find(": Left Wing Broken Due to Excessive Heat\n");
    ASSERT_NE(at, std::string::npos) << output;
    // Goes back to the start of the message's line, where the time stands; `atof` stops at the
    // colon. On the very first line `rfind` gives npos, and adding 1 wraps to 0, which is still
    // right.
    double t = std::atof(output.c_str() + output.rfind('\n', at) + 1);
    EXPECT_GT(t, 60);
    // The vessel as the run left it: the overheat latch lit, the hull breached.
    sim::Vessel* v = sim::world().find("SK-05");
    ASSERT_NE(v, nullptr);
    // The cast is unchecked and relies on SK-05 being a Skivra.
    Skivra* s = static_cast<Skivra*>(v->iface);
    EXPECT_TRUE(s->hull.Warnings().overheat);
    EXPECT_EQ(v->animations.at(s->anim.lightOverheat)->state, 1);
    EXPECT_TRUE(s->hull.Damage().hullBreached);
    EXPECT_TRUE(s->hull.Damage().leftWingBroken || s->hull.Damage().rightWingBroken);
}

}  // namespace
