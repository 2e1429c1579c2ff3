// The mission's phases, each played from its own bundled start state with
// its example script, and judged by the scenario saved at its end: the
// orbits from the vessels' RPOS and RVEL lines, the bay, the stack's links,
// the gear and the crew.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "sim/world/earth.h"
#include "tests/support/runner_fixture.h"
#include "tests/support/scenario_text.h"

namespace {

// Apoapsis and periapsis altitudes of a saved vessel's orbit about Earth.
struct Orbit {
    bool read = false;
    double apoapsisKm = 0, periapsisKm = 0;
};

bool vectorLine(const std::vector<std::string>& block, const std::string& key, double v[3]) {
    std::vector<std::string> lines = LinesStarting(block, key + " ");
    if (lines.empty()) return false;
    std::istringstream in(lines[0].substr(key.size()));
    return static_cast<bool>(in >> v[0] >> v[1] >> v[2]);
}

Orbit orbitOf(const std::vector<std::string>& block) {
    double r[3], v[3];
    Orbit o;
    if (!vectorLine(block, "RPOS", r) || !vectorLine(block, "RVEL", v)) return o;
    const double gm = sim::kEarthGM, rr = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    const double energy = (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) / 2 - gm / rr;
    const double h[3] = {r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0]};
    const double hh = h[0] * h[0] + h[1] * h[1] + h[2] * h[2];
    const double a = -gm / (2 * energy), e = std::sqrt(std::fmax(0, 1 + 2 * energy * hh / (gm * gm)));
    o.read = energy < 0;
    o.apoapsisKm = (a * (1 + e) - sim::kEarthRadius) / 1000;
    o.periapsisKm = (a * (1 - e) - sim::kEarthRadius) / 1000;
    return o;
}

// Runways 33 and 15 at Kennedy, the two ways along the Cape Canaveral base
// file's strip: the threshold (degrees) and the true course.
struct Runway {
    double lon, lat, course;
};
constexpr Runway kRunway33 = {-80.6811456, 28.5947222, 330.14}, kRunway15 = {-80.7073127, 28.6347420, 150.14};
constexpr double kRunwayLength = 5130, kRunwayHalfWidth = 50;

// Where a saved vessel stands on a runway: metres along it from its
// threshold and to the right of its centre line (a flat Earth over the few
// kilometres that matter).
struct RunwaySpot {
    bool read = false;
    double along = 0, right = 0;
};

RunwaySpot onRunway(const std::vector<std::string>& block, const Runway& runway) {
    RunwaySpot spot;
    std::vector<std::string> lines = LinesStarting(block, "POS ");
    double lon = 0, lat = 0;
    if (lines.empty() || !(std::istringstream(lines[0].substr(4)) >> lon >> lat)) return spot;
    constexpr double kDeg = 3.14159265358979323846 / 180;
    const double north = (lat - runway.lat) * kDeg * sim::kEarthRadius;
    const double east = (lon - runway.lon) * kDeg * sim::kEarthRadius * std::cos(runway.lat * kDeg);
    const double c = runway.course * kDeg;
    spot.read = true;
    spot.along = north * std::cos(c) + east * std::sin(c);
    spot.right = -north * std::sin(c) + east * std::cos(c);
    return spot;
}

// A vessel within the runway's strip.
void ExpectOnRunway(const std::vector<std::string>& block, const Runway& runway, const std::string& saved) {
    RunwaySpot spot = onRunway(block, runway);
    ASSERT_TRUE(spot.read) << saved;
    EXPECT_GT(spot.along, 0) << saved;              // past the threshold...
    EXPECT_LT(spot.along, kRunwayLength) << saved;  // ...and short of the far end
    EXPECT_LT(std::fabs(spot.right), kRunwayHalfWidth - 10) << spot.right << "\n" << saved;
}

std::string example(const std::string& name) { return FileText(ORLAQ_SOURCE_DIR "/tools/examples/" + name); }

class MissionPhases : public RunnerFixture {
protected:
    MissionPhases() : RunnerFixture("orlaq-mission") {}
};

// In the parking orbit: the bay opens, the stack leaves it, the Tarsel takes
// the docked Pelmora to 1030 km in two burns, and the shells open, which
// frees the Pelmora (no port while they move); the
// Skivra closes its bay, burns retrograde on its OMS for an entry and moves
// its lift reference forward for it.
TEST_F(MissionPhases, TheStackIsReleasedAndRaisedAndTheSkivraDeorbits) {
    std::string script = example("mission_orbit.txt");
    ASSERT_FALSE(script.empty());
    std::string saved = RunCleanly(Bundled("MissionOrbit.scn"), script, "3400");
    std::vector<std::string> sk = Block(saved, "SK-01"), ts = Block(saved, "TS-01"), pm = Block(saved, "PM-01");
    ASSERT_FALSE(sk.empty() || ts.empty() || pm.empty()) << saved;

    EXPECT_FALSE(Has(ts, "ATTACHED")) << saved;  // out of the bay
    EXPECT_TRUE(Has(pm, "SHELLS 1 1.0000")) << saved;
    EXPECT_FALSE(Has(pm, "DOCKINFO")) << saved;
    Orbit stack = orbitOf(ts), pelmora = orbitOf(pm);
    ASSERT_TRUE(stack.read && pelmora.read) << saved;
    EXPECT_NEAR(stack.periapsisKm, 1030, 15);
    EXPECT_NEAR(stack.apoapsisKm, 1030, 15);
    EXPECT_NEAR(pelmora.periapsisKm, stack.periapsisKm, 0.1);

    EXPECT_TRUE(Has(sk, "BAY 0 0.0000")) << saved;
    EXPECT_TRUE(Has(sk, "ENGINE 0")) << saved;  // the OMS selected
    EXPECT_EQ(Starting(sk, "UMMUCREW").size(), 3u);
    Orbit skivra = orbitOf(sk);
    ASSERT_TRUE(skivra.read) << saved;
    EXPECT_NEAR(skivra.apoapsisKm, 250, 2);
    EXPECT_GT(skivra.periapsisKm, 70);  // a shallow entry into the air
    EXPECT_LT(skivra.periapsisKm, 100);
    EXPECT_TRUE(Has(sk, "COG 3.51")) << saved;  // the lift reference forward for it
}

