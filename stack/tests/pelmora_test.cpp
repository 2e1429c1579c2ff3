// The Pelmora shell module: what its attitude groups do to it and how the
// air damps its turns, what of its definition no flight shows, the shell
// animations, the key K, the shell motion with the docking port and
// attitude mode, and the "SHELLS" scenario line.
#include <cmath>
#include <cstdio>

#include "stack_fixture.h"
#include "spaceplane/TwoPosition.h"
#include "stack/pelmora/PelmoraMeshGroups.h"

using namespace stacktest;

namespace {

class PelmoraTest : public StackTest {
protected:
    sim::Vessel* MakePelmora(const std::vector<std::string>& extra = {}, const std::string& name = "PM-01") {
        return MakeVessel("Pelmora", OrbitBlock(extra), name);
    }
    // The vessel's "SHELLS" line, or "" when it has none or several.
    static std::string Shells(sim::Vessel* v) {
        std::vector<std::string> l = LinesWith(sim::savedLines(v), "SHELLS");
        return l.size() == 1 ? l[0] : std::string();
    }
    static std::string ShellsLine(int status, double proc) {
        char buf[64];
        snprintf(buf, sizeof buf, "SHELLS %d %0.4f", status, proc);
        return buf;
    }
    // The single docking port's position along the axis (NAN without one).
    static double DockZ(const sim::Vessel* v) { return v->docks.size() == 1 ? v->docks[0]->pos.z : NAN; }
    static int PressK(sim::Vessel* v, bool down = true, sim::KeyMods mods = sim::KeyMods()) {
        return sim::pressKey(OAPI_KEY_K, mods, down, v);
    }
};

TEST_F(PelmoraTest, AttitudeGroupsTurnTheModuleAboutTheirAxis) {
    // Each group: four thrusters of 2 N, turning the module about one axis
    // (the simulator's sense: +x pitch up, +y yaw left, +z bank right) with
    // their arm, also at sea-level pressure; they burn the one tank.
    const double kMass = 100 + 10;  // kg, empty and the full tank
    const VECTOR3 kPmi = {0.15, 0.15, 0.12};
    const double kThrust = 2, kIsp = 4500, kFuel = 10;
    const int kGroupSize = 4;
    struct Row {
        THGROUP_TYPE type;
        int axis;
        double sense;
        double arm;  // m
    };
    const Row rows[] = {
        {THGROUP_ATT_PITCHUP, 0, 1, 0.682},   {THGROUP_ATT_PITCHDOWN, 0, -1, 0.682},
        {THGROUP_ATT_BANKRIGHT, 2, 1, 0.5},   {THGROUP_ATT_BANKLEFT, 2, -1, 0.5},
        {THGROUP_ATT_YAWRIGHT, 1, -1, 0.682}, {THGROUP_ATT_YAWLEFT, 1, 1, 0.682},
    };
    const double dt = 0.1;
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE("group type " + std::to_string(r.type));
        sim::Vessel* v = MakePelmora({"SHELLS 1 1.0000"}, "PM-" + std::to_string(++n));  // shells open
        ASSERT_TRUE(v);
        sim::pin(v, sim::FlightQty::AtmPressure, 101400);
        EXPECT_DOUBLE_EQ(v->iface->GetMass(), kMass);
        // Moment over the moment of inertia of the mass left after the
        // step's burn.
        const double moment = kGroupSize * kThrust * r.arm, burnt = kGroupSize * kThrust / kIsp * dt;
        VECTOR3 expected{};
        sim::component(expected, r.axis) = r.sense * moment / (sim::component(kPmi, r.axis) * (kMass - burnt));
        const VECTOR3 got = AngularAcceleration(v, r.type, dt);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(sim::component(got, i), sim::component(expected, i), 1e-9) << "axis " << i;
        EXPECT_NEAR(v->tanks[0]->mass, kFuel - burnt, 1e-12);
    }
}

TEST_F(PelmoraTest, AirDampsTheTurnAsRotationalDragSizeAndInertiaSay) {
    // Without cross sections of its own the host takes the square of the
    // module's size.
    const double kMass = 110, size = 1.5, q = 10, dt = 0.1;
    const VECTOR3 pmi = {0.15, 0.15, 0.12}, rotDrag = {2.5, 2.5, 2.5};
    for (int axis = 0; axis < 3; ++axis) {
        sim::Vessel* v = MakePelmora({}, "PM-" + std::to_string(axis));
        ASSERT_TRUE(v);
        EXPECT_NEAR(SpinKept(v, axis, q, dt), ExpectedSpinKept(kMass, pmi, rotDrag, size * size, axis, q, dt), 1e-9)
            << "axis " << axis;
    }
}

