// The shared spaceplane pieces on their own: coefficient tables, two-position
// motion, steering arithmetic, speed-brake text and jettison arming.
#include <gtest/gtest.h>

#include <cmath>

#include "spaceplane/Airfoils.h"
#include "spaceplane/GroundSteering.h"
#include "spaceplane/HudMarks.h"
#include "spaceplane/Jettison.h"
#include "spaceplane/Text.h"
#include "spaceplane/TwoPosition.h"

namespace {

struct Coeff {
    double cl, cm, cd;
};

// Takes degrees for readable cases and converts to the radians the coefficient function expects.
// The vessel and context pointers are null, so the function must work from its numeric arguments
// alone.
Coeff Vertical(double deg, double mach = 0) {
    Coeff c{};
    VerticalAirfoilCoeff(nullptr, deg * PI / 180, mach, 1e6, nullptr, &c.cl, &c.cm, &c.cd);
    return c;
}

Coeff Horizontal(double deg, double mach = 0) {
    Coeff c{};
    HorizontalAirfoilCoeff(nullptr, deg * PI / 180, mach, 1e6, nullptr, &c.cl, &c.cm, &c.cd);
    return c;
}

// Apart from 0 and 7.5, the angles come in pairs of opposite sign whose cl and cm must also be
// opposite, so a slip on either side of the table shows.
TEST(AirfoilCoeff, VerticalTableInterpolatesAndExtendsTheOuterSegments) {
    struct Case {
        double aoa, cl, cm;
    } cases[] = {
        {5, 0.41, -0.001}, {7.5, 0.3845, -0.0015}, {0, 0, 0},      {-5, -0.41, 0.001},
        {70, 0.002, -0.015}, {-70, -0.002, 0.015}, {60, 0.004, -0.02}, {-60, -0.004, 0.02},
    };
    for (const Case& c : cases) {
        Coeff r = Vertical(c.aoa);
        EXPECT_NEAR(r.cl, c.cl, 1e-12) << "aoa " << c.aoa;
        EXPECT_NEAR(r.cm, c.cm, 1e-12) << "aoa " << c.aoa;
    }
}

// The expected drag is built from the lift the call returned, so this checks the drag formula
// alone; a wrong lift has to be caught by the table test. The three Mach numbers fall below 0.75,
// between 0.75 and 1.0, and above 1.1, giving no, partial and supersonic wave drag.
TEST(AirfoilCoeff, VerticalDragUsesAspectRatio134AndWaveDrag) {
    for (double mach : {0.0, 0.9, 2.0}) {
        double a = 10 * PI / 180;
        Coeff r = Vertical(10, mach);
        double expected = oapiGetInducedDrag(r.cl, 1.34, 0.5) + 0.4 * std::sin(a) * std::sin(a) + 0.03 +
                          oapiGetWaveDrag(mach, 0.75, 1.0, 1.1, 0.04);
        EXPECT_NEAR(r.cd, expected, 1e-12) << "mach " << mach;
    }
}

// The cases follow straight lines between peaks: 22.5 is halfway from 0 to 45, so it gives 0.5,
// and 67.5 is a quarter of the way from 1 at 45 to -1 at 135, also 0.5.
TEST(AirfoilCoeff, HorizontalSideslipTable) {
    struct Case {
        double beta, cl;
    } cases[] = {{0, 0}, {22.5, 0.5}, {180, 0}, {-180, 0}, {45, 1}, {-45, -1}, {135, -1}, {-135, 1}, {67.5, 0.5}};
    for (const Case& c : cases) {
        Coeff r = Horizontal(c.beta);
        EXPECT_NEAR(r.cl, c.cl, 1e-12) << "beta " << c.beta;
        EXPECT_EQ(r.cm, 0) << "beta " << c.beta;
    }
    // Reuses the 22.5 degree case, so the lift in the expected drag is the known 0.5, at a Mach
    // number between the 1.0 and 1.1 limits.
    Coeff r = Horizontal(22.5, 1.05);
    EXPECT_NEAR(r.cd, oapiGetInducedDrag(0.5, 1.5, 0.6) + 0.015 + oapiGetWaveDrag(1.05, 0.75, 1.0, 1.1, 0.04), 1e-12);
}

TEST(TwoPosition, TravelStopsOneStepAfterReachingTheEnd) {
    int status = spaceplane::kMovingTo1;
    double proc = 0.98;
    EXPECT_TRUE(spaceplane::AdvanceTwoPosition(status, proc, 0.05, 1.0));
    // 0.98 + 0.05 would be 1.03; exact equality holds because the position is clamped to 1.0
    // itself.
    EXPECT_EQ(proc, 1.0);
    EXPECT_EQ(status, spaceplane::kMovingTo1);
    // This call finds the end already reached, so it changes the code and reports no movement.
    EXPECT_FALSE(spaceplane::AdvanceTwoPosition(status, proc, 0.05, 1.0));
    EXPECT_EQ(status, spaceplane::kStoppedAt1);

    status = spaceplane::kMovingTo0;
    proc = 0.01;
    // 0.01 - 0.05 is held at 0, and the code changes only on the second call.
    spaceplane::AdvanceTwoPosition(status, proc, 0.05, 1.0);
    EXPECT_EQ(proc, 0.0);
    spaceplane::AdvanceTwoPosition(status, proc, 0.05, 1.0);
    EXPECT_EQ(status, spaceplane::kStoppedAt0);

    // Stopped or unknown codes do not move.
    for (int code : {0, 1, 4, -1}) {
        status = code;
        proc = 0.5;
        EXPECT_FALSE(spaceplane::AdvanceTwoPosition(status, proc, 0.05, 1.0));
        EXPECT_EQ(proc, 0.5);
        EXPECT_EQ(status, code);
    }
}

// The expected angles fit a straight fall from 15 degrees at 10 m/s to 0 at 100 m/s: at 55 m/s, 15
// × 45 / 90 = 7.5.
TEST(GroundSteering, WheelAngleFallsWithSpeed) {
    EXPECT_EQ(spaceplane::MaxWheelAngle(0), 15);
    EXPECT_EQ(spaceplane::MaxWheelAngle(9.99), 15);
    EXPECT_NEAR(spaceplane::MaxWheelAngle(55), 7.5, 1e-12);
    EXPECT_EQ(spaceplane::MaxWheelAngle(100), 0);
    EXPECT_EQ(spaceplane::MaxWheelAngle(120), 0);
    // Full left rudder at 55 m/s: wheel angle -7.5 degrees on a 9.555 m base.
    EXPECT_NEAR(spaceplane::SteeringYawRate(55, -7.5, 9.555), 55 / (9.555 * std::tan(97.5 * PI / 180)), 1e-12);
    // With the wheel straight, the formula above divides by the tangent of 90 degrees, which is
    // huge but finite in floating point, so the rate is compared with a tolerance.
    EXPECT_NEAR(spaceplane::SteeringYawRate(120, 0, 9.555), 0, 1e-12);
}

TEST(SpeedBrakeText, TenthsRoundDownAndOnlyExactlyOneIsFull) {
    // Below one tenth there is no text at all, and callers get a null pointer rather than an empty
    // string.
    EXPECT_EQ(spaceplane::SpeedBrakeText(0), nullptr);
    EXPECT_EQ(spaceplane::SpeedBrakeText(0.0999), nullptr);
    EXPECT_STREQ(spaceplane::SpeedBrakeText(0.1), "SPEEDBRAKE 10%");
    EXPECT_STREQ(spaceplane::SpeedBrakeText(0.55), "SPEEDBRAKE 50%");
    EXPECT_STREQ(spaceplane::SpeedBrakeText(0.99999), "SPEEDBRAKE 90%");
    EXPECT_STREQ(spaceplane::SpeedBrakeText(1.0), "SPEEDBRAKE 100%");
    // Adding 0.1 eight times gives slightly less than 0.8 in binary floating point, and the text
    // must round that down to 70% rather than forgive the error.
    double s = 0;
    for (int i = 0; i < 8; i++) s += 0.1;
    EXPECT_LT(s, 0.8);
    EXPECT_STREQ(spaceplane::SpeedBrakeText(s), "SPEEDBRAKE 70%");
}

TEST(Jettison, SecondPressWithinFiveSecondsFires) {
    bool armed = false;
    double armTime = 0;
    // The arming state lives in the test's own variables, which lets the checks read it directly
    // after each call.
    spaceplane::JettisonArming j{armed, armTime};
    EXPECT_FALSE(j.Press(10));
    EXPECT_TRUE(armed);
    j.Expire(15);  // exactly 5 s: still armed
    EXPECT_TRUE(armed);
    // The limit is inclusive: a press exactly 5 s after the first still fires, and firing disarms.
    EXPECT_TRUE(j.Press(15));
    EXPECT_FALSE(armed);

    EXPECT_FALSE(j.Press(20));
    // At 5.01 s the arming lapses, so the press at 26 counts as a first one again.
    j.Expire(25.01);
    EXPECT_FALSE(armed);
    EXPECT_FALSE(j.Press(26));  // arms again, fires nothing
    EXPECT_TRUE(armed);
}

TEST(CopyText, CutsToTheBuffer) {
    // Six bytes hold five characters and the terminator.
    char buf[6];
    spaceplane::CopyText(buf, sizeof(buf), "Welcome aboard !");
    EXPECT_STREQ(buf, "Welco");
    // The buffer still holds "Welco" here, so an empty source must overwrite it, not leave it
    // alone.
    spaceplane::CopyText(buf, sizeof(buf), "");
    EXPECT_STREQ(buf, "");
    spaceplane::CopyText(buf, sizeof(buf), nullptr);
    EXPECT_STREQ(buf, "");
}

}  // namespace
