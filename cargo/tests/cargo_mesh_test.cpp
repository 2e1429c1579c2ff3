// The meshes of the slots' cargo: each loaded with oapiLoadMesh belongs to
// the cargo client, which frees it once the vessel no longer shows it.
#include <functional>

#include "cargo_fixture.h"

TEST_F(CargoTest, SlotMeshesAreFreedWhenTheVesselNoLongerShowsThem) {
    ASSERT_TRUE(MakeHauler(true));
    OBJHANDLE h = hauler->iface->GetHandle();
    struct Step {
        const char* what;
        std::function<void(UcgoCargo&)> act;
        size_t owned;  // meshes loaded with oapiLoadMesh still held afterwards
    };
    const Step steps[] = {
        {"two slots loaded", [](UcgoCargo& c) { c.LoadCargoInSlot("FuelDrum", 0), c.LoadCargoInSlot("Crate", 1); }, 2},
        {"slot 0 loaded over", [](UcgoCargo& c) { c.LoadCargoInSlot("Crate", 0); }, 2},
        {"a load refused", [](UcgoCargo& c) { c.LoadCargoInSlot("TestNoMesh", 2); }, 2},
        {"slot 1 released", [](UcgoCargo& c) { c.ReleaseCargo(1); }, 1},
        {"slot 0 read again from a scenario line", [](UcgoCargo& c) { c.LoadCargoFromScenarioLine("UCGO @@0,1,1,250,FuelDrum,"); }, 1},
        {"slot 3 loaded", [](UcgoCargo& c) { c.LoadCargoInSlot("FuelDrum", 3); }, 2},
    };
    auto inWorld = [](const sim::Mesh* m) {
        for (const auto& p : world().meshes)
            if (p.get() == m) return true;
        return false;
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(Cargo());
        EXPECT_EQ(sim::ownedMeshes().size(), s.owned) << Reports();
        // Every full slot shows a mesh the world still has.
        for (int i = 0; i < UcgoCargo::kSlotCount; ++i) {
            if (!Cargo().slots[i].full) continue;
            ASSERT_GT(hauler->meshes.size(), (size_t)(24 + i));
            EXPECT_TRUE(hauler->meshes[24 + i].used);
            EXPECT_TRUE(inWorld(hauler->meshes[24 + i].mesh)) << "slot " << i;
        }
    }
    // The vessel goes, and its cargo meshes with it.
    ASSERT_TRUE(oapiDeleteVessel(h));
    EXPECT_TRUE(sim::ownedMeshes().empty()) << Reports();
}
