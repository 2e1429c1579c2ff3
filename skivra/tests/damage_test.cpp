// The Skivra's thermal and damage model: temperatures, heat and load
// failures, the gear, the warning latches, cabin air and the crash rule.
// oapiRand is pinned with queued values and rand with srand, so that every
// draw is known.
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "skivra_fixture.h"

namespace {

constexpr double kDt = 0.02;
constexpr double kLiftDivisor = 190;

class SkivraDamageTest : public SkivraTest {
protected:
    static void QueueRand(double value, int count) {
        for (int i = 0; i < count; i++) sim::queueRand(value);
    }
    static int Calls(sim::Vessel* v, const std::string& op) {
        int n = 0;
        for (const sim::Call& c : v->calls) n += c.op == op;
        return n;
    }
    // A seed whose first draws of rand() % m are the given values.
    static unsigned SeedFor(std::vector<int> draws, int m) {
        for (unsigned seed = 1;; seed++) {
            srand(seed);
            bool ok = true;
            for (int d : draws) ok = ok && rand() % m == d;
            if (ok) return seed;
        }
    }
    static void StepAt(double dt = kDt) { sim::step(dt); }
};

TEST_F(SkivraDamageTest, TemperaturesFollowTheHeatAndRadiationLaw) {
    sim::Vessel* v = InOrbit("SK", {"TEMP 1000", "BTEMP 900", "TTEMP 800", "WTEMP 700"});
    ASSERT_NE(v, nullptr);
    sim::pin(v, sim::FlightQty::Altitude, 60000);
    sim::pin(v, sim::FlightQty::Mach, 5);
    sim::pin(v, sim::FlightQty::AtmTemperature, 250);
    sim::pin(v, sim::FlightQty::AOA, 0.3);
    Skivra* s = S(v);
    StepAt();
    // The step's own airfoils gave the Reynolds number the model used.
    double re = s->hull.LastReynolds();
    double t0 = 250 * (1 + 0.2 * 25), h0 = std::pow(re, 0.8) * 0.023 * 0.9;
    struct Expect {
        double before, c, emissivity, after;
    } e[4] = {
        {1000, h0 * 0.0161 / 5 / 1.3, 0.9, s->hull.Temperature(HullSurface::kFuselage)},
        {900, h0 * 0.03 / 10 * 1.3, 0.9, s->hull.Temperature(HullSurface::kHeatShield)},
        {800, h0 * 0.0161 / 5 / 1.3, 0.9, s->hull.Temperature(HullSurface::kTop)},
        {700, h0 * 0.0175 / 5 / 1.3, 0.5, s->hull.Temperature(HullSurface::kWing)},
    };
    for (const Expect& x : e) {
        double t = x.before + ((t0 - x.before) * x.c * kDt -
                               x.emissivity * 5.6704e-8 * kDt * (std::pow(x.before, 4) - std::pow(250.0, 4))) / 2349;
        EXPECT_NEAR(x.after, t, 1e-9) << x.before;
    }
    // Above 157 km the air counts as 240 K.
    sim::pin(v, sim::FlightQty::Altitude, 200000);
    sim::pin(v, sim::FlightQty::Mach, 0);
    s->hull.HoldTemperature(HullSurface::kFuselage, 240);
    StepAt();
    EXPECT_NEAR(s->hull.Temperature(HullSurface::kFuselage), 240, 1e-9);
}

// Temperature reached from t0 after a time under dT/dt = -a (T^4 - b^4), by
// its closed form: G(T) = (ln((T - b) / (T + b)) - 2 atan(T / b)) / (4 b^3)
// falls by a t; G grows with T, so halving the interval finds T.
double RadiatedTo(double t0, double a, double b, double seconds) {
    auto g = [b](double t) { return (std::log((t - b) / (t + b)) - 2 * std::atan(t / b)) / (4 * b * b * b); };
    const double target = g(t0) - a * seconds;
    double lo = b * (1 + 1e-12), hi = t0;
    for (int i = 0; i < 200; i++) {
        double mid = (lo + hi) / 2;
        (g(mid) < target ? lo : hi) = mid;
    }
    return lo;
}

// Far above the air every surface only radiates, towards the 240 K the model
// takes above 157 km, at its own emissivity: 0.9, and 0.5 for the wing.
TEST_F(SkivraDamageTest, SurfacesCoolInVacuumByRadiationAlone) {
    sim::Vessel* v = MakeSkivra("SK", {"STATUS Orbiting Earth", "RPOS 8000000 0 0", "RVEL 0 0 7058", "TEMP 1000",
                                       "BTEMP 900", "TTEMP 800", "WTEMP 1000"});
    ASSERT_NE(v, nullptr);
    const double seconds = 10;
    Run(seconds, kDt);
    const struct {
        const char* key;
        double start, emissivity;
    } kSurfaces[] = {{"TEMP", 1000, 0.9}, {"BTEMP", 900, 0.9}, {"TTEMP", 800, 0.9}, {"WTEMP", 1000, 0.5}};
    for (const auto& c : kSurfaces) {
        const double want = RadiatedTo(c.start, c.emissivity * 5.6704e-8 / 2349, 240, seconds);
        // Within what steps of 0.02 s can follow the curve.
        EXPECT_NEAR(std::stod(Value(v, c.key)), want, 0.15) << c.key << ": radiation alone gives " << want << " K";
    }
}

TEST_F(SkivraDamageTest, HeatBreachIsCertainAfterFifteenSecondsAboveTheLimit) {
    sim::Vessel* v = InOrbit("SK", {"TEMP 1600"});
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    QueueRand(0.9999, 5000);
    // Radiation cools the hull by some kelvin a step: it is held at 1600 K.
    auto hotStep = [&] {
        s->hull.HoldTemperature(HullSurface::kFuselage, 1600);
        StepAt();
    };
    while (sim::world().simt < 14.9) hotStep();
    EXPECT_FALSE(s->hull.Damage().hullBreached);
    EXPECT_NEAR(s->hull.HeatTime(HullSurface::kFuselage), 14.9, 0.021);
    EXPECT_TRUE(s->hull.Warnings().overheat);
    EXPECT_TRUE(s->hull.Warnings().masterAlarm);
    EXPECT_EQ(Anim(v, s->anim.lightOverheat), 1);
    while (sim::world().simt < 15.05) hotStep();
    EXPECT_TRUE(s->hull.Damage().hullBreached);
    EXPECT_STREQ(s->statusLine, "Fuselage Breach Due to Excessive Heat");
    // Every later step repeats it.
    s->statusLine[0] = '\0';
    hotStep();
    EXPECT_STREQ(s->statusLine, "Fuselage Breach Due to Excessive Heat");
    EXPECT_EQ(Anim(v, s->anim.lightHullBreach), 1);
}

TEST_F(SkivraDamageTest, HeatTimeStartsAgainAtOrBelowTheLimit) {
    struct Case {
        double temp, heatTimeAfter;
    } cases[] = {{1500, 0}, {1499, 0}, {1500.5, 10 + kDt}};
    int n = 0;
    for (const Case& c : cases) {
        sim::Vessel* v = InOrbit("SK-" + std::to_string(n++));
        ASSERT_NE(v, nullptr);
        S(v)->hull.HoldTemperature(HullSurface::kHeatShield, c.temp);
        S(v)->hull.HoldHeatTime(HullSurface::kHeatShield, 10);
        QueueRand(0.9999, 4);
        StepAt();
        EXPECT_NEAR(S(v)->hull.HeatTime(HullSurface::kHeatShield), c.heatTimeAfter, 1e-12) << c.temp;
        EXPECT_FALSE(S(v)->hull.Damage().hullBreached);
    }
}

TEST_F(SkivraDamageTest, HotWingsFailAgainEachStepWithNothingDeletedTwice) {
    sim::Vessel* v = InOrbit("SK", {"WTEMP 1600"});
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    s->hull.HoldHeatTime(HullSurface::kWing, 20);  // failure certain
    sim::setCallLog(1000);
    size_t airfoils = v->airfoils.size(), surfaces = v->ctrlSurfaces.size();
    unsigned seed = SeedFor({1, 1, 0, 1, 0}, 2);  // right, right, left, right, left
    srand(seed);
    const char* expected[5] = {"Right Wing Broken Due to Excessive Heat", "Right Wing Broken Due to Excessive Heat",
                               "Left Wing Broken Due to Excessive Heat", "Right Wing Broken Due to Excessive Heat",
                               "Left Wing Broken Due to Excessive Heat"};
    for (int k = 0; k < 5; k++) {
        StepAt();
        EXPECT_STREQ(s->statusLine, expected[k]) << k;
        if (k == 0) {
            EXPECT_TRUE(s->hull.Damage().rightWingBroken && s->hull.Damage().rightElevonBroken);
            EXPECT_FALSE(s->hull.Damage().leftWingBroken || s->hull.Damage().leftElevonBroken);
            EXPECT_EQ(s->surfaces.WingAirfoil(false), nullptr);
            EXPECT_EQ(s->surfaces.Aileron(true), nullptr);
            EXPECT_EQ(s->surfaces.Elevator(true), nullptr);
            EXPECT_NE(s->surfaces.Aileron(false), nullptr);
        }
    }
    EXPECT_TRUE(s->hull.Damage().leftWingBroken && s->hull.Damage().rightWingBroken);
    EXPECT_EQ(v->airfoils.size(), airfoils - 2);
    EXPECT_EQ(v->ctrlSurfaces.size(), surfaces - 4);
    EXPECT_EQ(Calls(v, "DelAnimation"), 4);
    EXPECT_EQ(Anim(v, s->anim.lightLeftWing), 1);
    EXPECT_EQ(Anim(v, s->anim.lightRightElevon), 1);
}

TEST_F(SkivraDamageTest, LoadFailureRatesAtTheirEdges) {
    // Lift load 22000 with q 50000 gives 0.1 per second; q 80000 with the
    // lift load within its limits gives 0.05 per second.
    struct Case {
        double liftLoad, q, rate;
    } cases[] = {{22000, 50000, 0.1}, {0, 80000, 0.05}, {-17000, 0, 0.1}};
    const char* kinds[5] = {"Left Elevon Broken", "Right Elevon Broken", "Left Elevon Broken", "Right Elevon Broken",
                            "lifting Body Broken"};
    int n = 0;
    for (const Case& c : cases) {
        double chance = 1 - std::exp(-c.rate * kDt);
        for (bool fails : {false, true}) {
            sim::Vessel* v = InOrbit("SK-" + std::to_string(n++));
            ASSERT_NE(v, nullptr);
            sim::pin(v, sim::FlightQty::Lift, c.liftLoad * kLiftDivisor);
            sim::pin(v, sim::FlightQty::DynPressure, c.q);
            QueueRand(0.5, 3);  // cabin air, one draw a member
            sim::queueRand(fails ? chance * 0.999 : chance * 1.001);
            unsigned seed = 1000 + n;
            srand(seed);
            int kind = rand() % 5;
            srand(seed);
            StepAt();
            if (!fails) {
                EXPECT_STREQ(S(v)->statusLine, "") << c.liftLoad << " " << c.q;
                sim::destroyVessel(v);
                continue;
            }
            EXPECT_STREQ(S(v)->statusLine, kinds[kind]) << c.liftLoad << " " << c.q << " kind " << kind;
            EXPECT_TRUE(S(v)->hull.Warnings().masterAlarm);
            EXPECT_EQ(S(v)->hull.Damage().leftWingBroken, kind == 0);
            EXPECT_EQ(S(v)->hull.Damage().rightWingBroken, kind == 1);
            sim::destroyVessel(v);  // the next case draws alone
        }
    }
}

// Each limit probed just short of it and just past it, with the failure draw
// set to fail whenever a failure limit is passed: which warning lights come
// on, whether the gear is lost and whether a failure is reported.
TEST_F(SkivraDamageTest, WarningsAndLimitsSwitchJustPastTheirThresholds) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        double q, liftLoad;
        bool dynLight, liftLight, gearLight, overheatLight, gearLost, breaks;
    } kCases[] = {
        {"q 59900", {}, 59900, 0, false, false, false, false, false, false},
        {"q 60100", {}, 60100, 0, true, false, false, false, false, false},
        {"q 74900", {}, 74900, 0, true, false, false, false, false, false},
        {"q 75100", {}, 75100, 0, true, false, false, false, false, true},
        {"lift load 15900", {}, 0, 15900, false, false, false, false, false, false},
        {"lift load 16100", {}, 0, 16100, false, true, false, false, false, false},
        {"lift load 19900", {}, 0, 19900, false, true, false, false, false, false},
        {"lift load 20100", {}, 0, 20100, false, true, false, false, false, true},
        {"lift load -11900", {}, 0, -11900, false, false, false, false, false, false},
        {"lift load -12100", {}, 0, -12100, false, true, false, false, false, false},
        {"lift load -14900", {}, 0, -14900, false, true, false, false, false, false},
        {"lift load -15100", {}, 0, -15100, false, true, false, false, false, true},
        {"gear down, q 47900", {"GEAR 1 1.0"}, 47900, 0, false, false, false, false, false, false},
        {"gear down, q 48100", {"GEAR 1 1.0"}, 48100, 0, false, false, true, false, false, false},
        {"gear down, q 59900", {"GEAR 1 1.0"}, 59900, 0, false, false, true, false, false, false},
        {"gear down, q 60100", {"GEAR 1 1.0"}, 60100, 0, true, false, true, false, true, false},
        {"fuselage 1424 K", {"TEMP 1424"}, 0, 0, false, false, false, false, false, false},
        {"fuselage 1426 K", {"TEMP 1426"}, 0, 0, false, false, false, true, false, false},
        {"heat shield 1424 K", {"BTEMP 1424"}, 0, 0, false, false, false, false, false, false},
        {"heat shield 1426 K", {"BTEMP 1426"}, 0, 0, false, false, false, true, false, false},
        {"upper fuselage 1424 K", {"TTEMP 1424"}, 0, 0, false, false, false, false, false, false},
        {"upper fuselage 1426 K", {"TTEMP 1426"}, 0, 0, false, false, false, true, false, false},
        {"wing 1424 K", {"WTEMP 1424"}, 0, 0, false, false, false, false, false, false},
        {"wing 1426 K", {"WTEMP 1426"}, 0, 0, false, false, false, true, false, false},
    };
    for (const Case& c : kCases) {
        std::vector<std::string> lines = {"GEAR 0 0.0"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        sim::Vessel* v = InOrbit("SK", lines);
        ASSERT_NE(v, nullptr);
        sim::setFocus(v);
        sim::pin(v, sim::FlightQty::DynPressure, c.q);
        sim::pin(v, sim::FlightQty::Lift, c.liftLoad * kLiftDivisor);
        sim::world().randQueue.clear();  // what an earlier case left undrawn
        QueueRand(0.5, 3);               // cabin air, one draw a member: nobody dies
        sim::queueRand(0.0);             // the load failure draw: fails if a limit is passed
        srand(1);
        StepAt();
        Skivra* s = S(v);
        EXPECT_EQ(Anim(v, s->anim.lightDynPressure), c.dynLight) << c.name;
        EXPECT_EQ(Anim(v, s->anim.lightLiftLoad), c.liftLight) << c.name;
        EXPECT_EQ(Anim(v, s->anim.lightGearSpeed), c.gearLight) << c.name;
        EXPECT_EQ(Anim(v, s->anim.lightOverheat), c.overheatLight) << c.name;
        // Down and not lost, it stands on its wheels; up or lost, on its belly.
        const bool gearDown = std::find(lines.begin(), lines.end(), "GEAR 1 1.0") != lines.end();
        EXPECT_EQ(v->touchdown[0].y == -1.185, !gearDown || c.gearLost)
            << c.name << ": nose point at y = " << v->touchdown[0].y;
        const std::string status = sim::world().debugString;
        EXPECT_EQ(!status.empty(), c.breaks) << c.name << ": status line \"" << status << "\"";
        sim::destroyVessel(v);
    }
}

