// The host's own pilot controls: held keys through clbkConsumeDirectKey and
// then the host, the stick, buffered keys the vessel leaves to the host.
#include <cmath>

#include "sim/tests/pilot_fixture.h"

using namespace pilottest;

namespace {

// Ctrl held with no other modifier. It changes what the host does with a key: keypad + moves the
// set main level instead of firing full thrust for as long as it is held, and attitude keys drop
// from level 1 to 0.1.
sim::KeyMods Ctrl() {
    sim::KeyMods m;
    m.ctrl = true;
    return m;
}

TEST_F(PilotTest, CtrlKeypadThrottlesMainAndRetroByAFifthPerSecond) {
    sim::Vessel* v = Craft();
    // Held for 2 s at 0.2 per second this gives 0.4. The run lasts a second longer than the hold,
    // so the check also shows that the level stays where it was set after release.
    sim::holdKey(OAPI_KEY_ADD, 2, Ctrl());
    Run(3);
    EXPECT_NEAR(Level(v, THGROUP_MAIN), 0.4, 1e-9);
    // Down through 0: the main group goes to 0, then the retro group rises.
    sim::holdKey(OAPI_KEY_SUBTRACT, 3, Ctrl());
    // The 3 s hold is worth 0.6: the first 2 s take the main group from 0.4 to 0, and the last
    // second raises the retro group to 0.2.
    Run(3);
    EXPECT_EQ(Level(v, THGROUP_MAIN), 0);
    EXPECT_NEAR(Level(v, THGROUP_RETRO), 0.2, 1e-9);
    // Up again takes the retro back first.
    sim::holdKey(OAPI_KEY_ADD, 0.5, Ctrl());
    // Half a second is worth 0.1, less than the 0.2 of retro still set, so the main group must
    // stay at 0.
    Run(0.5);
    EXPECT_NEAR(Level(v, THGROUP_RETRO), 0.1, 1e-9);
    EXPECT_EQ(Level(v, THGROUP_MAIN), 0);
    // Keypad * cuts both.
    v->iface->SetThrusterGroupLevel(THGROUP_MAIN, 0.7);
    sim::holdKey(OAPI_KEY_MULTIPLY, 0.02);
    Run(0.02);
    EXPECT_EQ(Level(v, THGROUP_MAIN), 0);
    EXPECT_EQ(Level(v, THGROUP_RETRO), 0);
}

TEST_F(PilotTest, KeypadPlusAloneFiresFullMainOnlyWhileHeld) {
    // Subtracting this vessel's velocity removes what gravity did during the second and leaves the
    // thrust's share alone.
    sim::Vessel* ref = Craft("Ref");  // the same orbit without thrust
    sim::Vessel* v = Craft();
    double before = v->iface->GetTotalPropellantMass();
    sim::holdKey(OAPI_KEY_ADD, 1);
    Run(1);
    // 5 kN on 2000 kg with its propellant for a second: 2.5 m/s more.
    EXPECT_NEAR(length(v->rvel - ref->rvel), 2.5, 0.01);
    EXPECT_LT(v->iface->GetTotalPropellantMass(), before);
    EXPECT_EQ(Level(v, THGROUP_MAIN), 0);  // the set level never moved
    // The hold has ended by now, so another second must burn nothing; the exact comparison would
    // show even one extra step of thrust.
    double fuel = v->iface->GetTotalPropellantMass();
    Run(1);
    EXPECT_EQ(v->iface->GetTotalPropellantMass(), fuel);
    EXPECT_EQ(ref->iface->GetTotalPropellantMass(), before);
}

TEST_F(PilotTest, AttitudeKeysFireTheirGroupsForTheStep) {
    sim::Vessel* v = Craft();
    struct {
        int mode;
        DWORD key;
        bool ctrl;
        THGROUP_TYPE group;
        double level;
    } cases[] = {
        {RCS_ROT, OAPI_KEY_NUMPAD2, false, THGROUP_ATT_PITCHUP, 1},
        {RCS_ROT, OAPI_KEY_NUMPAD8, true, THGROUP_ATT_PITCHDOWN, 0.1},
        {RCS_ROT, OAPI_KEY_NUMPAD1, false, THGROUP_ATT_YAWLEFT, 1},
        {RCS_ROT, OAPI_KEY_NUMPAD3, false, THGROUP_ATT_YAWRIGHT, 1},
        {RCS_ROT, OAPI_KEY_NUMPAD4, false, THGROUP_ATT_BANKLEFT, 1},
        {RCS_ROT, OAPI_KEY_NUMPAD6, false, THGROUP_ATT_BANKRIGHT, 1},
        {RCS_LIN, OAPI_KEY_NUMPAD2, false, THGROUP_ATT_UP, 1},
        {RCS_LIN, OAPI_KEY_NUMPAD8, false, THGROUP_ATT_DOWN, 1},
        {RCS_LIN, OAPI_KEY_NUMPAD1, false, THGROUP_ATT_LEFT, 1},
        {RCS_LIN, OAPI_KEY_NUMPAD3, true, THGROUP_ATT_RIGHT, 0.1},
        {RCS_LIN, OAPI_KEY_NUMPAD6, false, THGROUP_ATT_FORWARD, 1},
        {RCS_LIN, OAPI_KEY_NUMPAD9, false, THGROUP_ATT_BACK, 1},
        {RCS_NONE, OAPI_KEY_NUMPAD2, false, THGROUP_ATT_PITCHUP, 0},
    };
    // Each row holds one key for one step. In RCS_NONE the expected level is 0, so that row
    // requires all the attitude groups to stay idle.
    for (const auto& c : cases) {
        v->iface->SetAttitudeMode(c.mode);
        sim::holdKey(c.key, 0.02, c.ctrl ? Ctrl() : sim::KeyMods());
        // The levels are read between pilotFrame and endPilotStep, because the keys set them for
        // that step only.
        sim::pilotFrame(0.02);
        // Walks the attitude groups by enum value, so a key that fires a second group as well
        // fails here, not just one that misses its own.
        for (int g = THGROUP_ATT_PITCHUP; g <= THGROUP_ATT_BACK; g++)
            EXPECT_EQ(Level(v, (THGROUP_TYPE)g), g == c.group ? c.level : 0)
                << "key " << c.key << " in mode " << c.mode << ", group " << g;
        sim::endPilotStep();
        sim::step(0.02);  // the hold ends
    }
}

TEST_F(PilotTest, HeldPitchUpTurnsTheNoseUp) {
    sim::Vessel* v = Craft();
    // The attitude at the start is kept because both vectors turn with the vessel; the nose's
    // movement has to be measured against the old up direction.
    VECTOR3 nose0 = mul(v->rot, _V(0, 0, 1)), up0 = mul(v->rot, _V(0, 1, 0));
    sim::holdKey(OAPI_KEY_NUMPAD2, 1);
    // The key is down for the first second only, so the rate read below is what remains a second
    // after release.
    Run(2);
    VECTOR3 w;
    v->iface->GetAngularVel(w);
    EXPECT_GT(w.x, 0);  // the simulator's sense: positive x pitches up
    EXPECT_NEAR(w.y, 0, 1e-9);
    // The change in the nose direction must have a positive part along the old up vector, which
    // checks the turn itself and not just the sign of the rate.
    EXPECT_GT(dotp(mul(v->rot, _V(0, 0, 1)) - nose0, up0), 0);
}

TEST_F(PilotTest, ThrustKeysReachTheHostOnlyAsTheVesselLeavesThem) {
    sim::Vessel* v = Craft();
    int calls = 0;
    // The vessel clears keypad + from the array: nothing fires.
    iface->directKey = [&](char* ks) {
        calls++;
        EXPECT_TRUE(KEYDOWN(ks, OAPI_KEY_ADD));
        ks[OAPI_KEY_ADD] = 0;
        // Returning 0 lets the host go on, but with the array as the callback left it, so the
        // cleared key counts as not held.
        return 0;
    };
    double fuel = v->iface->GetTotalPropellantMass();
    sim::holdKey(OAPI_KEY_ADD, 1);
    Run(1);
    // One second in steps of 0.02 s makes 50 calls, one a step while the key is held.
    EXPECT_EQ(calls, 50);
    EXPECT_EQ(v->iface->GetTotalPropellantMass(), fuel);
    // A vessel that consumes the keys keeps the host out altogether.
    iface->directKey = [](char*) { return 1; };
    // With ctrl the host would leave the main level at 0.2 after this second, so a level of 0
    // shows that it never acted on the key.
    sim::holdKey(OAPI_KEY_ADD, 1, Ctrl());
    Run(1);
    EXPECT_EQ(Level(v, THGROUP_MAIN), 0);
}

TEST_F(PilotTest, HoverKeysAndWheelBrakes) {
    sim::Vessel* v = Craft();
    sim::holdKey(OAPI_KEY_NUMPAD0, 1);
    Run(1);
    EXPECT_NEAR(Level(v, THGROUP_HOVER), 0.2, 1e-9);
    sim::holdKey(OAPI_KEY_DECIMAL, 2);
    // At the rate seen above, 2 s would take off 0.4 from a level of 0.2; it stops at 0 instead of
    // going negative.
    Run(2);
    EXPECT_EQ(Level(v, THGROUP_HOVER), 0);
    sim::holdKey(OAPI_KEY_COMMA, 0.02);
    sim::holdKey(OAPI_KEY_PERIOD, 0.02);
    // Both holds are down in the same frame, one for each brake. The brakes are on only until
    // endPilotStep, so they are checked before it.
    sim::pilotFrame(0.02);
    EXPECT_EQ(v->wheelbrake[0], 1);
    EXPECT_EQ(v->wheelbrake[1], 1);
    sim::endPilotStep();
    EXPECT_EQ(v->wheelbrake[0], 0);
}

TEST_F(PilotTest, ElevatorTrimKeysMoveTheTrimAndTheSurfaceFollows) {
    sim::Vessel* v = Craft();
    v->iface->CreateControlSurface2(AIRCTRL_ELEVATORTRIM, 1, 1, _V(0, 0, -2));
    sim::holdKey(OAPI_KEY_DELETE, 1);
    // The trim moves by 0.25 per second. Both the commanded level and the surface's own level are
    // checked, here and at the limit.
    Run(1);
    EXPECT_NEAR(v->ctrlLevel[AIRCTRL_ELEVATORTRIM], 0.25, 1e-9);
    EXPECT_NEAR(v->iface->GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM), 0.25, 1e-9);
    sim::holdKey(OAPI_KEY_INSERT, 6);
    // Six seconds are worth 1.5, which would take 0.25 down to -1.25; the trim stops at -1.
    Run(6);
    EXPECT_EQ(v->ctrlLevel[AIRCTRL_ELEVATORTRIM], -1);  // within -1..1
    EXPECT_EQ(v->iface->GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM), -1);
}

