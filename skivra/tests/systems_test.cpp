// The Skivra's commands, motion systems, steering and keys.
#include "skivra_fixture.h"

namespace {

constexpr double kBellyY = -1.185;
constexpr double kWheelY = -2.663;

// With ground contact the gear key must leave the gear as it was, whether up (status 0) or down
// (status 1). Status 3 is deploying and 2 retracting, and the lever reads 0 for down or deploying
// and 1 for up or retracting.
TEST_F(SkivraTest, GearIsRefusedOnTheGround) {
    sim::Vessel* up = MakeSkivra("SK-UP");
    sim::Vessel* down = MakeSkivra("SK-DOWN", {"GEAR 1 1.0"});
    ASSERT_TRUE(up && down);
    OnGround(up, true);
    OnGround(down, true);
    sim::setFocus(up);
    // A return of 1 means the key was taken, not that the gear moved, so a refused command still
    // does not go back to the host.
    EXPECT_EQ(sim::pressKey(OAPI_KEY_G), 1);
    EXPECT_EQ(S(up)->gear.Status(), 0);
    sim::setFocus(down);
    EXPECT_EQ(sim::pressKey(OAPI_KEY_G), 1);
    EXPECT_EQ(S(down)->gear.Status(), 1);
    EXPECT_EQ(S(down)->gear.Lever(), 0);
    // Bay doors may move on the ground.
    EXPECT_EQ(sim::pressKey(OAPI_KEY_K), 1);
    EXPECT_EQ(S(down)->bay.Status(), 3);
    EXPECT_EQ(S(down)->bay.Lever(), 0);
}

// The contact points change in one go when the position reaches 1.0, not gradually during the
// travel. The position is compared exactly because the last step is clamped to the end.
TEST_F(SkivraTest, DeployingGearKeepsTheBellyPointsUntilExactlyDown) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    OnGround(v, false);
    sim::setFocus(v);
    Skivra* s = S(v);
    ASSERT_EQ(sim::pressKey(OAPI_KEY_G), 1);
    EXPECT_EQ(s->gear.Status(), 3);
    EXPECT_EQ(s->gear.Lever(), 0);
    int steps = 0;
    // The limit of 1000 steps ends the loop if the gear never gets down, and the exact position
    // check after it then fails.
    while (s->gear.Position() < 1.0 && steps < 1000) {
        EXPECT_EQ(v->touchdown[0].y, kBellyY) << "at " << s->gear.Position();
        EXPECT_FALSE(v->nosewheelSteering);
        sim::step(0.3);
        steps++;
    }
    ASSERT_EQ(s->gear.Position(), 1.0);
    // Each step adds 0.3 / 20 = 0.015, so 66 steps give 0.99 and the 67th would give 1.005, which
    // is cut to 1.0.
    EXPECT_EQ(steps, 67);  // 20 s at 0.3 s a step
    // The step that reached 1.0 put the vessel on its wheels.
    EXPECT_EQ(v->touchdown[0].y, kWheelY);
    EXPECT_EQ(v->touchdown[1].x, -2.263);
    EXPECT_EQ(v->frictionLng, 0.05);
    EXPECT_EQ(v->frictionLat, 0.4);
    EXPECT_TRUE(v->nosewheelSteering);
    // The status lags the position by one step: it still says deploying in the step that reaches
    // 1.0 and turns to 1 in the next.
    EXPECT_EQ(s->gear.Status(), 3);
    sim::step(0.3);
    EXPECT_EQ(s->gear.Status(), 1);
    EXPECT_EQ(Anim(v, s->anim.gear), 1.0);
    EXPECT_EQ(Anim(v, s->anim.gearLever), 0);
}

