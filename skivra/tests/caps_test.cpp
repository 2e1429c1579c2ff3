// The Skivra's physical definition and animations as the host holds them.
#include <set>

#include "skivra_fixture.h"

namespace {

// Takes the vessel from MakeBeforePostCreation because the thruster groups still stand as the
// class definition left them. On a vessel from MakeSkivra a main group already exists, as
// FreshVesselStartsUpClosedOffAndUndamaged shows, so the group count and the two checks against
// main and hover would not hold there.
TEST_F(SkivraTest, DefinitionAfterSetClassCaps) {
    sim::Vessel* v = MakeBeforePostCreation("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);

    // The RCS table fills 32 of the 38 places, numbers 0 to 31 in the loop further down. One
    // thruster more than exhausts means that at least one thruster has no exhaust of its own.
    EXPECT_EQ(v->thrusters.size(), 38u);
    EXPECT_EQ(v->exhausts.size(), 37u);
    EXPECT_EQ(v->streams.size(), 6u);
    // Fatal on a wrong count, since groups[0] and groups[11] are indexed below.
    ASSERT_EQ(v->groups.size(), 12u);
    for (const auto& g : v->groups) {
        EXPECT_NE(g->type, THGROUP_MAIN);
        EXPECT_NE(g->type, THGROUP_HOVER);
        // Twelve groups of four make 48 places for 38 thrusters, so thrusters recur from group to
        // group.
        EXPECT_EQ(g->thrusters.size(), 4u);
    }
    EXPECT_EQ(v->groups[0]->type, THGROUP_ATT_PITCHUP);
    EXPECT_EQ(v->groups[11]->type, THGROUP_ATT_BACK);
    EXPECT_EQ(v->airfoils.size(), 4u);
    EXPECT_EQ(v->ctrlSurfaces.size(), 7u);
    ASSERT_EQ(v->dragElements.size(), 3u);
    EXPECT_EQ(v->dragElements[0].drag, s->gear.DragVariable());
    EXPECT_EQ(v->dragElements[1].drag, s->bay.DragVariable());
    EXPECT_EQ(v->dragElements[2].drag, s->surfaces.SpeedBrakeVariable());
    ASSERT_EQ(v->beacons.size(), 7u);
    for (int i = 0; i < 7; i++) {
        // Compares addresses: the host must hold the Skivra's own beacon objects, not copies, or
        // switching one on in lights would not reach the host.
        EXPECT_EQ(v->beacons[i], &s->lights.Beacon(i));
        EXPECT_FALSE(v->beacons[i]->active);
        // The offsets fall in steps of 0.2 from 1.2 for beacon 0 to 0 for beacon 6. The products
        // are not exact in binary, hence the tolerance.
        EXPECT_NEAR(v->beacons[i]->tofs, 0.2 * (6 - i), 1e-12);
    }
    EXPECT_EQ(v->beacons[6]->pos->x, 5.336);
    ASSERT_EQ(v->meshes.size(), 2u);
    EXPECT_EQ(v->meshes[0].visMode, MESHVIS_EXTERNAL);
    EXPECT_EQ(v->meshes[1].visMode, MESHVIS_VC);
    ASSERT_EQ(v->tanks.size(), 3u);
    EXPECT_EQ(v->tanks[0]->maxMass, 75000);
    EXPECT_EQ(v->tanks[1]->maxMass, 5000);
    EXPECT_EQ(v->tanks[2]->maxMass, 1500);
    // The default crew of three adds its weight (74 + 55 + 45 kg).
    EXPECT_EQ(v->emptyMass, 25000 + 174);

    // Both attachment points are "X": the payload point first, then the
    // point by which the Skivra hangs on a parent; the crew's airlock point
    // follows.
    ASSERT_EQ(v->attachments.size(), 3u);
    EXPECT_STREQ(v->attachments[0]->id, "X");
    // Both ids read the same, so the order of creation and toParent are what tell the two points
    // apart.
    EXPECT_FALSE(v->attachments[0]->toParent);
    EXPECT_EQ(v->attachments[0]->pos.z, -2.513);
    EXPECT_STREQ(v->attachments[1]->id, "X");
    EXPECT_TRUE(v->attachments[1]->toParent);

    // The table's own oddities: thruster 14 at x = 1.092, and 13, 14, 17, 18
    // in no group.
    auto* t14 = static_cast<sim::Thruster*>(s->engines.RcsThruster(14));
    EXPECT_EQ(t14->pos.x, 1.092);
    // A set, because a thruster may sit in several groups: count() then gives 1 for membership,
    // however many groups hold it.
    std::set<const sim::Thruster*> grouped;
    for (const auto& g : v->groups) grouped.insert(g->thrusters.begin(), g->thrusters.end());
    for (int k = 0; k < 32; k++) {
        bool loose = k == 13 || k == 14 || k == 17 || k == 18;
        EXPECT_EQ(grouped.count(static_cast<sim::Thruster*>(s->engines.RcsThruster(k))), loose ? 0u : 1u) << "thruster " << k;
    }
    auto* idle = static_cast<sim::Thruster*>(s->engines.IdleThruster());
    // With no maximum thrust the idle thruster can carry a throttle level without pushing the
    // vessel.
    EXPECT_EQ(idle->maxth0, 0);
    EXPECT_EQ(idle->isp0, 0);
}

// An exit call without a vessel destroys nothing: the Skivra that exists
// goes on answering its keys, and the module still makes new ones.
TEST_F(SkivraTest, ExitIgnoresANullInterface) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    // The symbol comes back without a type, so the signature is spelled out here and the compiler
    // cannot check it against the module's export.
    auto exitFn = reinterpret_cast<void (*)(VESSEL*)>(sim::moduleSymbol("Skivra", "ovcExit"));
    ASSERT_NE(exitFn, nullptr);
    exitFn(nullptr);
    OnGround(v, false);
    sim::setFocus(v);
    EXPECT_EQ(sim::pressKey(OAPI_KEY_G), 1);
    // The key sets the status from 0 to 3 at once; the position follows only when time passes,
    // which is why the step comes before the next check.
    EXPECT_EQ(S(v)->gear.Status(), 3);
    sim::step(0.1);
    EXPECT_GT(S(v)->gear.Position(), 0);
    EXPECT_NE(MakeSkivra("SK-2"), nullptr);
}

// The module keeps the handle the host gave InitModule (its cockpit loads
// its bitmaps from it).
TEST_F(SkivraTest, ModuleInstanceIsTheHandleGivenToInitModule) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->module, nullptr);
    HINSTANCE given = v->module->initHandle;
    // A null handle would prove little, since a module that had stored nothing could hold the same
    // value.
    ASSERT_NE(given, nullptr);
    char text[40];
    snprintf(text, sizeof text, "%p", static_cast<void*>(given));
    EXPECT_EQ(TestCommand(v, "module-instance-is", text), 1);
    // The vessel's address is well formed but is another pointer, so it must give 0; "x" is no
    // pointer at all and gives the bad-arguments code instead. Together they show that the command
    // really compares.
    snprintf(text, sizeof text, "%p", static_cast<void*>(v));
    EXPECT_EQ(TestCommand(v, "module-instance-is", text), 0);
    EXPECT_EQ(TestCommand(v, "module-instance-is", "x"), spaceplane::kTestCommandBadArgs);
}

