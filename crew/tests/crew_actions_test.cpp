// Action areas in the add-on's table and the add-on's version file.
#include <cstring>

#include "crew_fixture.h"

namespace crewtest {
namespace {

// Every test starts with a vessel and a crew object that has been through both Init and
// SetAirlockBox. Both steps are needed, since an object with Init alone has its areas refused (see
// Refusals).
class Actions : public CrewHost {
protected:
    void SetUp() override {
        CrewHost::SetUp();
        ship = Make("Ship", "CrewDummy");
        ASSERT_NE(ship, nullptr);
        Ready(crew, ship);
    }

    // The add-on's own request to activate an area of a vessel.
    int Activate(sim::Vessel* owner, int id) {
        // The request goes through the add-on module's exported function, not through UmmuCrew, so
        // the tests cover both sides of the shared table. A missing module or export gives 0, the
        // same as a refused activation.
        HMODULE m = LoadLibraryA("Modules\\Ummu.dll");
        EXPECT_NE(m, nullptr);
        typedef int (*ActivateFunc)(OBJHANDLE, int);
        FARPROC f = m ? GetProcAddress(m, "UMmuActivateArea") : nullptr;
        EXPECT_NE(f, nullptr);
        // The detour through void (*)() keeps compilers from warning about a cast between unlike
        // function types.
        return f ? reinterpret_cast<ActivateFunc>(reinterpret_cast<void (*)()>(f))(H(owner), id) : 0;
    }

    int Add(int id, double radius = 2.5, const char* sound = "action_activated.wav", const char* msg = "Bay doors") {
        return crew.AddActionArea(id, _V(0, 2, 1.3), radius, 1, sound, msg);
    }

    sim::Vessel* ship = nullptr;
    UmmuCrew crew;
};

TEST_F(Actions, ThirtyOneAreasPerVessel) {
    // Ids are added in order from 0 to an empty table, so each id equals its entry's index. The
    // look at entries[5] below relies on this.
    for (int id = 0; id < 30; ++id) ASSERT_EQ(Add(id), 1) << id;
    ASSERT_NE(crew.actionTable, nullptr);
    EXPECT_EQ(crew.actionTable->entryCount, 30);
    // Redeclaring an id updates its entry in place.
    EXPECT_EQ(crew.AddActionArea(5, _V(1, 1, 1), 4.0, 0, "other.wav", "Other"), 1);
    // The object's own count and the table's count must agree. A redeclaration raises neither.
    EXPECT_EQ(crew.actionCount, 30);
    EXPECT_EQ(crew.actionTable->entryCount, 30);
    const ActionAreaEntry& e = crew.actionTable->entries[5];
    EXPECT_EQ(e.id, 5);
    EXPECT_DOUBLE_EQ(e.radius, 4.0);
    EXPECT_STREQ(e.soundFile, "other.wav");
    EXPECT_STREQ(e.message, "Other");

    EXPECT_EQ(Add(30), 1);  // the 31st
    // Ids 0 to 30 fill the vessel's 31 places. The refused call must leave both counts at 31.
    EXPECT_EQ(Add(31), 0);  // the 32nd
    EXPECT_EQ(crew.actionCount, 31);
    EXPECT_EQ(crew.actionTable->entryCount, 31);
}

TEST_F(Actions, EntryLayout) {
    // Both texts are longer than their fields, so the lengths read back below show where each one
    // is cut.
    const std::string longSound(150, 's'), longMsg(80, 'm');
    ASSERT_EQ(Add(7, 2.5, longSound.c_str(), longMsg.c_str()), 1);
    // The layout is checked by byte offset and not through the struct's members, so a reordered or
    // resized field fails here even when the code still compiles.
    const unsigned char* t = reinterpret_cast<const unsigned char*>(crew.actionTable);
    int32_t inUse, owner, id, flag;
    double y, radius;
    std::memcpy(&inUse, t + 0, 4);
    std::memcpy(&owner, t + 4, 4);
    std::memcpy(&y, t + 16, 8);
    std::memcpy(&radius, t + 32, 8);
    std::memcpy(&id, t + 40, 4);
    std::memcpy(&flag, t + 44, 4);
    EXPECT_EQ(inUse, 1);
    // The owner is the low 32 bits of the vessel's handle.
    EXPECT_EQ(static_cast<uint32_t>(owner), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(H(ship))));
    EXPECT_DOUBLE_EQ(y, 2);
    EXPECT_DOUBLE_EQ(radius, 2.5);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(flag, 1);
    // The sound field runs from byte 48 to the message at byte 148, which is 100 bytes. The 98
    // characters kept here, or the 99 kept after a redeclaration, still leave room for the
    // terminator.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(t + 48)), 98u);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(t + 148)), 50u);
    int32_t count;
    std::memcpy(&count, t + 968968, 4);
    EXPECT_EQ(count, 1);

    // A redeclaration takes one character more of each text.
    ASSERT_EQ(Add(7, 2.5, longSound.c_str(), longMsg.c_str()), 1);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(t + 48)), 99u);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(t + 148)), 51u);
    // Null texts are accepted and stored as empty strings. This area gets index 1 because
    // declaring id 7 twice used only entry 0.
    ASSERT_EQ(Add(8, 2.5, nullptr, nullptr), 1);
    EXPECT_STREQ(crew.actionTable->entries[1].soundFile, "");
}

