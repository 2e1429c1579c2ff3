// Grappling cargo vessels near the test vessel into its slots.
#include "cargo_fixture.h"

// Each test puts cargo vessels at known points of the hauler's frame, calls GrappleCargo with a
// slot number or kAnySlot, and checks the result code against the state left behind. A successful
// grapple deletes the cargo vessel and fills a slot with its configuration name and mass; the
// refusals check that the vessel is still in the world or that the slot stayed as it was.
TEST_F(CargoTest, GrappleTakesCargoInRangeWithItsMass) {
    ASSERT_TRUE(MakeHauler(false));
    sim::Vessel* crate = Place("Crate07", "UCGO\\Cargos\\Crate", _V(10, 0, 0));
    ASSERT_TRUE(crate);
    crate->iface->SetEmptyMass(650);  // heavier than its file says
    UcgoCargo& c = Cargo();

    EXPECT_EQ(c.GrappleCargo(UcgoCargo::kAnySlot), UcgoCargo::kCargoDone);
    EXPECT_EQ(world().find("Crate07"), nullptr);
    EXPECT_EQ(c.IsSlotFull(0), 1);
    EXPECT_STREQ(c.slots[0].configName, "Crate");
    EXPECT_EQ(c.slots[0].mass, 650);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 650);
    // The step sets the hauler back to 1000 kg and then applies the cargo mass, so the total must
    // be 1650 kg again, with the 650 kg neither lost nor counted twice.
    sim::step(0.1);
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 650);
}

TEST_F(CargoTest, GrappleRefusals) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    EXPECT_EQ(c.GrappleCargo(0), UcgoCargo::kCargoNone);  // nothing around
    ASSERT_TRUE(Place("Far", "UCGO\\Cargos\\Crate", _V(0, 0, 60)));
    EXPECT_EQ(c.GrappleCargo(0), UcgoCargo::kCargoNone);  // beyond 50 m
    // A vessel without a "UCGOCG" point is no cargo.
    ASSERT_TRUE(Place("Other", "CargoTestVessel", _V(5, 0, 0)));
    EXPECT_EQ(c.GrappleCargo(0), UcgoCargo::kCargoNone);

    EXPECT_EQ(c.GrappleCargo(40), UcgoCargo::kCargoBadConfig);
    EXPECT_EQ(c.GrappleCargo(-2), UcgoCargo::kCargoBadConfig);
    EXPECT_EQ(c.GrappleCargo(9), UcgoCargo::kCargoBadConfig);  // not declared
    ASSERT_EQ(c.LoadCargoInSlot("FuelDrum", 1), UcgoCargo::kCargoDone);
    EXPECT_EQ(c.GrappleCargo(1), UcgoCargo::kCargoSlotFull);
    // The first argument is the door state and the second the slot, with -1 for all slots: this
    // closes slot 2 only.
    c.SetSlotsOpen(0, 2);
    EXPECT_EQ(c.GrappleCargo(2), UcgoCargo::kCargoDoorClosed);

    // In range now, but too heavy for what is left of the limit.
    c.SetGrappleRange(100);
    // The drum in slot 1 already weighs 250 kg, so the 500 kg crate would bring the total to 750
    // kg, over the limit of 600.
    c.SetMaxTotalCargoMass(600);
    EXPECT_EQ(c.GrappleCargo(0), UcgoCargo::kCargoTooHeavy);
    ASSERT_TRUE(world().find("Far"));
    EXPECT_EQ(c.slots[0].full, 0);
    // A cargo whose file lacks its grab point line cannot be loaded.
    c.SetMaxTotalCargoMass(1e6);
    // Shortening the range leaves Far, 60 m away, out of reach again, so Broken is the only
    // candidate and the refusal must come from its file.
    c.SetGrappleRange(10);
    ASSERT_TRUE(Place("Broken", "UCGO\\Cargos\\TestIncomplete", _V(0, 0, 3)));
    EXPECT_EQ(c.GrappleCargo(0), UcgoCargo::kCargoBadConfig);
    EXPECT_TRUE(world().find("Broken"));
}

TEST_F(CargoTest, NoSlotLeftForAutomaticGrapple) {
    ASSERT_TRUE(MakeHauler(false));
    ASSERT_TRUE(Place("Crate01", "UCGO\\Cargos\\Crate", _V(0, 0, 8)));
    UcgoCargo& c = Cargo();
    c.SetSlotsOpen(0, -1);
    EXPECT_EQ(c.GrappleCargo(UcgoCargo::kAnySlot), UcgoCargo::kCargoNoFreeSlot);  // every slot closed
    // With the doors open again, the second refusal can only come from the slots being full. The
    // test vessel declares just these eight, and undeclared slots must not count as free.
    c.SetSlotsOpen(1, -1);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(c.LoadCargoInSlot("FuelDrum", i), 1);
    EXPECT_EQ(c.GrappleCargo(UcgoCargo::kAnySlot), UcgoCargo::kCargoNoFreeSlot);  // every declared slot full
    EXPECT_TRUE(world().find("Crate01"));
}

