// Cargo meshes turned in the vessel's visual, and the host's visuals.
#include "cargo_fixture.h"

namespace {

struct Turn {
    int mesh;
    VECTOR3 axis;
    double degrees;
};

// Compares the visual's whole record of transforms, in order, so an extra, missing or swapped turn
// fails. The kind must be ROTATE for rotparam to mean anything, since P is a union. Group -1 turns
// the whole mesh, about its own origin.
void ExpectTurns(const sim::Visual* vis, const std::vector<Turn>& turns) {
    ASSERT_EQ(vis->transforms.size(), turns.size());
    for (size_t i = 0; i < turns.size(); ++i) {
        const MESHGROUP_TRANSFORM& mt = vis->transforms[i];
        EXPECT_EQ(mt.transform, MESHGROUP_TRANSFORM::ROTATE) << i;
        EXPECT_EQ(mt.nmesh, turns[i].mesh) << i;
        EXPECT_EQ(mt.ngrp, -1) << i;
        EXPECT_EQ(mt.P.rotparam.ref.x, 0);
        EXPECT_EQ(mt.P.rotparam.ref.y, 0);
        EXPECT_EQ(mt.P.rotparam.ref.z, 0);
        EXPECT_EQ(mt.P.rotparam.axis.x, turns[i].axis.x) << i;
        EXPECT_EQ(mt.P.rotparam.axis.y, turns[i].axis.y) << i;
        EXPECT_EQ(mt.P.rotparam.axis.z, turns[i].axis.z) << i;
        EXPECT_FLOAT_EQ(mt.P.rotparam.angle, (float)(turns[i].degrees * PI / 180)) << i;
    }
}

}  // namespace

TEST_F(CargoTest, CargoMeshesAreTurnedInTheVisual) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    // Without a visual nothing is turned yet.
    ASSERT_EQ(c.LoadCargoInSlot("Crate", 1), UcgoCargo::kCargoDone);   // slot 1: (0, 90, 0)
    ASSERT_EQ(c.LoadCargoInSlot("Crate", 0), UcgoCargo::kCargoDone);   // slot 0: not turned

    sim::Visual* vis = sim::createVisual(hauler);
    ASSERT_TRUE(vis);
    VISHANDLE* ptr = oapiObjectVisualPtr(hauler->iface->GetHandle());
    ASSERT_TRUE(ptr);
    EXPECT_EQ(*ptr, (VISHANDLE)vis);
    // Creating the visual runs the vessel's callback, which passes it to the cargo client; only
    // then is slot 1 turned, as mesh 24 + 1 = 25. Slot 0 has no rotation and adds no entry.
    ExpectTurns(vis, {{25, {0, 1, 0}, 90}});

    // Loaded while seen: turned at once, x before z.
    ASSERT_EQ(c.LoadCargoInSlot("FuelDrum", 2), UcgoCargo::kCargoDone);  // slot 2: (90, 0, 30)
    // The record grows, so the first turn is still in it. Slot 2 adds one entry for each non-zero
    // angle and none for y.
    ExpectTurns(vis, {{25, {0, 1, 0}, 90}, {26, {1, 0, 0}, 90}, {26, {0, 0, 1}, 30}});

    // The visual's copy of the crate turned a quarter about y; the mesh
    // itself is as loaded.
    const std::vector<NTVERTEX>* turned = sim::visualVertices(hauler, 25, 0);
    // Slot 0 holds the same crate unturned, which shows that turning mesh 25 left its neighbour
    // alone.
    const std::vector<NTVERTEX>* plain = sim::visualVertices(hauler, 24, 0);
    ASSERT_TRUE(turned && plain);
    ASSERT_EQ(turned->size(), plain->size());
    const MESHGROUP* grp = oapiMeshGroup(hauler->meshes[25].mesh, 0);
    ASSERT_TRUE(grp);
    for (size_t i = 0; i < turned->size(); ++i) {
        const NTVERTEX& a = grp->Vtx[i];
        const NTVERTEX& b = (*turned)[i];
        EXPECT_NEAR(b.y, a.y, 1e-5);
        // A quarter turn about y takes (x, y, z) to (z, y, -x): a vertex at (1, 0, 0) ends at (0,
        // 0, -1). The tolerance absorbs rounding in the rotation.
        EXPECT_NEAR(b.x, a.z, 1e-5);
        EXPECT_NEAR(b.z, -a.x, 1e-5);
        EXPECT_EQ((*plain)[i].x, a.x);
    }

    sim::destroyVisual(hauler);
    // After the visual is gone the vessel's pointer can still be read but holds null; for a null
    // object the pointer itself is null.
    EXPECT_EQ(*oapiObjectVisualPtr(hauler->iface->GetHandle()), nullptr);
    EXPECT_EQ(oapiObjectVisualPtr(nullptr), nullptr);
}

TEST_F(CargoTest, MeshgroupTransformOnTheHostsVisual) {
    ASSERT_TRUE(MakeHauler(false));
    sim::Vessel* other = Place("Other", "UCGO\\Cargos\\Crate", _V(0, 0, 30));
    ASSERT_TRUE(other);
    ASSERT_EQ(Cargo().LoadCargoInSlot("Crate", 0), UcgoCargo::kCargoDone);
    sim::Visual* vis = sim::createVisual(hauler);
    sim::Visual* otherVis = sim::createVisual(other);
    ASSERT_TRUE(vis && otherVis);

    MESHGROUP_TRANSFORM mt = {};
    mt.transform = MESHGROUP_TRANSFORM::TRANSLATE;
    mt.P.transparam.shift = _V(0, 2, 0);
    mt.nmesh = 24;
    mt.ngrp = 0;
    // Taken before the shift, as the reference for both the moved vertex and the fresh copy at the
    // end.
    float y0 = (*sim::visualVertices(hauler, 24, 0))[0].y;
    EXPECT_TRUE(hauler->iface->MeshgroupTransform(vis, mt));
    EXPECT_FLOAT_EQ((*sim::visualVertices(hauler, 24, 0))[0].y, y0 + 2);

    EXPECT_FALSE(hauler->iface->MeshgroupTransform(otherVis, mt));  // another vessel's visual
    EXPECT_FALSE(hauler->iface->MeshgroupTransform(nullptr, mt));
    mt.ngrp = 1;
    EXPECT_FALSE(hauler->iface->MeshgroupTransform(vis, mt));  // no such group
    // Back to the whole mesh, so that the mesh index alone is the reason for the next refusals: 23
    // lies just below the first cargo mesh.
    mt.ngrp = -1;
    mt.nmesh = 23;
    EXPECT_FALSE(hauler->iface->MeshgroupTransform(vis, mt));  // no mesh there
    mt.nmesh = 99;
    EXPECT_FALSE(hauler->iface->MeshgroupTransform(vis, mt));
    // Only the one accepted call was recorded; the refused ones left no trace.
    EXPECT_EQ(vis->transforms.size(), 1u);

    // A mesh replaced at its index is copied afresh into the visual.
    ASSERT_EQ(Cargo().LoadCargoInSlot("Crate", 0), UcgoCargo::kCargoDone);
    // The height is y0 again, not y0 + 2, so the earlier shift does not carry over to the new
    // mesh. Slot 0 has no rotation that could change it.
    EXPECT_FLOAT_EQ((*sim::visualVertices(hauler, 24, 0))[0].y, y0);
}
