// The Tarsel booster stage as the host flies it: what its main engine and
// attitude groups do to it, how the air damps its turns, and what of its
// definition no flight shows (docking port, touchdown points, exhausts, mesh,
// parent point).
#include "stack_fixture.h"

using namespace stacktest;

namespace {

// What the stage is made of, as its flight must show it.
constexpr double kEmptyMass = 200, kMainFuel = 400, kRcsFuel = 10;
constexpr double kMass = kEmptyMass + kMainFuel + kRcsFuel;  // kg, tanks full
constexpr double kMainThrust = 5000, kRcsThrust = 5;       // N
constexpr double kIsp = 4500;                               // m/s
constexpr double kSeaLevelPressure = 101400;                // Pa
const VECTOR3 kPmi = {0.15, 0.15, 0.12};                    // m^2
constexpr double kRcsArm = 0.467;                           // m, each attitude thruster from the axis
constexpr int kMainTank = 0, kRcsTank = 1;
constexpr int kRcsGroupSize = 2;

class TarselTest : public StackTest {
protected:
    void SetUp() override {
        StackTest::SetUp();
        v = MakeVessel("Tarsel");
        ASSERT_TRUE(v) << Reports();
    }
    sim::Vessel* v = nullptr;
};

TEST_F(TarselTest, MainEngineAtFullThrustAcceleratesTheStageAsThrustAndMassSay) {
    // In vacuum and at sea-level pressure alike: the engine's thrust does not
    // vary with the pressure.
    const double pressures[] = {-1, kSeaLevelPressure};  // -1: the orbit's own
    int n = 0;
    for (double p : pressures) {
        SCOPED_TRACE("pressure " + std::to_string(p));
        sim::Vessel* stage = MakeVessel("Tarsel", OrbitBlock(), "TS-" + std::to_string(++n));
        sim::Vessel* coast = MakeVessel("Tarsel", OrbitBlock(), "TS-coast-" + std::to_string(n));
        ASSERT_TRUE(stage && coast);
        if (p >= 0) sim::pin(stage, sim::FlightQty::AtmPressure, p);
        EXPECT_DOUBLE_EQ(stage->iface->GetMass(), kMass);
        stage->iface->SetThrusterGroupLevel(THGROUP_MAIN, 1.0);
        const MATRIX3 rot = stage->rot;
        const VECTOR3 v0 = stage->rvel, c0 = coast->rvel;
        const double dt = 0.1;
        sim::step(dt);
        // The velocity gained over the coasting twin, in the stage's frame:
        // along its axis, thrust over the mass that is left after the step's
        // burn.
        const double burnt = kMainThrust / kIsp * dt;
        const VECTOR3 dv = tmul(rot, (stage->rvel - v0) - (coast->rvel - c0));
        EXPECT_NEAR(dv.z, kMainThrust / (kMass - burnt) * dt, 1e-6 * kMainThrust / kMass * dt);
        EXPECT_NEAR(dv.x, 0, 1e-9);
        EXPECT_NEAR(dv.y, 0, 1e-9);
        // The engine sits on the axis: no turn.
        ExpectVec(stage->avel, 0, 0, 0, "turn from the main engine");
        // It burns the main tank only, at thrust over specific impulse.
        EXPECT_NEAR(stage->tanks[kMainTank]->mass, kMainFuel - burnt, 1e-9);
        EXPECT_DOUBLE_EQ(stage->tanks[kRcsTank]->mass, kRcsFuel);
    }
}

TEST_F(TarselTest, MainTankLastsSixMinutesAtFullThrust) {
    const double burn = kMainFuel * kIsp / kMainThrust;  // 360 s
    v->iface->SetThrusterGroupLevel(THGROUP_MAIN, 1.0);
    for (int i = 0; i < burn - 1; ++i) sim::step(1.0);
    EXPECT_NEAR(v->tanks[kMainTank]->mass, kMainThrust / kIsp, 1e-9) << "one second left";
    sim::step(1.0);
    sim::step(1.0);
    EXPECT_DOUBLE_EQ(v->tanks[kMainTank]->mass, 0);
    EXPECT_DOUBLE_EQ(v->tanks[kRcsTank]->mass, kRcsFuel);
    EXPECT_DOUBLE_EQ(v->iface->GetMass(), kEmptyMass + kRcsFuel);
}

TEST_F(TarselTest, AttitudeGroupsTurnTheStageAboutTheirAxis) {
    // Each group: two thrusters at the arm, turning the stage about one axis
    // (the simulator's sense: +x pitch up, +y yaw left, +z bank right), also
    // at sea-level pressure.
    struct Row {
        THGROUP_TYPE type;
        int axis;
        double sense;
    };
    const Row rows[] = {
        {THGROUP_ATT_PITCHUP, 0, 1},  {THGROUP_ATT_PITCHDOWN, 0, -1}, {THGROUP_ATT_BANKLEFT, 2, -1},
        {THGROUP_ATT_BANKRIGHT, 2, 1}, {THGROUP_ATT_YAWLEFT, 1, 1},    {THGROUP_ATT_YAWRIGHT, 1, -1},
    };
    const double dt = 0.1;
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE("group type " + std::to_string(r.type));
        sim::Vessel* stage = MakeVessel("Tarsel", OrbitBlock(), "TS-" + std::to_string(++n));
        ASSERT_TRUE(stage);
        sim::pin(stage, sim::FlightQty::AtmPressure, kSeaLevelPressure);
        // Moment over the moment of inertia of the mass left after the
        // step's burn.
        const double moment = kRcsGroupSize * kRcsThrust * kRcsArm;
        const double burnt = kRcsGroupSize * kRcsThrust / kIsp * dt;
        VECTOR3 expected{};
        sim::component(expected, r.axis) = r.sense * moment / (sim::component(kPmi, r.axis) * (kMass - burnt));
        const VECTOR3 got = AngularAcceleration(stage, r.type, dt);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(sim::component(got, i), sim::component(expected, i), 1e-9) << "axis " << i;
        EXPECT_NEAR(stage->tanks[kRcsTank]->mass, kRcsFuel - burnt, 1e-12);
        EXPECT_DOUBLE_EQ(stage->tanks[kMainTank]->mass, kMainFuel);
    }
}

