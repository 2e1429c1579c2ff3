// The "UCGO" scenario lines: writing, wrapping and reading them back.
#include <vector>

#include "cargo_fixture.h"

namespace {

// Keeps the order in which the lines were saved, so the tests can compare them by index.
std::vector<std::string> CargoLines(sim::Vessel* v) {
    std::vector<std::string> out;
    for (const std::string& l : sim::savedLines(v))
        if (l.compare(0, 5, "UCGO ") == 0) out.push_back(l);
    return out;
}

// At 52 characters, this name makes a group of 65: 12 for "@@1,1,1,400,", then the name and its
// comma.
const char kLongName[] = "TestCargoWithAConfigurationNameLongerThanTwentySeven";

}  // namespace

// A group holds slot, door, full flag and mass, then the name if the slot is full. The seventy
// characters are counted without the leading "UCGO ": up to slot 5 the groups make 18 + 5 * 10 =
// 68, so slot 6 still joins, making 78, and slot 7 starts a new line.
TEST_F(CargoTest, SavedLinesWrapAfterSeventyCharacters) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    ASSERT_EQ(c.LoadCargoInSlot("Crate", 0), UcgoCargo::kCargoDone);
    c.SetSlotsOpen(0, 3);
    std::vector<std::string> lines = CargoLines(hauler);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "UCGO @@0,1,1,500,Crate,@@1,1,0,0,@@2,1,0,0,@@3,0,0,0,@@4,1,0,0,@@5,1,0,0,@@6,1,0,0,");
    EXPECT_EQ(lines[1], "UCGO @@7,1,0,0,");

    // Groups of long names: a line ends as soon as it passes 70 characters.
    for (int i = 0; i < 8; ++i) ASSERT_EQ(c.LoadCargoInSlot(kLongName, i), 1);
    lines = CargoLines(hauler);
    // One group of 65 does not pass 70, so a second joins it and the line ends at 130: eight slots
    // give four lines.
    ASSERT_EQ(lines.size(), 4u);
    std::string group1 = std::string("@@1,1,1,400,") + kLongName + ",";
    EXPECT_EQ(lines[0], std::string("UCGO @@0,1,1,400,") + kLongName + "," + group1);
}

TEST_F(CargoTest, SavedSlotsComeBackOnAFreshVessel) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    ASSERT_EQ(c.LoadCargoInSlot(kLongName, 1), UcgoCargo::kCargoDone);
    ASSERT_EQ(c.LoadCargoInSlot("FuelDrum", 6), UcgoCargo::kCargoDone);
    // The drum's file gives 250, so the 275 expected below can only have come through the saved
    // line.
    c.slots[6].mass = 275;  // as after grappling a drum heavier than its file
    c.SetSlotsOpen(0, 4);
    std::vector<std::string> lines = sim::savedLines(hauler);

    sim::Vessel* copy = MakeHauler(false, "Copy");
    ASSERT_TRUE(copy);
    VESSELSTATUS2 status = InFlight(_V(kOrbitRadius, 0, 0));
    sim::loadStateLines(copy, lines, &status);
    UcgoCargo& d = Cargo();
    EXPECT_EQ(d.IsSlotFull(1), 1);
    EXPECT_STREQ(d.slots[1].configName, kLongName);  // longer than 27 characters
    EXPECT_EQ(d.IsSlotFull(6), 1);
    EXPECT_EQ(d.slots[6].mass, 275);
    EXPECT_EQ(d.slots[4].doorOpen, 0);
    EXPECT_EQ(d.slots[0].full, 0);
    EXPECT_EQ(copy->iface->GetEmptyMass(), kOwnMass + 400 + 275);
}

// The result is 1 for a line that was taken, even if its groups were bad. mass0 is the slot's raw
// mass field, which may be non-zero while the slot is empty.
struct LineCase {
    const char* line;
    int result;
    int full0, door0, full1, door1;
    double mass0;
};

