// The Dovrane's definition and animations as the host holds them after
// clbkSetClassCaps, and a new vessel's defaults.
#include <cmath>

#include "DovraneTest.h"
#include "dovrane/DovraneMeshGroups.h"

namespace {

TEST_F(DovraneTest, DefinitionHasItsEnginesAirfoilsLightsMeshesAndCrew) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->thrusters.size(), 6u);
    ASSERT_EQ(v->groups.size(), 1u);  // the main group; no attitude groups
    EXPECT_EQ(v->groups[0]->type, THGROUP_MAIN);
    EXPECT_EQ(v->groups[0]->thrusters.size(), 6u);
    for (const auto& t : v->thrusters) {
        EXPECT_EQ(t->tank, v->tanks.at(0).get());
        EXPECT_EQ(t->isp0, 80000);
        EXPECT_EQ(t->pos.z, -18.053);
    }
    ASSERT_EQ(v->exhausts.size(), 6u);
    EXPECT_EQ(v->exhausts[0].pos.y, -0.851);
    EXPECT_EQ(v->exhausts[5].pos.x, 3.33);
    // The exhaust texture is the shipped DDS, one surface for all six.
    ASSERT_TRUE(v->exhausts[0].tex) << Reports();
    for (const auto& e : v->exhausts) EXPECT_EQ(e.tex, v->exhausts[0].tex);
    int tw = 0, th = 0;
    EXPECT_TRUE(sim::surfaceSize(v->exhausts[0].tex, tw, th));
    EXPECT_EQ(tw, 64);
    ASSERT_EQ(v->tanks.size(), 1u);
    EXPECT_EQ(v->tanks[0]->maxMass, 125000);
    EXPECT_EQ(v->tanks[0]->mass, 125000);
    EXPECT_EQ(v->emptyMass, 93000 + 74 + 55);  // with the crew aboard

    ASSERT_EQ(v->airfoils.size(), 7u);
    EXPECT_EQ(v->airfoils[0].get(), P(v)->Surfaces().Handle(DovraneSurfaces::kLeftMainWing));
    EXPECT_EQ(v->airfoils[6].get(), P(v)->Surfaces().Handle(DovraneSurfaces::kHorizontal));
    EXPECT_EQ(v->airfoils[6]->align, LIFT_HORIZONTAL);
    EXPECT_EQ(v->ctrlSurfaces.size(), 7u);
    ASSERT_EQ(v->dragElements.size(), 2u);

    ASSERT_EQ(v->beacons.size(), 7u);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(v->beacons[i], &P(v)->Lights().Beacon(i));
        EXPECT_FALSE(v->beacons[i]->active) << i;
        EXPECT_DOUBLE_EQ(v->beacons[i]->tofs, 0.2 * (6 - i)) << i;
    }
    ASSERT_EQ(v->meshes.size(), 2u);
    EXPECT_EQ(v->meshes[0].visMode, MESHVIS_EXTERNAL);
    EXPECT_EQ(v->meshes[1].visMode, MESHVIS_VC);
    EXPECT_EQ(sim::checkAnimationGroups(v), 0) << Reports();

    // The payload point on the back comes first (the crew's point follows).
    ASSERT_GE(v->attachments.size(), 1u);
    EXPECT_EQ(v->attachments[0].get(), P(v)->Payload().Attachment());
    EXPECT_FALSE(v->attachments[0]->toParent);
    EXPECT_STREQ(v->attachments[0]->id, "X");
    EXPECT_EQ(v->attachments[0]->pos.y, 4.245);

    // Crew and the welcome text for 15 s
    EXPECT_EQ(P(v)->Crew().Roster().count, 2);
    EXPECT_STREQ(P(v)->Crew().Roster().members[0].name, "Per Solden");
    EXPECT_STREQ(P(v)->Crew().Roster().members[1].functionCode, "Eng");
    EXPECT_STREQ(P(v)->Crew().Message(),
                 "Welcome aboard ! E=EVA 1,2=select UMmu A=Open/Close airlock S=info M=add crew");
    EXPECT_EQ(P(v)->Crew().MessageTime(), 15);
}

