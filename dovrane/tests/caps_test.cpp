// The Dovrane's definition as the host holds it after clbkSetClassCaps and
// what it does through the host's forces (thrust, lift, control moments,
// drag), its animations, and a new vessel's defaults.
#include <cmath>
#include <string>
#include <vector>

#include "dovrane_fixture.h"
#include "dovrane/DovraneMeshGroups.h"

namespace {

TEST_F(DovraneTest, DefinitionHasItsEnginesAirfoilsLightsMeshesAndCrew) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->thrusters.size(), 6u);
    ASSERT_EQ(v->groups.size(), 1u);  // the main group; no attitude groups
    EXPECT_EQ(v->groups[0]->type, THGROUP_MAIN);
    EXPECT_EQ(v->groups[0]->thrusters.size(), 6u);
    ASSERT_EQ(v->exhausts.size(), 6u);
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
    EXPECT_EQ(v->airfoils[0].get(), S(v)->Surfaces().Handle(DovraneSurfaces::kLeftMainWing));
    EXPECT_EQ(v->airfoils[6].get(), S(v)->Surfaces().Handle(DovraneSurfaces::kHorizontal));
    EXPECT_EQ(v->airfoils[6]->align, LIFT_HORIZONTAL);
    EXPECT_EQ(v->ctrlSurfaces.size(), 7u);
    ASSERT_EQ(v->dragElements.size(), 2u);

    ASSERT_EQ(v->beacons.size(), 7u);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(v->beacons[i], &S(v)->Lights().Beacon(i));
        EXPECT_FALSE(v->beacons[i]->active) << i;
        EXPECT_DOUBLE_EQ(v->beacons[i]->tofs, 0.2 * (6 - i)) << i;
    }
    ASSERT_EQ(v->meshes.size(), 2u);
    EXPECT_EQ(v->meshes[0].visMode, MESHVIS_EXTERNAL);
    EXPECT_EQ(v->meshes[1].visMode, MESHVIS_VC);
    EXPECT_EQ(sim::checkAnimationGroups(v), 0) << Reports();

    // The payload point on the back comes first (the crew's point follows).
    ASSERT_GE(v->attachments.size(), 1u);
    EXPECT_EQ(v->attachments[0].get(), S(v)->Payload().Attachment());
    EXPECT_FALSE(v->attachments[0]->toParent);
    EXPECT_STREQ(v->attachments[0]->id, "X");
    EXPECT_EQ(v->attachments[0]->pos.y, 4.245);

    // Crew and the welcome text for 15 s
    EXPECT_EQ(S(v)->Crew().Roster().count, 2);
    EXPECT_STREQ(S(v)->Crew().Roster().members[0].name, "Per Solden");
    EXPECT_STREQ(S(v)->Crew().Roster().members[1].functionCode, "Eng");
    EXPECT_STREQ(S(v)->Crew().Message(),
                 "Welcome aboard ! E=EVA 1,2=select UMmu A=Open/Close airlock S=info M=add crew");
    EXPECT_EQ(S(v)->Crew().MessageTime(), 15);
}

// The forces and moments the host would apply this instant: thrust and the
// aerodynamic forces, with the control surfaces moved to their commands.
struct Load {
    VECTOR3 force, moment;  // vessel frame; N and N m about the origin
};
Load LoadNow(sim::Vessel* v, double dt = 0) {
    Load l;
    l.force = sim::externalForce(v, dt, &l.moment);
    return l;
}

// Far above the air, where only thrust acts: each engine pushes forward
// from its place across the tail, at the height of the axis. Alone, it yaws
// the vessel away from its side by its thrust times its arm; the three of
// one side yaw by the sum of their arms, and all six push straight.
TEST_F(DovraneTest, EachEngineYawsTheVesselByItsArmAcrossTheTail) {
    sim::Vessel* v = MakeFlying("DV", 2000e3, 0);
    ASSERT_NE(v, nullptr);
    const double thrust = 372000;
    const double kArm[6] = {-3.33, -1.955, -0.674, 0.674, 1.955, 3.33};  // m, left to right
    struct Case {
        std::string engines;
        bool on[6];
    };
    std::vector<Case> cases;
    for (int e = 0; e < 6; e++) {
        Case c{"engine " + std::to_string(e), {}};
        c.on[e] = true;
        cases.push_back(c);
    }
    cases.push_back({"left three", {true, true, true, false, false, false}});
    cases.push_back({"right three", {false, false, false, true, true, true}});
    cases.push_back({"all six", {true, true, true, true, true, true}});
    for (const Case& c : cases) {
        double push = 0, yaw = 0;  // yaw: about +y, the nose to the right
        for (int e = 0; e < 6; e++) {
            v->iface->SetThrusterLevel(S(v)->Engines().Engine(e), c.on[e] ? 1 : 0);
            push += c.on[e] ? thrust : 0;
            yaw -= c.on[e] ? kArm[e] * thrust : 0;
        }
        const Load l = LoadNow(v);
        EXPECT_NEAR(l.force.z, push, 1e-6) << c.engines;
        EXPECT_NEAR(l.force.x, 0, 1e-6) << c.engines;
        EXPECT_NEAR(l.force.y, 0, 1e-6) << c.engines;
        EXPECT_NEAR(l.moment.y, yaw, 1e-3) << c.engines;
        EXPECT_NEAR(l.moment.x, 0, 1e-6) << c.engines << ": no pitch";
        EXPECT_NEAR(l.moment.z, 0, 1e-6) << c.engines << ": no roll";
    }
}

