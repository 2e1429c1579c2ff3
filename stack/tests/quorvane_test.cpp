// The Quorvane telescope payload: its definition as the host holds it, how
// the air damps its turns, and its saved lines.
#include <cctype>

#include "stack_fixture.h"

using namespace stacktest;

namespace {

using QuorvaneTest = StackTest;

// Reads the vessel's fields straight after creation, with no step run, so it covers what the class
// definition sets and no flight would reveal.
TEST_F(QuorvaneTest, Definition) {
    sim::Vessel* v = MakeVessel("Quorvane");
    ASSERT_TRUE(v) << Reports();
    // Mass, rotational drag and moments of inertia show in flight (below).
    EXPECT_DOUBLE_EQ(v->size, 3.1);
    const double cw[4] = {0.3, 0.3, 0.6, 0.9};
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(v->cw[i], cw[i]) << i;
    EXPECT_DOUBLE_EQ(v->wingAspect, 0.7);
    EXPECT_DOUBLE_EQ(v->wingEffectiveness, 2.5);
    ExpectVec(v->crossSections, 7.49, 7.49, 5.9, "cross sections");
    ExpectVec(v->cameraOffset, 0, 0, 0, "camera");
    ExpectVec(v->touchdown[0], -1.5, 1.5, -0.95, "touchdown 0");
    ExpectVec(v->touchdown[1], 1.5, 1.5, -0.95, "touchdown 1");
    ExpectVec(v->touchdown[2], 0, -1.5, -0.95, "touchdown 2");

    EXPECT_TRUE(v->thrusters.empty());
    EXPECT_TRUE(v->groups.empty());
    EXPECT_TRUE(v->tanks.empty());
    EXPECT_TRUE(v->docks.empty());
    EXPECT_TRUE(v->animations.empty());

    // The size is asserted, not just expected, because the next line indexes the list and would
    // read past an empty one.
    ASSERT_EQ(v->attachments.size(), 1u);
    const sim::Attachment& a = *v->attachments[0];
    EXPECT_TRUE(a.toParent);
    EXPECT_STREQ(a.id, "X");
    EXPECT_FALSE(a.loose);
    ExpectVec(a.pos, 0, 0.5, -0.85, "attachment pos");
    ExpectVec(a.dir, 0, 0, -1, "attachment dir");
    ExpectVec(a.rot, 0, 1, 0, "attachment rot");

    // Both meshes come from the global store: hull outside, interior in the cockpit.
    ASSERT_EQ(v->meshes.size(), 2u);
    // Rows stand in the order the vessel holds its meshes, since the loop pairs meshes[i] with
    // slot i.
    const struct {
        const char* file;
        WORD vis;
    } meshes[] = {{"quorvane_main", MESHVIS_EXTERNAL}, {"quorvane_int", MESHVIS_COCKPIT}};
    for (size_t i = 0; i < 2; ++i) {
        const sim::MeshSlot& s = v->meshes[i];
        ASSERT_TRUE(s.mesh) << i << "\n" << Reports();
        EXPECT_TRUE(s.mesh->global) << i;
        std::string name = s.mesh->name;
        // Lowercasing lets the search below match any letter case. The cast to unsigned char is
        // needed because tolower is undefined for negative char values.
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_NE(name.find(meshes[i].file), std::string::npos) << s.mesh->name;
        EXPECT_GT(s.mesh->groups.size(), 0u);
        EXPECT_EQ(s.visMode, meshes[i].vis) << i;
        ExpectVec(s.ofs, 0, 0, 0, "mesh offset");
    }
}

TEST_F(QuorvaneTest, AirDampsTheTurnAsRotationalDragCrossSectionAndInertiaSay) {
    // For axis 0 the exponent is -10 * 7.49 * 0.6 * 0.1 / (2.28 * 500), about -0.00394, so the
    // step keeps about 0.99607 of the turn. The y cross section serves all three axes.
    const double kMass = 500, crossY = 7.49, q = 10, dt = 0.1;
    const VECTOR3 pmi = {2.28, 2.31, 0.79}, rotDrag = {0.6, 0.6, 0.35};
    for (int axis = 0; axis < 3; ++axis) {
        // A new vessel for each axis, under its own name, starts without the spin left by the
        // previous pass.
        sim::Vessel* v = MakeVessel("Quorvane", OrbitBlock(), "QV-" + std::to_string(axis));
        ASSERT_TRUE(v);
        EXPECT_DOUBLE_EQ(v->iface->GetMass(), kMass);
        EXPECT_NEAR(SpinKept(v, axis, q, dt), ExpectedSpinKept(kMass, pmi, rotDrag, crossY, axis, q, dt), 1e-9)
            << "axis " << axis;
    }
}

TEST_F(QuorvaneTest, SavesAndReloadsOnlyStandardLines) {
    sim::Vessel* v = MakeVessel("Quorvane");
    ASSERT_TRUE(v);
    // One step makes the saved state that of a vessel in flight, not just the block it was created
    // from.
    sim::step(1.0);
    std::vector<std::string> saved = sim::savedLines(v);
    std::string odd;
    EXPECT_TRUE(OnlyStandardLines(saved, &odd)) << odd;
    sim::Vessel* copy = MakeVessel("Quorvane", saved, "Quorvane-2");
    ASSERT_TRUE(copy);
    // No step runs between making the copy and saving it, so any difference comes from writing or
    // reading the lines.
    EXPECT_EQ(sim::savedLines(copy), saved);
}

}  // namespace
