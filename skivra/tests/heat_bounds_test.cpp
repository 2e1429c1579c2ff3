// The Skivra's temperatures stay finite and within the temperatures they
// tend to at any step length, and state lines with values the vessel cannot
// hold change nothing.
#include <algorithm>
#include <cmath>

#include "skivra_fixture.h"

namespace {

// At Mach 25 in air at 250 K the stagnation temperature is 31500 K; the
// densities give Reynolds numbers up to past any flight, so that a single
// explicit step of minutes would throw the temperatures far past it.
TEST_F(SkivraTest, TemperaturesStayBetweenTheirStartAndTheStagnationTemperatureAtAnyStep) {
    const double kStart[4] = {1000, 900, 800, 700};
    const double ta = 250, t0 = ta * (1 + 0.2 * 25 * 25);
    for (double dt : {0.02, 1.0, 10.0, 60.0, 300.0}) {
        for (double rho : {1e-4, 1e-2, 1.0}) {
            sim::resetWorld(sim::world().root);
            sim::Vessel* v = InOrbit("SK", {"TEMP 1000", "BTEMP 900", "TTEMP 800", "WTEMP 700"});
            ASSERT_NE(v, nullptr);
            const struct {
                sim::FlightQty q;
                double value;
            } pins[] = {{sim::FlightQty::Altitude, 60000}, {sim::FlightQty::Mach, 25},
                        {sim::FlightQty::AtmTemperature, ta}, {sim::FlightQty::AtmDensity, rho},
                        {sim::FlightQty::Airspeed, 7000},      {sim::FlightQty::AOA, 0.3}};
            for (const auto& p : pins) sim::pin(v, p.q, p.value);
            Skivra* s = S(v);
            const HullSurface surfaces[4] = {HullSurface::kFuselage, HullSurface::kHeatShield, HullSurface::kTop,
                                             HullSurface::kWing};
            double last[4];
            int way[4] = {0, 0, 0, 0};
            std::copy(kStart, kStart + 4, last);
            for (int k = 0; k < 10; k++) {
                sim::step(dt);
                ASSERT_GT(s->hull.LastReynolds(), 0);
                for (int i = 0; i < 4; i++) {
                    const double t = s->hull.Temperature(surfaces[i]);
                    ASSERT_TRUE(std::isfinite(t)) << dt << " " << rho << " " << i;
                    EXPECT_LE(t, t0 + 1e-6) << dt << " " << rho << " " << i;
                    EXPECT_GE(t, std::min(kStart[i], ta) - 1e-6) << dt << " " << rho << " " << i;
                    // It moves one way towards where it tends, never
                    // swinging back past it.
                    const double change = t - last[i];
                    if (std::fabs(change) > 1e-9 * t) {
                        if (!way[i]) way[i] = change > 0 ? 1 : -1;
                        EXPECT_EQ(way[i], change > 0 ? 1 : -1) << dt << " " << rho << " " << i << " step " << k;
                    }
                    last[i] = t;
                }
            }
        }
    }
}

// Temperatures at or below 0 K or beyond 1e6 K, a lift reference outside
// the vessel and integers beyond an int are no state of the vessel: the
// line leaves the value as it was. An integer field still stops at the
// decimal point.
TEST_F(SkivraTest, LinesBeyondWhatTheVesselHoldsChangeNothing) {
    sim::Vessel* v = MakeSkivra("SK", {"TEMP -2147483649", "BTEMP 0", "TTEMP 1e300", "WTEMP 2e6", "COG 1e20",
                                       "ENGINE 1e308", "AERO 1e308", "ENGINE 3e9"});
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    EXPECT_EQ(s->hull.Temperature(HullSurface::kFuselage), 288);
    EXPECT_EQ(s->hull.Temperature(HullSurface::kHeatShield), 288);
    EXPECT_EQ(s->hull.Temperature(HullSurface::kTop), 288);
    EXPECT_EQ(s->hull.Temperature(HullSurface::kWing), 288);
    EXPECT_EQ(s->surfaces.LiftReference(), 0.75);
    EXPECT_EQ(s->engines.Mode(), EngineMode::kOff);
    EXPECT_EQ(Value(v, "AERO"), "7.0");

    sim::Vessel* w = MakeSkivra("SK2", {"AERO 1.0", "ENGINE 2.5", "TEMP 1e6", "COG -2.25"});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Value(w, "AERO"), "1.0");
    EXPECT_EQ(S(w)->engines.Mode(), EngineMode::kMain);
    EXPECT_EQ(S(w)->hull.Temperature(HullSurface::kFuselage), 1e6);
    EXPECT_EQ(S(w)->surfaces.LiftReference(), -2.25);
}

}  // namespace