TEST_F(PelmoraTest, Definition) {
    // What of the definition no flight shows.
    sim::Vessel* v = MakePelmora();
    ASSERT_TRUE(v) << Reports();
    EXPECT_DOUBLE_EQ(v->ggDamping, 100);
    ExpectVec(v->cameraDir, 0, 1, 0, "camera direction");
    ExpectVec(v->touchdown[1], 0, 1, -0.56, "touchdown 1");
    ASSERT_EQ(v->docks.size(), 1u);
    ExpectVec(v->docks[0]->pos, 0, 0, -0.5, "dock pos");
    ExpectVec(v->docks[0]->dir, 0, 0, -1, "dock dir");
    ExpectVec(v->docks[0]->rot, 0, -1, 0, "dock rot");
    ASSERT_EQ(v->tanks.size(), 1u);
    EXPECT_DOUBLE_EQ(v->tanks[0]->maxMass, 10);

    ASSERT_EQ(v->thrusters.size(), 24u);
    ASSERT_EQ(v->exhausts.size(), 24u);
    for (size_t i = 0; i < v->thrusters.size(); ++i) {
        // Thrust, impulse and tank show in the flight of the grouped
        // thrusters; the reference pressure in none.
        EXPECT_DOUBLE_EQ(v->thrusters[i]->pRef, 101400) << i;
        EXPECT_EQ(ThrusterIndex(v, v->exhausts[i].thruster), static_cast<int>(i));
        EXPECT_DOUBLE_EQ(v->exhausts[i].lscale, 0.5) << i;
        EXPECT_DOUBLE_EQ(v->exhausts[i].wscale, 0.1) << i;
    }
    // The eight axial thrusters no group fires.
    for (int k : {0, 3, 6, 9, 12, 15, 18, 21}) {
        SCOPED_TRACE("axial thruster " + std::to_string(k));
        const sim::Thruster& t = *v->thrusters[k];
        EXPECT_FALSE(InAnyGroup(v, k));
        EXPECT_DOUBLE_EQ(t.maxth0, 2);
        EXPECT_DOUBLE_EQ(t.isp0, 4500);
        EXPECT_DOUBLE_EQ(t.ispRef, 0);
        EXPECT_EQ(TankIndex(v, t.tank), 0);
    }
    // A few rows, with 7, 8, 19 and 20 on the top points of 2, 1, 14 and 13.
    struct Row {
        int k;
        VECTOR3 pos, dir;
    };
    const Row rows[] = {
        {0, {0, 0.5, 0.757}, {0, 0, -1}},       {7, {0.075, 0.5, 0.682}, {-1, 0, 0}},
        {8, {-0.075, 0.5, 0.682}, {1, 0, 0}},   {19, {0.075, 0.5, -0.682}, {-1, 0, 0}},
        {20, {-0.075, 0.5, -0.682}, {1, 0, 0}}, {23, {-0.5, 0.075, -0.682}, {0, -1, 0}},
    };
    for (const Row& r : rows) {
        ExpectVec(v->thrusters[r.k]->pos, r.pos.x, r.pos.y, r.pos.z, "pos of k=" + std::to_string(r.k));
        ExpectVec(v->thrusters[r.k]->dir, r.dir.x, r.dir.y, r.dir.z, "dir of k=" + std::to_string(r.k));
    }

    // What each group does is flown above; the lists in the order the host
    // was given them are not seen in flight (7, 8, 19 and 20 twin 2, 1, 14
    // and 13).
    struct GroupRow {
        THGROUP_TYPE type;
        std::vector<int> members;
    };
    const GroupRow groups[] = {
        {THGROUP_ATT_PITCHUP, {10, 5, 16, 23}},  {THGROUP_ATT_PITCHDOWN, {4, 11, 17, 22}},
        {THGROUP_ATT_BANKRIGHT, {4, 10, 16, 22}}, {THGROUP_ATT_BANKLEFT, {5, 11, 17, 23}},
        {THGROUP_ATT_YAWRIGHT, {1, 8, 14, 19}},  {THGROUP_ATT_YAWLEFT, {2, 7, 13, 20}},
    };
    ASSERT_EQ(v->groups.size(), 6u);
    for (size_t i = 0; i < v->groups.size(); ++i) {
        EXPECT_EQ(v->groups[i]->type, groups[i].type) << "group " << i << " out of order";
        EXPECT_EQ(GroupMembers(v, groups[i].type), groups[i].members) << "group type " << groups[i].type;
    }

    ASSERT_EQ(v->meshes.size(), 1u);
    EXPECT_EQ(v->meshes[0].name, "Orlaq\\Pelmora");
    ASSERT_TRUE(v->meshes[0].mesh) << Reports();
    ASSERT_EQ(v->attachments.size(), 1u);
    const sim::Attachment& a = *v->attachments[0];
    EXPECT_TRUE(a.toParent);
    EXPECT_STREQ(a.id, "X");
    EXPECT_FALSE(a.loose);
    ExpectVec(a.pos, 0, 0.25, 0.5, "attachment pos");
    ExpectVec(a.dir, 0, 0, 1, "attachment dir");
    ExpectVec(a.rot, 0, 1, 0, "attachment rot");
}