TEST_F(SkivraDamageTest, LeftWingAfterItsElevonDeletesTheAirfoilOnlyAndHidesTheElevon) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    sim::setCallLog(1000);
    sim::createVisual(v);
    sim::pin(v, sim::FlightQty::DynPressure, 200000);
    QueueRand(0, 20);  // a failure every step
    srand(SeedFor({2, 0}, 5));                           // left elevon, then left wing
    StepAt();
    EXPECT_STREQ(s->statusLine, "Left Elevon Broken");
    EXPECT_EQ(s->surfaces.Aileron(false), nullptr);
    size_t surfaces = v->ctrlSurfaces.size();
    StepAt();
    EXPECT_STREQ(s->statusLine, "Left wing Broken");
    EXPECT_EQ(s->surfaces.WingAirfoil(true), nullptr);
    EXPECT_EQ(v->ctrlSurfaces.size(), surfaces);
    EXPECT_EQ(Calls(v, "DelAnimation"), 2);
    // The elevon's mesh group is hidden: not among the groups drawn.
    EXPECT_TRUE(oapiMeshGroup(s->mainMesh, 11)->UsrFlag & 0x2);
    EXPECT_FALSE(oapiMeshGroup(s->mainMesh, 12)->UsrFlag & 0x2);
    std::vector<UINT> drawn = sim::drawnGroups(v, 0);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 11u), 0);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 12u), 1);
}

