// Slots, loading cargo into them, the catalogue and the mass bookkeeping.
#include <filesystem>
#include <map>
#include <set>

#include "cargo_fixture.h"

namespace {

void ExpectNear(const VECTOR3& a, const VECTOR3& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(CargoTest, DropPointsFormAGridFourWide) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    ASSERT_EQ(c.installed, 1);
    ExpectNear(c.slots[5].groundRelease, _V(-0.7, 0, -1.4));
    ExpectNear(c.slots[8].groundRelease, _V(-2.1, 0, -2.8));
    ExpectNear(c.slots[3].groundRelease, _V(2.1, 0, 0));
    c.SetGroundReleasePosition(_V(-5, 1, 2));
    ExpectNear(c.slots[5].groundRelease, _V(-5.7, 1, 0.6));
    ExpectNear(c.slots[39].groundRelease, _V(-2.9, 1, 2 - 9 * 1.4));
}

TEST_F(CargoTest, SettersKeepTheirRanges) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    c.SetGrappleRange(2);
    c.SetGrappleRange(10001);
    EXPECT_EQ(c.grappleDistance, 50);
    c.SetGrappleRange(3);
    EXPECT_EQ(c.grappleDistance, 3);
    c.SetMaxTotalCargoMass(-1);
    c.SetMaxTotalCargoMass(1e7 + 1);
    c.SetMaxTotalCargoMass(std::nan(""));
    EXPECT_EQ(c.maxCargoMass, 1e6);
    c.SetReleaseSpeed(5.5);
    c.SetReleaseSpeed(-0.1);
    EXPECT_EQ(c.releaseSpeed, 0.05);
    c.SetReleaseSpeed(5);
    EXPECT_EQ(c.releaseSpeed, 5);

    c.SetSlotsOpen(0, 3);
    EXPECT_EQ(c.slots[3].doorOpen, 0);
    EXPECT_EQ(c.slots[2].doorOpen, 1);
    c.SetSlotsOpen(2, -1);
    c.SetSlotsOpen(0, 40);
    c.SetSlotsOpen(0, -2);
    EXPECT_EQ(c.slots[2].doorOpen, 1);
    c.SetSlotsOpen(0, -1);
    for (const CargoSlot& s : c.slots) EXPECT_EQ(s.doorOpen, 0);
}

// The calls of every step (all doors, the cargo mass) keep what they found of
// the slots: whatever changes a slot between steps is seen by the next step.
TEST_F(CargoTest, EachStepSeesWhatChangedTheSlotsSinceTheLast) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    auto stepMass = [&] {
        sim::step(0.02);  // the hauler opens nothing and applies its cargo mass
        return hauler->iface->GetEmptyMass();
    };
    c.SetSlotsOpen(1, -1);
    EXPECT_EQ(stepMass(), kOwnMass);

    // A door closed alone, or by a scenario line, opens again with all.
    c.SetSlotsOpen(0, 3);
    c.SetSlotsOpen(1, -1);
    EXPECT_EQ(c.slots[3].doorOpen, 1);
    ASSERT_EQ(c.LoadCargoFromScenarioLine("UCGO @@5,0,0,0,"), 1);
    c.SetSlotsOpen(1, -1);
    EXPECT_EQ(c.slots[5].doorOpen, 1);
    c.SetSlotsOpen(0, -1);
    ASSERT_EQ(c.LoadCargoFromScenarioLine("UCGO @@5,1,0,0,"), 1);
    c.SetSlotsOpen(0, -1);
    EXPECT_EQ(c.slots[5].doorOpen, 0);
    c.SetSlotsOpen(1, -1);

    // Cargo loaded, filled in by a scenario line or released counts from the next step on.
    ASSERT_EQ(c.LoadCargoInSlot("Crate", 0), UcgoCargo::kCargoDone);
    EXPECT_EQ(stepMass(), kOwnMass + 500);
    ASSERT_EQ(c.LoadCargoFromScenarioLine("UCGO @@1,1,1,250,FuelDrum,"), 1);
    EXPECT_EQ(stepMass(), kOwnMass + 750);
    EXPECT_EQ(c.loadedCount, 2);
    ASSERT_EQ(c.ReleaseCargo(0), 1);
    EXPECT_EQ(stepMass(), kOwnMass + 250);
    EXPECT_EQ(c.loadedCount, 1);
}

struct LoadCase {
    const char* name;
    int slot;
    int result;
};

