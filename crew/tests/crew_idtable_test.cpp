// The identity table: file names as rows, the built-in rows, the figure mesh.
#include <cstring>

#include "crew_fixture.h"

namespace crewtest {
namespace {

// For a name that must be refused, only file and ok count. The loop moves on before comparing the
// other columns.
struct NameCase {
    const char* file;
    bool ok;
    const char* code;
    const char* description;
    const char* mesh;
};

TEST(IdFileName, Rules) {
    // The first two dashes split mesh, description and code, and the code ends at the dot, so a
    // later dash as in E-g belongs to the code. Codes of 2 to 4 characters pass, and mesh parts of
    // up to 18. A description that is too long is cut to 24 characters and does not cause a
    // refusal.
    const NameCase cases[] = {
        {"ummuTECH-technician-Tech.cfg", true, "Tech", "technician", "ummu/ummuTECH"},
        {"m-d-Ab.cfg", true, "Ab", "d", "ummu/m"},
        {"readme.cfg", false, "", "", ""},
        {"ummu-pilot.cfg", false, "", "", ""},                 // no second dash
        {"ummu-pilot-Captain.cfg", false, "", "", ""},         // code of 7
        {"ummu-pilot-C.cfg", false, "", "", ""},               // code of 1
        {"ummu-pilot-Capt", false, "", "", ""},                // no dot after the code
        {"-pilot-Capt.cfg", false, "", "", ""},                // no mesh part
        {"abcdefghijklmnopqrs-pilot-Capt.cfg", false, "", "", ""},  // mesh part of 19
        {"abcdefghijklmnopqr-pilot-Capt.cfg", true, "Capt", "pilot", "ummu/abcdefghijklmnopqr"},
        {"m-a description well over twenty four-Eng.cfg", true, "Eng", "a description well over ", "ummu/m"},
        {"m-d-E-g.cfg", true, "E-g", "d", "ummu/m"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.file);
        CrewIdEntry row;
        ASSERT_EQ(ParseIdFileName(c.file, row), c.ok);
        if (!c.ok) continue;
        EXPECT_STREQ(row.code, c.code);
        EXPECT_STREQ(row.description, c.description);
        EXPECT_STREQ(row.meshName, c.mesh);
    }
    // Long names stay within the row; a name is never read past the
    // platform's file name buffer.
    CrewIdEntry row;
    std::string longName = "m-" + std::string(200, 'd') + "-Tech.cfg";
    ASSERT_TRUE(ParseIdFileName(longName.c_str(), row));
    EXPECT_EQ(std::strlen(row.description), 24u);
    // Unlike the 200-character description, which is only cut, this one makes the whole name fail.
    longName = "m-" + std::string(5000, 'd') + "-Tech.cfg";
    EXPECT_FALSE(ParseIdFileName(longName.c_str(), row));
    EXPECT_FALSE(ParseIdFileName(nullptr, row));
}

// The fixture's private tree lets these tests replace or remove the identity directory without
// disturbing others.
class IdTable : public CrewHost {};

TEST_F(IdTable, AddOnDirectorySkipsTheReadme) {
    CrewIdTable t;
    BuildCrewIdTable(t);
    // Row 0, the five identity files (readme.cfg skipped), then the 16 built-in rows.
    ASSERT_EQ(t.count, 1 + 5 + 16);
    EXPECT_STREQ(t.rows[0].code, "");
    EXPECT_STREQ(t.rows[0].description, "passenger");
    EXPECT_STREQ(t.rows[0].meshName, "ummu/ummu");
    for (int i = 1; i < t.count; ++i) EXPECT_STRNE(t.rows[i].description, "readme");
    // Built-in rows follow the files: the first is at 1 + 5 = 6 and the last at 22 - 1 = 21.
    EXPECT_STREQ(t.rows[6].code, "Capt");
    EXPECT_STREQ(t.rows[21].code, "Spe");
    EXPECT_STREQ(t.rows[21].description, "mission specialist");
}

TEST_F(IdTable, FourteenRowsGetTheBuiltInsFifteenDoNot) {
    std::vector<std::string> names;
    // Thirteen files and the passenger row make 14. The codes repeat after C9, and rows with the
    // same code are all kept.
    for (int i = 0; i < 13; ++i) names.push_back("m" + std::to_string(i) + "-role-C" + std::to_string(i % 10) + ".cfg");
    SetIdFiles(names);
    CrewIdTable t;
    BuildCrewIdTable(t);
    EXPECT_EQ(t.count, 14 + 16);

    names.push_back("m13-role-Cx.cfg");
    SetIdFiles(names);
    BuildCrewIdTable(t);
    // One file more makes 15 rows, and the built-in rows are then left out altogether.
    EXPECT_EQ(t.count, 15);
    for (int i = 1; i < t.count; ++i) EXPECT_STREQ(t.rows[i].description, "role");
}

TEST_F(IdTable, MissingDirectoryGivesPassengerAndBuiltIns) {
    std::filesystem::remove_all(root / "Config/UMMUIdConfig");
    CrewIdTable t;
    BuildCrewIdTable(t);
    ASSERT_EQ(t.count, 17);
    EXPECT_STREQ(t.rows[1].code, "Capt");
    EXPECT_STREQ(t.rows[1].meshName, "ummu/ummup");
    EXPECT_STREQ(CrewMeshForCode(t, "capt"), "ummu/ummup");
    EXPECT_STREQ(CrewMeshForCode(t, "Doc"), "ummu/ummuMED");
    // An empty code and an unknown one both fall back to the passenger's mesh, so the lookup gives
    // a usable name for either.
    EXPECT_STREQ(CrewMeshForCode(t, ""), "ummu/ummu");
    EXPECT_STREQ(CrewMeshForCode(t, "Cook"), "ummu/ummu");
}

TEST_F(IdTable, AtMost253Rows) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) names.push_back("m-role-" + std::to_string(1000 + i) + ".cfg");
    SetIdFiles(names);
    CrewIdTable t;
    BuildCrewIdTable(t);
    // The limit includes the passenger row, so 252 of the 300 files find a place.
    EXPECT_EQ(t.count, 253);
}

TEST_F(IdTable, BuiltOnceByTheFirstInit) {
    sim::Vessel* ship = Make("Ship", "CrewDummy");
    UmmuCrew a, b;
    ASSERT_EQ(a.Init(H(ship)), 1);
    EXPECT_EQ(CrewIdentityTable().count, 22);
    // A rebuild from the emptied directory would give 17 rows, so a count still at 22 shows that
    // the second Init reused the table.
    SetIdFiles({});
    ASSERT_EQ(b.Init(H(ship)), 1);
    EXPECT_EQ(CrewIdentityTable().count, 22);
}

}  // namespace
}  // namespace crewtest