// The six engines in a row across the tail, each with its exhaust 0.851 m
// below it, pushing forward.
TEST_F(DovraneTest, EnginesAndTheirExhaustsStandInARowAcrossTheTail) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    const double kX[] = {-3.33, -1.955, -0.674, 0.674, 1.955, 3.33};
    ASSERT_EQ(v->thrusters.size(), 6u);
    ASSERT_EQ(v->exhausts.size(), 6u);
    for (int i = 0; i < 6; i++) {
        const VECTOR3 at = v->thrusters[i]->pos;
        EXPECT_EQ(at.x, kX[i]) << "engine " << i;
        EXPECT_EQ(at.y, 0) << "engine " << i;
        EXPECT_EQ(at.z, -18.053) << "engine " << i;
        EXPECT_EQ(v->thrusters[i]->dir.z, 1) << "engine " << i;
        EXPECT_EQ(v->exhausts[i].pos.x, kX[i]) << "exhaust " << i;
        EXPECT_EQ(v->exhausts[i].pos.y, -0.851) << "exhaust " << i;
        EXPECT_EQ(v->exhausts[i].pos.z, -18.053) << "exhaust " << i;
    }
}

// The lifting parts where the host holds them once the vessel stands with
// its wings out: reference points, chords, areas and aspect ratios; the
// surfaces with their type, area, lift slope, point, axis and animation.
TEST_F(DovraneTest, AirfoilsAndControlSurfacesStandWhereTheyLift) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    const struct {
        const char* name;
        AIRFOIL_ORIENTATION align;
        VECTOR3 ref;
        double c, S, A;
    } kAirfoils[] = {
        {"left main wing", LIFT_VERTICAL, {-8, 0, -2}, 36.85, 450, 1.5},
        {"right main wing", LIFT_VERTICAL, {8, 0, -2}, 36.85, 450, 1.5},
        {"canard", LIFT_VERTICAL, {0, 2.166, 22.731}, 4.33, 25, 0.46},
        {"body", LIFT_VERTICAL, {0, 4.245, 0.139}, 28.5, 135.33, 0.45},
        {"left winglet", LIFT_VERTICAL, {-3.797, 4.245, -8.611}, 7.5, 5.625, 1.34},
        {"right winglet", LIFT_VERTICAL, {3.797, 4.245, -8.611}, 7.5, 5.625, 1.34},
        {"horizontal", LIFT_HORIZONTAL, {0, 0, -4}, 7, -5, 1.5},  // 145 - 150 with the wings out
    };
    ASSERT_EQ(v->airfoils.size(), 7u);
    for (int i = 0; i < 7; i++) {
        const auto& want = kAirfoils[i];
        const sim::Airfoil& a = *v->airfoils[i];
        EXPECT_EQ(a.align, want.align) << want.name;
        EXPECT_LT(length(a.ref - want.ref), 1e-12) << want.name;
        EXPECT_EQ(a.c, want.c) << want.name;
        EXPECT_EQ(a.S, want.S) << want.name;
        EXPECT_EQ(a.A, want.A) << want.name;
    }
    const struct {
        const char* name;
        AIRCTRL_TYPE type;
        double area;
        VECTOR3 ref;
        int axis;
        int surface;  // whose animation it moves; -1: none
    } kSurfaces[] = {
        {"right elevator",
         AIRCTRL_ELEVATOR,
         20,
         {7.429, 0, -17.648},
         AIRCTRL_AXIS_XPOS,
         DovraneSurfaces::kRightElevator},
        {"left elevator",
         AIRCTRL_ELEVATOR,
         20,
         {-7.429, 0, -17.648},
         AIRCTRL_AXIS_XPOS,
         DovraneSurfaces::kLeftElevator},
        {"left rudder", AIRCTRL_RUDDER, 1, {-9.416, 2.532, -19.759}, AIRCTRL_AXIS_YPOS, DovraneSurfaces::kLeftRudder},
        {"right rudder", AIRCTRL_RUDDER, 1, {9.416, 2.532, -19.759}, AIRCTRL_AXIS_YPOS, DovraneSurfaces::kRightRudder},
        {"right aileron", AIRCTRL_AILERON, 20, {7.429, 0, -17.648}, AIRCTRL_AXIS_XPOS, DovraneSurfaces::kRightAileron},
        {"left aileron", AIRCTRL_AILERON, 20, {-7.429, 0, -17.648}, AIRCTRL_AXIS_XNEG, DovraneSurfaces::kLeftAileron},
        {"elevator trim", AIRCTRL_ELEVATORTRIM, 5, {0, 0, -17.648}, AIRCTRL_AXIS_XPOS, -1},
    };
    ASSERT_EQ(v->ctrlSurfaces.size(), 7u);
    for (int i = 0; i < 7; i++) {
        const auto& want = kSurfaces[i];
        const sim::ControlSurface& c = *v->ctrlSurfaces[i];
        EXPECT_EQ(c.type, want.type) << want.name;
        EXPECT_EQ(c.area, want.area) << want.name;
        EXPECT_EQ(c.dCl, 1.5) << want.name;
        EXPECT_LT(length(c.ref - want.ref), 1e-12) << want.name;
        EXPECT_EQ(c.axis, want.axis) << want.name;
        const UINT anim =
            want.surface >= 0 ? P(v)->Surfaces().Animation(DovraneSurfaces::Surface(want.surface)) : (UINT)-1;
        EXPECT_EQ(c.anim, anim) << want.name;
    }
}