// The key reverses a moving gear from where it stands, and retraction runs at the same 0.05 per
// second as deployment. From 0.4 that takes 0.4 / 0.05 = 8 s.
TEST_F(SkivraTest, GearReversedAtPointFourTakesEightSecondsToRetract) {
    sim::Vessel* v = MakeSkivra("SK", {"GEAR 3 0.4"});
    ASSERT_NE(v, nullptr);
    OnGround(v, false);
    sim::setFocus(v);
    Skivra* s = S(v);
    sim::pressKey(OAPI_KEY_G);
    EXPECT_EQ(s->gear.Status(), 2);
    EXPECT_EQ(s->gear.Lever(), 1);
    // 7.9 s takes off 0.395 and leaves 0.005, just short of the end.
    Run(7.9, 0.1);
    EXPECT_NEAR(s->gear.Position(), 0.005, 1e-9);
    // Two steps rather than one, so that a rounding remainder after the step at 8.0 s is also
    // clamped to exactly 0.
    Run(0.2, 0.1);
    EXPECT_EQ(s->gear.Position(), 0);
    sim::step(0.1);
    EXPECT_EQ(s->gear.Status(), 0);
    EXPECT_EQ(Anim(v, s->anim.gearLever), 1);
}

// The doors move 0.015 per second, so 10 s gives 0.15 and the full travel takes 1 / 0.015, about
// 66.7 s. Both door animations carry the same position.
TEST_F(SkivraTest, BayDoorsTravelInAboutSixtySevenSeconds) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    OnGround(v, false);
    sim::setFocus(v);
    Skivra* s = S(v);
    sim::pressKey(OAPI_KEY_K);
    Run(10, 0.5);
    EXPECT_NEAR(s->bay.Position(), 0.15, 1e-9);
    EXPECT_EQ(Anim(v, s->anim.bayDoorLeft), s->bay.Position());
    EXPECT_EQ(Anim(v, s->anim.bayDoorRight), s->bay.Position());
    // With the first 10 s this makes 67.5 s, or 1.0125 without the clamp, so the position must
    // read exactly 1.0. The status follows one step later.
    Run(57.5, 0.5);
    EXPECT_EQ(s->bay.Position(), 1.0);
    sim::step(0.5);
    EXPECT_EQ(s->bay.Status(), 1);
}

// The starting values lie closer to an end than the 0.1 that one press of B adds, so the result
// has to be cut: 0.95 + 0.1 gives 1.0, not 1.05. The second press at each end must change nothing.
TEST_F(SkivraTest, SpeedBrakeClampsAtBothEnds) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    sim::setFocus(v);
    Skivra* s = S(v);
    s->surfaces.HoldSpeedBrake(0.95);
    sim::pressKey(OAPI_KEY_B);
    EXPECT_EQ(s->surfaces.SpeedBrake(), 1.0);
    sim::pressKey(OAPI_KEY_B);
    EXPECT_EQ(s->surfaces.SpeedBrake(), 1.0);
    s->surfaces.HoldSpeedBrake(0.05);
    sim::pressKey(OAPI_KEY_V);
    EXPECT_EQ(s->surfaces.SpeedBrake(), 0.0);
    sim::pressKey(OAPI_KEY_V);
    EXPECT_EQ(s->surfaces.SpeedBrake(), 0.0);
}

// In flight the surfaces open from the middle of their animations by half the brake setting. For
// 0.6 that is 0.5 + 0.3 = 0.8, and for the left fin, which runs the other way, 0.5 - 0.3 = 0.2.
TEST_F(SkivraTest, SpeedBrakeSurfacesDeployInFlightAndParkOnTheGround) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    s->surfaces.HoldSpeedBrake(0.6);
    OnGround(v, false);
    sim::step(0.1);
    EXPECT_NEAR(Anim(v, s->anim.brakeRightElevon), 0.8, 1e-12);
    EXPECT_NEAR(Anim(v, s->anim.brakeLeftElevon), 0.8, 1e-12);
    EXPECT_NEAR(Anim(v, s->anim.brakeRightFin), 0.8, 1e-12);
    EXPECT_NEAR(Anim(v, s->anim.brakeLeftFin), 0.2, 1e-12);
    OnGround(v, true);
    v->iface->SetADCtrlMode(0);
    sim::step(0.1);
    // The brake is still held at 0.6 here, so these values come from parking and not from a closed
    // brake. The right fin parks at 1 because its animation runs opposite to the left one.
    EXPECT_EQ(Anim(v, s->anim.brakeRightElevon), 0);
    EXPECT_EQ(Anim(v, s->anim.brakeLeftElevon), 0);
    EXPECT_EQ(Anim(v, s->anim.brakeLeftFin), 0);
    EXPECT_EQ(Anim(v, s->anim.brakeRightFin), 1);
}

