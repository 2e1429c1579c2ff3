// Propellant, thrusters, thruster groups and exhausts kept as vessel state.
#include <cmath>
#include <limits>

#include "sim/tests/def_fixture.h"

namespace {

using deftest::Def;

// Sets up a vessel with one tank and four thrusters, the common start of the tests below, which
// create, change and delete propellant resources, thrusters, groups, exhausts and particle streams
// through the VESSEL interface. Handles are plain pointers, and these objects refer to each other:
// thrusters to a tank, groups and exhausts to thrusters. Much of the checking is therefore about
// deletion, where references must be cleared or removed and old handles refused. The other main
// theme is clamping of levels and masses, including input that is not a number.
class DefThrusters : public Def {
protected:
    void SetUp() override {
        Def::SetUp();
        v = add("Probe");
        // The tank comes first because the thrusters below are connected to it; as the first
        // resource it also becomes the vessel's default.
        tank = vi(v)->CreatePropellantResource(1000);
        // Thruster i sits at x = i with a maximum thrust of 100 * (i + 1), so 100 to 400. The
        // direction has length 2 on purpose, to show later that it is normalised.
        for (int i = 0; i < 4; i++) th[i] = vi(v)->CreateThruster(_V(i, 0, 0), _V(0, 0, 2), 100.0 * (i + 1), tank, 3000);
    }
    sim::Vessel* v = nullptr;
    PROPELLANT_HANDLE tank = nullptr;
    THRUSTER_HANDLE th[4] = {};
};

TEST_F(DefThrusters, ThrusterKeepsEveryParameter) {
    VESSEL* vs = vi(v);
    // The thrust, both specific impulses and the pressure all differ, so a swapped argument would
    // show up in the checks below.
    THRUSTER_HANDLE t = vs->CreateThruster(_V(1, 2, 3), _V(0, 0, -1), 5e5, tank, 4000, 3000, 9e4);
    const sim::Thruster& r = *v->thrusters.back();
    // The handle is the address of the sim::Thruster itself, and a new thruster goes to the end of
    // the list.
    EXPECT_EQ(t, &r);
    EXPECT_EQ(r.maxth0, 5e5);
    EXPECT_EQ(r.isp0, 4000);
    EXPECT_EQ(r.ispRef, 3000);
    EXPECT_EQ(r.pRef, 9e4);
    EXPECT_EQ(vs->GetThrusterResource(t), tank);
    VECTOR3 p, d;
    vs->GetThrusterRef(t, p);
    vs->GetThrusterDir(th[0], d);
    deftest::expectNear(p, _V(1, 2, 3));
    deftest::expectNear(d, _V(0, 0, 1));  // directions are kept as unit vectors
    EXPECT_EQ(vs->GetThrusterCount(), 5u);
    EXPECT_EQ(vs->GetThrusterHandleByIndex(4), t);
    EXPECT_EQ(vs->GetThrusterHandleByIndex(5), nullptr);
}

TEST_F(DefThrusters, ZeroDirectionIsKeptAndTurnsNothing) {
    // The interface's unit() of a zero vector is not a number: the host keeps
    // a zero direction as it is, and a firing thruster of it neither pushes
    // nor turns the vessel.
    VESSEL* vs = vi(v);
    // Mounted 5 off the centre, where a push across that arm would turn the vessel, so the zero
    // rotation below means something.
    THRUSTER_HANDLE t = vs->CreateThruster(_V(5, 0, 0), _V(0, 0, 0), 1e4, tank, 3000);
    VECTOR3 d;
    vs->GetThrusterDir(t, d);
    deftest::expectNear(d, _V(0, 0, 0));
    vs->SetThrusterLevel(t, 1);
    // The thruster has to fire through a step, since a bad direction would only reach position and
    // velocity when forces are applied.
    sim::step(1);
    VECTOR3 avel;
    vs->GetAngularVel(avel);
    deftest::expectNear(avel, _V(0, 0, 0));
    EXPECT_TRUE(std::isfinite(v->rpos.x) && std::isfinite(v->rvel.x));
}

TEST_F(DefThrusters, LevelsAreClampedToZeroOne) {
    VESSEL* vs = vi(v);
    const struct {
        // Comparisons with NaN are false, so a plain range check can let it through; it has to end
        // up as 0.
        double set, want;
    } cases[] = {{0.3, 0.3}, {-0.5, 0}, {1.7, 1}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        vs->SetThrusterLevel(th[0], c.set);
        EXPECT_EQ(vs->GetThrusterLevel(th[0]), c.want) << c.set;
    }
    vs->SetThrusterLevel(th[0], 0.8);
    // 0.8 + 0.5 = 1.3 is cut to 1, and the step of -3 from there gives -2, cut to 0.
    vs->IncThrusterLevel(th[0], 0.5);
    EXPECT_EQ(vs->GetThrusterLevel(th[0]), 1);
    vs->IncThrusterLevel(th[0], -3);
    EXPECT_EQ(vs->GetThrusterLevel(th[0]), 0);
    // A bad handle changes nothing and reads 0
    int dummy;
    // Only the address of dummy is used, as a handle that belongs to no thruster.
    vs->SetThrusterLevel(&dummy, 1);
    EXPECT_EQ(vs->GetThrusterLevel(&dummy), 0);
    EXPECT_EQ(vs->GetThrusterMax0(nullptr), 0);
}

TEST_F(DefThrusters, GroupOfAnExistingTypeReplacesIt) {
    VESSEL* vs = vi(v);
    THGROUP_HANDLE g1 = vs->CreateThrusterGroup(th, 2, THGROUP_MAIN);
    THGROUP_HANDLE g2 = vs->CreateThrusterGroup(th + 2, 1, THGROUP_MAIN);
    EXPECT_EQ(v->groups.size(), 1u);
    // The group is replaced under the same handle, so one obtained earlier still works. Its
    // members are replaced too, not added to: only th[2] is left.
    EXPECT_EQ(g1, g2);
    EXPECT_EQ(vs->GetThrusterGroupHandle(THGROUP_MAIN), g2);
    ASSERT_EQ(vs->GetGroupThrusterCount(THGROUP_MAIN), 1u);
    EXPECT_EQ(vs->GetGroupThruster(THGROUP_MAIN, 0), th[2]);
    EXPECT_EQ(vs->GetGroupThruster(THGROUP_MAIN, 1), nullptr);

    // The group copies the list it was given
    THRUSTER_HANDLE list[2] = {th[0], th[1]};
    vs->CreateThrusterGroup(list, 2, THGROUP_HOVER);
    list[0] = th[3];
    EXPECT_EQ(vs->GetGroupThruster(THGROUP_HOVER, 0), th[0]);

    // User groups are not unique by type
    THGROUP_HANDLE u1 = vs->CreateThrusterGroup(th, 1, THGROUP_USER);
    THGROUP_HANDLE u2 = vs->CreateThrusterGroup(th + 1, 1, THGROUP_USER);
    EXPECT_NE(u1, u2);
    // One main, one hover and two user groups.
    EXPECT_EQ(v->groups.size(), 4u);
    // With several user groups possible, the type does not pick one out; callers have to keep the
    // handle from creation.
    EXPECT_EQ(vs->GetThrusterGroupHandle(THGROUP_USER), nullptr);

    // Levels: set on every member, read as their mean
    vs->SetThrusterGroupLevel(THGROUP_HOVER, 0.6);
    // Brings one of the two hover thrusters down, so the mean is (0.6 + 0.2) / 2 = 0.4. It is
    // compared with a tolerance because the sum may round.
    vs->SetThrusterLevel(th[1], 0.2);
    EXPECT_NEAR(vs->GetThrusterGroupLevel(THGROUP_HOVER), 0.4, 1e-12);
    EXPECT_EQ(vs->GetThrusterGroupLevel(THGROUP_RETRO), 0);
    // A type outside the known range creates no group.
    EXPECT_EQ(vs->CreateThrusterGroup(th, 1, (THGROUP_TYPE)20), nullptr);
}

TEST_F(DefThrusters, DeletingGroups) {
    VESSEL* vs = vi(v);
    THGROUP_HANDLE main = vs->CreateThrusterGroup(th, 2, THGROUP_MAIN);
    vs->CreateThrusterGroup(th + 1, 3, THGROUP_RETRO);

    // The call clears the variable it is given, so a copy is passed. The refused first attempt
    // must leave h alone, since the second one uses it again.
    THGROUP_HANDLE h = main;
    EXPECT_FALSE(vs->DelThrusterGroup(h, THGROUP_RETRO));  // handle and type must agree
    EXPECT_TRUE(vs->DelThrusterGroup(h, THGROUP_MAIN));
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(vs->GetThrusterGroupHandle(THGROUP_MAIN), nullptr);
    EXPECT_EQ(vs->GetThrusterCount(), 4u);  // thrusters stay
    EXPECT_FALSE(vs->DelThrusterGroup(THGROUP_MAIN));

    // Deleting with its thrusters removes them from every group
    vs->CreateThrusterGroup(th + 2, 1, THGROUP_HOVER);
    EXPECT_TRUE(vs->DelThrusterGroup(THGROUP_HOVER, true));
    EXPECT_EQ(vs->GetThrusterCount(), 3u);
    ASSERT_EQ(vs->GetGroupThrusterCount(THGROUP_RETRO), 2u);
    EXPECT_EQ(vs->GetGroupThruster(THGROUP_RETRO, 0), th[1]);
    EXPECT_EQ(vs->GetGroupThruster(THGROUP_RETRO, 1), th[3]);
}

TEST_F(DefThrusters, DelThrusterLeavesGroupsAndExhaustsConsistent) {
    VESSEL* vs = vi(v);
    // th[1] is a member of both groups and also has an exhaust and a stream, so a single delete
    // has to update all of them.
    vs->CreateThrusterGroup(th, 3, THGROUP_MAIN);
    vs->CreateThrusterGroup(th + 1, 2, THGROUP_ATT_UP);
    vs->AddExhaust(th[1], 10, 1);
    vs->AddExhaust(th[2], 10, 1, 0.5);
    PSTREAM_HANDLE s = vs->AddExhaustStream(th[1], _V(0, 0, -5));
    EXPECT_NE(s, nullptr);

    // DelThruster sets the passed variable to null. This second copy keeps the old address, so the
    // next call tests a stale handle and not a null one.
    THRUSTER_HANDLE gone = th[1];
    THRUSTER_HANDLE h = th[1];
    EXPECT_TRUE(vs->DelThruster(h));
    EXPECT_EQ(h, nullptr);
    EXPECT_FALSE(vs->DelThruster(gone));  // a stale handle is refused
    EXPECT_EQ(vs->GetThrusterCount(), 3u);

    ASSERT_EQ(vs->GetGroupThrusterCount(THGROUP_MAIN), 2u);
    EXPECT_EQ(vs->GetGroupThruster(THGROUP_MAIN, 0), th[0]);
    EXPECT_EQ(vs->GetGroupThruster(THGROUP_MAIN, 1), th[2]);
    ASSERT_EQ(vs->GetGroupThrusterCount(THGROUP_ATT_UP), 1u);
    EXPECT_EQ(vs->GetGroupThruster(THGROUP_ATT_UP, 0), th[2]);
    vs->SetThrusterGroupLevel(THGROUP_ATT_UP, 1);  // must not touch freed memory
    // The exhaust of the deleted thruster is removed, while its stream stays in the list with a
    // null thruster.
    ASSERT_EQ(v->exhausts.size(), 1u);
    EXPECT_EQ(v->exhausts[0].thruster, th[2]);
    EXPECT_EQ(v->streams[0].thruster, nullptr);

    // Clearing the thrusters also takes the groups and exhausts that refer to them.
    vs->ClearThrusterDefinitions();
    EXPECT_EQ(vs->GetThrusterCount(), 0u);
    EXPECT_EQ(vs->GetThrusterGroupHandle(THGROUP_MAIN), nullptr);
    EXPECT_TRUE(v->exhausts.empty());
}

TEST_F(DefThrusters, ExhaustsRecordTheirFormAndStreamsCopyTheSpec) {
    VESSEL* vs = vi(v);
    // A made-up handle that is only stored and compared, so no surface has to exist behind it.
    SURFHANDLE tex = reinterpret_cast<SURFHANDLE>(0x10);
    EXPECT_EQ(vs->AddExhaust(th[0], 8, 0.5, tex), 0u);
    // The type of the fourth argument picks the overload: a surface handle is recorded as form 0,
    // a number as a length offset with form 1, and a position with a direction as form 2.
    EXPECT_EQ(vs->AddExhaust(th[0], 8, 0.5, 1.5), 1u);
    EXPECT_EQ(vs->AddExhaust(th[0], 8, 0.5, _V(0, 1, -9), _V(0, 0, -1)), 2u);
    // A null thruster is refused with (UINT)-1, the same failure value that AddMesh returns.
    EXPECT_EQ(vs->AddExhaust(nullptr, 8, 0.5), (UINT)-1);
    EXPECT_EQ(v->exhausts[0].form, 0);
    EXPECT_EQ(v->exhausts[0].tex, tex);
    EXPECT_EQ(v->exhausts[1].form, 1);
    EXPECT_EQ(v->exhausts[1].lofs, 1.5);
    EXPECT_EQ(v->exhausts[2].form, 2);
    deftest::expectNear(v->exhausts[2].pos, _V(0, 1, -9));

    PARTICLESTREAMSPEC spec{};
    spec.srcsize = 2;
    spec.lifetime = 7;
    vs->AddExhaustStream(th[0], &spec);
    spec.srcsize = 99;  // the host keeps its own copy
    // Without a spec the stream is still created, but hasSpec stays false.
    vs->AddExhaustStream(th[0]);
    ASSERT_EQ(v->streams.size(), 2u);
    EXPECT_TRUE(v->streams[0].hasSpec);
    EXPECT_EQ(v->streams[0].spec.srcsize, 2);
    EXPECT_EQ(v->streams[0].spec.lifetime, 7);
    EXPECT_FALSE(v->streams[1].hasSpec);
    EXPECT_EQ(vs->AddExhaustStream(nullptr), nullptr);
}

TEST_F(DefThrusters, PropellantMassesAreClamped) {
    VESSEL* vs = vi(v);
    PROPELLANT_HANDLE part = vs->CreatePropellantResource(100, 30, 0.9);
    PROPELLANT_HANDLE over = vs->CreatePropellantResource(100, 500);
    EXPECT_EQ(vs->GetPropellantMass(tank), 1000);  // -1 means full
    EXPECT_EQ(vs->GetPropellantMass(part), 30);
    EXPECT_EQ(vs->GetPropellantEfficiency(part), 0.9);
    // An initial mass of 500 is cut to the capacity of 100.
    EXPECT_EQ(vs->GetPropellantMass(over), 100);

    const struct {
        // The limits here are 0 and the capacity of 100, so 150 becomes 100; NaN counts as empty.
        double set, want;
    } cases[] = {{40, 40}, {-5, 0}, {150, 100}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        vs->SetPropellantMass(part, c.set);
        EXPECT_EQ(vs->GetPropellantMass(part), c.want) << c.set;
    }
    vs->SetPropellantMass(part, 80);
    // Lowering the capacity below the current 80 cuts the mass to 20 as well, so mass does not
    // exceed capacity.
    vs->SetPropellantMaxMass(part, 20);
    EXPECT_EQ(vs->GetPropellantMaxMass(part), 20);
    EXPECT_EQ(vs->GetPropellantMass(part), 20);
    // 1000 in the tank, 20 in part and 100 in over.
    EXPECT_EQ(vs->GetTotalPropellantMass(), 1120);
    EXPECT_EQ(vs->GetPropellantCount(), 3u);
    EXPECT_EQ(vs->GetPropellantHandleByIndex(1), part);
    EXPECT_EQ(vs->GetPropellantHandleByIndex(3), nullptr);
}

TEST_F(DefThrusters, DeletingAResourceDisconnectsItsThrusters) {
    VESSEL* vs = vi(v);
    PROPELLANT_HANDLE second = vs->CreatePropellantResource(50);
    EXPECT_EQ(v->defaultTank, tank);  // the first resource is the default
    // The delete clears h, while the member tank keeps the old address for the stale handle check
    // below.
    PROPELLANT_HANDLE h = tank;
    vs->DelPropellantResource(h);
    EXPECT_EQ(h, nullptr);
    // The thruster itself survives without a resource. The default moves on to the remaining tank,
    // but the thruster is not connected to it until SetThrusterResource is called.
    EXPECT_EQ(vs->GetThrusterResource(th[0]), nullptr);
    EXPECT_EQ(v->defaultTank, second);
    EXPECT_EQ(vs->GetPropellantMass(tank), 0);  // stale handle reads 0
    vs->SetThrusterResource(th[0], second);
    EXPECT_EQ(vs->GetThrusterResource(th[0]), second);
    // Runs while th[0] is connected again, so the null below comes from this call and not from the
    // earlier delete.
    vs->ClearPropellantResources();
    EXPECT_EQ(vs->GetThrusterResource(th[0]), nullptr);
    EXPECT_EQ(vs->GetPropellantCount(), 0u);
}

}  // namespace