// First and Second are both about 7.2 m away (the root of 16 + 36) and Farther about 8.1 m. A
// search that kept the first of two equals would leave a Crate in slot 0.
TEST_F(CargoTest, LaterOfTwoEquallyDistantCargosIsTaken) {
    ASSERT_TRUE(MakeHauler(false));
    ASSERT_TRUE(Place("First", "UCGO\\Cargos\\Crate", _V(4, 0, 6)));
    ASSERT_TRUE(Place("Second", "UCGO\\Cargos\\FuelDrum", _V(4, 0, 6)));
    ASSERT_TRUE(Place("Farther", "UCGO\\Cargos\\Container", _V(4, 0, 7)));
    UcgoCargo& c = Cargo();
    EXPECT_EQ(c.GrappleCargo(UcgoCargo::kAnySlot), UcgoCargo::kCargoDone);
    EXPECT_STREQ(c.slots[0].configName, "FuelDrum");
    EXPECT_TRUE(world().find("First"));
    EXPECT_FALSE(world().find("Second"));
}

TEST_F(CargoTest, AttachedCargoIsNeverGrappled) {
    ASSERT_TRUE(MakeHauler(false));
    sim::Vessel* holder = Place("Holder", "CargoTestVessel", _V(0, 0, 20));
    sim::Vessel* crate = Place("Held", "UCGO\\Cargos\\Crate", _V(0, 0, 3));
    ASSERT_TRUE(holder && crate);
    // The holder sits at z = 20 and its attachment point at -17, which is z = 3, where the crate
    // already is. Attaching therefore keeps the crate in range, and only the attachment can
    // explain the refusal.
    ATTACHMENTHANDLE hold = holder->iface->CreateAttachment(false, _V(0, 0, -17), _V(0, -1, 0), _V(0, 0, 1), "HOLD");
    ATTACHMENTHANDLE grab = crate->iface->GetAttachmentHandle(true, 0);
    ASSERT_TRUE(hold && grab);
    ASSERT_TRUE(holder->iface->AttachChild(crate->iface->GetHandle(), hold, grab));
    UcgoCargo& c = Cargo();
    EXPECT_EQ(c.GrappleCargo(UcgoCargo::kAnySlot), UcgoCargo::kCargoNone);

    // Farther away than Held but still within 50 m: an attached cargo must be passed over, not end
    // the search.
    ASSERT_TRUE(Place("Free", "UCGO\\Cargos\\FuelDrum", _V(0, 0, 40)));
    EXPECT_EQ(c.GrappleCargo(UcgoCargo::kAnySlot), UcgoCargo::kCargoDone);
    EXPECT_STREQ(c.slots[0].configName, "FuelDrum");
    EXPECT_TRUE(world().find("Held"));
}

// The total limit is checked with the mass the slot will hold: that of the
// cargo vessel, which may be more or less than its file says.
TEST_F(CargoTest, GrappleChecksTheLimitWithTheCargoVesselsOwnMass) {
    // The drum leaves 4750 kg of the 5000 kg limit, so 4800 is refused, 4750 just fits and 100 is
    // taken. Checking with the file's 500 kg would wrongly accept the first case.
    const struct Case {
        double vesselMass;  // the crate's file says 500 kg
        int result;
    } cases[] = {{4800, UcgoCargo::kCargoTooHeavy}, {4750, UcgoCargo::kCargoDone}, {100, UcgoCargo::kCargoDone}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vesselMass);
        sim::resetWorld(rootDir);
        ASSERT_TRUE(MakeHauler(false));
        UcgoCargo& c = Cargo();
        c.SetMaxTotalCargoMass(5000);
        ASSERT_EQ(c.LoadCargoInSlot("FuelDrum", 1), UcgoCargo::kCargoDone);  // 250 kg
        sim::Vessel* crate = Place("Crate07", "UCGO\\Cargos\\Crate", _V(10, 0, 0));
        ASSERT_TRUE(crate);
        crate->iface->SetEmptyMass(k.vesselMass);
        EXPECT_EQ(c.GrappleCargo(0), k.result);
        const bool taken = k.result == UcgoCargo::kCargoDone;
        EXPECT_EQ(world().find("Crate07") == nullptr, taken);
        EXPECT_EQ(c.IsSlotFull(0), taken ? 1 : 0);
        EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 250 + (taken ? k.vesselMass : 0));
    }
}