TEST_F(PelmoraTest, ShellsPartAlongTheAxisThenTheSlidesMoveSideways) {
    // Where each group of the shell mesh stands at shell positions of an
    // opening: the shells part by 0.25 m each over the first three quarters
    // of the motion, then the four slides move sideways in 0.15 m steps;
    // core and docking ring stay.
    struct Row {
        double position;
        double fore, aft;    // along z
        double slide[4];     // along x
    };
    const Row rows[] = {
        {0.375, 0.125, -0.125, {0, 0, 0, 0}},
        {0.75, 0.25, -0.25, {0, 0, 0, 0}},
        {0.875, 0.25, -0.25, {-0.075, -0.15, -0.225, -0.3}},
        {1, 0.25, -0.25, {-0.15, -0.3, -0.45, -0.6}},
    };
    const UINT slides[4] = {PelmoraGroups::kSlide1, PelmoraGroups::kSlide2, PelmoraGroups::kSlide3,
                            PelmoraGroups::kSlide4};
    const VECTOR3 o = {0, 0, 0};
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE("shell position " + std::to_string(r.position));
        // Loaded a second short of the position, opening, then one step.
        sim::Vessel* v = MakePelmora({ShellsLine(spaceplane::kMovingTo1, r.position - 0.05)}, "PM-" + std::to_string(++n));
        ASSERT_TRUE(v);
        sim::step(1.0);
        ASSERT_EQ(Shells(v), ShellsLine(spaceplane::kMovingTo1, r.position));
        const VECTOR3 fore = sim::animatedPoint(v, 0, PelmoraGroups::kForeShell, o);
        const VECTOR3 aft = sim::animatedPoint(v, 0, PelmoraGroups::kAftShell, o);
        ExpectVec(fore, 0, 0, r.fore, "fore shell");
        ExpectVec(aft, 0, 0, r.aft, "aft shell");
        for (int i = 0; i < 4; ++i) {
            const VECTOR3 p = sim::animatedPoint(v, 0, slides[i], o);
            EXPECT_NEAR(p.x, r.slide[i], 1e-12) << "slide " << i + 1;
            EXPECT_NEAR(p.y, 0, 1e-12) << "slide " << i + 1;
            EXPECT_NEAR(p.z, 0, 1e-12) << "slide " << i + 1;
        }
        for (UINT still : {PelmoraGroups::kCore, PelmoraGroups::kDockRing})
            ExpectVec(sim::animatedPoint(v, 0, still, o), 0, 0, 0, "group " + std::to_string(still));
    }
}

TEST_F(PelmoraTest, ShellAnimationsAreSharedAndNameTheMeshGroups) {
    sim::Vessel* v = MakePelmora();
    sim::Vessel* w = MakePelmora({}, "PM-02");
    ASSERT_TRUE(v && w);
    ASSERT_EQ(v->animations.size(), 6u);
    ASSERT_EQ(w->animations.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const sim::Animation& a = *v->animations[i];
        EXPECT_DOUBLE_EQ(a.defState, 0);
        ASSERT_EQ(a.components.size(), 1u) << i;
        ASSERT_EQ(a.components[0]->trans->Type(), MGROUP_TRANSFORM::TRANSLATE) << i;
        // One description for the whole module.
        EXPECT_EQ(w->animations[i]->components[0]->trans, a.components[0]->trans) << i;
    }
    EXPECT_EQ(sim::checkAnimationGroups(v), 0) << Reports();
}