// The drag of the aerodynamic forces along the airflow, with the lift and
// side forces of the airfoils and surfaces the same in both cases compared.
double DragAlongFlight(sim::Vessel* v) {
    sim::externalForce(v, 0);
    return v->surfaceDrag;
}

// The gear's drag follows its position and the speed brake's its
// deployment: each down or out adds its own share of drag at the dynamic
// pressure the vessel flies in (the speed brake 50 m² of it, the gear 1.5).
TEST_F(DovraneTest, GearDownAndSpeedBrakeOutEachAddTheirDrag) {
    sim::Vessel* up = MakeFlying("DV-UP", 3000, 150, 0, {"GEAR 0 0.0"});
    sim::Vessel* down = MakeFlying("DV-DOWN", 3000, 150, 0, {"GEAR 1 1.0"});
    ASSERT_TRUE(up && down);
    const double q = sim::flightQty(up, sim::FlightQty::DynPressure);
    ASSERT_GT(q, 1000);
    EXPECT_NEAR(DragAlongFlight(down) - DragAlongFlight(up), 1.5 * q, 1e-6 * q);
    sim::setFocus(up);
    const double before = DragAlongFlight(up);
    for (int i = 0; i < 10; i++) sim::pressKey(OAPI_KEY_B);
    EXPECT_NEAR(DragAlongFlight(up) - before, 50 * q, 1e-6 * q);
    sim::pressKey(OAPI_KEY_V);
    EXPECT_NEAR(DragAlongFlight(up) - before, 0.9 * 50 * q, 1e-6 * q);
}

TEST_F(DovraneTest, NewVesselStartsWithGearAndWingsDown) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    DovraneParts* d = P(v);
    EXPECT_EQ(P(v)->Gear().Status(), 1);
    EXPECT_EQ(P(v)->Gear().Position(), 1.0);
    EXPECT_EQ(P(v)->Wings().Status(), 1);
    EXPECT_EQ(P(v)->Wings().Position(), 1.0);
    EXPECT_EQ(P(v)->Surfaces().SpeedBrake(), 0);
    EXPECT_EQ(d->Thermal().HullTemperature(), 288);
    EXPECT_EQ(P(v)->LiftReference().Position(), -2);
    EXPECT_EQ(Anim(v, P(v)->Gear().Animation()), 1.0);
    EXPECT_EQ(Anim(v, P(v)->Wings().Animation()), 1.0);
    // On its wheels, with the wing areas of position 1
    EXPECT_EQ(v->touchdown[0].y, -4.646);
    EXPECT_TRUE(v->nosewheelSteering);
    EXPECT_EQ(v->airfoils[0]->S, 450);
    EXPECT_EQ(v->airfoils[6]->S, -5);
}