// Slots start empty with their doors open, so an untouched one reads full 0, door 1. Fields take
// effect from left to right until one is bad: "@@0,0" still closes the door, and a name without
// its closing comma leaves mass 500 in an empty slot. A mass beyond the 32-bit int range becomes
// 2147483647.
const LineCase kLineCases[] = {
    {"UCGO @@0,1,1,500,Crate,@@1,0,0,0,", 1, 1, 1, 0, 0, 500},
    {"UCGO @@0,1,1,777,Crate,", 1, 1, 1, 0, 1, 777},  // the saved mass wins over the file's
    {"UCGO @@45,0,1,500,Crate,@@0,0,1,500,Crate,", 1, 1, 0, 0, 1, 500},  // a bad group is skipped
    {"UCGO @@0,0,1,500,Crate,@@-1,0,1,500,Crate,@@1,0,1,250,FuelDrum,", 1, 1, 0, 1, 0, 500},
    {"UCGO @@0,3,1,500,Crate,", 1, 0, 1, 0, 1, 0},
    {"UCGO @@0,1,2,500,Crate,", 1, 0, 1, 0, 1, 0},
    {"UCGO @@0,1,1,10001,Crate,", 1, 1, 1, 0, 1, 10001},  // as a grappled vessel may weigh
    {"UCGO @@0,1,1,500,Crate", 1, 0, 1, 0, 1, 500},
    {"UCGO @@0,0,1,500,..\\Cargos\\Crate,@@1,0,0,0,", 1, 0, 0, 0, 0, 500},
    {"UCGO @@0,0,1,500,NoSuchCargo,@@1,0,1,250,FuelDrum,", 1, 0, 0, 1, 0, 500},  // its file gone
    {"UCGO @@0,1,1,99999999999999999999,Crate,", 1, 1, 1, 0, 1, 2147483647},
    {"UCGO @@0,1,1,-1,Crate,", 1, 0, 1, 0, 1, -1},
    {"UCGO @@0,1,1,500,Crate,@@0,1,0,0,", 1, 0, 1, 0, 1, 0},        // the later group empties it
    {"UCGO @@0,1,1,500,Crate,@@0,1,1,-5,Crate,", 1, 0, 1, 0, 1, -5},  // so does a failed one
    {"UCGO @@0,1,1,500,Crate,@@0,0,1,250,FuelDrum,", 1, 1, 0, 0, 1, 250},
    {"UCGO @@0,0,0,0,@@1,0,1,250,FuelDrum,", 1, 0, 0, 1, 0, 0},
    {"UCGO @@0,0", 1, 0, 0, 0, 1, 0},
    {"UCGO 0,1,1,500,Crate,", 0, 0, 1, 0, 1, 0},
    {"UMMUCREW Pilot", 0, 0, 1, 0, 1, 0},
};

TEST_F(CargoTest, ReadingScenarioLines) {
    for (const LineCase& lc : kLineCases) {
        SCOPED_TRACE(lc.line);
        // Slots keep what earlier lines put in them, so each case needs a fresh world and hauler.
        sim::resetWorld(rootDir);
        ASSERT_TRUE(MakeHauler(false));
        UcgoCargo& c = Cargo();
        EXPECT_EQ(c.LoadCargoFromScenarioLine(lc.line), lc.result);
        EXPECT_EQ(c.slots[0].full, lc.full0);
        EXPECT_EQ(c.slots[0].doorOpen, lc.door0);
        EXPECT_EQ(c.slots[1].full, lc.full1);
        EXPECT_EQ(c.slots[1].doorOpen, lc.door1);
        EXPECT_EQ(c.slots[0].mass, lc.mass0);
        for (int i = 2; i < 40; ++i) EXPECT_EQ(c.slots[i].full, 0);
        // A slot shows a mesh exactly when it holds a cargo.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(hauler->meshes.size() > 24u + i && hauler->meshes[24 + i].used, c.slots[i].full == 1) << i;
        // Masses of 10000 kg and more are carried but not counted.
        const double counted0 = lc.full0 && lc.mass0 < 10000 ? lc.mass0 : 0;
        // Where slot 1 is full in these cases, it holds the 250 kg drum. A crate saved at 777 kg
        // gives kOwnMass + 777, one at 10001 kg just kOwnMass.
        EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + counted0 + (lc.full1 ? 250 : 0));
    }
}

TEST_F(CargoTest, NothingIsSavedOrReadBeforeSlotsAreDeclared) {
    ASSERT_TRUE(MakeHauler(false));
    // A second client on the hauler's handle, with no slots yet: it turns down a well-formed line,
    // then takes the same line once slot 0 is declared.
    UcgoCargo fresh;
    ASSERT_EQ(fresh.Init(hauler->iface->GetHandle()), 1);
    EXPECT_EQ(fresh.LoadCargoFromScenarioLine("UCGO @@0,1,1,500,Crate,"), 0);
    fresh.DeclareCargoSlot(0, _V(0, 0, 0), _V(0, 0, 0));
    EXPECT_EQ(fresh.LoadCargoFromScenarioLine("UCGO @@0,1,1,500,Crate,"), 1);
    EXPECT_EQ(fresh.IsSlotFull(0), 1);
}