TEST_F(PilotTest, PilotInputDrivesTheSurfacesTheControlModeEnables) {
    sim::Vessel* v = Craft();
    // With the attitude thrusters off, the yaw key can act only through the rudder.
    v->iface->SetAttitudeMode(RCS_NONE);
    v->iface->SetADCtrlMode(2);  // rudder only
    sim::holdKey(OAPI_KEY_NUMPAD3, 0.5);  // yaw right
    // The first value drives the elevator and the third the aileron. Both must be ignored until
    // the control mode enables those surfaces, and they take effect below without the stick being
    // set again.
    sim::setStick(-0.5, 0, 0.25);
    sim::step(0.02);
    EXPECT_EQ(v->ctrlLevel[AIRCTRL_RUDDER], 1);
    EXPECT_EQ(v->ctrlLevel[AIRCTRL_ELEVATOR], 0);
    EXPECT_EQ(v->ctrlLevel[AIRCTRL_AILERON], 0);
    EXPECT_EQ(Level(v, THGROUP_ATT_YAWRIGHT), 0);  // attitude thrusters are off
    v->iface->SetADCtrlMode(7);
    sim::step(0.02);
    EXPECT_EQ(v->ctrlLevel[AIRCTRL_ELEVATOR], -0.5);
    EXPECT_EQ(v->ctrlLevel[AIRCTRL_AILERON], 0.25);
    // Released, the rudder goes back to neutral once; after that the
    // vessel's own setting stands.
    Run(0.5);
    EXPECT_EQ(v->ctrlLevel[AIRCTRL_RUDDER], 0);
    // If the host wrote neutral on each step without input, this 0.3 would be gone after the next
    // one.
    v->iface->SetControlSurfaceLevel(AIRCTRL_RUDDER, 0.3);
    Run(0.1);
    EXPECT_EQ(v->ctrlLevel[AIRCTRL_RUDDER], 0.3);
    sim::setStick(3, 0, 0);  // clamped
    sim::step(0.02);
    EXPECT_EQ(v->ctrlLevel[AIRCTRL_ELEVATOR], 1);
}