// At full throttle the six engines draw on the one tank at their flow:
// thrust over the exhaust speed (80 km/s) each.
TEST_F(DovraneTest, FullThrottleDrawsTheTankAtTheEnginesFlow) {
    sim::Vessel* v = MakeFlying("DV", 2000e3, 0);
    ASSERT_NE(v, nullptr);
    for (int e = 0; e < 6; e++) v->iface->SetThrusterLevel(S(v)->Engines().Engine(e), 1);
    LoadNow(v, 2.0);
    EXPECT_NEAR(v->iface->GetPropellantMass(S(v)->Engines().Tank()), 125000 - 2.0 * 6 * 372000 / 80000, 1e-6);
}

// Each exhaust shows 0.851 m below its engine at the tail's end, pointing
// aft.
TEST_F(DovraneTest, EachExhaustShowsBelowItsEngine) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->thrusters.size(), 6u);
    ASSERT_EQ(v->exhausts.size(), 6u);
    for (int i = 0; i < 6; i++) {
        const VECTOR3 engine = v->thrusters[i]->pos, exhaust = v->exhausts[i].pos;
        EXPECT_EQ(exhaust.x, engine.x) << "exhaust " << i;
        EXPECT_NEAR(exhaust.y, engine.y - 0.851, 1e-12) << "exhaust " << i;
        EXPECT_EQ(exhaust.z, engine.z) << "exhaust " << i;
        EXPECT_EQ(engine.z, -18.053) << "engine " << i;
        EXPECT_EQ(v->exhausts[i].dir.z, -1) << "exhaust " << i;
    }
}

// The lifting parts where the host holds them: reference points, chords
// and aspect ratios (the areas follow the wing position, below).
TEST_F(DovraneTest, AirfoilsStandWhereTheyLift) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    const struct {
        const char* name;
        AIRFOIL_ORIENTATION align;
        VECTOR3 ref;
        double c, A;
    } kAirfoils[] = {
        {"left main wing", LIFT_VERTICAL, {-8, 0, -2}, 36.85, 1.5},
        {"right main wing", LIFT_VERTICAL, {8, 0, -2}, 36.85, 1.5},
        {"canard", LIFT_VERTICAL, {0, 2.166, 22.731}, 4.33, 0.46},
        {"body", LIFT_VERTICAL, {0, 4.245, 0.139}, 28.5, 0.45},
        {"left winglet", LIFT_VERTICAL, {-3.797, 4.245, -8.611}, 7.5, 1.34},
        {"right winglet", LIFT_VERTICAL, {3.797, 4.245, -8.611}, 7.5, 1.34},
        {"horizontal", LIFT_HORIZONTAL, {0, 0, -4}, 7, 1.5},
    };
    ASSERT_EQ(v->airfoils.size(), 7u);
    for (int i = 0; i < 7; i++) {
        const auto& want = kAirfoils[i];
        const sim::Airfoil& a = *v->airfoils[i];
        EXPECT_EQ(a.align, want.align) << want.name;
        EXPECT_LT(length(a.ref - want.ref), 1e-12) << want.name;
        EXPECT_EQ(a.c, want.c) << want.name;
        EXPECT_EQ(a.A, want.A) << want.name;
    }
    // The body and winglets, which the payload covers, are the ones it
    // takes away (DovraneCarrier tests); the fixed ones' areas:
    EXPECT_EQ(v->airfoils[2]->S, 25);
    EXPECT_EQ(v->airfoils[3]->S, 135.33);
    EXPECT_EQ(v->airfoils[4]->S, 5.625);
    EXPECT_EQ(v->airfoils[5]->S, 5.625);
}

// Folded wings lift less: at the same flight the main wings' lift falls
// with their area, from 450 m² spread to 300 m² folded.
TEST_F(DovraneTest, FoldedWingsLiftLessThanSpreadOnes) {
    sim::Vessel* spread = MakeFlying("DV-S", 3000, 150, 10, {"WING 1 1.0"});
    sim::Vessel* folded = MakeFlying("DV-F", 3000, 150, 10, {"WING 0 0.0"});
    ASSERT_TRUE(spread && folded);
    ASSERT_GT(sim::flightQty(spread, sim::FlightQty::AOA), 0.01);
    LoadNow(spread);
    LoadNow(folded);
    for (int wing : {0, 1}) {
        ASSERT_GT(spread->airfoils[wing]->lift, 0) << wing;
        EXPECT_NEAR(spread->airfoils[wing]->lift / folded->airfoils[wing]->lift, 450.0 / 300, 1e-9) << wing;
    }
    EXPECT_GT(spread->iface->GetLift(), folded->iface->GetLift() + 1000);
}