// The ops a command made on the host, in order.
std::vector<std::string> OpsSince(sim::Vessel* v, size_t mark) {
    std::vector<std::string> ops;
    // The mark is the length of the call log taken before the command, so calls made earlier are
    // left out.
    for (size_t i = mark; i < v->calls.size(); i++) ops.push_back(v->calls[i].op);
    return ops;
}

// The selector has three positions in a row, OMS, off and main. The right button steps towards
// main and the left towards OMS. Each change must also move the default tank, and a click past an
// end must return false without touching the host.
TEST_F(SkivraTest, EngineSelectorSwapsTheMainGroupAndDefaultTank) {
    sim::CallLogOn log;
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    auto* mainTank = static_cast<sim::Propellant*>(s->engines.MainTank());
    auto* omsTank = static_cast<sim::Propellant*>(s->engines.OmsTank());
    auto* rcsTank = static_cast<sim::Propellant*>(s->engines.RcsTank());
    // Selecting an engine set deletes the old group first, even when coming from off, where there
    // is no main group to delete.
    const std::vector<std::string> replace = {"DelThrusterGroup", "CreateThrusterGroup",
                                              "SetDefaultPropellantResource"};
    const std::vector<std::string> remove = {"DelThrusterGroup", "SetDefaultPropellantResource"};
    ASSERT_TRUE(LoadVC(v));

    // Taken after the cockpit is loaded, so that the calls made by loading are not counted as the
    // selector's.
    size_t mark = v->calls.size();
    EXPECT_TRUE(Click(v, SkivraAreas::kEngineSelector, PANEL_MOUSE_RBDOWN));  // off -> main
    EXPECT_EQ(OpsSince(v, mark), replace);
    EXPECT_EQ(s->engines.Mode(), EngineMode::kMain);
    ASSERT_EQ(v->iface->GetGroupThrusterCount(THGROUP_MAIN), 3u);
    for (int i = 0; i < 3; i++) EXPECT_EQ(v->iface->GetGroupThruster(THGROUP_MAIN, i), s->engines.MainThruster(i));
    EXPECT_EQ(v->defaultTank, mainTank);

    mark = v->calls.size();
    EXPECT_FALSE(Click(v, SkivraAreas::kEngineSelector, PANEL_MOUSE_RBDOWN));
    EXPECT_EQ(v->calls.size(), mark);

    mark = v->calls.size();
    EXPECT_TRUE(Click(v, SkivraAreas::kEngineSelector, PANEL_MOUSE_LBDOWN));  // main -> off
    EXPECT_EQ(OpsSince(v, mark), remove);
    EXPECT_EQ(v->iface->GetThrusterGroupHandle(THGROUP_MAIN), nullptr);
    // With no main engines selected, the default tank is the RCS tank, not the one last used.
    EXPECT_EQ(v->defaultTank, rcsTank);
    EXPECT_EQ(v->thrusters.size(), 38u);  // the group went, its thrusters stay

    mark = v->calls.size();
    EXPECT_TRUE(Click(v, SkivraAreas::kEngineSelector, PANEL_MOUSE_LBDOWN));  // off -> OMS
    EXPECT_EQ(OpsSince(v, mark), replace);
    ASSERT_EQ(v->iface->GetGroupThrusterCount(THGROUP_MAIN), 2u);
    EXPECT_EQ(v->iface->GetGroupThruster(THGROUP_MAIN, 0), s->engines.OmsThruster(0));
    EXPECT_EQ(v->defaultTank, omsTank);

    mark = v->calls.size();
    EXPECT_FALSE(Click(v, SkivraAreas::kEngineSelector, PANEL_MOUSE_LBDOWN));
    EXPECT_EQ(v->calls.size(), mark);

    mark = v->calls.size();
    EXPECT_TRUE(Click(v, SkivraAreas::kEngineSelector, PANEL_MOUSE_RBDOWN));  // OMS -> off
    EXPECT_EQ(OpsSince(v, mark), remove);
    EXPECT_EQ(v->defaultTank, rcsTank);

    // The selector and the throttle lever show the main engines after the
    // next step.
    Click(v, SkivraAreas::kEngineSelector, PANEL_MOUSE_RBDOWN);
    v->iface->SetThrusterLevel(s->engines.MainThruster(0), 0.6);
    sim::step(0.1);
    EXPECT_EQ(Anim(v, s->anim.engineSelector), 1);
    // The lever is compared with the level the host reports after the step rather than with 0.6.
    // The check below rules out a match of two idle values.
    EXPECT_NEAR(Anim(v, s->anim.throttleLever), v->iface->GetThrusterLevel(s->engines.MainThruster(0)), 1e-12);
    EXPECT_GT(Anim(v, s->anim.throttleLever), 0.5);
}