// From the runway: the carrier takes the Skivra to 10 km and turns it east;
// released, it flies to orbit on its main engines and circularises on its
// OMS, the stack still in its bay, while the carrier flies home on its
// autopilots and stops on runway 33, its gear whole.
TEST_F(MissionPhases, TheCarrierAndTheMainEnginesReachTheParkingOrbit) {
    std::string script = example("mission.txt");
    ASSERT_FALSE(script.empty());
    std::string saved = RunCleanly(Bundled("Mission.scn"), script, "1400");
    std::vector<std::string> sk = Block(saved, "SK-01"), ts = Block(saved, "TS-01"), dv = Block(saved, "DV-01");
    EXPECT_NE(output.find(": wait DV-01 altitude > 10000\n"), std::string::npos) << output;
    EXPECT_FALSE(Has(sk, "ATTACHED")) << saved;
    EXPECT_TRUE(Has(ts, "ATTACHED 0:0,SK-01")) << saved;
    EXPECT_TRUE(Has(ts, "DOCKINFO 0:0,PM-01")) << saved;
    EXPECT_TRUE(Has(sk, "ENGINE 0")) << saved;
    Orbit skivra = orbitOf(sk);
    ASSERT_TRUE(skivra.read) << saved;
    EXPECT_GT(skivra.periapsisKm, 150);
    EXPECT_LT(skivra.apoapsisKm, 260);
    EXPECT_TRUE(Has(dv, "STATUS Landed Earth")) << saved;
    ExpectOnRunway(dv, kRunway33, saved);
    EXPECT_TRUE(Has(dv, "GEAR 1 1.0000")) << saved;
    for (const char* gone : {"Gear Collapsed", "crashed"}) EXPECT_EQ(output.find(gone), std::string::npos) << gone;
}

// From 122 km after the de-orbit burn: 40 degrees of attack through the
// heat on the trimmed-forward lift reference, the trim back, a subsonic
// glide, the gear down, a touchdown flattened by the OMS and the brakes;
// then the crew walk out. One heat-shield breach, nothing else lost.
TEST_F(MissionPhases, TheSkivraEntersGlidesLandsAndTheCrewWalkOut) {
    std::string script = example("mission_entry.txt");
    ASSERT_FALSE(script.empty());
    std::string saved = RunCleanly(Bundled("MissionEntry.scn"), script, "2250");
    EXPECT_NE(output.find(": wait SK-01 contact\n"), std::string::npos) << output;
    EXPECT_NE(output.find(": wait SK-01 landed\n"), std::string::npos) << output;
    for (const char* gone : {"Wing Broken", "Elevon Broken", "Gear Collapsed", "Crash"})
        EXPECT_EQ(output.find(gone), std::string::npos) << gone << "\n" << output;
    std::vector<std::string> sk = Block(saved, "SK-01");
    EXPECT_TRUE(Has(sk, "STATUS Landed Earth")) << saved;
    EXPECT_TRUE(Has(sk, "GEAR 1 1.0000")) << saved;  // on its wheels
    EXPECT_TRUE(Has(sk, "COG 0.75")) << saved;       // trimmed back for the glide
    EXPECT_FALSE(Has(sk, "UMMUCREW")) << saved;      // nobody left aboard
    for (const char* member : {"UMmu_Capt-Oren_Vale", "UMmu_Doc-Toma_Brisk", "UMmu_Eng-Mira_Calloway"})
        EXPECT_TRUE(Has(Block(saved, member), "STATUS Landed Earth")) << member << "\n" << saved;
}

// From the parking orbit a day after the launch, on the pass before the
// one over Kennedy: the de-orbit burn timed for it, the entry, the glide
// onto runway 15's centre line, the touchdown and the braked roll-out to a
// stop on it, nothing lost but the heat shield's breach.
TEST_F(MissionPhases, TheSkivraComesHomeToRunway15AtKennedy) {
    std::string script = example("mission_deorbit.txt");
    ASSERT_FALSE(script.empty());
    std::string saved = RunCleanly(Bundled("MissionDeorbit.scn"), script, "4000", "saved.scn",
                                   {"--stop-when", "SK-01 landed"});
    EXPECT_NE(output.find(": wait SK-01 contact\n"), std::string::npos) << output;
    for (const char* gone : {"Wing Broken", "Elevon Broken", "Gear Collapsed", "Crash"})
        EXPECT_EQ(output.find(gone), std::string::npos) << gone << "\n" << output;
    std::vector<std::string> sk = Block(saved, "SK-01");
    EXPECT_TRUE(Has(sk, "GEAR 1 1.0000")) << saved;
    EXPECT_TRUE(Has(sk, "STATUS Landed Earth")) << saved;
    ExpectOnRunway(sk, kRunway15, saved);
}

}  // namespace
