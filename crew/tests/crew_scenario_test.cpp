// "UMMUCREW" scenario lines: writing, reading, and lines that are refused.
#include <cstring>

#include "crew_fixture.h"

namespace crewtest {
namespace {

// The expected text fixes the layout: code, name, age, pulse and weight joined by dashes, with the
// blank in the name written as an underscore so that the value stays one token.
TEST(CrewLine, Format) {
    CrewMember m{};
    std::strcpy(m.name, "Oren Vale");
    std::strcpy(m.functionCode, "Capt");
    m.age = 41;
    m.pulse = 65;
    m.weight = 74;
    char value[96];
    FormatCrewLine(m, value, sizeof(value));
    EXPECT_STREQ(value, "Capt-Oren_Vale-41-65-74");
    std::strcpy(m.name, "Toma Brisk");
    // An empty code still writes its dash, so the line starts with "-" and the name keeps its
    // place as the second field. The parse table reads this same form back.
    m.functionCode[0] = '\0';
    m.age = 15;
    m.pulse = 70;
    m.weight = 45;
    FormatCrewLine(m, value, sizeof(value));
    EXPECT_STREQ(value, "-Toma_Brisk-15-70-45");
}

// Expected result for one input line. Refused rows give only the line and false; the defaults fill
// the rest and are not compared.
struct LineCase {
    const char* line;
    bool ok;
    const char* code = "";
    const char* name = "";
    int age = 0, pulse = 0, weight = 0;
};

// Accepted rows show what is altered on reading: "Captain" is cut to "Capt", an apostrophe becomes
// a blank, and a name stops at 25 characters. They also pin the inclusive limits: age 1 to 140,
// pulse 1 to 180, weight 5 to 300.
TEST(CrewLine, Parse) {
    const LineCase cases[] = {
        {"UMMUCREW Capt-Oren_Vale-41-65-74", true, "Capt", "Oren Vale", 41, 65, 74},
        {"ummucrew   -Toma_Brisk-15-70-45", true, "", "Toma Brisk", 15, 70, 45},
        {"UMMUCREW\tCaptain-Oren_Vale-41-65-74", true, "Capt", "Oren Vale", 41, 65, 74},
        {"UMMUCREW Eng-Mira_O'Hara-27-67-55 trailing", true, "Eng", "Mira O Hara", 27, 67, 55},
        {"UMMUCREW Eng-Abcdefghijklmnopqrstuvwxyz_long-27-67-55", true, "Eng", "Abcdefghijklmnopqrstuvwxy", 27, 67,
         55},
        {"UMMUCREW Eng-Mira-00027-67-55", true, "Eng", "Mira", 27, 67, 55},
        {"UMMUCREW Eng-Mira-1-1-5", true, "Eng", "Mira", 1, 1, 5},
        {"UMMUCREW Eng-Mira-140-180-300", true, "Eng", "Mira", 140, 180, 300},
        {"UMMUCREW Eng-Mira-141-67-55", false},  // age out of range
        {"UMMUCREW Eng-Mira-0-67-55", false},
        {"UMMUCREW Eng-Mira-27-0-55", false},    // dead: not reloaded
        {"UMMUCREW Eng-Mira-27-181-55", false},
        {"UMMUCREW Eng-Mira-27-67-4", false},
        {"UMMUCREW Eng-Mira-27-67-301", false},
        {"UMMUCREW Eng-Mira-27-67", false},      // weight missing
        {"UMMUCREW Eng-Mira-27-67-", false},
        {"UMMUCREW Eng-Mira-27--55", false},
        {"UMMUCREW Eng-Mira-2x7-67-55", false},
        {"UMMUCREW Eng-Mira-000027-67-55", false},  // field longer than 5 characters
        {"UMMUCREW Eng--27-67-55", false},        // empty name
        {"UMMUCREW Eng", false},
        {"UMMUCREW", false},
        {"UMMUCREW Eng-Mira 27-67-55", false},    // the token ends at the blank
        {"UMMUCRE Eng-Mira-27-67-55", false},
        {"CARGO Eng-Mira-27-67-55", false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        CrewMember m;
        ASSERT_EQ(ParseCrewLine(c.line, m), c.ok);
        if (!c.ok) {
            // A refused line must leave the name empty, even where the name itself was readable
            // and a later field was at fault.
            EXPECT_STREQ(m.name, "");
            continue;
        }
        EXPECT_STREQ(m.functionCode, c.code);
        EXPECT_STREQ(m.name, c.name);
        EXPECT_EQ(m.age, c.age);
        EXPECT_EQ(m.pulse, c.pulse);
        EXPECT_DOUBLE_EQ(m.weight, c.weight);
    }
    // A line far longer than any the host writes is read within bounds.
    std::string huge = "UMMUCREW Eng-" + std::string(100000, 'x') + "-27-67-55";
    CrewMember m;
    EXPECT_TRUE(ParseCrewLine(huge.c_str(), m));
    // The same 25-character cut as in the table, here from 100000 characters.
    EXPECT_EQ(std::strlen(m.name), 25u);
    // Nothing but dashes makes each field empty, so the line is refused for its missing name and
    // numbers.
    huge = "UMMUCREW " + std::string(100000, '-');
    EXPECT_FALSE(ParseCrewLine(huge.c_str(), m));
}

class CrewLines : public CrewHost {
protected:
    void SetUp() override {
        CrewHost::SetUp();
        ship = Make("Ship", "CrewDummy");
        // A fatal failure here makes gtest skip the test body, so the tests can use the ship
        // without checking it again.
        ASSERT_NE(ship, nullptr);
        // Set before the members are added, so the masses checked later are 1000 kg plus the
        // weights of those aboard.
        Vi(ship)->SetEmptyMass(1000);
        Ready(crew, ship);
        crew.SetMaxSeats(4);
        crew.AddMember("Oren Vale", 41, 65, 74, "Capt");
        crew.AddMember("Mira Calloway", 27, 67, 55, "Eng");
    }
    sim::Vessel* ship = nullptr;
    UmmuCrew crew;
};

// Even a line that is not a crew line empties the default crew: "RCSMODE 1" returns 0, yet the
// count drops to zero and the mass to 1000. Later lines add to the crew without clearing it again.
TEST_F(CrewLines, FirstOfferedLineReplacesTheDefaultCrew) {
    EXPECT_EQ(crew.LoadCrewFromScenarioLine("RCSMODE 1"), 0);
    EXPECT_EQ(crew.CountMembers(), 0);
    EXPECT_DOUBLE_EQ(Vi(ship)->GetEmptyMass(), 1000);
    EXPECT_EQ(crew.LoadCrewFromScenarioLine("UMMUCREW -Toma_Brisk-15-70-45"), 1);
    EXPECT_EQ(crew.LoadCrewFromScenarioLine("UMMUCREW Doc-Ilsa_Marr-33-60-61"), 1);
    // A malformed line is refused and leaves the others as they are.
    EXPECT_EQ(crew.LoadCrewFromScenarioLine("UMMUCREW Doc-Broken-33-60"), 0);
    ASSERT_EQ(crew.CountMembers(), 2);
    EXPECT_STREQ(crew.MemberName(0), "Toma Brisk");
    EXPECT_STREQ(crew.MemberName(1), "Ilsa Marr");
    // A slot past the last member gives an empty string.
    EXPECT_STREQ(crew.MemberName(2), "");
    // 1000 + 45 + 61 = 1106 kg: the default members' 74 and 55 are gone, and the refused line
    // added nothing.
    EXPECT_DOUBLE_EQ(Vi(ship)->GetEmptyMass(), 1000 + 45 + 61);
    EXPECT_EQ(crew.loadMarker, 2);
    VECTOR3 pos, dir, rot;
    // The vectors start without values, so rot is read only once the call has succeeded.
    ASSERT_TRUE(AirlockPoint(ship, pos, dir, rot));
    EXPECT_EQ(rot.z, 2);
}

// The two default members take none of the four seats, because the first line removes them. Four
// lines fit, the fifth returns 0, and the repeated name is no reason for refusal.
TEST_F(CrewLines, LoadStopsAtTheSeatCount) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(crew.LoadCrewFromScenarioLine("UMMUCREW Eng-Mira-27-67-55"), 1);
    EXPECT_EQ(crew.LoadCrewFromScenarioLine("UMMUCREW Eng-Mira-27-67-55"), 0);
    EXPECT_EQ(crew.CountMembers(), 4);
}

}  // namespace
}  // namespace crewtest