// Both selectors move one position per click and return false at either end instead of wrapping
// round.
TEST_F(SkivraTest, AttitudeAndAeroModesStopAtTheirEnds) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    v->iface->SetAttitudeMode(RCS_NONE);
    EXPECT_FALSE(Click(v, SkivraAreas::kRcsSelector, PANEL_MOUSE_LBDOWN));
    EXPECT_TRUE(Click(v, SkivraAreas::kRcsSelector, PANEL_MOUSE_RBDOWN));
    EXPECT_TRUE(Click(v, SkivraAreas::kRcsSelector, PANEL_MOUSE_RBDOWN));
    EXPECT_EQ(v->iface->GetAttitudeMode(), RCS_LIN);
    EXPECT_FALSE(Click(v, SkivraAreas::kRcsSelector, PANEL_MOUSE_RBDOWN));

    v->iface->SetADCtrlMode(0);
    EXPECT_FALSE(Click(v, SkivraAreas::kAeroSelector, PANEL_MOUSE_LBDOWN));
    EXPECT_TRUE(Click(v, SkivraAreas::kAeroSelector, PANEL_MOUSE_RBDOWN));
    // The aero positions stand for the modes 0, 1 and 7, so a click picks the neighbouring mode in
    // that list rather than adding one to the number.
    EXPECT_EQ(v->iface->GetADCtrlMode(), 1u);
    EXPECT_TRUE(Click(v, SkivraAreas::kAeroSelector, PANEL_MOUSE_RBDOWN));
    EXPECT_EQ(v->iface->GetADCtrlMode(), 7u);
    EXPECT_FALSE(Click(v, SkivraAreas::kAeroSelector, PANEL_MOUSE_RBDOWN));
    EXPECT_TRUE(Click(v, SkivraAreas::kAeroSelector, PANEL_MOUSE_LBDOWN));
    EXPECT_EQ(v->iface->GetADCtrlMode(), 1u);
    sim::step(0.1);
    // Selector animations show the position as a fraction of the travel: the middle of three is
    // 0.5 and the last is 1.0.
    EXPECT_EQ(Anim(v, s->anim.aeroSelector), 0.5);
    EXPECT_EQ(Anim(v, s->anim.rcsSelector), 1.0);
}