TEST_F(SkivraDamageTest, BreachDisturbanceStaysWithinTheVesselsSize) {
    sim::Vessel* v = InOrbit("SK", {"COG 1.5"});
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    s->hull.HoldHullBreached();
    sim::pin(v, sim::FlightQty::DynPressure, 200000);
    // Seeds whose first draw picks the lifting body (kind 4); the second is
    // the disturbance's.
    int checked = 0;
    for (unsigned seed = 1; checked < 4; seed++) {
        srand(seed);
        if (rand() % 5 != 4) continue;
        int k = rand() % 32768;
        srand(seed);
        QueueRand(0, 4);
        StepAt();
        const sim::Airfoil* body = v->airfoils[0].get();
        EXPECT_NEAR(body->ref.x, 18.5 * k / 32767.0, 1e-9) << seed;
        EXPECT_LE(body->ref.x, 18.5);
        EXPECT_EQ(body->ref.z, 1.5);
        EXPECT_EQ(body->S, 1);
        EXPECT_STREQ(s->statusLine, "lifting Body Broken");
        checked++;
    }
}

TEST_F(SkivraDamageTest, GearDownAtHighDynamicPressureIsLostWithoutAMessage) {
    sim::Vessel* v = InOrbit("SK", {"GEAR 1 1.0"});
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    sim::pin(v, sim::FlightQty::DynPressure, 61000);
    StepAt();
    EXPECT_TRUE(s->gear.Collapsed());
    EXPECT_TRUE(s->hull.Warnings().gearSpeed);
    EXPECT_EQ(s->gear.Status(), 1);
    EXPECT_EQ(v->touchdown[0].y, -1.185);
    EXPECT_FALSE(v->nosewheelSteering);
    EXPECT_STREQ(s->statusLine, "");
    EXPECT_EQ(Anim(v, s->anim.lightGearSpeed), 1);
    // The gear stays lost, and commands are refused.
    sim::unpin(v, sim::FlightQty::DynPressure);
    sim::setFocus(v);
    sim::pressKey(OAPI_KEY_G);
    StepAt();
    EXPECT_EQ(s->gear.Status(), 1);
    EXPECT_EQ(v->touchdown[0].y, -1.185);
}