TEST_F(SkivraTest, TestEntryRefusesUnknownCommandsAndNoVessel) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(TestCommand(v, "no-such-command"), spaceplane::kTestCommandUnknown);
    EXPECT_EQ(TestCommand(v, ""), spaceplane::kTestCommandUnknown);
    using Entry = int (*)(VESSEL*, const char*, const char*);
    // The module is found here by another case and with its extension, where the exit test asks
    // for plain "Skivra".
    auto entry = reinterpret_cast<Entry>(sim::moduleSymbol("skivra.DLL", "SkivraTestCommand"));
    ASSERT_NE(entry, nullptr);
    // A valid command without a vessel gets the same answer as a missing command with one. The
    // welcome text checked next shows that neither call changed the message.
    EXPECT_EQ(entry(nullptr, "crew-message", ""), spaceplane::kTestCommandUnknown);
    EXPECT_EQ(entry(v->iface, nullptr, nullptr), spaceplane::kTestCommandUnknown);
    EXPECT_STREQ(S(v)->crewMessage, "Welcome aboard !");
    EXPECT_EQ(entry(v->iface, "crew-message", nullptr), 0);  // no text: an empty line
    EXPECT_STREQ(S(v)->crewMessage, "");
    EXPECT_EQ(sim::moduleSymbol("Tarsel", "ovcInit"), nullptr);  // not loaded
}

TEST_F(SkivraTest, FreshVesselStartsUpClosedOffAndUndamaged) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    EXPECT_EQ(s->gear.Status(), 0);
    EXPECT_EQ(s->gear.Position(), 0);
    EXPECT_EQ(s->bay.Status(), 0);
    EXPECT_EQ(s->engines.Mode(), EngineMode::kOff);
    EXPECT_EQ(s->surfaces.SpeedBrake(), 0);
    EXPECT_EQ(s->hull.Temperature(HullSurface::kFuselage), 288);
    EXPECT_EQ(s->hull.Temperature(HullSurface::kWing), 288);
    EXPECT_EQ(s->cabinAir.Reserve(), 10.5);
    EXPECT_EQ(s->surfaces.LiftReference(), 0.75);
    EXPECT_FALSE(s->hull.Warnings().masterAlarm || s->hull.Damage().hullBreached || s->gear.Collapsed() || s->hull.Damage().leftWingBroken);
    EXPECT_STREQ(s->crewMessage, "Welcome aboard !");
    EXPECT_EQ(s->crewMessageTimer, 15);
    EXPECT_EQ(s->cargoMessageTimer, 15);
    EXPECT_STREQ(s->statusLine, "");
    // Engines off: the idle thruster alone forms the main group.
    THGROUP_HANDLE main = v->iface->GetThrusterGroupHandle(THGROUP_MAIN);
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(v->iface->GetGroupThrusterCount(THGROUP_MAIN), 1u);
    EXPECT_EQ(v->iface->GetGroupThruster(THGROUP_MAIN, 0), s->engines.IdleThruster());
    // Off is the selector's middle place; going from off to main takes it to 1.
    EXPECT_EQ(Anim(v, s->anim.engineSelector), 0.5);
}