// Trimming moves the reference point of the body airfoil along z and leaves its area alone. The
// host's airfoil must always agree with the value the Skivra reports, in both directions.
TEST_F(SkivraTest, LiftTrimMovesTheBodyAirfoilWithinItsBounds) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    sim::setFocus(v);
    Skivra* s = S(v);
    for (int i = 0; i < 300; i++) ASSERT_EQ(sim::pressKey(OAPI_KEY_PRIOR), 1);
    // The limit is tested before a press moves the point, so the last press may end up to 0.01
    // past 3.75. The 1e-9 allows for summed rounding.
    EXPECT_GE(s->surfaces.LiftReference(), 3.75 - 1e-9);
    EXPECT_LE(s->surfaces.LiftReference(), 3.76 + 1e-9);
    EXPECT_EQ(v->airfoils[0]->ref.z, s->surfaces.LiftReference());
    EXPECT_EQ(v->airfoils[0]->S, 135.33);  // only the reference point moved
    // A value a hair below 3.75 still counts as inside and takes one more press. Only after that
    // must a further press leave the value exactly as it is.
    double top = s->surfaces.LiftReference();
    if (top < 3.75) {  // floating-point error left it just short
        sim::pressKey(OAPI_KEY_PRIOR);
        top = s->surfaces.LiftReference();
    }
    sim::pressKey(OAPI_KEY_PRIOR);
    EXPECT_EQ(s->surfaces.LiftReference(), top);

    // More presses than the 6 m between the limits need, so the lower end is reached and the
    // surplus presses must not carry the point beyond it.
    for (int i = 0; i < 700; i++) sim::pressKey(OAPI_KEY_NEXT);
    EXPECT_LE(s->surfaces.LiftReference(), -2.25 + 1e-9);
    EXPECT_GE(s->surfaces.LiftReference(), -2.26 - 1e-9);
    EXPECT_EQ(v->airfoils[0]->ref.z, s->surfaces.LiftReference());
}

// A Quorvane on the Skivra's payload point.
sim::Vessel* Carry(sim::Vessel* skivra) {
    // Returns null if the vessel cannot be made, so callers check before use. The attachment
    // itself is tested with EXPECT because the ASSERT macros cannot be used in a function that
    // returns a value.
    sim::Vessel* q = sim::createVessel("QV", "Quorvane", nullptr, nullptr);
    if (!q) return nullptr;
    sim::postCreate(q);
    ATTACHMENTHANDLE child = q->iface->GetAttachmentHandle(true, 0);
    EXPECT_TRUE(skivra->iface->AttachChild(q->iface->GetHandle(), static_cast<Skivra*>(skivra->iface)->bay.PayloadAttachment(),
                                           child));
    return q;
}

// The first press arms and a second within five seconds fires. A press after the time has run out
// counts as a new first press and must keep the payload attached.
TEST_F(SkivraTest, JettisonNeedsTwoPressesWithinFiveSeconds) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    OnGround(v, false);
    sim::Vessel* q = Carry(v);
    ASSERT_NE(q, nullptr);
    Skivra* s = S(v);
    // The payload's mass is part of the Skivra's empty mass only after a step has run with it
    // attached.
    sim::step(0.1);
    EXPECT_EQ(v->emptyMass, 25000 + q->iface->GetMass());

    Click(v, SkivraAreas::kJettisonButton);
    EXPECT_TRUE(s->bay.JettisonArmed());
    Run(6, 0.1);
    EXPECT_FALSE(s->bay.JettisonArmed());
    Click(v, SkivraAreas::kJettisonButton);  // arms again; nothing goes
    EXPECT_TRUE(s->bay.JettisonArmed());
    EXPECT_EQ(v->iface->GetAttachmentStatus(s->bay.PayloadAttachment()), q->iface->GetHandle());

    // The time runs from the latest arming. Ten seconds have passed since the first press but only
    // four since this one, so the payload goes.
    Run(4, 0.1);
    Click(v, SkivraAreas::kJettisonButton);
    EXPECT_FALSE(s->bay.JettisonArmed());
    EXPECT_EQ(v->iface->GetAttachmentStatus(s->bay.PayloadAttachment()), nullptr);
    // No step has run since the click, so jettison itself takes the payload's mass off at once.
    EXPECT_EQ(v->emptyMass, 25000);
    // Pushed off against the attachment direction (up out of the bay).
    VECTOR3 rel;
    // Read before any step, so that nothing but the push has changed the relative velocity. The
    // check covers its size, 20 m/s, not its direction.
    q->iface->GetRelativeVel(v->iface->GetHandle(), rel);
    EXPECT_NEAR(length(rel), 20, 1e-6);

    // With nothing attached the button still arms and fires harmlessly.
    Click(v, SkivraAreas::kJettisonButton);
    Click(v, SkivraAreas::kJettisonButton);
    EXPECT_FALSE(s->bay.JettisonArmed());
}