TEST_F(TarselTest, AirDampsTheTurnAsRotationalDragSizeAndInertiaSay) {
    // Without cross sections of its own the host takes the square of the
    // stage's size.
    const double size = 1.5, q = 10, dt = 0.1;
    const VECTOR3 rotDrag = {2.5, 2.5, 2.5};
    for (int axis = 0; axis < 3; ++axis) {
        sim::Vessel* stage = MakeVessel("Tarsel", OrbitBlock(), "TS-" + std::to_string(axis));
        ASSERT_TRUE(stage);
        EXPECT_NEAR(SpinKept(stage, axis, q, dt), ExpectedSpinKept(kMass, kPmi, rotDrag, size * size, axis, q, dt),
                    1e-9)
            << "axis " << axis;
    }
}

TEST_F(TarselTest, DockTouchdownAndTanks) {
    EXPECT_DOUBLE_EQ(v->ggDamping, 100);
    ExpectVec(v->cameraOffset, 0, 0, 0, "camera");
    ExpectVec(v->touchdown[0], -1, 0, -0.56, "touchdown 0");
    ExpectVec(v->touchdown[1], 0, 1, -0.56, "touchdown 1");
    ExpectVec(v->touchdown[2], 0, -1, -0.56, "touchdown 2");

    // The masses at start show in flight; the capacities do not.
    ASSERT_EQ(v->tanks.size(), 2u);
    EXPECT_DOUBLE_EQ(v->tanks[kMainTank]->maxMass, kMainFuel);
    EXPECT_DOUBLE_EQ(v->tanks[kRcsTank]->maxMass, kRcsFuel);
    EXPECT_DOUBLE_EQ(v->tanks[kRcsTank]->mass, kRcsFuel);
    EXPECT_DOUBLE_EQ(v->tanks[kRcsTank]->efficiency, 1);

    ASSERT_EQ(v->docks.size(), 1u);
    ExpectVec(v->docks[0]->pos, 0, 0, 0.25, "dock pos");
    ExpectVec(v->docks[0]->dir, 0, 0, 1, "dock dir");
    ExpectVec(v->docks[0]->rot, 0, -1, 0, "dock rot");
}

TEST_F(TarselTest, MainEngineAndAttitudeThrusters) {
    ASSERT_EQ(v->thrusters.size(), 17u);
    const sim::Thruster& main = *v->thrusters[0];
    ExpectVec(main.pos, 0, 0, -0.8, "main pos");
    ExpectVec(main.dir, 0, 0, 1, "main dir");

    // The reference pressure, which no flight of these engines shows (their
    // thrust does not vary with pressure), and the thrusters no group fires.
    for (size_t i = 0; i < v->thrusters.size(); ++i) EXPECT_DOUBLE_EQ(v->thrusters[i]->pRef, 101400) << i;
    for (int k : {4, 6, 12, 14}) {
        const sim::Thruster& t = *v->thrusters[k + 1];
        EXPECT_DOUBLE_EQ(t.maxth0, kRcsThrust) << k;
        EXPECT_DOUBLE_EQ(t.isp0, kIsp) << k;
        EXPECT_DOUBLE_EQ(t.ispRef, 0) << k;
        EXPECT_EQ(TankIndex(v, t.tank), kRcsTank) << k;
    }

    // A few rows of the attitude table, with 13 and 15 aft of the ring.
    struct Row {
        int k;
        VECTOR3 pos, dir;
    };
    const Row rows[] = {
        {0, {0, 0.467, 0}, {0, 0, 1}},          {3, {0.075, 0.467, 0}, {-1, 0, 0}},
        {6, {0.467, -0.075, 0}, {0, 1, 0}},      {11, {0.075, -0.467, 0}, {-1, 0, 0}},
        {13, {-0.467, 0, -0.075}, {0, 0, 1}},    {15, {-0.467, 0, -0.075}, {0, 0, -1}},
    };
    for (const Row& r : rows) {
        const sim::Thruster& t = *v->thrusters[r.k + 1];
        ExpectVec(t.pos, r.pos.x, r.pos.y, r.pos.z, "pos of k=" + std::to_string(r.k));
        ExpectVec(t.dir, r.dir.x, r.dir.y, r.dir.z, "dir of k=" + std::to_string(r.k));
    }
}

