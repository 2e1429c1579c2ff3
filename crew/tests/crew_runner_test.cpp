// A crew session through the runner: EVA, an action area activated from the
// script and by the figure's key, a walk back in and the saved scenario.
#include "crew_fixture.h"
#include "tests/support/script_run.h"

namespace crewtest {
namespace {

class CrewRunner : public CrewHost {};

TEST_F(CrewRunner, EvaActionAndReturn) {
    WriteFile("Scenarios/Crew.scn",
              "BEGIN_SHIPS\n"
              "Alpha:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\n"
              "  UMMUCREW Capt-Oren_Vale-41-65-74\n  UMMUCREW -Toma_Brisk-15-70-45\nEND\n"
              "END_SHIPS\n");
    const ScriptRun run = RunScript((root / "Scenarios/Crew.scn").string(),
                                    "1 key 18\n"                                      // E: Oren Vale out
                                    "2 focus UMmu_Capt-Oren_Vale\n"
                                    "3 place UMmu_Capt-Oren_Vale Alpha 0 0 -6\n"
                                    "3.5 key 30\n"                                    // A: the area he stands in
                                    "4 place UMmu_Capt-Oren_Vale Alpha 0 0 0\n"       // back into the airlock
                                    "5 action Alpha 4\n"
                                    "5.5 action Alpha 9\n",                           // no such area: reported
                                    "6", root.string(), "saved.scn", {"--root", root.string()});
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.output.find("1.000: eva 1 Oren Vale"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(": action 4"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(": arrival 1 Oren Vale"), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find("declared no area 9"), std::string::npos) << run.errors;
    const std::string& saved = run.saved;
    EXPECT_NE(saved.find("UMMUCREW -Toma_Brisk-15-70-45\n  UMMUCREW Capt-Oren_Vale-41-65-74"), std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("UMmu_Capt"), std::string::npos);
}

// Alpha is docked to Beta and sends two members across 0.02 s apart: both
// arrive. Gamma, free nearby, then sends a member out and takes him back.
TEST_F(CrewRunner, TwoTransfersCloseTogetherThenAnEvaElsewhere) {
    WriteFile("Scenarios/Transfers.scn",
              "BEGIN_FOCUS\n  Ship Alpha\nEND_FOCUS\n"
              "BEGIN_SHIPS\n"
              "Alpha:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\n"
              "  DOCKINFO 0:0,Beta\n  UMMUCREW Capt-Oren_Vale-41-65-74\n  UMMUCREW Eng-Mira_Calloway-27-67-55\nEND\n"
              "Beta:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 10\n  RVEL 0 0 7672.6\n"
              "  UMMUCREW -Toma_Brisk-15-70-45\nEND\n"
              "Gamma:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 200 0\n  RVEL 0 0 7672.6\n"
              "  UMMUCREW Doc-Ilsa_Marr-33-62-61\nEND\n"
              "END_SHIPS\n");
    const ScriptRun run = RunScript((root / "Scenarios/Transfers.scn").string(),
                                    "1 key 18\n"
                                    "1.02 key 18\n"
                                    "3 focus Gamma\n"
                                    "3 key 18\n"
                                    "4 place UMmu_Doc-Ilsa_Marr Gamma 0 0 0\n",
                                    "6", root.string(), "saved.scn", {"--root", root.string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    for (const char* line : {"1.000: eva 2 Oren Vale", "1.020: eva 2 Mira Calloway", ": arrival 2 Oren Vale",
                             ": arrival 2 Mira Calloway", "3.000: eva 1 Ilsa Marr", ": arrival 1 Ilsa Marr"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    EXPECT_FALSE(Exists("Config/UMmutmpT.cfg"));
    const std::string& saved = run.saved;
    EXPECT_EQ(saved.find("UMmuT"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("UMmu_"), std::string::npos) << saved;
    const size_t beta = saved.find("Beta:CrewTestVessel"), gamma = saved.find("Gamma:CrewTestVessel");
    ASSERT_NE(beta, std::string::npos);
    ASSERT_NE(gamma, std::string::npos);
    const std::string betaBlock = saved.substr(beta, gamma - beta);
    for (const char* member : {"-Toma_Brisk-15-70-45", "Capt-Oren_Vale-41-65-74", "Eng-Mira_Calloway-27-67-55"})
        EXPECT_NE(betaBlock.find(member), std::string::npos) << member << "\n" << saved;
    EXPECT_NE(saved.find("UMMUCREW Doc-Ilsa_Marr-33-62-61", gamma), std::string::npos) << saved;
}

// The blocks of the saved vessels, by name.
std::string Block(const std::string& saved, const std::string& vessel) {
    const size_t at = saved.find("\n" + vessel + ":");
    if (at == std::string::npos) return std::string();
    return saved.substr(at + 1, saved.find("\nEND\n", at) - at);
}

// A member sent across lands in the vessel he was sent to, also when the
// name of his figure fits another vessel as well: one whose name is the
// receiver's with a number, or one whose name is cut to the same 38
// characters. The other vessel is listed first, so it scans first.
TEST_F(CrewRunner, TransfersLandInTheVesselTheyWereSentTo) {
    const struct Case {
        const char* receiver;
        const char* other;
    } cases[] = {
        {"Beta", "Beta1"},
        {"Beta1", "Beta"},
        {"LongReceiverNameForCrewTestsNumber2", "LongReceiverNameForCrewTestsNumber1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receiver);
        const std::string receiver = c.receiver, other = c.other;
        WriteFile("Scenarios/Names.scn",
                  "BEGIN_FOCUS\n  Ship Alpha\nEND_FOCUS\n"
                  "BEGIN_SHIPS\n" +
                      other + ":CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 300 0\n  RVEL 0 0 7672.6\n"
                      "  UMMUCREW -Toma_Brisk-15-70-45\nEND\n"
                      "Alpha:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\n"
                      "  DOCKINFO 0:0," + receiver + "\n"
                      "  UMMUCREW Capt-Oren_Vale-41-65-74\n  UMMUCREW Eng-Mira_Calloway-27-67-55\nEND\n" +
                      receiver + ":CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 10\n  RVEL 0 0 7672.6\n"
                      "  UMMUCREW Doc-Ilsa_Marr-33-62-61\nEND\n"
                      "END_SHIPS\n");
        const ScriptRun run = RunScript((root / "Scenarios/Names.scn").string(), "1 key 18\n1.02 key 18\n", "3",
                                        root.string(), "saved.scn", {"--root", root.string()});
        EXPECT_EQ(run.status, 0) << run.errors;
        const std::string got = Block(run.saved, receiver), left = Block(run.saved, other);
        for (const char* member : {"Doc-Ilsa_Marr", "Capt-Oren_Vale", "Eng-Mira_Calloway"})
            EXPECT_NE(got.find(member), std::string::npos) << member << "\n" << run.saved;
        EXPECT_EQ(left.find("Oren_Vale"), std::string::npos) << run.saved;
        EXPECT_EQ(left.find("Mira_Calloway"), std::string::npos) << run.saved;
        EXPECT_EQ(run.saved.find("UMmuT"), std::string::npos) << run.saved;
        sim::resetWorld(std::string());
    }
}

// Two members of one name out on EVA: the second figure is numbered, and
// both come back under the name they left with.
TEST_F(CrewRunner, SameNamedMembersComeBackUnderTheirOwnName) {
    WriteFile("Scenarios/Twins.scn",
              "BEGIN_SHIPS\n"
              "Alpha:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\n"
              "  UMMUCREW Capt-Oren_Vale-41-65-74\n  UMMUCREW Capt-Oren_Vale-52-70-80\nEND\n"
              "END_SHIPS\n");
    const ScriptRun run = RunScript((root / "Scenarios/Twins.scn").string(),
                                    "1 key 18\n"
                                    "1.5 key 18\n"
                                    "2 place UMmu_Capt-Oren_Vale Alpha 0 0 0\n"
                                    "3 place UMmu_Capt-Oren_Vale1 Alpha 0 0 0\n",
                                    "4", root.string(), "saved.scn", {"--root", root.string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string alpha = Block(run.saved, "Alpha");
    EXPECT_NE(alpha.find("UMMUCREW Capt-Oren_Vale-41-65-74"), std::string::npos) << run.saved;
    EXPECT_NE(alpha.find("UMMUCREW Capt-Oren_Vale-52-70-80"), std::string::npos) << run.saved;
    EXPECT_EQ(alpha.find("Vale1"), std::string::npos) << run.saved;
}

// Members on their way when the scenario is saved arrive when it is loaded
// again, also after the session that saved it went on and read their
// records.
TEST_F(CrewRunner, MembersOnTheirWayInASaveArriveWhenItIsLoaded) {
    WriteFile("Scenarios/Transit.scn",
              "BEGIN_FOCUS\n  Ship Alpha\nEND_FOCUS\n"
              "BEGIN_SHIPS\n"
              "Alpha:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\n"
              "  DOCKINFO 0:0,Beta\n  UMMUCREW Capt-Oren_Vale-41-65-74\n  UMMUCREW Eng-Mira_Calloway-27-67-55\nEND\n"
              "Beta:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 10\n  RVEL 0 0 7672.6\nEND\n"
              "END_SHIPS\n");
    const std::string transit = (root / "Scenarios/InTransit.scn").string();
    const ScriptRun first = RunScript((root / "Scenarios/Transit.scn").string(),
                                      "1 key 18\n1.02 key 18\n1.04 save " + transit + "\n", "3", root.string(),
                                      "first.scn", {"--root", root.string()});
    ASSERT_EQ(first.status, 0) << first.errors;
    ASSERT_NE(Block(first.saved, "Beta").find("Eng-Mira_Calloway"), std::string::npos) << first.saved;
    ASSERT_NE(FileText(transit).find("UMmuTBeta1:"), std::string::npos) << FileText(transit);
    ASSERT_FALSE(Exists("Config/UMmutmpT.cfg"));  // both records read

    const ScriptRun again = RunScript(transit, "", "3", root.string(), "again.scn", {"--root", root.string()});
    EXPECT_EQ(again.status, 0) << again.errors;
    const std::string beta = Block(again.saved, "Beta");
    EXPECT_NE(beta.find("UMMUCREW Capt-Oren_Vale-41-65-74"), std::string::npos) << again.saved;
    EXPECT_NE(beta.find("UMMUCREW Eng-Mira_Calloway-27-67-55"), std::string::npos) << again.saved;
    EXPECT_EQ(again.saved.find("UMmuT"), std::string::npos) << again.saved;
}

}  // namespace
}  // namespace crewtest