// One press is enough here, with no arming, and the payload leaves at 0.05 m/s instead of the 20
// m/s of a jettison.
TEST_F(SkivraTest, ReleaseKeyLetsThePayloadGoGently) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    OnGround(v, false);
    sim::Vessel* q = Carry(v);
    ASSERT_NE(q, nullptr);
    sim::setFocus(v);
    EXPECT_EQ(sim::pressKey(OAPI_KEY_J), 1);
    EXPECT_EQ(v->iface->GetAttachmentStatus(S(v)->bay.PayloadAttachment()), nullptr);
    VECTOR3 rel;
    q->iface->GetRelativeVel(v->iface->GetHandle(), rel);
    EXPECT_NEAR(length(rel), 0.05, 1e-6);
    // Unlike the jettison check, the mass is read here after a step has brought it up to date.
    sim::step(0.1);
    EXPECT_EQ(v->emptyMass, 25000);
    EXPECT_EQ(sim::pressKey(OAPI_KEY_J), 1);  // nothing attached: nothing happens
}

// One steering situation. maxAngle is the wheel angle in degrees at full rudder for that airspeed,
// and it has no effect on the expected rate when steers is false.
struct SteerCase {
    double airspeed;
    int gearStatus;
    double altitude;  // the COG elevation is pinned at 2.663 m
    double rudder;
    bool steers;
    double maxAngle;
};

// Steering replaces the yaw rate when the gear is fully down, the vessel rests at its COG
// elevation and it is moving. The last three cases each break one of these conditions, and the
// rate must then stay as it was.
TEST_F(SkivraTest, GroundSteeringSetsTheYawRateFromTheRudder) {
    const SteerCase cases[] = {
        {55, 1, 2.663, 1.0, true, 7.5},   {55, 1, 2.663, -0.5, true, 7.5}, {5, 1, 2.663, 1.0, true, 15},
        {120, 1, 2.663, 1.0, true, 0},    {55, 3, 2.663, 1.0, false, 0},   {55, 1, 2.7, 1.0, false, 0},
        {0, 1, 2.663, 1.0, false, 0},
    };
    const double wheelbase = 6.073 + 3.482;
    int n = 0;
    for (const SteerCase& c : cases) {
        sim::Vessel* v = MakeSkivra("SK-" + std::to_string(n++), {"GEAR 1 1.0"});
        ASSERT_NE(v, nullptr);
        // Overrides the status from the scenario line, so that a case can have the gear still
        // deploying.
        S(v)->gear.Place(c.gearStatus);
        sim::pin(v, sim::FlightQty::Airspeed, c.airspeed);
        sim::pin(v, sim::FlightQty::Altitude, c.altitude);
        sim::pin(v, sim::FlightQty::COGElev, 2.663);
        // The commanded and the actual level are set together, so that the rudder reads as fully
        // moved without running any steps. The assertion confirms it.
        v->ctrlLevel[AIRCTRL_RUDDER] = v->ctrlActual[AIRCTRL_RUDDER] = c.rudder;
        ASSERT_EQ(v->iface->GetControlSurfaceLevel(AIRCTRL_RUDDER), c.rudder);
        // Three different non-zero rates show that x and z are left alone and that an unsteered
        // case keeps its 0.2.
        v->iface->SetAngularVel(_V(0.1, 0.2, 0.3));
        // Called directly instead of stepping the host, so that no motion of the vessel can alter
        // the rate before it is read.
        V2(v)->clbkPreStep(0, 0.02, 0);
        VECTOR3 w;
        v->iface->GetAngularVel(w);
        EXPECT_EQ(w.x, 0.1);
        EXPECT_EQ(w.z, 0.3);
        double angle = -(c.rudder * c.maxAngle);
        // At 55 m/s with full rudder the angle is -7.5 degrees and the rate 55 / (9.555 * tan
        // 97.5), about -0.758 rad/s. At 120 m/s the angle is 0 and the huge tangent makes the rate
        // practically 0, so steering there stops the yaw instead of leaving 0.2.
        double expected = c.steers ? c.airspeed / (wheelbase * std::tan((90 - angle) * PI / 180)) : 0.2;
        EXPECT_NEAR(w.y, expected, 1e-12) << "at " << c.airspeed << " m/s, gear " << c.gearStatus;
    }
}