TEST_F(PelmoraTest, KeyKStartsReversesAndClosesTheShells) {
    struct Case {
        const char* from;
        const char* after;
    };
    const Case cases[] = {
        {"SHELLS 0 0.0000", "SHELLS 3 0.0000"},  // closed: opens
        {"SHELLS 3 0.4000", "SHELLS 2 0.4000"},  // opening: reverses
        {"SHELLS 1 1.0000", "SHELLS 2 1.0000"},  // open: closes
        {"SHELLS 2 0.4000", "SHELLS 3 0.4000"},  // closing: opens again
    };
    int n = 0;
    for (const Case& c : cases) {
        sim::Vessel* v = MakePelmora({c.from}, "PM-" + std::to_string(++n));
        ASSERT_TRUE(v);
        EXPECT_EQ(PressK(v), 1) << c.from;
        EXPECT_EQ(Shells(v), c.after) << c.from;
    }
}

TEST_F(PelmoraTest, KeysNotConsumed) {
    sim::Vessel* v = MakePelmora();
    ASSERT_TRUE(v);
    EXPECT_EQ(PressK(v, false), 0) << "release";
    EXPECT_EQ(sim::pressKey(OAPI_KEY_J, sim::KeyMods(), true, v), 0) << "another key";
    sim::world().playback = true;
    EXPECT_EQ(PressK(v), 0) << "during playback";
    sim::world().playback = false;
    EXPECT_EQ(Shells(v), "SHELLS 0 0.0000");

    // Modifiers are not looked at.
    sim::KeyMods mods;
    mods.shift = mods.ctrl = mods.alt = true;
    EXPECT_EQ(PressK(v, true, mods), 1);
    EXPECT_EQ(Shells(v), "SHELLS 3 0.0000");
}

TEST_F(PelmoraTest, OpeningTakesTwentyStepsWithThePortAndAttitudeMode) {
    sim::Vessel* v = MakePelmora();
    ASSERT_TRUE(v);
    ASSERT_EQ(PressK(v), 1);
    for (int i = 1; i <= 21; ++i) {
        v->iface->SetAttitudeMode(RCS_ROT);
        sim::step(1.0);
        double proc = i < 20 ? 0.05 * i : 1.0;
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(Shells(v), ShellsLine(i <= 20 ? spaceplane::kMovingTo1 : spaceplane::kStoppedAt1, proc));
        for (const auto& a : v->animations) EXPECT_NEAR(a->state, proc, 1e-12);
        // Forced off every step until the shells are exactly open.
        EXPECT_EQ(v->attitudeMode, i < 20 ? RCS_NONE : RCS_ROT);
        if (i <= 20)
            EXPECT_TRUE(v->docks.empty());
        else
            EXPECT_DOUBLE_EQ(DockZ(v), -0.75);
    }
    EXPECT_DOUBLE_EQ(v->animations[0]->state, 1.0);
}

TEST_F(PelmoraTest, ReversedHalfwayAndClosedAgain) {
    sim::Vessel* v = MakePelmora();
    ASSERT_TRUE(v);
    PressK(v);
    for (int i = 0; i < 10; ++i) sim::step(1.0);
    EXPECT_EQ(Shells(v), "SHELLS 3 0.5000");
    PressK(v);
    for (int i = 0; i < 10; ++i) sim::step(1.0);
    EXPECT_EQ(Shells(v), "SHELLS 2 0.0000");
    // The way back sums ten decrements, which may leave a rounding rest
    // above 0 for one more step; the port returns with the closed state.
    int extra = 0;
    while (Shells(v) != "SHELLS 0 0.0000" && extra < 3) {
        EXPECT_TRUE(v->docks.empty());
        sim::step(1.0);
        ++extra;
    }
    EXPECT_LE(extra, 2);
    EXPECT_EQ(Shells(v), "SHELLS 0 0.0000");
    EXPECT_DOUBLE_EQ(DockZ(v), -0.5);
    EXPECT_EQ(v->attitudeMode, RCS_NONE);
}

TEST_F(PelmoraTest, LoadedOpenStateGivesTheOpenPortOnTheFirstStepAndCloses) {
    sim::Vessel* v = MakePelmora({"SHELLS 1 1.0000"});
    ASSERT_TRUE(v);
    v->iface->SetAttitudeMode(RCS_ROT);
    sim::step(1.0);
    EXPECT_DOUBLE_EQ(DockZ(v), -0.75);
    EXPECT_EQ(v->attitudeMode, RCS_ROT);
    for (const auto& a : v->animations) EXPECT_DOUBLE_EQ(a->state, 1.0);

    PressK(v);
    sim::step(1.0);
    EXPECT_TRUE(v->docks.empty());
    EXPECT_EQ(v->attitudeMode, RCS_NONE);
    for (int i = 0; i < 19; ++i) sim::step(1.0);
    EXPECT_EQ(Shells(v), "SHELLS 2 0.0000");
    sim::step(1.0);
    EXPECT_EQ(Shells(v), "SHELLS 0 0.0000");
    EXPECT_DOUBLE_EQ(DockZ(v), -0.5);
}

