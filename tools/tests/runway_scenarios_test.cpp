// The bundled scenarios that start at Kennedy stand on runway 33 of the
// simulator's own Cape Canaveral base file: each vessel's POS inside the
// runway's strip, its HEADING the runway's.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "sim/world/earth.h"
#include "tests/support/runner_fixture.h"
#include "tests/support/scenario_text.h"
#include "tests/support/shared_folder.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

// A runway: its threshold (END1) in degrees, its true heading from END1 to
// END2, its length and width in metres.
struct Runway {
    double lon = 0, lat = 0, heading = 0, length = 0, width = 0;
};

// A point of the base's frame (x north-south, z east-west, metres) in
// degrees, as the simulator places base objects.
void baseToGlobe(double lon0, double lat0, double x, double z, double& lon, double& lat) {
    lat = lat0 - x / sim::kEarthRadius / kDeg;
    lon = lon0 + z / (sim::kEarthRadius * std::cos(lat0 * kDeg)) / kDeg;
}

// Metres east and north of a point from another, on a flat Earth over the
// few kilometres that matter.
void eastNorth(double lon0, double lat0, double lon, double lat, double& east, double& north) {
    east = (lon - lon0) * kDeg * sim::kEarthRadius * std::cos(lat0 * kDeg);
    north = (lat - lat0) * kDeg * sim::kEarthRadius;
}

// The base file's runways: Location, then each RUNWAY block's END1, END2
// and WIDTH.
std::vector<Runway> readRunways(const std::string& text) {
    std::vector<Runway> runways;
    std::istringstream in(text);
    std::string line;
    double lon0 = 0, lat0 = 0, e1[3] = {}, e2[3] = {}, width = 0;
    bool inRunway = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, eq;
        words >> key;
        if (key == "Location") {
            words >> eq >> lon0 >> lat0;
        } else if (key == "RUNWAY") {
            inRunway = true;
            width = 0;
        } else if (inRunway && key == "END1") {
            words >> e1[0] >> e1[1] >> e1[2];
        } else if (inRunway && key == "END2") {
            words >> e2[0] >> e2[1] >> e2[2];
        } else if (inRunway && key == "WIDTH") {
            words >> width;
        } else if (inRunway && key == "END") {
            inRunway = false;
            Runway r;
            double lon2 = 0, lat2 = 0, east = 0, north = 0;
            baseToGlobe(lon0, lat0, e1[0], e1[2], r.lon, r.lat);
            baseToGlobe(lon0, lat0, e2[0], e2[2], lon2, lat2);
            eastNorth(r.lon, r.lat, lon2, lat2, east, north);
            r.heading = std::fmod(std::atan2(east, north) / kDeg + 360, 360);
            r.length = std::hypot(east, north);
            r.width = width;
            runways.push_back(r);
        }
    }
    return runways;
}

// Runway 33 of a base's runways: the one that heads about 330 from END1.
const Runway* runway33(const std::vector<Runway>& runways) {
    for (const Runway& r : runways)
        if (std::fabs(r.heading - 330) < 5) return &r;
    return nullptr;
}

class RunwayScenarios : public RunnerFixture {
protected:
    RunwayScenarios() : RunnerFixture("orlaq-runway") {}
};

TEST_F(RunwayScenarios, KennedyStartsStandOnRunway33) {
    ORLAQ_NEED_SHARED("reference");
    const std::vector<Runway> runways =
        readRunways(FileText(orlaqtest::sharedFolder("reference") + "/Config/Earth/Base/Canaveral.cfg"));
    const Runway* rw = runway33(runways);
    ASSERT_NE(rw, nullptr) << runways.size() << " runways read";
    ASSERT_NEAR(rw->length, 5131, 5);  // END1 -1150 0 -2880 to END2 -5600 0 -5435
    ASSERT_EQ(rw->width, 100);
    const char* const scenarios[] = {"SkivraRunway.scn",   "SkivraTakeoff.scn",        "SkivraCircuit.scn",
                                     "DovraneRunway.scn", "DovraneCarrier.scn", "DovraneCarrierLaunch.scn"};
    for (const char* name : scenarios) {
        std::istringstream in(FileText(Bundled(name)));
        std::string line;
        int placed = 0;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string key;
            double a = 0, b = 0;
            if (!(words >> key >> a) || (key != "POS" && key != "HEADING")) continue;
            if (key == "HEADING") {
                EXPECT_NEAR(a, rw->heading, 0.05) << name << ": " << line;
                continue;
            }
            ASSERT_TRUE(static_cast<bool>(words >> b)) << name << ": " << line;
            double east = 0, north = 0;
            eastNorth(rw->lon, rw->lat, a, b, east, north);
            const double h = rw->heading * kDeg;
            const double along = east * std::sin(h) + north * std::cos(h);
            const double right = east * std::cos(h) - north * std::sin(h);
            EXPECT_GT(along, 0) << name << ": " << line << " before the threshold";
            EXPECT_LT(along, rw->length) << name << ": " << line << " past the far end";
            EXPECT_LT(std::fabs(right), rw->width / 2) << name << ": " << line << " off the strip";
            placed++;
        }
        EXPECT_GT(placed, 0) << name << " has no POS line";
    }
}

}  // namespace