// A modifier held with the key makes no difference, so each modified G press reverses the gear
// just as a plain one does.
TEST_F(SkivraTest, KeysActAloneOnPressOutsidePlayback) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    OnGround(v, false);
    sim::setFocus(v);
    Skivra* s = S(v);
    sim::KeyMods ctrl, shift, alt;
    ctrl.ctrl = true;
    shift.shift = true;
    alt.alt = true;
    EXPECT_EQ(sim::pressKey(OAPI_KEY_G, ctrl), 1);
    EXPECT_EQ(s->gear.Status(), 3);
    EXPECT_EQ(sim::pressKey(OAPI_KEY_G, shift), 1);
    // No step has run, so the gear has not moved yet. The reversal still gives retracting (2)
    // rather than jumping back to up (0).
    EXPECT_EQ(s->gear.Status(), 2);
    EXPECT_EQ(sim::pressKey(OAPI_KEY_G, alt), 1);
    EXPECT_EQ(s->gear.Status(), 3);

    // A release is not a press.
    EXPECT_EQ(sim::pressKey(OAPI_KEY_G, sim::KeyMods(), false), 0);
    EXPECT_EQ(s->gear.Status(), 3);
    // Keys the Skivra does not use go back to the host.
    EXPECT_EQ(sim::pressKey(OAPI_KEY_L), 0);
    // During playback of a recorded flight no key is taken.
    sim::world().playback = true;
    // A return of 0 hands the key back to the host, and the unchanged gear and brake below show
    // that it had no effect either.
    EXPECT_EQ(sim::pressKey(OAPI_KEY_G), 0);
    EXPECT_EQ(sim::pressKey(OAPI_KEY_B), 0);
    EXPECT_EQ(s->gear.Status(), 3);
    EXPECT_EQ(s->surfaces.SpeedBrake(), 0);
}