TEST_F(SkivraTest, AnimationsExistBeforeClassCapsAndMatchTheMeshes) {
    sim::Vessel* a = MakeSkivra("SK-A");
    sim::Vessel* b = MakeSkivra("SK-B");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->animations.size(), 44u);
    ASSERT_EQ(b->animations.size(), 44u);
    EXPECT_EQ(sim::checkAnimationGroups(a), 0);

    // Same identifiers, built from the same module-wide transforms.
    Skivra* sa = S(a);
    Skivra* sb = S(b);
    EXPECT_EQ(sa->anim.gear, sb->anim.gear);
    EXPECT_EQ(sa->anim.lightOverheat, sb->anim.lightOverheat);
    EXPECT_EQ(sa->anim.rightElevator, 0u);
    // Identifiers start at 0, so the last of 44 is 43; with rightElevator at 0 this pins both ends
    // of the numbering.
    EXPECT_EQ(sa->anim.lightOverheat, 43u);
    for (size_t i = 0; i < 44; i++) {
        // Fatal on a mismatch, so that index c below stays within both component lists.
        ASSERT_EQ(a->animations[i]->components.size(), b->animations[i]->components.size());
        for (size_t c = 0; c < a->animations[i]->components.size(); c++)
            EXPECT_EQ(a->animations[i]->components[c]->trans, b->animations[i]->components[c]->trans);
    }

    // The gear: doors in the first quarter, legs after; eight components.
    const auto& gear = a->animations[sa->anim.gear]->components;
    ASSERT_EQ(gear.size(), 8u);
    // Component 0 starts where component 1 ends: at gear position 0.2 component 1 is still moving
    // and component 0 has not begun.
    EXPECT_EQ(gear[0]->state0, 0.25);
    EXPECT_EQ(gear[1]->state1, 0.25);
    auto* legs = static_cast<MGROUP_ROTATE*>(gear[3]->trans);
    EXPECT_EQ(legs->ngrp, 2u);
    // The angle is stored as a float, so 95 degrees, about 1.658 radians, is narrowed before the
    // comparison.
    EXPECT_FLOAT_EQ(legs->angle, static_cast<float>(95 * PI / 180));
    // The left aileron turns the other way from the left elevator.
    auto* leftAileron = static_cast<MGROUP_ROTATE*>(a->animations[sa->anim.leftAileron]->components[0]->trans);
    auto* leftElevator = static_cast<MGROUP_ROTATE*>(a->animations[sa->anim.leftElevator]->components[0]->trans);
    EXPECT_GT(leftAileron->angle, 0);
    EXPECT_LT(leftElevator->angle, 0);
    // Buttons press 4 mm down and 3 mm forward.
    auto* press = a->animations[sa->anim.btnKillRot]->components[0]->trans;
    // Must pass before the cast below, which does not check the type itself.
    ASSERT_EQ(press->Type(), MGROUP_TRANSFORM::TRANSLATE);
    EXPECT_EQ(static_cast<MGROUP_TRANSLATE*>(press)->shift.y, -0.004);
}

TEST_F(SkivraTest, LiftingBodyCoefficientsRecordTheReynoldsNumberOfTheirVessel) {
    sim::Vessel* a = MakeSkivra("SK-A");
    sim::Vessel* b = MakeSkivra("SK-B");
    ASSERT_TRUE(a && b);
    double cl, cm, cd;
    sim::Airfoil* body = a->airfoils[0].get();
    ASSERT_NE(body->cfEx, nullptr);
    // Calls the coefficient function as the host would, with the airfoil's own context. Angles are
    // in radians, so this is 5 degrees at Mach 0.3.
    body->cfEx(a->iface, 5 * PI / 180, 0.3, 4.2e6, body->context, &cl, &cm, &cd);
    EXPECT_NEAR(cl, 0.41, 1e-12);
    EXPECT_EQ(S(a)->hull.LastReynolds(), 4.2e6);
    // The second vessel still reads 0, so the record belongs to one vessel and not to the module.
    EXPECT_EQ(S(b)->hull.LastReynolds(), 0);
    // The fins' horizontal airfoil leaves it alone.
    sim::Airfoil* fins = a->airfoils[3].get();
    EXPECT_EQ(fins->align, LIFT_HORIZONTAL);
    // A Reynolds number of 1.0 differs from the 4.2e6 already recorded, so a write by the fins
    // would show.
    fins->cfEx(a->iface, 0.1, 0.3, 1.0, fins->context, &cl, &cm, &cd);
    EXPECT_EQ(S(a)->hull.LastReynolds(), 4.2e6);
}

}  // namespace