TEST_F(PelmoraTest, ShellsLineSavedAfterTheHostLinesAndReloaded) {
    sim::Vessel* v = MakePelmora({"PRPLEVEL 0:0.500000"});
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->tanks[0]->mass, 5) << "other lines go to the host";
    PressK(v);
    for (int i = 0; i < 5; ++i) sim::step(1.0);
    std::vector<std::string> saved = sim::savedLines(v);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.back(), "SHELLS 3 0.2500");
    EXPECT_EQ(LinesWith(saved, "SHELLS").size(), 1u);
    std::vector<std::string> host(saved.begin(), saved.end() - 1);
    std::string odd;
    EXPECT_TRUE(OnlyStandardLines(host, &odd)) << odd;

    sim::Vessel* copy = MakeVessel("Pelmora", saved, "PM-02");
    ASSERT_TRUE(copy);
    EXPECT_EQ(sim::savedLines(copy), saved);
    sim::step(1.0);
    EXPECT_EQ(Shells(copy), "SHELLS 3 0.3000") << "the loaded motion goes on";
    EXPECT_NEAR(copy->animations[2]->state, 0.3, 1e-12);
}

TEST_F(PelmoraTest, ShellsKeywordIsCaseInsensitive) {
    sim::Vessel* v = MakePelmora({"shells 1 1.0"});
    ASSERT_TRUE(v);
    EXPECT_EQ(Shells(v), "SHELLS 1 1.0000");
}

TEST_F(PelmoraTest, MalformedOrOutOfRangeShellsLines) {
    struct Case {
        const char* line;
        const char* loaded;       // the saved line right after loading
        const char* afterStep;    // and after one step of 1 s
        double dockZ;             // port after that step (NAN: none)
    };
    const Case cases[] = {
        {"SHELLS", "SHELLS 0 0.0000", "SHELLS 0 0.0000", -0.5},
        {"SHELLS 1", "SHELLS 0 0.0000", "SHELLS 0 0.0000", -0.5},         // half a line
        {"SHELLS x 0.5", "SHELLS 0 0.0000", "SHELLS 0 0.0000", -0.5},
        {"SHELLS 1 abc", "SHELLS 0 0.0000", "SHELLS 0 0.0000", -0.5},
        {"SHELLS 1 nan", "SHELLS 0 0.0000", "SHELLS 0 0.0000", -0.5},
        {"SHELLS 1 inf", "SHELLS 0 0.0000", "SHELLS 0 0.0000", -0.5},
        {"SHELLS 9 0.5", "SHELLS 0 0.0000", "SHELLS 0 0.0000", -0.5},     // no such state
        {"SHELLS -1 0.5", "SHELLS 0 0.0000", "SHELLS 0 0.0000", -0.5},
        {"SHELLS 99999999999999999999 1", "SHELLS 0 0.0000", "SHELLS 0 0.0000", -0.5},
        {"SHELLS 3 1.7", "SHELLS 3 1.0000", "SHELLS 1 1.0000", -0.75},    // held to the open end
        {"SHELLS 2 -0.5", "SHELLS 2 0.0000", "SHELLS 0 0.0000", -0.5},    // held to the closed end
        {"SHELLS 3 1e308", "SHELLS 3 1.0000", "SHELLS 1 1.0000", -0.75},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        sim::Vessel* v = MakePelmora({c.line}, "PM-" + std::to_string(++n));
        ASSERT_TRUE(v);
        EXPECT_EQ(Shells(v), c.loaded);
        sim::step(1.0);
        EXPECT_EQ(Shells(v), c.afterStep);
        if (std::isnan(c.dockZ))
            EXPECT_TRUE(v->docks.empty());
        else
            EXPECT_DOUBLE_EQ(DockZ(v), c.dockZ);
        for (const auto& a : v->animations) {
            EXPECT_GE(a->state, 0.0);
            EXPECT_LE(a->state, 1.0);
        }
    }
}

}  // namespace
