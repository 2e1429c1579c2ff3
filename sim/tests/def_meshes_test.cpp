// Meshes on a vessel, beacons and animations, and the check that every
// animation component names mesh groups the vessel has.
#include "sim/tests/def_fixture.h"

namespace {

using deftest::Def;

// Drives a vessel's mesh slots, beacon list and animations through the VESSEL interface, then
// checks the results through its getters or in the sim::Vessel behind it. Mesh indices tie the
// parts together: an animation component names a mesh by index and groups inside it, so deleting a
// mesh either drops the components that use it or leaves them pointing at an empty slot. The last
// test runs checkAnimationGroups over such leftovers and reads what it adds to the world's
// reports.
TEST_F(Def, MeshIndicesStayFixedAcrossDeleteAndInsert) {
    sim::Vessel* v = add("Probe");
    VESSEL* vs = vi(v);
    sim::Mesh* a = mesh("a", 1);
    sim::Mesh* b = mesh("b", 1);
    sim::Mesh* c = mesh("c", 1);
    sim::Mesh* d = mesh("d", 1);
    EXPECT_EQ(vs->AddMesh(a), 0u);
    EXPECT_EQ(vs->AddMesh(b), 1u);
    EXPECT_EQ(vs->AddMesh(c), 2u);
    // Gives slot 1 a mode other than the default, so the delete and the later insert can both be
    // seen to reset it.
    vs->SetMeshVisibilityMode(1, MESHVIS_VC);

    EXPECT_TRUE(vs->DelMesh(1));
    EXPECT_FALSE(vs->DelMesh(1));  // already unused
    EXPECT_FALSE(vs->DelMesh(7));
    // The count covers slots, not live meshes: slot 1 is empty but still counted.
    EXPECT_EQ(vs->GetMeshCount(), 3u);
    EXPECT_EQ(vs->GetMeshTemplate(1), nullptr);
    EXPECT_EQ(vs->GetMeshTemplate(2), c);  // the others keep their indices
    EXPECT_EQ(vs->GetMeshVisibilityMode(1), 0);

    EXPECT_EQ(vs->InsertMesh(d, 1), 1u);  // the unused slot is reused
    EXPECT_EQ(vs->GetMeshTemplate(1), d);
    EXPECT_EQ(vs->GetMeshVisibilityMode(1), MESHVIS_EXTERNAL);
    EXPECT_EQ(vs->InsertMesh(b, 0), 0u);  // a used slot is replaced
    EXPECT_EQ(vs->GetMeshTemplate(0), b);

    // Beyond the end: the mesh takes exactly that index, the gap is unused
    EXPECT_EQ(vs->InsertMesh(c, 24, nullptr), 24u);
    // Only slots 0, 1, 2 and 24 hold a mesh, yet the count is the last index plus one, 24 + 1 =
    // 25.
    EXPECT_EQ(vs->GetMeshCount(), 25u);
    EXPECT_EQ(vs->GetMeshTemplate(24), c);
    EXPECT_EQ(vs->GetMeshTemplate(10), nullptr);
    EXPECT_FALSE(vs->DelMesh(10));
    EXPECT_EQ(vs->InsertMesh(d, 10), 10u);
    // AddMesh appends after the last slot and does not fill gaps, so it returns 25 although slot 3
    // is free.
    EXPECT_EQ(vs->AddMesh(a), 25u);
    // An insert creates the whole gap below its index, so an index of about a billion is refused
    // instead of growing the list that far.
    EXPECT_EQ(vs->InsertMesh(a, 1u << 30), (UINT)-1);

    int bogus = 0;
    // A pointer that is no mesh is refused and takes no index, which is why the count stays at 26.
    // A null handle is treated differently, as the next test shows.
    EXPECT_EQ(vs->AddMesh(static_cast<MESHHANDLE>(&bogus)), (UINT)-1);
    EXPECT_EQ(vs->GetMeshCount(), 26u);
    vs->ClearMeshes();
    EXPECT_EQ(vs->GetMeshCount(), 0u);
    EXPECT_EQ(vs->AddMesh(a), 0u);
}

// If the null mesh took no slot, "b" would get index 0 and each index a module counts on after a
// failed load would be off by one.
TEST_F(Def, AMeshThatCannotBeFoundStillTakesItsIndex) {
    sim::Vessel* v = add("Probe");
    VESSEL* vs = vi(v);
    EXPECT_EQ(vs->AddMesh(static_cast<MESHHANDLE>(nullptr)), 0u);
    EXPECT_EQ(vs->AddMesh(mesh("b", 1)), 1u);
    EXPECT_EQ(vs->GetMeshTemplate(0), nullptr);
}

TEST_F(Def, BeaconsKeepTheModulesSpecs) {
    sim::Vessel* v = add("Probe");
    VESSEL* vs = vi(v);
    BEACONLIGHTSPEC b[2] = {};
    vs->AddBeacon(&b[0]);
    vs->AddBeacon(&b[1]);
    vs->AddBeacon(nullptr);
    EXPECT_EQ(vs->GetBeacon(1), &b[1]);
    // The write goes to the caller's own array after AddBeacon and shows through GetBeacon. The
    // vessel holds the pointer, so a spec has to outlive its registration.
    b[1].active = true;
    EXPECT_TRUE(vs->GetBeacon(1)->active);
    EXPECT_TRUE(vs->DelBeacon(&b[0]));
    EXPECT_FALSE(vs->DelBeacon(&b[0]));
    // Unlike meshes, beacons close up: removing the first moves b[1] from index 1 to 0.
    EXPECT_EQ(vs->GetBeacon(0), &b[1]);
    EXPECT_EQ(vs->GetBeacon(1), nullptr);
    vs->ClearBeacons();
    EXPECT_EQ(vs->GetBeacon(0), nullptr);
}

TEST_F(Def, AnimationIdsStateAndDeletion) {
    sim::Vessel* v = add("One");
    sim::Vessel* w = add("Two");
    VESSEL* vs = vi(v);
    EXPECT_EQ(vs->CreateAnimation(0), 0u);
    EXPECT_EQ(vs->CreateAnimation(1), 1u);
    EXPECT_EQ(vi(w)->CreateAnimation(0.5), 0u);  // ids count per vessel
    EXPECT_EQ(vs->GetAnimation(1), 1);

    const struct {
        double set, want;
    } cases[] = {{0.25, 0.25}, {-1, 0}, {3, 1}};
    for (const auto& c : cases) {
        EXPECT_TRUE(vs->SetAnimation(0, c.set));
        EXPECT_EQ(vs->GetAnimation(0), c.want) << c.set;
    }
    EXPECT_FALSE(vs->SetAnimation(5, 0.5));

    UINT grp[1] = {0};
    MGROUP_ROTATE rot(0, grp, 1, _V(0, 0, 0), _V(1, 0, 0), 1.0f);
    MGROUP_TRANSLATE tr(0, grp, 1, _V(0, 1, 0));
    ANIMATIONCOMPONENT_HANDLE parent = vs->AddAnimationComponent(0, 0, 1, &rot);
    // The parent sits in animation 0 and the child in animation 1, so a parent may belong to
    // another animation of the same vessel.
    ANIMATIONCOMPONENT_HANDLE child = vs->AddAnimationComponent(1, 0, 0.5, &tr, parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(v->animations[1]->components[0]->parent, parent);
    // Vessel w does have an animation 0, so the foreign parent is the reason for the refusal.
    EXPECT_EQ(vi(w)->AddAnimationComponent(0, 0, 1, &tr, parent), nullptr);  // parent of another vessel
    EXPECT_EQ(vs->AddAnimationComponent(9, 0, 1, &tr), nullptr);

    EXPECT_TRUE(vs->DelAnimationComponent(0, parent));
    EXPECT_FALSE(vs->DelAnimationComponent(0, parent));
    EXPECT_EQ(v->animations[1]->components[0]->parent, nullptr);  // no dangling parent

    EXPECT_TRUE(vs->DelAnimation(1));
    EXPECT_FALSE(vs->SetAnimation(1, 0.5));
    EXPECT_FALSE(vs->DelAnimation(1));
    EXPECT_EQ(vs->CreateAnimation(0), 2u);  // a deleted id is not handed out again
}

TEST_F(Def, DeletingAMeshDropsItsAnimationComponentsUnlessRetained) {
    sim::Vessel* v = add("Probe");
    VESSEL* vs = vi(v);
    vs->AddMesh(mesh("a", 2));
    vs->AddMesh(mesh("b", 2));
    UINT grp[1] = {1};
    MGROUP_TRANSLATE on0(0, grp, 1, _V(0, 1, 0));
    MGROUP_TRANSLATE on1(1, grp, 1, _V(0, 1, 0));
    UINT anim = vs->CreateAnimation(0);
    vs->AddAnimationComponent(anim, 0, 1, &on0);
    vs->AddAnimationComponent(anim, 0, 1, &on1);
    // The flag keeps the component that names mesh 1, although that slot is now empty.
    vs->DelMesh(1, true);
    EXPECT_EQ(v->animations[0]->components.size(), 2u);
    // Slot 1 has to be filled again, because deleting an unused slot does nothing; the next
    // DelMesh can then drop on1.
    vs->InsertMesh(mesh("c", 2), 1);
    vs->DelMesh(1);
    ASSERT_EQ(v->animations[0]->components.size(), 1u);
    // The component holds the address of the caller's transform, so on0 must live as long as the
    // component.
    EXPECT_EQ(v->animations[0]->components[0]->trans, &on0);
    // Clearing without a flag keeps the animations, as ClearMeshes(true).
    vs->ClearMeshes();
    EXPECT_EQ(v->animations[0]->components.size(), 1u);
    vs->AddMesh(mesh("a", 2));
    // Dropping the components leaves the animation itself in place, with an empty list.
    vs->ClearMeshes(false);
    EXPECT_TRUE(v->animations[0]->components.empty());
}

TEST_F(Def, AnimationNamingMissingMeshOrGroupIsReported) {
    sim::Vessel* v = add("Pelmora1");
    VESSEL* vs = vi(v);
    vs->AddMesh(mesh("Orlaq\\Pelmora", 4));
    vs->AddMesh(mesh("Orlaq\\Other", 1));
    UINT good[2] = {0, 3};
    // Mesh 0 has groups 0 to 3, so only the 7 in the middle is out of range.
    UINT bad[3] = {1, 7, 2};
    UINT one[1] = {0};
    MGROUP_ROTATE ok(0, good, 2, _V(0, 0, 0), _V(1, 0, 0), 1.0f);
    MGROUP_ROTATE badGroup(0, bad, 3, _V(0, 0, 0), _V(1, 0, 0), 1.0f);
    MGROUP_TRANSLATE badMesh(5, one, 1, _V(0, 1, 0));
    MGROUP_TRANSLATE deletedMesh(1, one, 1, _V(0, 1, 0));
    // A first, empty animation gives the tested one id 1, so the report has to name the real id
    // and not just 0.
    vs->CreateAnimation(0);
    UINT anim = vs->CreateAnimation(0);
    vs->AddAnimationComponent(anim, 0, 1, &ok);
    vs->AddAnimationComponent(anim, 0, 1, &badGroup);
    vs->AddAnimationComponent(anim, 0, 1, &badMesh);
    vs->AddAnimationComponent(anim, 0, 1, &deletedMesh);
    // The component was added while mesh 1 existed; keeping it past the delete makes it name an
    // empty slot.
    vs->DelMesh(1, true);

    sim::world().reports.clear();
    // The valid component adds nothing and the other three add one report each, in the order they
    // were added.
    EXPECT_EQ(sim::checkAnimationGroups(v), 3);
    const auto& r = sim::world().reports;
    ASSERT_EQ(r.size(), 3u);
    for (const char* s : {"Pelmora1", "animation 1", "mesh 0", "group 7"})
        EXPECT_NE(r[0].text.find(s), std::string::npos) << r[0].text;
    EXPECT_NE(r[1].text.find("mesh 5"), std::string::npos) << r[1].text;
    EXPECT_NE(r[2].text.find("mesh 1"), std::string::npos) << r[2].text;

    vs->DelAnimation(anim);
    EXPECT_EQ(sim::checkAnimationGroups(v), 0);
}

}  // namespace