// At speed, each control command turns the vessel about its own axis by
// the surfaces' lift (1.5 a unit of area and dynamic pressure) times their
// arms, and moves its surfaces' animations only: pitch-up elevator lifts
// the nose (a rotation about -x), right aileron drops the right wing (about
// -z), right rudder turns the nose right (about +y; the fins stand 2.532 m
// above the axis, so their side force and drag also roll and pitch the
// vessel a little), and the trim surface pitches up with a quarter of one
// elevator's area.
TEST_F(DovraneTest, ControlCommandsTurnTheVesselAboutTheirAxes) {
    using Sf = DovraneSurfaces;
    const double kTail = 17.648, kElevonSpan = 7.429, kFinTail = 19.759, kFinHeight = 2.532;
    const struct {
        const char* name;
        AIRCTRL_TYPE type;
        VECTOR3 turn;  // the change of moment per unit of dynamic pressure
        Sf::Surface moves[2];
    } kCases[] = {
        {"elevator", AIRCTRL_ELEVATOR, {-2 * 1.5 * 20 * kTail, 0, 0}, {Sf::kRightElevator, Sf::kLeftElevator}},
        {"aileron", AIRCTRL_AILERON, {0, 0, -2 * 1.5 * 20 * kElevonSpan}, {Sf::kRightAileron, Sf::kLeftAileron}},
        {"rudder",
         AIRCTRL_RUDDER,
         {-2 * 1 * kFinHeight, 2 * 1.5 * 1 * kFinTail, 2 * 1.5 * 1 * kFinHeight},
         {Sf::kLeftRudder, Sf::kRightRudder}},
        {"trim", AIRCTRL_ELEVATORTRIM, {-1.5 * 5 * kTail, 0, 0}, {Sf::kSurfaceCount, Sf::kSurfaceCount}},
    };
    for (const auto& c : kCases) {
        sim::Vessel* v = MakeFlying("DV", 3000, 150, 0, {"GEAR 0 0.0"});
        ASSERT_NE(v, nullptr);
        const double q = sim::flightQty(v, sim::FlightQty::DynPressure);
        ASSERT_GT(q, 1000);
        const Load level = LoadNow(v);
        sim::pilotControl(v, c.type, 1);
        const VECTOR3 turn = (LoadNow(v, 1.0).moment - level.moment) / q;
        EXPECT_LT(length(turn - c.turn), 1e-6 * length(c.turn))
            << c.name << ": (" << turn.x << ", " << turn.y << ", " << turn.z << ")";
        for (int s = 0; s < Sf::kSurfaceCount; s++) {
            const bool moved = s == c.moves[0] || s == c.moves[1];
            EXPECT_EQ(Anim(v, S(v)->Surfaces().Animation(Sf::Surface(s))), moved ? 1 : 0.5) << c.name << " " << s;
        }
        sim::destroyVessel(v);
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
    DovraneSubsystems* d = S(v);
    EXPECT_EQ(S(v)->Gear().Status(), 1);
    EXPECT_EQ(S(v)->Gear().Position(), 1.0);
    EXPECT_EQ(S(v)->Wings().Status(), 1);
    EXPECT_EQ(S(v)->Wings().Position(), 1.0);
    EXPECT_EQ(S(v)->Surfaces().SpeedBrake(), 0);
    EXPECT_EQ(d->Thermal().HullTemperature(), 288);
    EXPECT_EQ(S(v)->LiftReference().Position(), -2);
    EXPECT_EQ(Anim(v, S(v)->Gear().Animation()), 1.0);
    EXPECT_EQ(Anim(v, S(v)->Wings().Animation()), 1.0);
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
    const sim::Animation& gear = *v->animations.at(S(v)->Gear().Animation());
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
    const sim::Animation& ga = *a->animations.at(S(a)->Gear().Animation());
    const sim::Animation& gb = *b->animations.at(S(b)->Gear().Animation());
    const int kSub[4] = {1, 2, 4, 5};  // components 2, 3, 5 and 6
    for (int i = 0; i < 4; i++) {
        ASSERT_TRUE(S(a)->Gear().OwnTransform(i) && S(b)->Gear().OwnTransform(i));
        const MGROUP_TRANSFORM* ownA = &*S(a)->Gear().OwnTransform(i);
        const MGROUP_TRANSFORM* ownB = &*S(b)->Gear().OwnTransform(i);
        EXPECT_EQ(ga.components[kSub[i]]->trans, ownA);
        EXPECT_EQ(gb.components[kSub[i]]->trans, ownB);
        EXPECT_NE(ownA, ownB);
    }
    // The others are shared.
    EXPECT_EQ(ga.components[0]->trans, gb.components[0]->trans);
    EXPECT_EQ(a->animations.size(), 29u);
}

}  // namespace