TEST_F(SkivraDamageTest, HardTouchdownsCollapseTheGearAndTooHardOnesKillTheCrew) {
    struct Case {
        double sinkRate;
        const char* status;
        bool crewDead;
    } cases[] = {{-3, "", false}, {-5, "Gear Collapsed", false}, {-7, "Oooh no ! Crash - All crew aboard killed", true}};
    int n = 0;
    for (const Case& c : cases) {
        sim::Vessel* v = InOrbit("SK-" + std::to_string(n++));  // gear up
        ASSERT_NE(v, nullptr);
        Skivra* s = S(v);
        v->rpos = _V(sim::kEarthRadius + 1000, 0, 0);
        v->rvel = _V(c.sinkRate + 9.81 * kDt / 2, 0, 0);  // the step's gravity brings it to the rate
        StepAt();  // still in the air: the sink rate is recorded
        sim::Vessel* same = v;
        OnGround(same, true);
        v->rvel = _V(c.sinkRate, 0, 0);
        StepAt();
        EXPECT_STREQ(s->statusLine, c.status) << c.sinkRate;
        EXPECT_EQ(s->gear.Collapsed(), c.sinkRate < -4);
        for (int slot = 0; slot < 3; slot++) EXPECT_EQ(s->crew.Roster().members[slot].pulse == 0, c.crewDead) << c.sinkRate;
        if (c.sinkRate < -4) {
            EXPECT_EQ(s->gear.Position(), 0);
            EXPECT_EQ(v->touchdown[1].y, -1.185);
        }
    }
}

