// Releasing cargo: dropped on the ground beside the vessel, pushed out of
// the slot in flight, and the whole way from a cargo lying on the ground
// through a saved scenario back onto the ground.
#include <unistd.h>

#include <cstdio>

#include "cargo_fixture.h"

namespace {

// The tests fill slots with LoadCargoInSlot, empty them with ReleaseCargo, and compare the new
// cargo vessel with the slot it came from. ReleaseCargo returns 1 when a cargo left and 0 when
// nothing changed; -1 lets the client pick the slot. On the ground a cargo appears at the slot's
// ground release point, in flight at the slot itself, turned and pushed. The hauler's mass and
// slot meshes must follow every change.
MATRIX3 Transposed(const MATRIX3& m) { return _M(m.m11, m.m21, m.m31, m.m12, m.m22, m.m32, m.m13, m.m23, m.m33); }

}  // namespace

TEST_F(CargoTest, FourSlotsReleasedOnTheGroundLandOnTheirGridPoints) {
    ASSERT_TRUE(MakeHauler(true));
    UcgoCargo& c = Cargo();
    const int full[] = {0, 2, 5, 7};
    for (int s : full) ASSERT_EQ(c.LoadCargoInSlot("FuelDrum", s), 1);
    ASSERT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 4 * 250);

    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE("release " + std::to_string(n));
        // The automatic choice goes through the full slots in ascending order, so release n must
        // empty full[n].
        ASSERT_EQ(c.ReleaseCargo(-1), 1);
        char name[16];
        // The earlier drums stay in the world, so the number in the name rises with each release,
        // from Drum01 to Drum04.
        std::snprintf(name, sizeof(name), "Drum%02d", n + 1);
        sim::Vessel* drum = world().find(name);
        ASSERT_TRUE(drum);
        EXPECT_EQ(drum->className, "UCGO\\Cargos\\FuelDrum");
        EXPECT_TRUE(drum->landed);
        EXPECT_EQ(drum->iface->GetEmptyMass(), 250);
        // Beside the vessel at the slot's drop point (the drop lies 1/721
        // short of it, towards the vessel).
        VECTOR3 at = LocalPos(drum);
        const VECTOR3& drop = c.slots[full[n]].groundRelease;
        EXPECT_NEAR(at.x, drop.x, 0.02);
        EXPECT_NEAR(at.z, drop.z, 0.02);
        EXPECT_EQ(c.slots[full[n]].full, 0);
        // A slot's cargo is shown at mesh index 24 plus the slot number: slots 0, 2, 5 and 7 use
        // 24, 26, 29 and 31.
        EXPECT_FALSE(hauler->meshes[24 + full[n]].used);
    }
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass);
    EXPECT_EQ(c.loadedCount, 0);
    EXPECT_EQ(c.ReleaseCargo(-1), 0);
}

TEST_F(CargoTest, ReleaseNeedsADeclaredFullOpenSlot) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    EXPECT_EQ(c.ReleaseCargo(0), 0);
    EXPECT_EQ(c.ReleaseCargo(40), 0);
    EXPECT_EQ(c.ReleaseCargo(-2), 0);
    ASSERT_EQ(c.LoadCargoInSlot("Crate", 0), UcgoCargo::kCargoDone);
    // The slot is full from here on, so the closed door alone must stop both the release by number
    // and the automatic one.
    c.SetSlotsOpen(0, 0);
    EXPECT_EQ(c.ReleaseCargo(0), 0);
    EXPECT_EQ(c.ReleaseCargo(-1), 0);
    EXPECT_EQ(c.IsSlotFull(0), 1);
}

TEST_F(CargoTest, ReleaseInFlightTurnsAndPushesTheCargo) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    ASSERT_EQ(c.LoadCargoInSlot("Container", 2), UcgoCargo::kCargoDone);  // slot 2 is turned (90, 0, 30)
    ASSERT_EQ(c.ReleaseCargo(2), 1);

    sim::Vessel* box = world().find("CARG01");  // the container has no name prefix
    ASSERT_TRUE(box);
    EXPECT_EQ(box->className, "UCGO\\Cargos\\Container");
    EXPECT_FALSE(box->landed);
    VECTOR3 at = LocalPos(box);
    EXPECT_NEAR(at.x, 1, 1e-6);
    EXPECT_NEAR(at.y, 0, 1e-6);
    EXPECT_NEAR(at.z, 0, 1e-6);
    EXPECT_EQ(box->iface->GetEmptyMass(), 2000);
    // For the 2000 kg container the push comes to 20000, along y alone.
    EXPECT_NEAR(box->forceAccum.y, 200 * 0.05 * 2000, 1e-6);
    EXPECT_NEAR(box->forceAccum.x, 0, 1e-9);
    EXPECT_NEAR(box->forceAccum.z, 0, 1e-9);

    // Its frame relative to the vessel's: undo 90 degrees about x, then
    // 30 degrees about z.
    MATRIX3 own, turned;
    hauler->iface->GetRotationMatrix(own);
    box->iface->GetRotationMatrix(turned);
    // The transpose of a rotation matrix is its inverse, so this product takes directions from the
    // container's frame into the hauler's, whatever way the hauler itself is turned.
    MATRIX3 rel = mul(Transposed(own), turned);
    double a = -PI / 2, b = -PI / 6;
    MATRIX3 ax = _M(1, 0, 0, 0, std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a));
    MATRIX3 az = _M(std::cos(b), std::sin(b), 0, -std::sin(b), std::cos(b), 0, 0, 0, 1);
    // Rotations do not commute: swapping the factors gives another attitude, and the comparison
    // below would fail.
    MATRIX3 expect = mul(ax, az);
    // The nine elements are read in row order through a pointer to the first, so a reported index
    // of 5 means m23.
    const double* r = &rel.m11;
    const double* e = &expect.m11;
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(r[i], e[i], 1e-9) << i;
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass);
    EXPECT_FALSE(hauler->meshes[26].used);
}

