// The Tarsel booster stage as the host sees it after clbkSetClassCaps.
#include "StackTest.h"

using namespace stacktest;

namespace {

class TarselTest : public StackTest {
protected:
    void SetUp() override {
        StackTest::SetUp();
        v = MakeVessel("Tarsel");
        ASSERT_TRUE(v) << Reports();
    }
    sim::Vessel* v = nullptr;
};

TEST_F(TarselTest, BodyTanksDockAndTouchdown) {
    EXPECT_DOUBLE_EQ(v->size, 1.5);
    EXPECT_DOUBLE_EQ(v->emptyMass, 200);
    EXPECT_DOUBLE_EQ(v->ggDamping, 100);
    ExpectVec(v->rotDrag, 2.5, 2.5, 2.5, "rot drag");
    ExpectVec(v->pmi, 0.15, 0.15, 0.12, "PMI");
    ExpectVec(v->cameraOffset, 0, 0, 0, "camera");
    ExpectVec(v->touchdown[0], -1, 0, -0.56, "touchdown 0");
    ExpectVec(v->touchdown[1], 0, 1, -0.56, "touchdown 1");
    ExpectVec(v->touchdown[2], 0, -1, -0.56, "touchdown 2");

    ASSERT_EQ(v->tanks.size(), 2u);
    EXPECT_DOUBLE_EQ(v->tanks[0]->maxMass, 400);
    EXPECT_DOUBLE_EQ(v->tanks[0]->mass, 400);
    EXPECT_DOUBLE_EQ(v->tanks[1]->maxMass, 10);
    EXPECT_DOUBLE_EQ(v->tanks[1]->mass, 10);
    EXPECT_DOUBLE_EQ(v->tanks[1]->efficiency, 1);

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
    EXPECT_DOUBLE_EQ(main.maxth0, 5000);
    EXPECT_EQ(TankIndex(v, main.tank), 0);

    for (size_t i = 0; i < v->thrusters.size(); ++i) {
        const sim::Thruster& t = *v->thrusters[i];
        EXPECT_DOUBLE_EQ(t.isp0, 4500) << i;
        EXPECT_DOUBLE_EQ(t.ispRef, 0) << i;
        EXPECT_DOUBLE_EQ(t.pRef, 101400) << i;
        if (i > 0) {
            EXPECT_DOUBLE_EQ(t.maxth0, 5) << i;
            EXPECT_EQ(TankIndex(v, t.tank), 1) << i;
        }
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
    // Thruster indices of the vessel: the main engine is 0, attitude k is k + 1.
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
