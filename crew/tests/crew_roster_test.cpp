// Life cycle, roster, clamps, seats and the published airlock point.
#include <cstring>

#include "crew_fixture.h"

namespace crewtest {
namespace {

// Drives UmmuCrew objects directly, with no key presses or simulation steps, so return values,
// fields and the vessel's mass can be checked right after each call. Every test makes its own crew
// objects on the one ship that SetUp has prepared.
class Roster : public CrewHost {
protected:
    void SetUp() override {
        CrewHost::SetUp();
        ship = Make("Ship", "CrewDummy");
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // ship without a null check.
        ASSERT_NE(ship, nullptr);
        // A round base mass keeps the crew's share readable: three members of 74, 55 and 45 give
        // 1174.
        Vi(ship)->SetEmptyMass(1000);
    }
    sim::Vessel* ship = nullptr;
};

TEST_F(Roster, InitResults) {
    UmmuCrew crew;
    EXPECT_EQ(crew.Init(nullptr), -1);
    EXPECT_EQ(crew.Init(H(ship)), 1);
    EXPECT_EQ(CrewInstanceCounter(), 1);
    // Initialised but not ready until the airlock box is set.
    EXPECT_FALSE(crew.IsReady());
    // Before the box is set, calls answer with their own failure values: 0 from AddMember, -1 from
    // MemberAge and SetAirlockOpen.
    EXPECT_EQ(crew.AddMember("Oren Vale", 41, 65, 74, "Capt"), 0);
    EXPECT_EQ(crew.CountMembers(), 0);
    EXPECT_EQ(crew.MemberAge(0), -1);
    EXPECT_EQ(crew.SetAirlockOpen(1), -1);
    EXPECT_EQ(crew.SetAirlockBox(1, -1, 1, -1, 1, -1, 1), 1);
    EXPECT_TRUE(crew.IsReady());
    EXPECT_EQ(crew.maxSeats, 8);
    ExpectNear(crew.evaPos, _V(0, 0, 3.0));
}

TEST_F(Roster, WithoutTheAddOnNothingWorks) {
    // The module has to be gone before Init, which then returns -999 and leaves the instance
    // counter at 0. The calls after it fail by return value, and no airlock point is left on the
    // ship.
    std::filesystem::remove(root / "Modules/Ummu.so");
    UmmuCrew crew;
    EXPECT_EQ(crew.Init(H(ship)), -999);
    EXPECT_EQ(CrewInstanceCounter(), 0);
    EXPECT_EQ(crew.SetAirlockBox(1, -1, 1, -1, 1, -1, 1), 0);
    EXPECT_FALSE(crew.IsReady());
    EXPECT_EQ(crew.AddMember("Oren Vale", 41, 65, 74, "Capt"), 0);
    EXPECT_EQ(crew.SendMemberOut("Oren Vale"), UmmuCrew::kEvaFailed);
    EXPECT_EQ(crew.PollArrivals(), UmmuCrew::kArrivalNotReady);
    EXPECT_EQ(crew.LoadCrewFromScenarioLine("UMMUCREW Capt-Oren_Vale-41-65-74"), 0);
    EXPECT_EQ(Vi(ship)->AttachmentCount(false), 0u);
}

TEST_F(Roster, AirlockBoxNeedsAnInitialisedObject) {
    // An object whose Init failed must not take over another vessel's record.
    UmmuCrew first, failed;
    Ready(first, ship);
    EXPECT_EQ(failed.Init(nullptr), -1);
    // Limits of 9 and a closed door differ from what the first object stored, so an overwritten
    // record 0 would show door state 0 and xMin -9.
    EXPECT_EQ(failed.SetAirlockBox(0, -9, 9, -9, 9, -9, 9), 0);
    EXPECT_EQ(CrewAirlockRecord(0).doorState, 1);
    EXPECT_FLOAT_EQ(CrewAirlockRecord(0).xMin, -2);
}

TEST_F(Roster, InstanceCounterStopsAt99) {
    // Sized up front, so no crew object is moved after its Init.
    std::vector<UmmuCrew> crews(101);
    for (int i = 0; i < 101; ++i) ASSERT_EQ(crews[i].Init(H(ship)), 1);
    // The index is the counter's value before Init raises it. The 99th object gets 98 and raises
    // the counter to 99, where it stays, so the 100th and 101st both get 99.
    EXPECT_EQ(crews[98].instanceIndex, 98);
    EXPECT_EQ(crews[99].instanceIndex, 99);
    EXPECT_EQ(crews[100].instanceIndex, 99);
    EXPECT_EQ(CrewInstanceCounter(), 99);
}

TEST_F(Roster, AddMemberClampsAndSanitises) {
    UmmuCrew crew;
    Ready(crew, ship);
    // Upper limits, except for the age of 0, which becomes 1. The apostrophe and hyphen turn into
    // spaces, and the function is cut to four characters.
    ASSERT_EQ(crew.AddMember("O'Brien-Smith", 0, 250, 400, "Captain"), 1);
    EXPECT_STREQ(crew.MemberName(0), "O Brien Smith");
    EXPECT_EQ(crew.MemberAge(0), 1);
    EXPECT_EQ(crew.MemberPulse(0), 180);
    EXPECT_DOUBLE_EQ(crew.members[0].weight, 300);
    EXPECT_STREQ(crew.MemberFunction(0), "Capt");

    // The opposite ends: age stops at 140, pulse at 0, weight at 5. A null function is stored as
    // an empty string, whereas a null name is refused.
    ASSERT_EQ(crew.AddMember("Toma Brisk", 200, -4, 2, nullptr), 1);
    EXPECT_EQ(crew.MemberAge(1), 140);
    EXPECT_EQ(crew.MemberPulse(1), 0);
    EXPECT_DOUBLE_EQ(crew.members[1].weight, 5);
    EXPECT_STREQ(crew.MemberFunction(1), "");
    EXPECT_EQ(crew.AddMember(nullptr, 30, 60, 70, "Eng"), 0);
}

TEST_F(Roster, NameLimits) {
    UmmuCrew crew;
    Ready(crew, ship);
    const std::string name26 = "Abcdefghijklmnopqrstuvwxyz";
    ASSERT_EQ(crew.AddMember(name26.c_str(), 30, 60, 70, "Eng"), 1);
    EXPECT_STREQ(crew.MemberName(0), name26.substr(0, 25).c_str());
    EXPECT_EQ(crew.AgeOfMember(name26.substr(0, 25).c_str()), 30);
    EXPECT_EQ(crew.AgeOfMember("ABCDEFGHIJKLMNOPQRSTUVWXY"), 30);  // case-insensitive

    const std::string name40(40, 'a');
    ASSERT_EQ(crew.AddMember(name40.c_str(), 31, 60, 70, "Sci"), 1);  // stored as 25 a's
    // Only the stored name is cut, not the one searched for: 40 letters match nothing, while the
    // 25 that were kept find the member.
    EXPECT_EQ(crew.AgeOfMember(name40.c_str()), -1);
    EXPECT_STREQ(crew.FunctionOfMember(name40.c_str()), "");
    EXPECT_EQ(crew.RemoveMember(name40.c_str()), 0);
    EXPECT_EQ(crew.SendMemberOut(name40.c_str()), UmmuCrew::kEvaNoSuchMember);
    EXPECT_EQ(crew.AgeOfMember(std::string(25, 'a').c_str()), 31);
    // A null name gives a null pointer, an unknown name an empty string; callers have to tell the
    // two apart.
    EXPECT_EQ(crew.FunctionOfMember(nullptr), nullptr);
}

TEST_F(Roster, PulseClampsAndSlotRange) {
    UmmuCrew crew;
    Ready(crew, ship);
    ASSERT_EQ(crew.AddMember("Oren Vale", 41, 65, 74, "Capt"), 1);
    EXPECT_EQ(crew.SetMemberPulse(0, 150), 1);
    // This setter stops at 130, lower than the 180 AddMember allows.
    EXPECT_EQ(crew.MemberPulse(0), 130);
    EXPECT_EQ(crew.SetMemberPulse(0, -5), 1);
    EXPECT_EQ(crew.MemberPulse(0), 0);
    EXPECT_EQ(crew.SetMemberPulse(-1, 60), -1);
    // With one member aboard only slot 0 exists, so slot 1 is refused just like -1.
    EXPECT_EQ(crew.SetMemberPulse(1, 60), -1);
    EXPECT_STREQ(crew.MemberName(1), "");
    EXPECT_STREQ(crew.MemberName(-1), "");
    EXPECT_EQ(crew.MemberAge(1), -1);
}

TEST_F(Roster, RemovingMovesTheLastMemberIntoTheGap) {
    UmmuCrew crew;
    Ready(crew, ship);
    crew.AddMember("Oren Vale", 41, 65, 74, "Capt");
    crew.AddMember("Mira Calloway", 27, 67, 55, "Eng");
    crew.AddMember("Toma Brisk", 15, 70, 45, "Doc");
    EXPECT_DOUBLE_EQ(Vi(ship)->GetEmptyMass(), 1000 + 74 + 55 + 45);

    EXPECT_EQ(crew.RemoveMember("oren vale"), 1);
    ASSERT_EQ(crew.CountMembers(), 2);
    // The last member takes slot 0 and the middle one keeps slot 1, so a slot number held across a
    // removal may mean someone else.
    EXPECT_STREQ(crew.MemberName(0), "Toma Brisk");
    EXPECT_STREQ(crew.MemberFunction(0), "Doc");
    EXPECT_EQ(crew.MemberAge(0), 15);
    EXPECT_STREQ(crew.MemberName(1), "Mira Calloway");
    EXPECT_DOUBLE_EQ(crew.crewMass, 100);
    EXPECT_DOUBLE_EQ(Vi(ship)->GetEmptyMass(), 1100);

    EXPECT_EQ(crew.RemoveMember("Nobody"), 0);
    EXPECT_EQ(crew.RemoveMember(nullptr), 0);
}

TEST_F(Roster, SeatsAreComparedWithTheCapacityInForce) {
    UmmuCrew crew;
    Ready(crew, ship);
    ASSERT_EQ(crew.SetMaxSeats(4), 1);
    crew.AddMember("A", 30, 60, 70, "");
    crew.AddMember("B", 30, 60, 70, "");
    crew.AddMember("C", 30, 60, 70, "");
    // Three aboard are checked against the current 4 seats, not the new 2, so the change is
    // accepted and the published free seats become 2 - 3 = -1.
    EXPECT_EQ(crew.SetMaxSeats(2), 1);
    VECTOR3 pos, dir, rot;
    ASSERT_TRUE(AirlockPoint(ship, pos, dir, rot));
    EXPECT_EQ(rot.z, -1);
    // Now 3 aboard exceed the 2 seats in force, so even a larger number is refused until removals
    // bring the crew down to 1.
    EXPECT_EQ(crew.SetMaxSeats(6), 0);
    EXPECT_EQ(crew.AddMember("D", 30, 60, 70, ""), 0);
    crew.RemoveMember("A");
    crew.RemoveMember("B");
    EXPECT_EQ(crew.SetMaxSeats(6), 1);
    EXPECT_EQ(crew.SetMaxSeats(0), 0);
    EXPECT_EQ(crew.SetMaxSeats(101), 0);
}

TEST_F(Roster, AirlockPointShowsBoxDoorMarkerAndSeats) {
    UmmuCrew crew;
    ASSERT_EQ(crew.Init(H(ship)), 1);
    EXPECT_EQ(crew.SetAirlockBox(1, 1, -1, 0, 1, 0, 1), 0);  // x the wrong way round
    EXPECT_EQ(crew.SetAirlockBox(2, -1, 1, 0, 1, 0, 1), 0);
    ASSERT_EQ(crew.SetAirlockBox(1, -5, -3, -3, 0, -1, 1), 1);
    ASSERT_EQ(Vi(ship)->AttachmentCount(false), 1u);
    VECTOR3 pos, dir, rot;
    ASSERT_TRUE(AirlockPoint(ship, pos, dir, rot));
    // The six limits are packed in order over two vectors: pos holds xMin, xMax, yMin and dir
    // holds yMax, zMin, zMax. The third vector carries door state, change marker and free seats.
    ExpectNear(pos, _V(-5, -3, -3));
    ExpectNear(dir, _V(0, -1, 1));
    ExpectNear(rot, _V(1, 1000, 8));  // roster not changed yet

    crew.AddMember("Oren Vale", 41, 65, 74, "Capt");
    AirlockPoint(ship, pos, dir, rot);
    // The first roster change turns the marker from 1000 to 0, and one of the 8 seats is taken.
    ExpectNear(rot, _V(1, 0, 7));

    EXPECT_EQ(crew.SetAirlockOpen(0), 1);
    EXPECT_EQ(crew.IsAirlockOpen(), 0);
    AirlockPoint(ship, pos, dir, rot);
    EXPECT_EQ(rot.x, 0);
    EXPECT_EQ(crew.SetAirlockOpen(5), 1);  // not a door state: nothing changes
    EXPECT_EQ(crew.IsAirlockOpen(), 0);

    // Redefining moves the same point; it is not created twice.
    ASSERT_EQ(crew.SetAirlockBox(1, -1, 1, 1, 3, -1, 1), 1);
    EXPECT_EQ(Vi(ship)->AttachmentCount(false), 1u);
    AirlockPoint(ship, pos, dir, rot);
    ExpectNear(pos, _V(-1, 1, 1));
    // The door closed above is open again because the box call sets its state too; marker and free
    // seats carry over.
    ExpectNear(rot, _V(1, 0, 7));
}

}  // namespace
}  // namespace crewtest
