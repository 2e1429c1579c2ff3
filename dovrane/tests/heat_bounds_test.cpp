// The Dovrane's hull temperature stays finite at any step length, and a
// temperature or lift reference it cannot hold changes nothing.
#include <algorithm>
#include <cmath>

#include "dovrane_fixture.h"

namespace {

// Pins the air round the vessel so that the temperature the hull tends to stays put, then takes
// ten steps at each length and density. Long steps in dense air are the hard case: a change taken
// as rate times step would overshoot there and swing or blow up.
TEST_F(DovraneTest, HullTemperatureStaysBetweenItsStartAndTheStagnationTemperatureAtAnyStep) {
    // Stagnation temperature for air at Mach 4, T (1 + 0.2 M^2): 250 * 4.2 = 1050 K, the upper
    // bound below.
    const double ta = 250, t0 = ta * (1 + 0.2 * 4 * 4);
    for (double dt : {0.02, 10.0, 300.0}) {
        for (double rho : {0.01, 1.0}) {
            sim::resetWorld(sim::world().root);
            sim::Vessel* v = MakeFlying("DV", 10000, 300, 0, {"TEMP 400"});
            ASSERT_NE(v, nullptr);
            sim::pin(v, sim::FlightQty::Mach, 4);
            sim::pin(v, sim::FlightQty::AtmTemperature, ta);
            sim::pin(v, sim::FlightQty::AtmDensity, rho);
            sim::pin(v, sim::FlightQty::Airspeed, 1200);
            DovraneSubsystems* d = S(v);
            double last = 400;
            int way = 0;
            for (int k = 0; k < 10; k++) {
                sim::step(dt);
                // A Reynolds number above zero shows the flow was worked out on this step, so the
                // bounds aren't met by a hull left alone.
                ASSERT_GT(d->Thermal().LastReynolds(), 0);
                ASSERT_TRUE(std::isfinite(d->Thermal().HullTemperature())) << dt << " " << rho;
                EXPECT_LE(d->Thermal().HullTemperature(), t0 + 1e-6) << dt << " " << rho;
                // The hull starts at 400 K in air at 250 K, so the lower bound is 250.
                EXPECT_GE(d->Thermal().HullTemperature(), std::min(400.0, ta) - 1e-6) << dt << " " << rho;
                // One way towards where it tends, never swinging back.
                const double change = d->Thermal().HullTemperature() - last;
                // Changes within rounding of the last value have no direction; the first real one
                // fixes it for the rest of the run.
                if (std::fabs(change) > 1e-9 * last) {
                    if (!way) way = change > 0 ? 1 : -1;
                    EXPECT_EQ(way, change > 0 ? 1 : -1) << dt << " " << rho << " step " << k;
                }
                last = d->Thermal().HullTemperature();
            }
        }
    }
}

TEST_F(DovraneTest, TemperatureAndLiftReferenceBeyondWhatTheVesselHoldsChangeNothing) {
    // Each line is read by a new vessel, and both defaults are checked each time, so a refused
    // TEMP can't disturb the lift reference either, nor a refused COG the temperature.
    for (const char* line : {"TEMP -2147483649", "TEMP 0", "TEMP 1e300", "COG 1e20", "COG -1e5"}) {
        sim::resetWorld(sim::world().root);
        sim::Vessel* v = MakeDovrane("DV", {line});
        ASSERT_NE(v, nullptr) << line;
        EXPECT_EQ(S(v)->Thermal().HullTemperature(), 288) << line;
        EXPECT_EQ(S(v)->LiftReference().Position(), -2) << line;
    }
}

}  // namespace