TEST_F(Actions, Refusals) {
    // A radius just under 1 is refused even though the crew object is ready.
    EXPECT_EQ(Add(1, 0.99), 0);
    UmmuCrew notReady;
    ASSERT_EQ(notReady.Init(H(ship)), 1);
    EXPECT_EQ(notReady.AddActionArea(1, _V(0, 0, 0), 2, 1, nullptr, nullptr), 0);
    EXPECT_EQ(notReady.PollActionArea(), UmmuCrew::kNoActionArea);
}

TEST_F(Actions, PollTakesTheActivationOnce) {
    sim::Vessel* other = Make("Other", "CrewDummy", _V(100, 0, 0));
    UmmuCrew otherCrew;
    Ready(otherCrew, other);
    EXPECT_EQ(crew.PollActionArea(), UmmuCrew::kNoActionArea);  // no table yet
    ASSERT_EQ(Add(3), 1);
    // Both vessels declare id 3, so only the owner can tell their activations apart.
    ASSERT_EQ(otherCrew.AddActionArea(3, _V(0, 0, 0), 2, 1, nullptr, nullptr), 1);
    EXPECT_EQ(crew.PollActionArea(), UmmuCrew::kNoActionArea);

    EXPECT_EQ(Activate(ship, 9), 0);  // not declared
    ASSERT_EQ(Activate(ship, 3), 1);
    // The wrong vessel polls first on purpose: its poll must leave the activation in place for the
    // owner.
    EXPECT_EQ(otherCrew.PollActionArea(), UmmuCrew::kNoActionArea);  // not its area
    EXPECT_EQ(crew.PollActionArea(), 3);
    EXPECT_EQ(crew.PollActionArea(), UmmuCrew::kNoActionArea);
    // Taking an activation clears both fields. Id 0 is a valid area, so lastId alone could not
    // show that nothing is waiting.
    EXPECT_EQ(crew.actionTable->lastVessel, 0);
    EXPECT_EQ(crew.actionTable->lastId, 0);

    ASSERT_EQ(Activate(other, 3), 1);
    EXPECT_EQ(crew.PollActionArea(), UmmuCrew::kNoActionArea);
    EXPECT_EQ(otherCrew.PollActionArea(), 3);
}

TEST_F(Actions, FigureActivatesTheAreaItStandsIn) {
    ASSERT_EQ(Add(0), 1);  // centre (0, 2, 1.3), radius 2.5
    // Along z this figure is 5 - 1.3 = 3.7 m from the centre, outside the 2.5 m radius. The near
    // one is 2.5 - 1.3 = 1.2 m away, inside it.
    sim::Vessel* far = Make("UMmu_-Far", "UMmu", _V(0, 2, 5));
    sim::pressKey(OAPI_KEY_A, sim::KeyMods(), true, far);
    EXPECT_EQ(crew.PollActionArea(), UmmuCrew::kNoActionArea);
    sim::Vessel* near = Make("UMmu_-Near", "UMmu", _V(0, 2, 2.5));
    sim::pressKey(OAPI_KEY_A, sim::KeyMods(), true, near);
    EXPECT_EQ(crew.PollActionArea(), 0);
}

TEST_F(Actions, VersionBelowTwoIsKept) {
    // The file must be written before the first Add, because that call reads the version and fixes
    // it.
    WriteFile("Meshes/UMmu/ver.dtf", "1.9\r\n");
    EXPECT_EQ(Add(1), 0);
    // A version once read stays for the module's lifetime.
    WriteFile("Meshes/UMmu/ver.dtf", "2.5\n");
    EXPECT_DOUBLE_EQ(CrewAddOnVersion(), 1.9);
    EXPECT_EQ(Add(1), 0);
}

TEST_F(Actions, MissingVersionFileIsAskedAgain) {
    std::filesystem::remove(root / "Meshes/UMmu/ver.dtf");
    // The -1 for a missing file is not remembered. If it were, the Add after the file is written
    // would still be refused.
    EXPECT_EQ(CrewAddOnVersion(), -1);
    EXPECT_EQ(Add(1), 0);
    WriteFile("Meshes/UMmu/ver.dtf", "2.5 build 7\n");
    EXPECT_EQ(Add(1), 1);
    std::filesystem::remove(root / "Meshes/UMmu/ver.dtf");
    EXPECT_DOUBLE_EQ(CrewAddOnVersion(), 2.5);
}

TEST(AddOnVersion, Parse) {
    EXPECT_DOUBLE_EQ(ParseAddOnVersion("2.0\n1.0", 7), 2.0);
    EXPECT_DOUBLE_EQ(ParseAddOnVersion("  3.25", 6), 3.25);
    EXPECT_DOUBLE_EQ(ParseAddOnVersion("nan", 3), 0);
    EXPECT_DOUBLE_EQ(ParseAddOnVersion("", 0), 0);
    // The 14th digit, 4, is dropped, which leaves 1234567890123.
    EXPECT_DOUBLE_EQ(ParseAddOnVersion("12345678901234", 14), 1234567890123.0);  // 13 characters read
    EXPECT_DOUBLE_EQ(ParseAddOnVersion(nullptr, 5), 0);
}

}  // namespace
}  // namespace crewtest