// Names that would leave the cargo folder are refused like missing files;
// several of them point at files that exist.
const LoadCase kLoadCases[] = {
    {"Crate", 0, 1},
    {"UCGO\\Cargos\\Crate", 0, 1},
    {"ucgo\\cargos\\FuelDrum", 1, 1},
    {"Crate.cfg", 2, 1},
    {"none", 0, 0},
    {"NoSuchCargo", 0, 0},
    {"", 0, 0},
    {"Crate", 8, 0},
    {"Crate", 40, 0},
    {"Crate", -1, 0},
    {"TestIncomplete", 0, -2},
    {"TestNoMesh", 0, -2},
    {"TestOverweight", 0, -1},
    {"..\\Cargos\\Crate", 0, 0},
    {"..\\..\\CargoTestVessel", 0, 0},
    {"UCGO\\Cargos\\..\\Cargos\\Crate", 0, 0},
    {"\\Config\\Vessels\\UCGO\\Cargos\\Crate", 0, 1},  // the class name prefix is dropped
    {"\\Crate", 0, 0},
    {"/Crate", 0, 0},
    {"Sub\\\\Crate", 0, 0},
    {"C:Crate", 0, 0},
    {".\\Crate", 0, 0},
};

TEST_F(CargoTest, LoadCargoInSlotResults) {
    ASSERT_TRUE(MakeHauler(false));
    for (const LoadCase& lc : kLoadCases) {
        SCOPED_TRACE(std::string(lc.name) + " in slot " + std::to_string(lc.slot));
        UcgoCargo& c = Cargo();
        int before = lc.slot >= 0 && lc.slot < 40 ? c.slots[lc.slot].full : 0;
        EXPECT_EQ(c.LoadCargoInSlot(lc.name, lc.slot), lc.result);
        if (lc.result != 1 && lc.slot >= 0 && lc.slot < 40) {
            EXPECT_EQ(c.slots[lc.slot].full, before);
        }
    }
    UcgoCargo& c = Cargo();
    EXPECT_STREQ(c.slots[0].configName, "Crate");
    EXPECT_STREQ(c.slots[1].configName, "FuelDrum");
    EXPECT_STREQ(c.slots[2].configName, "Crate");
    EXPECT_STREQ(c.GetSlotCargoDescription(1), "Fuel drum 250kg");
    EXPECT_STREQ(c.slots[1].forceName, "Drum");
    EXPECT_EQ(c.loadedCount, 3);
    EXPECT_EQ(c.cargoMass, 1250);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 1250);

    // The cargo is the slot's mesh 24 + slot, at the slot's centre.
    ASSERT_GT(hauler->meshes.size(), 26u);
    const sim::MeshSlot& m = hauler->meshes[25];
    ASSERT_TRUE(m.used && m.mesh);
    ExpectNear(m.ofs, c.slots[1].position);
    EXPECT_EQ(m.visMode, 1);
    EXPECT_STREQ(c.GetSlotCargoDescription(5), "none");
    EXPECT_STREQ(c.GetSlotCargoDescription(45), "none");
    EXPECT_EQ(c.IsSlotFull(1), 1);
    EXPECT_EQ(c.IsSlotFull(3), 0);
    EXPECT_EQ(c.IsSlotFull(-1), 0);
}

TEST_F(CargoTest, ConfigFileOfOddShape) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    ASSERT_EQ(c.LoadCargoInSlot("TestOddShape", 3), UcgoCargo::kCargoDone);
    const CargoSlot& s = c.slots[3];
    EXPECT_STREQ(s.description, "Odd");       // ends at the tab
    EXPECT_EQ(s.mass, 120.5);                 // the tail of the overlong line is no "Mass" line
    EXPECT_STREQ(s.forceName, "LongPre");     // seven characters
    EXPECT_STREQ(s.configName, "TestOddShape");
    ASSERT_TRUE(hauler->meshes[27].mesh);
    EXPECT_EQ(hauler->meshes[27].mesh->name.find("NoSuchMesh"), std::string::npos);
}

TEST_F(CargoTest, TotalMassLimitCountsTheOtherSlots) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    c.SetMaxTotalCargoMass(600);
    EXPECT_EQ(c.LoadCargoInSlot("Crate", 0), UcgoCargo::kCargoDone);
    EXPECT_EQ(c.LoadCargoInSlot("FuelDrum", 1), UcgoCargo::kCargoTooHeavy);
    EXPECT_EQ(c.slots[1].full, 0);
    EXPECT_EQ(c.LoadCargoInSlot("Crate", 0), UcgoCargo::kCargoDone);  // loaded over itself
    EXPECT_EQ(c.cargoMass, 500);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 500);
}