TEST_F(SkivraDamageTest, MasterAlarmResetClearsWarningsButNotDamage) {
    sim::Vessel* v = InOrbit("SK");
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    // With the alarm clear nothing changes, even with a warning latched.
    s->hull.HoldDynPressureWarning();
    v->iface->SetAnimation(s->anim.lightDynPressure, 1);
    Click(v, SkivraAreas::kMasterAlarmReset);
    EXPECT_TRUE(s->hull.Warnings().dynPressure);
    EXPECT_EQ(Anim(v, s->anim.lightDynPressure), 1);

    sim::pin(v, sim::FlightQty::DynPressure, 61000);
    s->hull.HoldLeftWingBroken();
    StepAt();
    sim::unpin(v, sim::FlightQty::DynPressure);
    StepAt();
    EXPECT_TRUE(s->hull.Warnings().masterAlarm);
    EXPECT_EQ(Anim(v, s->anim.lightMasterAlarm), 1);
    Click(v, SkivraAreas::kMasterAlarmReset);
    EXPECT_FALSE(s->hull.Warnings().masterAlarm);
    EXPECT_FALSE(s->hull.Warnings().dynPressure);
    EXPECT_EQ(Anim(v, s->anim.lightMasterAlarm), 0);
    EXPECT_EQ(Anim(v, s->anim.lightDynPressure), 0);
    EXPECT_EQ(Anim(v, s->anim.lightLeftWing), 1);
    // A condition that still holds latches again.
    sim::pin(v, sim::FlightQty::DynPressure, 61000);
    StepAt();
    EXPECT_TRUE(s->hull.Warnings().dynPressure);
}