TEST_F(TarselTest, Exhausts) {
    ASSERT_EQ(v->exhausts.size(), 17u);
    const sim::Exhaust& main = v->exhausts[0];
    EXPECT_EQ(ThrusterIndex(v, main.thruster), 0);
    EXPECT_DOUBLE_EQ(main.lscale, 3);
    EXPECT_DOUBLE_EQ(main.wscale, 0.5);
    ASSERT_TRUE(main.hasPosDir);
    ExpectVec(main.pos, 0, 0, -0.8, "main exhaust pos");
    ExpectVec(main.dir, 0, 0, -1, "main exhaust dir");
    for (size_t i = 1; i < v->exhausts.size(); ++i) {
        EXPECT_EQ(ThrusterIndex(v, v->exhausts[i].thruster), static_cast<int>(i));
        EXPECT_DOUBLE_EQ(v->exhausts[i].lscale, 1) << i;
        EXPECT_DOUBLE_EQ(v->exhausts[i].wscale, 0.1) << i;
        EXPECT_FALSE(v->exhausts[i].hasPosDir) << i;
    }
}

TEST_F(TarselTest, ThrusterGroups) {
    // What each attitude group does is flown above; the lists in the order
    // the host was given them are not seen in flight. Thruster indices of
    // the vessel: the main engine is 0, attitude k is k + 1.
    struct Row {
        THGROUP_TYPE type;
        std::vector<int> members;
    };
    const Row rows[] = {
        {THGROUP_MAIN, {0}},
        {THGROUP_ATT_PITCHUP, {3, 11}},   {THGROUP_ATT_PITCHDOWN, {1, 9}}, {THGROUP_ATT_BANKLEFT, {4, 10}},
        {THGROUP_ATT_BANKRIGHT, {2, 12}}, {THGROUP_ATT_YAWLEFT, {8, 16}},  {THGROUP_ATT_YAWRIGHT, {6, 14}},
    };
    ASSERT_EQ(v->groups.size(), 7u);
    for (size_t i = 0; i < v->groups.size(); ++i) {
        EXPECT_EQ(v->groups[i]->type, rows[i].type) << "group " << i << " out of order";
        EXPECT_EQ(GroupMembers(v, rows[i].type), rows[i].members) << "group type " << rows[i].type;
    }
    for (THGROUP_TYPE none : {THGROUP_RETRO, THGROUP_HOVER, THGROUP_ATT_RIGHT, THGROUP_ATT_LEFT, THGROUP_ATT_UP,
                              THGROUP_ATT_DOWN, THGROUP_ATT_FORWARD, THGROUP_ATT_BACK})
        EXPECT_FALSE(Group(v, none)) << "unexpected group type " << none;
    for (int k : {4, 6, 12, 14}) EXPECT_FALSE(InAnyGroup(v, k + 1)) << "attitude thruster " << k;
}

TEST_F(TarselTest, MeshAndParentAttachment) {
    ASSERT_EQ(v->meshes.size(), 1u);
    EXPECT_EQ(v->meshes[0].name, "Orlaq/Tarsel");
    ASSERT_TRUE(v->meshes[0].mesh) << "the mesh did not load\n" << Reports();
    EXPECT_GT(v->meshes[0].mesh->groups.size(), 0u);
    ExpectVec(v->meshes[0].ofs, 0, 0, 0, "mesh offset");

    ASSERT_EQ(v->attachments.size(), 1u);
    const sim::Attachment& a = *v->attachments[0];
    EXPECT_TRUE(a.toParent);
    EXPECT_STREQ(a.id, "X");
    EXPECT_FALSE(a.loose);
    ExpectVec(a.pos, 0, 0, -0.8, "attachment pos");
    ExpectVec(a.dir, 0, 0, -1, "attachment dir");
    ExpectVec(a.rot, 0, -1, 0, "attachment rot");
}

TEST_F(TarselTest, SavesAndReloadsOnlyStandardLines) {
    sim::step(1.0);
    std::vector<std::string> saved = sim::savedLines(v);
    std::string odd;
    EXPECT_TRUE(OnlyStandardLines(saved, &odd)) << odd;
    EXPECT_FALSE(LinesWith(saved, "STATUS").empty());

    sim::Vessel* copy = MakeVessel("Tarsel", saved, "Tarsel-2");
    ASSERT_TRUE(copy);
    EXPECT_EQ(sim::savedLines(copy), saved);
}

}  // namespace