TEST_F(CargoTest, CargoOfTenTonnesLoadsButIsNotCounted) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    ASSERT_EQ(c.LoadCargoInSlot("TestHeavy", 0), UcgoCargo::kCargoDone);
    EXPECT_EQ(c.IsSlotFull(0), 1);
    EXPECT_EQ(c.slots[0].mass, 10000);
    EXPECT_EQ(c.cargoMass, 0);
    EXPECT_EQ(c.loadedCount, 0);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass);
    sim::step(0.1);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass);

    // Releasing it takes off nothing either.
    ASSERT_EQ(c.ReleaseCargo(0), 1);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass);
    EXPECT_EQ(c.cargoMass, 0);
    sim::Vessel* heavy = world().find("Heavy01");
    ASSERT_TRUE(heavy);
    EXPECT_EQ(heavy->iface->GetEmptyMass(), 10000);
}

TEST_F(CargoTest, OwnMassIsRederivedWhenTheVesselChangedIt) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    ASSERT_EQ(c.LoadCargoInSlot("Crate", 0), UcgoCargo::kCargoDone);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 500);
    // The vessel takes on 2000 kg of its own (say, a payload) and loads more.
    hauler->iface->SetEmptyMass(kOwnMass + 2000 + 500);
    ASSERT_EQ(c.LoadCargoInSlot("FuelDrum", 1), UcgoCargo::kCargoDone);
    EXPECT_EQ(c.ownMass, kOwnMass + 2000);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 2000 + 750);
    // The vessel's own step sets its empty mass back to 1000 kg first.
    sim::step(0.1);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 750);
}

TEST_F(CargoTest, CatalogueListsTheCargoFolder) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    std::set<std::string> files;
    std::string dir = sim::resolvePath("Config\\Vessels\\UCGO\\Cargos");
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".cfg") files.insert(e.path().filename().string());
    std::set<std::string> listed;
    for (int i = 0; i < c.catalogueCount; ++i) listed.insert(c.catalogue[i]);
    EXPECT_EQ(listed, files);
    ASSERT_TRUE(listed.count("Crate.cfg"));

    // Init selected entry 0; the next calls walk on and wrap round. The
    // texts of these files are checked wherever the folder lists them.
    const std::map<std::string, std::string> expected = {
        {"Crate.cfg", "Supply crate 500kg mass:500kg [Crate]"},
        {"TestOverweight.cfg", "Too heavy mass:10000kg [TestOverweight]"},
        {"TestTwin.v2.cfg", "Twin drum mass:300kg [TestTwin]"},
        {"TestNegative.cfg", "Negative mass:0kg [TestNegative]"},  // a negative mass counts as 0
    };
    std::set<std::string> checked;
    EXPECT_EQ(c.catalogueCursor, 0);
    int crate = -1;
    for (int i = 1; i <= c.catalogueCount; ++i) {
        std::string text = c.SelectNextCatalogueCargo();
        int cursor = c.catalogueCursor;
        EXPECT_EQ(cursor, i % c.catalogueCount);
        std::string file = c.catalogue[cursor];
        auto it = expected.find(file);
        if (it != expected.end()) {
            EXPECT_EQ(text, std::to_string(cursor) + "-" + it->second);
            checked.insert(file);
        }
        if (file == "Crate.cfg") crate = cursor;
    }
    EXPECT_EQ(checked.size(), expected.size());
    ASSERT_GE(crate, 0);
    while (c.catalogueCursor != crate) c.SelectNextCatalogueCargo();

    EXPECT_EQ(c.AddCatalogueCargo(UcgoCargo::kAnySlot), UcgoCargo::kCargoDone);
    EXPECT_EQ(c.AddCatalogueCargo(UcgoCargo::kAnySlot), UcgoCargo::kCargoDone);
    EXPECT_STREQ(c.slots[0].configName, "Crate");
    EXPECT_STREQ(c.slots[1].configName, "Crate");
    EXPECT_EQ(c.AddCatalogueCargo(40), UcgoCargo::kCargoNone);
    EXPECT_EQ(c.AddCatalogueCargo(9), UcgoCargo::kCargoNone);  // not declared

    // A given full slot is loaded over: its mesh and data are replaced.
    while (std::string(c.catalogue[c.catalogueCursor]) != "FuelDrum.cfg") c.SelectNextCatalogueCargo();
    EXPECT_EQ(c.AddCatalogueCargo(0), UcgoCargo::kCargoDone);
    EXPECT_STREQ(c.slots[0].configName, "FuelDrum");
    EXPECT_EQ(c.cargoMass, 750);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 750);
    ASSERT_TRUE(hauler->meshes[24].mesh);
    EXPECT_NE(hauler->meshes[24].mesh->name.find("FuelDrum"), std::string::npos);

    // With every declared slot full or closed there is no slot for -1.
    c.SetSlotsOpen(0, -1);
    EXPECT_EQ(c.AddCatalogueCargo(UcgoCargo::kAnySlot), UcgoCargo::kCargoNone);
}