// Each living member uses 2.1e-6 of the reserve a second; the dead use none.
TEST_F(SkivraDamageTest, CabinAirIsUsedByEachLivingMember) {
    const struct {
        const char* name;
        std::vector<std::string> crew;
        int living;
    } kCases[] = {
        {"the default crew", {}, 3},
        {"two aboard", {"UMMUCREW Capt-Oren_Vale-41-65-74", "UMMUCREW Eng-Mira_Calloway-27-67-55"}, 2},
        {"two aboard, one dead", {"UMMUCREW Capt-Oren_Vale-41-65-74", "UMMUCREW Eng-Mira_Calloway-27-0-55"}, 1},
    };
    const double seconds = 100;
    for (const auto& c : kCases) {
        std::vector<std::string> lines = {"AIR 10.5"};
        lines.insert(lines.end(), c.crew.begin(), c.crew.end());
        sim::Vessel* v = InOrbit("SK", lines);
        ASSERT_NE(v, nullptr);
        Run(seconds, kDt);
        EXPECT_NEAR(std::stod(Value(v, "AIR")), 10.5 - c.living * 2.1e-6 * seconds, 1e-7) << c.name;
        sim::destroyVessel(v);
    }
}

TEST_F(SkivraDamageTest, MembersDieOfAsphyxiationOnlyOnceTheAirIsGone) {
    sim::Vessel* v = InOrbit("SK", {"AIR -0.001", "UMMUCREW Capt-Oren_Vale-41-65-74", "UMMUCREW Eng-Mira_Calloway-27-67-55"});
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    ASSERT_EQ(s->crew.Roster().count, 2);
    // Each dies in a step with the chance 1 - exp(-1) = 0.632: a draw above
    // exp(-1) = 0.368 kills.
    for (double r : {0.37, 0.36}) sim::queueRand(r);
    StepAt();
    EXPECT_EQ(s->crew.Roster().members[0].pulse, 0);
    EXPECT_EQ(s->crew.Roster().members[1].pulse, 67);
    EXPECT_STREQ(s->crewMessage, "Oren Vale \" has died due to asphyxiation");
    for (double r : {0.99, 0.9}) sim::queueRand(r);
    StepAt();
    EXPECT_EQ(s->crew.Roster().members[1].pulse, 0);
    EXPECT_STREQ(s->crewMessage, "Mira Calloway \" has died due to asphyxiation");
    // Only the living use up air.
    double air = s->cabinAir.Reserve();
    StepAt();
    EXPECT_EQ(s->cabinAir.Reserve(), air);
}

}  // namespace
