// The crew client inside a vessel module, driven as the simulator drives
// it: keys, steps, state lines and scenario files.
#include <algorithm>
#include <cstring>

#include "crew_fixture.h"

namespace crewtest {
namespace {

class CrewVessel : public CrewHost {
protected:
    static std::vector<std::string> CrewLines(sim::Vessel* v) {
        std::vector<std::string> out;
        for (const std::string& l : sim::savedLines(v))
            if (l.rfind("UMMUCREW", 0) == 0) out.push_back(l);
        return out;
    }
    static std::string Status() { return sim::world().debugString; }
    static void Steps(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) sim::step(dt);
    }
};

TEST_F(CrewVessel, DefaultCrewAndStateLines) {
    sim::Vessel* a = Make("Alpha", "CrewTestVessel");
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(Vi(a)->GetEmptyMass(), 1000 + 74 + 55);
    EXPECT_EQ(CrewLines(a), (std::vector<std::string>{"UMMUCREW Capt-Oren_Vale-41-65-74",
                                                      "UMMUCREW Eng-Mira_Calloway-27-67-55"}));

    // The scenario's crew replaces the default one; a dead member stays behind.
    sim::Vessel* b = Make("Beta", "CrewTestVessel", _V(0, 100, 0));
    VESSELSTATUS2 st{};
    sim::loadStateLines(b,
                        {"UMMUCREW -Toma_Brisk-15-70-45", "UMMUCREW Eng-Dead_Man-30-0-80",
                         "UMMUCREW Doc-Ilsa_Marr-33-62-61"},
                        &st);
    EXPECT_EQ(CrewLines(b), (std::vector<std::string>{"UMMUCREW -Toma_Brisk-15-70-45",
                                                      "UMMUCREW Doc-Ilsa_Marr-33-62-61"}));
    EXPECT_DOUBLE_EQ(Vi(b)->GetEmptyMass(), 1000 + 45 + 61);
}

TEST_F(CrewVessel, EvaAndWalkBack) {
    sim::Vessel* a = Make("Alpha", "CrewTestVessel");
    ASSERT_NE(a, nullptr);
    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
    EXPECT_EQ(Status(), "eva 1 Oren Vale");
    EXPECT_EQ(CrewLines(a), (std::vector<std::string>{"UMMUCREW Eng-Mira_Calloway-27-67-55"}));

    sim::Vessel* fig = sim::world().find("UMmu_Capt-Oren_Vale");
    ASSERT_NE(fig, nullptr);
    VESSEL* f = Vi(fig);
    ATTACHMENTHANDLE data = f->GetAttachmentHandle(true, f->AttachmentCount(true) - 1);
    VECTOR3 pos, dir, rot;
    f->GetAttachmentParams(data, pos, dir, rot);
    ExpectNear(pos, _V(41, 65, 74));

    // Out in space for a while, then back: 10 m ahead of the ship, 17 half
    // metre steps bring the figure inside the 2 m box.
    Steps(5);
    EXPECT_NE(sim::world().find("UMmu_Capt-Oren_Vale"), nullptr);
    for (int i = 0; i < 17; ++i) sim::pressKey(OAPI_KEY_NUMPAD2, sim::KeyMods(), true, fig);
    Steps(4);
    EXPECT_EQ(Status(), "arrival 1 Oren Vale");
    EXPECT_EQ(sim::world().find("UMmu_Capt-Oren_Vale"), nullptr);
    EXPECT_EQ(CrewLines(a), (std::vector<std::string>{"UMMUCREW Eng-Mira_Calloway-27-67-55",
                                                      "UMMUCREW Capt-Oren_Vale-41-65-74"}));
    EXPECT_DOUBLE_EQ(Vi(a)->GetEmptyMass(), 1000 + 74 + 55);
}

TEST_F(CrewVessel, MemberOnEvaActivatesTheActionArea) {
    sim::Vessel* a = Make("Alpha", "CrewTestVessel");
    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
    sim::Vessel* fig = sim::world().find("UMmu_Capt-Oren_Vale");
    ASSERT_NE(fig, nullptr);
    sim::pressKey(OAPI_KEY_A, sim::KeyMods(), true, fig);  // 10 m ahead: in no area
    Steps(1);
    EXPECT_EQ(Status(), "eva 1 Oren Vale");
    // Walked 16 m back, to the area 6 m behind the ship.
    for (int i = 0; i < 32; ++i) sim::pressKey(OAPI_KEY_NUMPAD2, sim::KeyMods(), true, fig);
    sim::pressKey(OAPI_KEY_A, sim::KeyMods(), true, fig);
    Steps(1);
    EXPECT_EQ(Status(), "action 4 ");
    EXPECT_NE(sim::world().find("UMmu_Capt-Oren_Vale"), nullptr);
}

TEST_F(CrewVessel, ClosedAirlockKeepsTheCrewIn) {
    sim::Vessel* a = Make("Alpha", "CrewTestVessel");
    sim::pressKey(OAPI_KEY_O, sim::KeyMods(), true, a);
    EXPECT_EQ(Status(), "airlock 1 closed");
    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
    EXPECT_EQ(Status(), "eva -1 ");
    EXPECT_EQ(CrewLines(a).size(), 2u);
}

TEST_F(CrewVessel, TransferBetweenDockedVesselsOfAScenario) {
    const std::string scn = (root / "Scenarios/CrewDocked.scn").string();
    WriteFile("Scenarios/CrewDocked.scn",
              "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51544.5\nEND_ENVIRONMENT\n"
              "BEGIN_FOCUS\n  Ship Alpha\nEND_FOCUS\n"
              "BEGIN_SHIPS\n"
              "Alpha:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\n"
              "  DOCKINFO 0:0,Beta\n  UMMUCREW Capt-Oren_Vale-41-65-74\nEND\n"
              "Beta:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 10\n  RVEL 0 0 7672.6\n"
              "  UMMUCREW -Toma_Brisk-15-70-45\nEND\n"
              "END_SHIPS\n");
    ASSERT_TRUE(sim::loadScenario(scn));
    sim::Vessel* a = sim::world().find("Alpha");
    sim::Vessel* b = sim::world().find("Beta");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(Vi(a)->GetDockStatus(Vi(a)->GetDockHandle(0)), H(b));

    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
    EXPECT_EQ(Status(), "eva 2 Oren Vale");
    EXPECT_NE(sim::world().find("UMmuTBeta"), nullptr);
    EXPECT_TRUE(Exists("Config/UMmutmpT.cfg"));
    EXPECT_TRUE(CrewLines(a).empty());

    Steps(12);
    EXPECT_EQ(Status(), "arrival 2 Oren Vale");
    EXPECT_EQ(sim::world().find("UMmuTBeta"), nullptr);
    EXPECT_FALSE(Exists("Config/UMmutmpT.cfg"));
    EXPECT_EQ(CrewLines(b), (std::vector<std::string>{"UMMUCREW -Toma_Brisk-15-70-45",
                                                      "UMMUCREW Capt-Oren_Vale-41-65-74"}));
    EXPECT_DOUBLE_EQ(Vi(b)->GetEmptyMass(), 1000 + 45 + 74);
    EXPECT_DOUBLE_EQ(Vi(a)->GetEmptyMass(), 1000);
}

}  // namespace
}  // namespace crewtest
