// The Dovrane's damage model: structural failures, gear loss, warning lights
// and the hull temperature.
#include <cmath>
#include <cstdlib>

#include "DovraneTest.h"

namespace {

constexpr double kLiftPerLoad = 190;  // lift (N) per unit of lift load

bool AnyFailure(const Dovrane* d) {
    return d->leftWingBroken || d->rightWingBroken || d->leftElevonBroken || d->rightElevonBroken || d->canardBroken;
}

TEST_F(DovraneTest, LiftLoadBeyondTheLimitBreaksSomethingWithinAboutTwoSeconds) {
    std::srand(7);
    sim::seedRandom(11);
    constexpr int kTrials = 200;
    constexpr double kDt = 0.05;
    double total = 0;
    int kinds[5] = {};
    for (int t = 0; t < kTrials; t++) {
        sim::Vessel* v = MakeFlying("DV", 8000, 250);
        ASSERT_NE(v, nullptr);
        sim::pin(v, sim::FlightQty::Lift, 60000 * kLiftPerLoad);
        Dovrane* d = D(v);
        int steps = 0;
        while (!AnyFailure(d) && steps < 2000) {
            sim::step(kDt);
            steps++;
        }
        ASSERT_TRUE(AnyFailure(d));
        total += steps * kDt;
        kinds[0] += d->leftWingBroken;
        kinds[1] += d->rightWingBroken && !d->leftWingBroken;
        kinds[2] += d->leftElevonBroken && !d->leftWingBroken;
        kinds[3] += d->rightElevonBroken && !d->rightWingBroken;
        kinds[4] += d->canardBroken;
        sim::destroyVessel(v);
    }
    // The mean of an exponential wait at 0.5 per second, step included.
    EXPECT_NEAR(total / kTrials, 2.0, 0.35);
    for (int k = 0; k < 5; k++) EXPECT_GT(kinds[k], kTrials / 10) << "kind " << k;
}

// A seed of the standard generator whose first draw picks this failure kind.
unsigned SeedForKind(int kind) {
    for (unsigned seed = 1;; seed++) {
        std::srand(seed);
        if (std::rand() % 5 == kind) return seed;
    }
}

TEST_F(DovraneTest, EachFailureTakesItsPartsAndSaysSo) {
    const struct {
        int kind;
        const char* message;
        int airfoilsLeft, surfacesLeft;
        bool Dovrane::*flag;
    } kCases[] = {
        {0, "Left wing Broken", 6, 5, &Dovrane::leftWingBroken},
        {1, "Right wing Broken", 6, 5, &Dovrane::rightWingBroken},
        {2, "Left Elevon Broken", 7, 5, &Dovrane::leftElevonBroken},
        {3, "Right Elevon Broken", 7, 5, &Dovrane::rightElevonBroken},
        {4, "Canard Broken", 6, 7, &Dovrane::canardBroken},
    };
    for (const auto& c : kCases) {
        sim::Vessel* v = MakeFlying("DV", 8000, 250, 0, {"GEAR 0 0.0"});  // up, so it is not lost
        ASSERT_NE(v, nullptr);
        sim::pin(v, sim::FlightQty::DynPressure, 50001);
        std::srand(SeedForKind(c.kind));
        sim::queueRand(1.0);  // rate
        sim::queueRand(0.0);  // draw: fails
        sim::step(0.02);
        Dovrane* d = D(v);
        EXPECT_TRUE(d->*c.flag) << c.message;
        EXPECT_EQ(DebugLine(), c.message);
        EXPECT_EQ((int)v->airfoils.size(), c.airfoilsLeft) << c.message;
        EXPECT_EQ((int)v->ctrlSurfaces.size(), c.surfacesLeft) << c.message;
        // The light follows; a failure alone does not sound the master alarm,
        // but the pressure above 40000 Pa does.
        EXPECT_TRUE(d->dynPressureWarning);
        sim::destroyVessel(v);
    }
}

TEST_F(DovraneTest, HotHullAloneRisksFailuresAndWarmHullOnlyLightsTheOverheatLight) {
    sim::Vessel* hot = MakeFlying("DV-HOT", 8000, 100, 0, {"TEMP 700"});
    ASSERT_NE(hot, nullptr);
    std::srand(3);
    sim::queueRand(1.0);
    sim::queueRand(0.0);
    sim::step(0.02);
    EXPECT_TRUE(AnyFailure(D(hot)));
    sim::destroyVessel(hot);

    sim::Vessel* warm = MakeFlying("DV-WARM", 8000, 100, 0, {"TEMP 600"});
    ASSERT_NE(warm, nullptr);
    sim::queueRand(1.0);
    sim::queueRand(0.0);
    sim::step(0.02);
    Dovrane* d = D(warm);
    EXPECT_FALSE(AnyFailure(d));
    EXPECT_TRUE(d->overheatWarning);
    EXPECT_TRUE(d->masterAlarm);
    EXPECT_EQ(Anim(warm, d->animLightOverheat), 1);
    EXPECT_EQ(Anim(warm, d->animLightDynPressure), 0);
    EXPECT_EQ(warm->airfoils.size(), 7u);
}

TEST_F(DovraneTest, GearDownAtSpeedWarnsThenIsLost) {
    sim::Vessel* v = MakeFlying("DV", 8000, 250);
    ASSERT_NE(v, nullptr);
    Dovrane* d = D(v);
    sim::pin(v, sim::FlightQty::DynPressure, 20000);
    sim::step(0.02);
    EXPECT_TRUE(d->gearSpeedWarning);
    EXPECT_TRUE(d->masterAlarm);
    EXPECT_FALSE(d->gearCollapsed);
    EXPECT_EQ(Anim(v, d->animLightGearSpeed), 1);

    sim::pin(v, sim::FlightQty::DynPressure, 23000);
    sim::step(0.02);
    EXPECT_TRUE(d->gearCollapsed);
    EXPECT_EQ(DebugLine(), "Gear Mechanism Broken");
    EXPECT_EQ(d->gearStatus, 1);  // the code and the animation stay
    EXPECT_EQ(Anim(v, d->animGear), 1);
    // It stays on its belly, without steering, and the gear cannot move.
    for (int i = 0; i < 3; i++) sim::step(0.02);
    EXPECT_EQ(v->touchdown[0].y, -1.7);
    EXPECT_EQ(v->touchdown[2].x, 3.093);
    EXPECT_EQ(v->frictionLng, 0.4);
    EXPECT_FALSE(v->nosewheelSteering);
    sim::pressKey(OAPI_KEY_G);
    EXPECT_EQ(d->gearStatus, 1);
}

TEST_F(DovraneTest, HardTouchdownCollapsesTheGearEvenWhenItIsUp) {
    for (const char* gear : {"GEAR 1 1.0", "GEAR 0 0.0"}) {
        sim::Vessel* v = MakeFlying("DV", 1000, 80, 3.5, {gear});
        ASSERT_NE(v, nullptr);
        OnGround(v, true);
        sim::step(0.01);
        Dovrane* d = D(v);
        EXPECT_TRUE(d->gearCollapsed) << gear;
        EXPECT_EQ(DebugLine(), "Gear Collapsed due to impact") << gear;
        EXPECT_EQ(d->gearProc, 0) << gear;
        EXPECT_EQ(Anim(v, d->animGear), 0) << gear;
        EXPECT_EQ(v->touchdown[1].y, -1.7) << gear;
        sim::destroyVessel(v);
    }
    // A touchdown at 2.5 m/s is no harm.
    sim::Vessel* v = MakeFlying("DV", 1000, 80, 2.5);
    ASSERT_NE(v, nullptr);
    OnGround(v, true);
    sim::step(0.01);
    EXPECT_FALSE(D(v)->gearCollapsed);
}

TEST_F(DovraneTest, MasterAlarmResetClearsWarningsButKeepsDamageLights) {
    sim::Vessel* v = MakeFlying("DV", 8000, 250, 0, {"TEMP 600"});
    ASSERT_NE(v, nullptr);
    Dovrane* d = D(v);
    sim::pin(v, sim::FlightQty::DynPressure, 50001);
    std::srand(SeedForKind(4));  // the canard
    sim::queueRand(1.0);
    sim::queueRand(0.0);
    sim::step(0.02);
    ASSERT_TRUE(d->canardBroken && d->dynPressureWarning && d->overheatWarning && d->gearCollapsed);
    sim::unpin(v, sim::FlightQty::DynPressure);
    EXPECT_TRUE(Click(v, DovraneAreas::kMasterAlarmReset));
    EXPECT_FALSE(d->masterAlarm || d->dynPressureWarning || d->overheatWarning || d->gearSpeedWarning);
    EXPECT_EQ(Anim(v, d->animLightMasterAlarm), 0);
    EXPECT_EQ(Anim(v, d->animLightDynPressure), 0);
    EXPECT_EQ(Anim(v, d->animLightOverheat), 0);
    EXPECT_EQ(Anim(v, d->animLightGearSpeed), 1);  // the gear is lost
    EXPECT_EQ(Anim(v, d->animLightCanard), 1);
    EXPECT_TRUE(d->canardBroken);
}

TEST_F(DovraneTest, HullWarmsTowardsTheStagnationTemperatureInFastFlight) {
    sim::Vessel* v = MakeFlying("DV", 20000, 900);
    ASSERT_NE(v, nullptr);
    Dovrane* d = D(v);
    Run(5, 0.05);
    EXPECT_GT(d->lastReynolds, 0);
    EXPECT_GT(d->heatFlux, 0);
    EXPECT_GT(d->hullTemp, 288);
}

}  // namespace
