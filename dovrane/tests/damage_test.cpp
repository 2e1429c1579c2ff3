// The Dovrane's damage model: structural failures, gear loss, warning lights
// and the hull temperature.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "dovrane_fixture.h"

namespace {

// Drives flying Dovranes past their limits for dynamic pressure, lift load, hull temperature and
// sink rate, then checks what breaks, which lights and messages follow, and how the hull heats and
// cools. The usual path is to make a ship with MakeFlying, pin a flight quantity, seed or queue
// random values, step the world, and compare the module's damage state with the parts, animations
// and touchdown points the host holds. The random values are not tied to one ship, so they must be
// set before the step that uses them, and unused ones can reach a later ship.
constexpr double kLiftPerLoad = 190;  // lift (N) per unit of lift load

// Walks the structure numbers from 0 up to kStructureCount and stops at the first broken one. It
// relies on the enum values running without gaps from 0.
bool AnyFailure(DovraneSubsystems* d) {
    for (int p = 0; p < DovraneDamage::kStructureCount; p++)
        if (d->Damage().Broken(DovraneDamage::Structure(p))) return true;
    return false;
}

TEST_F(DovraneTest, LiftLoadBeyondTheLimitBreaksSomethingWithinAboutTwoSeconds) {
    // Two generators are in play: the standard one picks the kind of failure, and the host's own
    // supplies the random draws. Fixed seeds for both make the 200 trials repeat exactly on a
    // given platform.
    std::srand(7);
    sim::seedRandom(11);
    constexpr int kTrials = 200;
    constexpr double kDt = 0.05;
    double total = 0;
    int kinds[5] = {};
    for (int t = 0; t < kTrials; t++) {
        sim::Vessel* v = MakeFlying("DV", 8000, 250);
        ASSERT_NE(v, nullptr);
        // The pin holds the lift whatever the ship's motion does. 60000 units times 190 is 11.4
        // MN, a load well past the failure limit near 50000.
        sim::pin(v, sim::FlightQty::Lift, 60000 * kLiftPerLoad);
        DovraneSubsystems* d = S(v);
        int steps = 0;
        // The cap of 2000 steps, 100 s of simulated time, keeps a ship that never fails from
        // hanging the test; the assertion after the loop then reports it.
        while (!AnyFailure(d) && steps < 2000) {
            sim::step(kDt);
            steps++;
        }
        ASSERT_TRUE(AnyFailure(d));
        total += steps * kDt;
        // Each bool adds 0 or 1. An elevon counts only while the wing on its side is whole, so a
        // wing failure that also marks its elevon is not entered under two kinds.
        kinds[0] += d->Damage().Broken(DovraneDamage::kLeftWing);
        kinds[1] += d->Damage().Broken(DovraneDamage::kRightWing) && !d->Damage().Broken(DovraneDamage::kLeftWing);
        kinds[2] += d->Damage().Broken(DovraneDamage::kLeftElevon) && !d->Damage().Broken(DovraneDamage::kLeftWing);
        kinds[3] += d->Damage().Broken(DovraneDamage::kRightElevon) && !d->Damage().Broken(DovraneDamage::kRightWing);
        kinds[4] += d->Damage().Broken(DovraneDamage::kCanard);
        // The next trial makes a new ship under the same name, and a ship left behind would go on
        // flying in the same world.
        sim::destroyVessel(v);
    }
    // The mean of an exponential wait at 0.5 per second, step included.
    EXPECT_NEAR(total / kTrials, 2.0, 0.35);
    // Five equally likely kinds would give about 40 of the 200 trials each; more than 20 is asked,
    // which leaves room for chance but catches a kind that is rarely or never picked.
    for (int k = 0; k < 5; k++) EXPECT_GT(kinds[k], kTrials / 10) << "kind " << k;
}

// The lifting parts the host still has, by name: airfoils by where they
// stand, control surfaces by their type and side.
std::set<std::string> LiftingParts(sim::Vessel* v) {
    // A set keeps one entry per name, so two parts that came out with the same name would count
    // once. The caller's check for 14 names guards against that.
    std::set<std::string> parts;
    for (const auto& a : v->airfoils) {
        const VECTOR3 r = a->ref;
        // The order of these tests matters. Alignment is looked at first, then a position far
        // forward (z above 20), then height (y above 4); whatever is left is a main wing, told
        // apart by the sign of x.
        if (a->align == LIFT_HORIZONTAL)
            parts.insert("horizontal");
        else if (r.z > 20)
            parts.insert("canard");
        else if (r.y > 4)
            parts.insert(r.x < 0 ? "left winglet" : r.x > 0 ? "right winglet" : "body");
        else
            parts.insert(r.x < 0 ? "left wing" : "right wing");
    }
    for (const auto& c : v->ctrlSurfaces) {
        // A surface exactly on the centre line gets no side, so its name is the bare type, such as
        // "rudder".
        const char* side = c->ref.x < 0 ? "left " : c->ref.x > 0 ? "right " : "";
        const char* type = c->type == AIRCTRL_ELEVATOR  ? "elevator"
                           : c->type == AIRCTRL_RUDDER  ? "rudder"
                           : c->type == AIRCTRL_AILERON ? "aileron"
                                                        : "trim";
        parts.insert(std::string(side) + type);
    }
    return parts;
}

// The parts of `before` that `after` lacks, as one text.
std::string Gone(const std::set<std::string>& before, const std::set<std::string>& after) {
    // The set is sorted, so the names come out in alphabetical order and the expected texts must
    // list them that way. Parts found in `after` alone are not reported, and the text is empty
    // when nothing was lost.
    std::string gone;
    for (const std::string& p : before)
        if (!after.count(p)) gone += (gone.empty() ? "" : ", ") + p;
    return gone;
}

// A seed of the standard generator whose first draw picks this failure kind.
unsigned SeedForKind(int kind) {
    // The search has no upper bound, so kind must lie between 0 and 4; another value would match
    // no remainder of 5. Trying seeds, rather than storing known ones, keeps the tests independent
    // of how a platform's rand() works. The successful try has used up the first draw, so the
    // caller must seed again with the result.
    for (unsigned seed = 1;; seed++) {
        std::srand(seed);
        if (std::rand() % 5 == kind) return seed;
    }
}

TEST_F(DovraneTest, EachFailureTakesItsPartsAndSaysSo) {
    // Every ship starts with seven airfoils and seven surfaces. A wing takes one airfoil and two
    // surfaces with it (6 and 5 left), an elevon two surfaces (7 and 5), the canard one airfoil (6
    // and 7).
    const struct {
        int kind;
        const char* message;
        int airfoilsLeft, surfacesLeft;
        DovraneDamage::Structure structure;
        const char* gone;  // the parts the host no longer has, by name
    } kCases[] = {
        {0, "Left wing Broken", 6, 5, DovraneDamage::kLeftWing, "left wing, right aileron, right elevator"},
        {1, "Right wing Broken", 6, 5, DovraneDamage::kRightWing, "left aileron, left elevator, right wing"},
        {2, "Left Elevon Broken", 7, 5, DovraneDamage::kLeftElevon, "right aileron, right elevator"},
        {3, "Right Elevon Broken", 7, 5, DovraneDamage::kRightElevon, "left aileron, left elevator"},
        {4, "Canard Broken", 6, 7, DovraneDamage::kCanard, "canard"},
    };
    for (const auto& c : kCases) {
        // With the gear down this pressure would also tear it off, and that failure writes its own
        // text to the debug line checked below.
        sim::Vessel* v = MakeFlying("DV", 8000, 250, 0, {"GEAR 0 0.0"});  // up, so it is not lost
        ASSERT_NE(v, nullptr);
        sim::pin(v, sim::FlightQty::DynPressure, 50001);
        const std::set<std::string> before = LiftingParts(v);
        ASSERT_EQ(before.size(), 14u);  // seven airfoils and seven surfaces, all named apart
        // The seed is set again right before the step, so that the ship's pick of a kind is the
        // first draw after it.
        std::srand(SeedForKind(c.kind));
        sim::queueRand(1.0);  // rate
        sim::queueRand(0.0);  // draw: fails
        sim::step(0.02);
        DovraneSubsystems* d = S(v);
        EXPECT_EQ(Gone(before, LiftingParts(v)), c.gone) << c.message;
        EXPECT_TRUE(d->Damage().Broken(c.structure)) << c.message;
        EXPECT_EQ(DebugLine(), c.message);
        EXPECT_EQ((int)v->airfoils.size(), c.airfoilsLeft) << c.message;
        EXPECT_EQ((int)v->ctrlSurfaces.size(), c.surfacesLeft) << c.message;
        // The light follows; a failure alone does not sound the master alarm,
        // but the pressure above 40000 Pa does.
        EXPECT_TRUE(d->Damage().Warned(DovraneDamage::kDynPressure));
        sim::destroyVessel(v);
    }
}

// Each limit probed just short of it and just past it, with the failure draws
// set to fail whenever a failure limit is passed: which warning lights come
// on, whether the gear is lost and whether a part breaks.
TEST_F(DovraneTest, WarningsAndLimitsSwitchJustPastTheirThresholds) {
    // The rows bracket each threshold: for pressure the light comes on between 39900 and 40100 and
    // parts break between 49900 and 50100. Lift load has the same limits upwards but much lower
    // ones downwards, about -12000 and -15000. With the gear down, its light comes on between
    // 17500 and 17700 and it is lost between 21900 and 22100; with the gear up, the same pressure
    // does nothing. Changing a limit in the module means moving the pair of rows around it.
    struct Case {
        const char* name;
        double q, liftLoad, hullTemp;
        bool gearDown;
        bool dynLight, liftLight, gearLight, overheatLight, gearLost, breaks;
    } kCases[] = {
        {"q 39900", 39900, 0, 288, false, false, false, false, false, false, false},
        {"q 40100", 40100, 0, 288, false, true, false, false, false, false, false},
        {"q 49900", 49900, 0, 288, false, true, false, false, false, false, false},
        {"q 50100", 50100, 0, 288, false, true, false, false, false, false, true},
        {"lift load 39900", 1000, 39900, 288, false, false, false, false, false, false, false},
        {"lift load 40100", 1000, 40100, 288, false, false, true, false, false, false, false},
        {"lift load 49900", 1000, 49900, 288, false, false, true, false, false, false, false},
        {"lift load 50100", 1000, 50100, 288, false, false, true, false, false, false, true},
        {"lift load -11900", 1000, -11900, 288, false, false, false, false, false, false, false},
        {"lift load -12100", 1000, -12100, 288, false, false, true, false, false, false, false},
        {"lift load -14900", 1000, -14900, 288, false, false, true, false, false, false, false},
        {"lift load -15100", 1000, -15100, 288, false, false, true, false, false, false, true},
        {"gear down, q 17500", 17500, 0, 288, true, false, false, false, false, false, false},
        {"gear down, q 17700", 17700, 0, 288, true, false, false, true, false, false, false},
        {"gear down, q 21900", 21900, 0, 288, true, false, false, true, false, false, false},
        {"gear down, q 22100", 22100, 0, 288, true, false, false, true, false, true, false},
        {"gear up, q 22100", 22100, 0, 288, false, false, false, false, false, false, false},
        {"hull 552 K", 1000, 0, 552, false, false, false, false, false, false, false},
        {"hull 553 K", 1000, 0, 553, false, false, false, false, true, false, false},
        {"hull 649.5 K", 1000, 0, 649.5, false, false, false, false, true, false, false},
        {"hull 650.5 K", 1000, 0, 650.5, false, false, false, false, true, false, true},
    };
    for (const Case& c : kCases) {
        char temp[32];
        std::snprintf(temp, sizeof(temp), "TEMP %g", c.hullTemp);
        sim::Vessel* v = MakeFlying("DV", 8000, 250, 0, {c.gearDown ? "GEAR 1 1.0" : "GEAR 0 0.0", temp});
        ASSERT_NE(v, nullptr);
        sim::pin(v, sim::FlightQty::DynPressure, c.q);
        sim::pin(v, sim::FlightQty::Lift, c.liftLoad * kLiftPerLoad);
        // Counted before the step, since a break is recognised below by the host having fewer
        // parts than this.
        const size_t parts = LiftingParts(v).size();
        // The same seed in every row means the kind of failure does not vary between them; this
        // test asks whether something breaks, not what.
        std::srand(1);
        sim::world().randQueue.clear();  // what an earlier case left undrawn
        sim::queueRand(1.0);             // rate
        sim::queueRand(0.0);             // draw: fails if a limit is passed
        sim::step(0.02);
        DovraneSubsystems* d = S(v);
        // The animation state is a double compared with a bool, so a light must stand at exactly 1
        // or 0; a value in between fails either way.
        EXPECT_EQ(Anim(v, d->Damage().LightAnimation(DovraneDamage::kDynPressureLight)), c.dynLight) << c.name;
        EXPECT_EQ(Anim(v, d->Damage().LightAnimation(DovraneDamage::kLiftLoadLight)), c.liftLight) << c.name;
        EXPECT_EQ(Anim(v, d->Damage().LightAnimation(DovraneDamage::kGearSpeedLight)), c.gearLight) << c.name;
        EXPECT_EQ(Anim(v, d->Damage().LightAnimation(DovraneDamage::kOverheatLight)), c.overheatLight) << c.name;
        // Touchdown point 0 is the nose point, and -1.7 is its height once the gear is lost. Rows
        // with the gear merely raised expect another value, so this tells a lost gear from a
        // retracted one.
        EXPECT_EQ(v->touchdown[0].y == -1.7, c.gearLost) << c.name << ": nose point at y = " << v->touchdown[0].y;
        EXPECT_EQ(LiftingParts(v).size() < parts, c.breaks) << c.name << ": debug line \"" << DebugLine() << "\"";
        sim::destroyVessel(v);
    }
}

TEST_F(DovraneTest, HotHullAloneRisksFailuresAndWarmHullOnlyLightsTheOverheatLight) {
    // 700 K is above the failure limit near 650 K, while the modest speed keeps pressure and lift
    // load out of the picture.
    sim::Vessel* hot = MakeFlying("DV-HOT", 8000, 100, 0, {"TEMP 700"});
    ASSERT_NE(hot, nullptr);
    std::srand(3);
    sim::queueRand(1.0);
    sim::queueRand(0.0);
    sim::step(0.02);
    EXPECT_TRUE(AnyFailure(S(hot)));
    // The hot ship has to go before the second half, where it could otherwise use up the values
    // queued for the warm one.
    sim::destroyVessel(hot);

    // 600 K lies between the overheat light at about 553 K and the failure limit at about 650 K.
    // The queued values would again produce a failure if the ship made a draw, so an intact ship
    // shows that the limit was not passed.
    sim::Vessel* warm = MakeFlying("DV-WARM", 8000, 100, 0, {"TEMP 600"});
    ASSERT_NE(warm, nullptr);
    sim::queueRand(1.0);
    sim::queueRand(0.0);
    sim::step(0.02);
    DovraneSubsystems* d = S(warm);
    EXPECT_FALSE(AnyFailure(d));
    EXPECT_TRUE(d->Damage().Warned(DovraneDamage::kOverheat));
    EXPECT_TRUE(d->Damage().MasterAlarm());
    EXPECT_EQ(Anim(warm, d->Damage().LightAnimation(DovraneDamage::kOverheatLight)), 1);
    EXPECT_EQ(Anim(warm, d->Damage().LightAnimation(DovraneDamage::kDynPressureLight)), 0);
    EXPECT_EQ(warm->airfoils.size(), 7u);
}

TEST_F(DovraneTest, GearDownAtSpeedWarnsThenIsLost) {
    sim::Vessel* v = MakeFlying("DV", 8000, 250);
    ASSERT_NE(v, nullptr);
    DovraneSubsystems* d = S(v);
    // 20000 Pa lies between the gear warning near 17600 and the loss near 22000; the later 23000
    // is past both, so the two stages show separately.
    sim::pin(v, sim::FlightQty::DynPressure, 20000);
    sim::step(0.02);
    EXPECT_TRUE(d->Damage().Warned(DovraneDamage::kGearSpeed));
    EXPECT_TRUE(d->Damage().MasterAlarm());
    EXPECT_FALSE(S(v)->Gear().Lost());
    EXPECT_EQ(Anim(v, d->Damage().LightAnimation(DovraneDamage::kGearSpeedLight)), 1);

    sim::pin(v, sim::FlightQty::DynPressure, 23000);
    sim::step(0.02);
    EXPECT_TRUE(S(v)->Gear().Lost());
    EXPECT_EQ(DebugLine(), "Gear Mechanism Broken");
    EXPECT_EQ(S(v)->Gear().Status(), 1);  // the code and the animation stay
    EXPECT_EQ(Anim(v, S(v)->Gear().Animation()), 1);
    // It stays on its belly, without steering, and the gear cannot move.
    for (int i = 0; i < 3; i++) sim::step(0.02);
    EXPECT_EQ(v->touchdown[0].y, -1.7);
    EXPECT_EQ(v->touchdown[2].x, 3.093);
    EXPECT_EQ(v->frictionLng, 0.4);
    EXPECT_FALSE(v->nosewheelSteering);
    sim::pressKey(OAPI_KEY_G);
    EXPECT_EQ(S(v)->Gear().Status(), 1);
}

TEST_F(DovraneTest, HardTouchdownCollapsesTheGearEvenWhenItIsUp) {
    for (const char* gear : {"GEAR 1 1.0", "GEAR 0 0.0"}) {
        sim::Vessel* v = MakeFlying("DV", 1000, 80, 3.5, {gear});
        ASSERT_NE(v, nullptr);
        // The pin reports ground contact although the ship is 1000 m up, so the next step sees a
        // touchdown at the sink rate given to MakeFlying, here 3.5 m/s.
        OnGround(v, true);
        sim::step(0.01);
        EXPECT_TRUE(S(v)->Gear().Lost()) << gear;
        EXPECT_EQ(DebugLine(), "Gear Collapsed due to impact") << gear;
        // An impact puts the gear position and its animation at 0 whichever way it started,
        // whereas loss through speed leaves them where they were.
        EXPECT_EQ(S(v)->Gear().Position(), 0) << gear;
        EXPECT_EQ(Anim(v, S(v)->Gear().Animation()), 0) << gear;
        EXPECT_EQ(v->touchdown[1].y, -1.7) << gear;
        sim::destroyVessel(v);
    }
    // A touchdown at 2.5 m/s is no harm.
    sim::Vessel* v = MakeFlying("DV", 1000, 80, 2.5);
    ASSERT_NE(v, nullptr);
    OnGround(v, true);
    sim::step(0.01);
    EXPECT_FALSE(S(v)->Gear().Lost());
}

TEST_F(DovraneTest, MasterAlarmResetClearsWarningsButKeepsDamageLights) {
    sim::Vessel* v = MakeFlying("DV", 8000, 250, 0, {"TEMP 600"});
    ASSERT_NE(v, nullptr);
    DovraneSubsystems* d = S(v);
    // One pin triggers three things: 50001 Pa is past the pressure light, the failure limit and,
    // with the gear down by default, the limit for losing the gear. The overheat warning comes
    // from the 600 K hull.
    sim::pin(v, sim::FlightQty::DynPressure, 50001);
    std::srand(SeedForKind(4));  // the canard
    sim::queueRand(1.0);
    sim::queueRand(0.0);
    sim::step(0.02);
    ASSERT_TRUE(d->Damage().Broken(DovraneDamage::kCanard) && d->Damage().Warned(DovraneDamage::kDynPressure) &&
                d->Damage().Warned(DovraneDamage::kOverheat) && S(v)->Gear().Lost());
    // Released before the click, so that the forced pressure cannot raise its warning again after
    // the reset.
    sim::unpin(v, sim::FlightQty::DynPressure);
    // No step is run between the click and the checks. The hull is still near 600 K, above the
    // overheat threshold, so another step could bring that warning back.
    EXPECT_TRUE(Click(v, DovraneAreas::kMasterAlarmReset));
    EXPECT_FALSE(d->Damage().MasterAlarm() || d->Damage().Warned(DovraneDamage::kDynPressure) ||
                 d->Damage().Warned(DovraneDamage::kOverheat) || d->Damage().Warned(DovraneDamage::kGearSpeed));
    EXPECT_EQ(Anim(v, d->Damage().LightAnimation(DovraneDamage::kMasterAlarmLight)), 0);
    EXPECT_EQ(Anim(v, d->Damage().LightAnimation(DovraneDamage::kDynPressureLight)), 0);
    EXPECT_EQ(Anim(v, d->Damage().LightAnimation(DovraneDamage::kOverheatLight)), 0);
    // The warning flag is cleared but the light stays on, because it also stands for the lost
    // gear; the canard light stays for the same reason.
    EXPECT_EQ(Anim(v, d->Damage().LightAnimation(DovraneDamage::kGearSpeedLight)), 1);  // the gear is lost
    EXPECT_EQ(Anim(v, d->Damage().LightAnimation(DovraneDamage::kCanardLight)), 1);
    EXPECT_TRUE(d->Damage().Broken(DovraneDamage::kCanard));
}

// Far above the air the hull only radiates, at half a black body's rate,
// into space at 0 K: dT/dt = -0.5 sigma T^4 / 2349, whose solution is
// T(t) = (T0^-3 + 3 a t)^(-1/3).
TEST_F(DovraneTest, HullCoolsInVacuumByRadiationAlone) {
    // At 2000 km and with no speed of its own the ship falls about 1 km in the 20 s, so it stays
    // far above the air throughout.
    sim::Vessel* v = MakeFlying("DV", 2000e3, 0, 0, {"TEMP 1000"});
    ASSERT_NE(v, nullptr);
    const double a = 0.5 * 5.6704e-8 / 2349, seconds = 20;
    Run(seconds, 0.02);
    // With a about 1.207e-11, 3at is 7.24e-10; added to 1000^-3 = 1e-9 it gives 1.724e-9, whose
    // power of -1/3 is the 833.95 K.
    const double want = std::pow(std::pow(1000.0, -3) + 3 * a * seconds, -1.0 / 3);  // 833.95 K
    // Within what steps of 0.02 s can follow the curve.
    EXPECT_NEAR(std::stod(Value(v, "TEMP")), want, 0.1) << "radiation alone gives " << want << " K";
}

TEST_F(DovraneTest, HullWarmsTowardsTheStagnationTemperatureInFastFlight) {
    sim::Vessel* v = MakeFlying("DV", 20000, 900);
    ASSERT_NE(v, nullptr);
    DovraneSubsystems* d = S(v);
    Run(5, 0.05);
    EXPECT_GT(d->Thermal().LastReynolds(), 0);
    EXPECT_GT(d->Thermal().HeatFlux(), 0);
    EXPECT_GT(d->Thermal().HullTemperature(), 288);
    // It warms towards the stagnation temperature of the air it meets, never
    // past it.
    const double mach = sim::flightQty(v, sim::FlightQty::Mach);
    const double gamma = sim::atmosphereConstants(sim::earthBody())->gamma;
    // The standard formula for a gas brought to rest without heat loss. With gamma 1.4 and Mach 3,
    // for example, the factor is 1 + 0.2 * 9 = 2.8, so air at 217 K would give about 608 K.
    const double t0 = sim::flightQty(v, sim::FlightQty::AtmTemperature) * (1 + (gamma - 1) / 2 * mach * mach);
    EXPECT_LT(d->Thermal().HullTemperature(), t0);
}

}  // namespace