// How far a component has moved at an animation state.
double Progress(const sim::AnimComponent& c, double state) {
    double f = (state - c.state0) / (c.state1 - c.state0);
    return f < 0 ? 0 : (f > 1 ? 1 : f);
}

TEST_F(DovraneTest, GearComponentsMoveInTheirOwnRanges) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    const sim::Animation& gear = *v->animations.at(P(v)->Gear().Animation());
    ASSERT_EQ(gear.components.size(), 12u);
    namespace G = DovraneGroups;
    // Component, its first group, its progress at state 0.5
    const struct {
        int component;
        UINT group;
        double progress;
    } kCases[] = {
        {0, G::kLeftMainLeg, 0.7},     {3, G::kRightMainLeg, 0.7},         {8, G::kLeftMainBayDoor, 0.7},
        {9, G::kNoseGearStrut, 0.375}, {10, G::kNoseGearFrontDoor, 0.375}, {2, G::kLeftMainWheels, 0},
        {5, G::kRightMainWheels, 0},   {1, G::kLeftMainBogie, 0},          {4, G::kRightMainBogie, 0},
        {6, G::kLeftMainSideDoor, 1},  {7, G::kRightMainSideDoor, 1},      {11, G::kNoseGearSideDoor, 1},
    };
    for (const auto& c : kCases) {
        const sim::AnimComponent& comp = *gear.components.at(c.component);
        EXPECT_NEAR(Progress(comp, 0.5), c.progress, 1e-12) << "component " << c.component + 1;
        ASSERT_GE(comp.trans->ngrp, 1u);
        EXPECT_EQ(comp.trans->grp[0], c.group) << "component " << c.component + 1;
    }
    // The bogies hang on the legs, the wheels on the bogies.
    EXPECT_EQ(gear.components[1]->parent, gear.components[0].get());
    EXPECT_EQ(gear.components[2]->parent, gear.components[1].get());
    EXPECT_EQ(gear.components[4]->parent, gear.components[3].get());
    EXPECT_EQ(gear.components[5]->parent, gear.components[4].get());
    EXPECT_EQ(gear.components[6]->parent, nullptr);
}

TEST_F(DovraneTest, EachVesselHasItsOwnGearSubTransforms) {
    sim::Vessel* a = MakeDovrane("DV-A");
    sim::Vessel* b = MakeDovrane("DV-B");
    ASSERT_TRUE(a && b);
    const sim::Animation& ga = *a->animations.at(P(a)->Gear().Animation());
    const sim::Animation& gb = *b->animations.at(P(b)->Gear().Animation());
    const int kSub[4] = {1, 2, 4, 5};  // components 2, 3, 5 and 6
    for (int i = 0; i < 4; i++) {
        ASSERT_TRUE(P(a)->Gear().OwnTransform(i) && P(b)->Gear().OwnTransform(i));
        const MGROUP_TRANSFORM* ownA = &*P(a)->Gear().OwnTransform(i);
        const MGROUP_TRANSFORM* ownB = &*P(b)->Gear().OwnTransform(i);
        EXPECT_EQ(ga.components[kSub[i]]->trans, ownA);
        EXPECT_EQ(gb.components[kSub[i]]->trans, ownB);
        EXPECT_NE(ownA, ownB);
    }
    // The others are shared.
    EXPECT_EQ(ga.components[0]->trans, gb.components[0]->trans);
    EXPECT_EQ(a->animations.size(), 29u);
}

}  // namespace