TEST_F(PilotTest, BufferedKeysTheVesselLeavesGoToTheHost) {
    sim::Vessel* v = Craft();
    VESSEL* vs = v->iface;
    const struct {
        DWORD key;
        int mode;
    } nav[] = {
        {OAPI_KEY_NUMPAD5, NAVMODE_KILLROT},   {OAPI_KEY_L, NAVMODE_HLEVEL},
        {OAPI_KEY_LBRACKET, NAVMODE_PROGRADE}, {OAPI_KEY_RBRACKET, NAVMODE_RETROGRADE},
        {OAPI_KEY_SEMICOLON, NAVMODE_NORMAL},  {OAPI_KEY_APOSTROPHE, NAVMODE_ANTINORMAL},
        {OAPI_KEY_A, NAVMODE_HOLDALT},
    };
    // The first press switches the mode on and the second switches it off, so no mode carries over
    // into the next row. The 0 returned means the vessel did not consume the key.
    for (const auto& n : nav) {
        EXPECT_EQ(sim::pressKey(n.key), 0);
        EXPECT_TRUE(vs->GetNavmodeState(n.mode)) << n.mode;
        sim::pressKey(n.key);
        EXPECT_FALSE(vs->GetNavmodeState(n.mode)) << n.mode;
    }
    EXPECT_EQ(vs->GetAttitudeMode(), RCS_ROT);
    sim::pressKey(OAPI_KEY_DIVIDE);
    EXPECT_EQ(vs->GetAttitudeMode(), RCS_LIN);
    // Ctrl switches the thrusters off from linear mode. Switching them on again below gives
    // rotation, not the linear mode that was set before.
    sim::pressKey(OAPI_KEY_DIVIDE, Ctrl());
    EXPECT_EQ(vs->GetAttitudeMode(), RCS_NONE);
    sim::pressKey(OAPI_KEY_DIVIDE);  // off stays off
    EXPECT_EQ(vs->GetAttitudeMode(), RCS_NONE);
    sim::pressKey(OAPI_KEY_DIVIDE, Ctrl());
    EXPECT_EQ(vs->GetAttitudeMode(), RCS_ROT);

    oapiSetHUDMode(HUD_ORBIT);
    sim::pressKey(OAPI_KEY_H);
    EXPECT_EQ(oapiGetHUDMode(), HUD_SURFACE);
    // The HUD modes form a cycle of three: one press went from orbit to surface, and two more come
    // back to orbit.
    sim::pressKey(OAPI_KEY_H);
    sim::pressKey(OAPI_KEY_H);
    EXPECT_EQ(oapiGetHUDMode(), HUD_ORBIT);
    sim::pressKey(OAPI_KEY_H);
    // Ctrl+H hides the HUD and a second one restores the mode that was showing, here surface, not
    // the orbit mode the sequence began with.
    sim::pressKey(OAPI_KEY_H, Ctrl());
    EXPECT_EQ(oapiGetHUDMode(), HUD_NONE);
    sim::pressKey(OAPI_KEY_H, Ctrl());
    EXPECT_EQ(oapiGetHUDMode(), HUD_SURFACE);
    // F1: the camera out of the cockpit and back in.
    EXPECT_TRUE(sim::world().camera.internal);
    sim::pressKey(OAPI_KEY_F1);
    EXPECT_FALSE(sim::world().camera.internal);
    sim::pressKey(OAPI_KEY_F1);
    EXPECT_TRUE(sim::world().camera.internal);
    // A release does nothing.
    sim::pressKey(OAPI_KEY_L, sim::KeyMods(), false);
    EXPECT_FALSE(vs->GetNavmodeState(NAVMODE_HLEVEL));
}

}  // namespace