// Gear, brake, hull, lights, handles and status line must belong to the vessel. Keys go to the
// focus vessel, so whatever shows up in B after A's key presses would be shared state.
TEST_F(SkivraTest, TwoSkivrasKeepSeparateState) {
    sim::Vessel* a = MakeSkivra("SK-A");
    sim::Vessel* b = MakeSkivra("SK-B", {"TEMP 1000", "LIGHTS 0 1 0"});
    ASSERT_TRUE(a && b);
    OnGround(a, false);
    OnGround(b, false);
    sim::setFocus(a);
    sim::pressKey(OAPI_KEY_G);
    sim::pressKey(OAPI_KEY_B);
    snprintf(S(a)->statusLine, sizeof S(a)->statusLine, "%s", "from A");
    Run(1, 0.1);
    EXPECT_EQ(S(a)->gear.Status(), 3);
    EXPECT_EQ(S(b)->gear.Status(), 0);
    EXPECT_EQ(S(b)->gear.Position(), 0);
    EXPECT_NEAR(S(a)->surfaces.SpeedBrake(), 0.1, 1e-12);
    EXPECT_EQ(S(b)->surfaces.SpeedBrake(), 0);
    // Each hull relaxes towards the air from its own temperature.
    EXPECT_NEAR(S(a)->hull.Temperature(HullSurface::kFuselage), 288, 1);
    // The step count is the same for both, so B's hull, which started at 1000, must still be far
    // above A's 288.
    EXPECT_GT(S(b)->hull.Temperature(HullSurface::kFuselage), 900);
    EXPECT_FALSE(S(a)->lights.Beacon(3).active);
    EXPECT_TRUE(S(b)->lights.Beacon(3).active);
    EXPECT_NE(S(a)->engines.MainThruster(0), S(b)->engines.MainThruster(0));
    EXPECT_NE(S(a)->surfaces.BodyAirfoil(), S(b)->surfaces.BodyAirfoil());
    EXPECT_STREQ(S(b)->statusLine, "");
    // Only the focus vessel's status line reaches the host's debug line.
    EXPECT_STREQ(oapiDebugString(), "from A");
    sim::setFocus(b);
    // The debug line is rewritten during a step, so the change of focus shows only after one has
    // run. B's empty line must then replace A's text.
    sim::step(0.1);
    EXPECT_STREQ(oapiDebugString(), "");
}

// The text is longer than the host's buffer. What arrives must fill the buffer but for one place,
// which holds the terminating zero.
TEST_F(SkivraTest, LongStatusLineIsCutToTheDebugLine) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    sim::setFocus(v);
    std::string longText(600, 'x');
    snprintf(S(v)->statusLine, sizeof S(v)->statusLine, "%s", longText.c_str());
    sim::step(0.1);
    EXPECT_EQ(std::string(oapiDebugString()), std::string(sim::kDebugStringSize - 1, 'x'));
}

// The button animations are brought up to date in a step, so each change of mode is followed by
// one before the lights are read.
TEST_F(SkivraTest, ButtonLightsFollowAutopilotAndHudModes) {
    sim::Vessel* v = MakeSkivra("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    v->iface->ActivateNavmode(NAVMODE_PROGRADE);
    oapiSetHUDMode(HUD_SURFACE);
    sim::step(0.1);
    EXPECT_EQ(Anim(v, s->anim.btnPrograde), 1);
    EXPECT_EQ(Anim(v, s->anim.btnKillRot), 0);
    EXPECT_EQ(Anim(v, s->anim.btnHudSurface), 1);
    EXPECT_EQ(Anim(v, s->anim.btnHudOrbit), 0);

    // Horizon level with kill rotation (where a host allows both) lights
    // both buttons.
    v->iface->DeactivateNavmode(NAVMODE_PROGRADE);
    // Written straight into the host's state, so that the test does not depend on how
    // ActivateNavmode treats two modes at once.
    v->navmode[NAVMODE_HLEVEL] = v->navmode[NAVMODE_KILLROT] = true;
    ASSERT_TRUE(v->iface->GetNavmodeState(NAVMODE_HLEVEL) && v->iface->GetNavmodeState(NAVMODE_KILLROT));
    sim::step(0.1);
    EXPECT_EQ(Anim(v, s->anim.btnKillRot), 1);
    EXPECT_EQ(Anim(v, s->anim.btnHLevel), 1);
    EXPECT_EQ(Anim(v, s->anim.btnPrograde), 0);

    oapiSetHUDMode(HUD_NONE);
    sim::step(0.1);
    // With no HUD shown even the button for switching it off stays dark.
    for (UINT id : {s->anim.btnHudOff, s->anim.btnHudOrbit, s->anim.btnHudSurface, s->anim.btnHudDocking})
        EXPECT_EQ(Anim(v, id), 0);
}

}  // namespace