TEST_F(CargoTest, ReleaseNamesTakeTheFirstFreeNumber) {
    ASSERT_TRUE(MakeHauler(false));
    // Far outside grapple range, yet its name still counts: a new name must be free in the whole
    // world.
    ASSERT_TRUE(Place("Crate01", "UCGO\\Cargos\\Crate", _V(0, 0, 200)));
    UcgoCargo& c = Cargo();
    ASSERT_EQ(c.LoadCargoInSlot("Crate", 0), UcgoCargo::kCargoDone);
    ASSERT_EQ(c.ReleaseCargo(0), 1);
    EXPECT_TRUE(world().find("Crate02"));
}

// When the host cannot create the cargo vessel (here its class file went
// after the cargo was loaded), the cargo stays in its slot, on the ground as
// in flight.
TEST_F(CargoTest, RefusedReleaseKeepsTheCargo) {
    for (bool landed : {false, true}) {
        SCOPED_TRACE(landed ? "landed" : "in flight");
        std::filesystem::copy(ORLAQ_CARGO_FIXTURES, privateRoot,  // the class file again
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        sim::resetWorld(rootDir);
        ASSERT_TRUE(MakeHauler(landed));
        UcgoCargo& c = Cargo();
        // Only the final ".cfg" is dropped from the name; the earlier dot belongs to it and has to
        // survive.
        ASSERT_EQ(c.LoadCargoInSlot("TestTwin.v2.cfg", 4), UcgoCargo::kCargoDone);
        EXPECT_STREQ(c.slots[4].configName, "TestTwin.v2");
        // Removed only after the load, so that the load succeeds and creating the vessel is what
        // fails. The next round copies the file back first.
        std::filesystem::remove(privateRoot / "Config/Vessels/UCGO/Cargos/TestTwin.v2.cfg");
        size_t vessels = world().vessels.size();
        EXPECT_EQ(c.ReleaseCargo(4), 0);
        EXPECT_EQ(world().vessels.size(), vessels);
        EXPECT_EQ(c.IsSlotFull(4), 1);
        EXPECT_TRUE(hauler->meshes[28].used);
        EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 300);
    }
}

TEST_F(CargoTest, RoundTripFromTheGroundThroughAScenarioBackToTheGround) {
    ASSERT_TRUE(MakeHauler(true));
    ASSERT_TRUE(Place("Crate05", "UCGO\\Cargos\\Crate", _V(6, 0, 4)));
    sim::step(0.1);
    ASSERT_EQ(hauler->iface->GetEmptyMass(), kOwnMass);

    ASSERT_EQ(Cargo().GrappleCargo(UcgoCargo::kAnySlot), UcgoCargo::kCargoDone);
    EXPECT_FALSE(world().find("Crate05"));
    EXPECT_EQ(Cargo().IsSlotFull(0), 1);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 500);
    sim::step(0.1);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 500);

    TempFolder saves("orlaq-cargo-save");
    const std::string path = saves.file("saved.scn");
    // Slot 0 is saved as "@@0,1,1,500,Crate," (18 characters) and each empty slot as a group of
    // 10. The text passes 70 characters at slot 6, so slot 7 goes on a second "UCGO" line and
    // loading has to handle both.
    ASSERT_TRUE(sim::saveScenario(path));
    sim::resetWorld(rootDir);
    ASSERT_TRUE(sim::loadScenario(path));

    // The reset discarded the old vessels, so the hauler is looked up again before Cargo() or
    // LocalPos() uses the pointer.
    hauler = world().find("Hauler");
    ASSERT_TRUE(hauler);
    landedHauler = true;
    EXPECT_FALSE(world().find("Crate05"));
    UcgoCargo& c = Cargo();
    EXPECT_EQ(c.IsSlotFull(0), 1);
    EXPECT_STREQ(c.slots[0].configName, "Crate");
    // Checked before any step: reading the scenario line must set the vessel's mass by itself.
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 500);
    sim::step(0.1);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 500);

    ASSERT_EQ(c.ReleaseCargo(0), 1);
    // The scenario keeps the cargo's configuration name but not its old vessel name, so Crate05
    // comes back under the first free number.
    sim::Vessel* crate = world().find("Crate01");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->className, "UCGO\\Cargos\\Crate");
    EXPECT_TRUE(crate->landed);
    EXPECT_EQ(crate->iface->GetEmptyMass(), 500);
    VECTOR3 at = LocalPos(crate);
    EXPECT_NEAR(at.x, -2.1, 0.02);
    EXPECT_NEAR(at.z, 0, 0.02);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass);
    sim::step(0.1);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass);
}
