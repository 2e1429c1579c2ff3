// The autopilot lines on the loaded modules: holds of pitch, heading (by
// banking), angle of attack, flight path, airspeed and a line over the
// ground where each vessel flies them, programmes by
// time and altitude, the reports of a target missed and held again and of a
// navigation mode that switched itself off, and bad lines.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sim/flight/autopilot.h"
#include "sim/host.h"
#include "tests/support/runner_fixture.h"

namespace {

// The Dovrane alone at 6 km, flying east at about 220 m/s.
const char kDovraneFlight[] =
    "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51982.6685767396\nEND_ENVIRONMENT\n"
    "BEGIN_FOCUS\n  Ship DV-01\nEND_FOCUS\n"
    "BEGIN_SHIPS\n"
    "DV-01:Dovrane\n  STATUS Orbiting Earth\n  RPOS 6377010.000 0.000 0.000\n  RVEL 0.0000 -169.2 664.0\n"
    "  AROT 0.000 0.000 90.000\n  PRPLEVEL 0:1.000000\n  GEAR 0 0.0000\n  WING 1 1.0000\n  COG -2.0\nEND\n"
    "END_SHIPS\n";

// The Skivra's take-off (tools/examples/skivra_takeoff.txt) up to the gear,
// its stick on all its surfaces (AERO 7), then the stick let go and the
// thrust taken back.
const char kSkivraAirborne[] =
    "0 throttle main 0.5\n"
    "12 stick 1 0 0\n"
    "24 stick 0.5 0 0\n"
    "26 key 34\n"
    "28 stick 0 0 0\n"
    "32 throttle main 0.25\n";

typedef std::map<std::string, double> Row;

class RunnerAutopilot : public RunnerFixture {
protected:
    RunnerAutopilot() : RunnerFixture("orlaq-autopilot") {}

    // Runs and reads the trace of one vessel, a row a second.
    std::vector<Row> Fly(const std::string& scenario, const std::string& script, const std::string& until,
                         const std::string& vessel, const std::string& columns = "") {
        const std::string csv = dir + "/trace.csv";
        std::vector<std::string> options = {"--trace", csv, "--trace-vessel", vessel};
        if (!columns.empty()) options.insert(options.end(), {"--trace-columns", columns});
        RunCleanly(scenario, script, until, "saved.scn", options);
        std::vector<Row> rows;
        std::ifstream in(csv);
        std::string line;
        std::vector<std::string> names;
        while (std::getline(in, line)) {
            std::vector<std::string> fields;
            std::stringstream ss(line);
            for (std::string f; std::getline(ss, f, ',');) fields.push_back(f);
            if (names.empty()) {
                names = fields;
                continue;
            }
            Row r;
            for (size_t i = 0; i < names.size() && i < fields.size(); i++)
                if (names[i] != "vessel" && names[i] != "status") r[names[i]] = std::atof(fields[i].c_str());
            rows.push_back(r);
        }
        return rows;
    }
    std::string DovraneScenario() {
        const std::string file = dir + "/flight.scn";
        std::ofstream(file) << kDovraneFlight;
        return file;
    }
    // The rows from t0 to t1 seconds.
    static std::vector<Row> Between(const std::vector<Row>& rows, double t0, double t1) {
        std::vector<Row> r;
        for (const Row& row : rows)
            if (row.at("time_s") >= t0 - 1e-6 && row.at("time_s") <= t1 + 1e-6) r.push_back(row);
        return r;
    }
};

double headingError(double h, double target) { return std::remainder(h - target, 360.0); }

TEST_F(RunnerAutopilot, PitchHoldHoldsTheSkivraInSubsonicFlight) {
    auto rows = Fly(Bundled("SkivraTakeoff.scn"),
                    std::string(kSkivraAirborne) + "28 autopilot pitch 12\n28 autopilot bank 0\n", "120", "SK-01");
    auto held = Between(rows, 60, 120);
    ASSERT_EQ(held.size(), 61u);
    for (const Row& r : held) {
        EXPECT_NEAR(r.at("pitch_deg"), 12, 1.0) << r.at("time_s");
        EXPECT_LT(r.at("mach"), 0.85) << r.at("time_s");
        EXPECT_GT(r.at("altitude_m"), 500) << r.at("time_s");
    }
    EXPECT_EQ(output.find("cannot hold"), std::string::npos) << output;
}

TEST_F(RunnerAutopilot, HeadingHoldTurnsByBankingAndHoldsTheHeading) {
    auto rows = Fly(DovraneScenario(),
                    "0 throttle main 0.6\n0 autopilot pitch 5\n0 autopilot bank 0\n30 autopilot heading 100\n", "150",
                    "DV-01");
    ASSERT_GT(std::fabs(headingError(Between(rows, 30, 30)[0].at("heading_deg"), 100)), 30);
    double most = 0;
    for (const Row& r : Between(rows, 30, 70)) most = std::max(most, -r.at("bank_deg"));
    EXPECT_GT(most, 25);  // a right turn: the right wing down
    for (const Row& r : Between(rows, 110, 150)) {
        EXPECT_NEAR(headingError(r.at("heading_deg"), 100), 0, 1.0) << r.at("time_s");
        EXPECT_NEAR(r.at("pitch_deg"), 5, 1.0) << r.at("time_s");
    }
    for (const Row& r : Between(rows, 120, 150)) EXPECT_NEAR(r.at("bank_deg"), 0, 1.0) << r.at("time_s");
}

// A steady descent: the path held by the pitch and the airspeed by the
// engines; and without the airspeed hold, a climb the engines cannot keep
// up is held no further than the angle of attack that still flies.
TEST_F(RunnerAutopilot, PathAndAirspeedHoldsFlyASteadyDescentAndNeverPullIntoAStall) {
    auto rows = Fly(DovraneScenario(), "0 autopilot path -3\n0 autopilot speed 180\n0 autopilot bank 0\n", "150",
                    "DV-01");
    for (const Row& r : Between(rows, 90, 150)) {
        EXPECT_NEAR(std::asin(r.at("vertical_speed_mps") / r.at("airspeed_mps")) * 180 / M_PI, -3, 0.2)
            << r.at("time_s");
        EXPECT_NEAR(r.at("airspeed_mps"), 180, 2) << r.at("time_s");
        EXPECT_GT(r.at("main"), 0.05) << r.at("time_s");  // the engines hold it, not the idle glide
        EXPECT_LT(r.at("main"), 0.95) << r.at("time_s");
    }
    rows = Fly(DovraneScenario(), "0 throttle main 0\n0 autopilot path 10\n0 autopilot bank 0\n", "120", "DV-01");
    double most = 0;
    for (const Row& r : rows) most = std::max(most, r.at("aoa_deg"));
    EXPECT_LT(most, 13.5);  // the hold gives up the path, not the wing (20 degrees without the lead)
    for (const Row& r : Between(rows, 90, 120)) EXPECT_NEAR(r.at("aoa_deg"), 10, 0.5) << r.at("time_s");
}

// A line 11 km north of the Dovrane flying east: it turns in by the
// intercept angle at most, then flies along the line.
TEST_F(RunnerAutopilot, TrackTurnsInByTheInterceptAngleAndFliesTheLine) {
    const struct {
        const char* intercept;
        double most;
    } kCases[] = {{"", 30}, {" 60", 38}};  // 38: atan(11 km / L) at 220 m/s
    for (const auto& c : kCases) {
        auto rows = Fly(DovraneScenario(),
                        std::string("0 throttle main 0.6\n0 autopilot pitch 5\n0 autopilot track 0.1 0.5 90") +
                            c.intercept + "\n",
                        "400", "DV-01", "heading,track_along,track_right");
        double most = 0;
        for (const Row& r : rows) most = std::max(most, -headingError(r.at("heading_deg"), 90));
        EXPECT_NEAR(most, c.most, 3) << c.intercept;  // turned left, towards the line
        for (const Row& r : Between(rows, 350, 400)) {
            EXPECT_NEAR(r.at("track_right_m"), 0, 30) << c.intercept << " " << r.at("time_s");
            EXPECT_NEAR(headingError(r.at("heading_deg"), 90), 0, 1) << c.intercept << " " << r.at("time_s");
        }
        EXPECT_GT(Between(rows, 400, 400)[0].at("track_along_m"), Between(rows, 350, 350)[0].at("track_along_m"));
    }
}

// The hot entry at 80 km: at 40 degrees and wings level until the air
// grows too thick for the elevators, which is reported once.
TEST_F(RunnerAutopilot, AngleOfAttackHoldInTheUpperAtmosphereAndItsMissReported) {
    auto rows = Fly(Bundled("SkivraHotEntry.scn"),
                    "0 click 15 rbdown\n0.1 click 15 rbdown\n0 autopilot aoa 40\n0 autopilot bank 0\n", "60", "SK-05");
    for (const Row& r : Between(rows, 5, 40)) {
        EXPECT_NEAR(r.at("aoa_deg"), 40, 3.0) << r.at("time_s");
        EXPECT_NEAR(r.at("bank_deg"), 0, 1.5) << r.at("time_s");
        EXPECT_GT(r.at("altitude_m"), 65000) << r.at("time_s");
    }
    const std::string miss = ": SK-05 autopilot aoa cannot hold 40.0 deg: at ";
    size_t at = output.find(miss);
    ASSERT_NE(at, std::string::npos) << output;
    EXPECT_EQ(output.find(miss, at + 1), std::string::npos) << output;
    EXPECT_NE(output.find("deg, controls saturated\n", at), std::string::npos) << output;
}

// In orbit on the attitude thrusters: a long turn at full input is a miss,
// reported with the attitude it has reached, and the hold once it is there.
TEST_F(RunnerAutopilot, InOrbitTheTurnIsReportedAndTheAttitudeHeld) {
    auto rows = Fly(Bundled("SkivraBayOrbit.scn"),
                    "1 navmode holdalt on\n2 autopilot pitch 30\n2 autopilot bank 0\n", "120", "SK-04");
    EXPECT_TRUE(Printed("1.000: SK-04 navmode holdalt off: no hover thrust")) << output;
    size_t miss = output.find(": SK-04 autopilot bank cannot hold 0.0 deg: at 8");
    size_t held = output.find(": SK-04 autopilot bank holds 0.0 deg\n");
    ASSERT_NE(miss, std::string::npos) << output;
    ASSERT_NE(held, std::string::npos) << output;
    EXPECT_LT(miss, held);
    for (const Row& r : Between(rows, 60, 120)) {
        EXPECT_NEAR(r.at("pitch_deg"), 30, 1.0) << r.at("time_s");
        EXPECT_NEAR(r.at("bank_deg"), 0, 1.0) << r.at("time_s");
    }
    // Nothing spins about the free axis.
    EXPECT_NEAR(headingError(rows.back().at("heading_deg"), Between(rows, 60, 60)[0].at("heading_deg")), 0, 3.0);
}

TEST_F(RunnerAutopilot, ProgrammesFollowTheirTables) {
    // By time since the line: 2 degrees at 10 s, 10 degrees from 50 s.
    auto rows = Fly(DovraneScenario(), "0 throttle main 0.7\n10 autopilot pitch by time 0 2 40 10\n", "90", "DV-01");
    for (const Row& r : Between(rows, 30, 90)) {
        double t = r.at("time_s") - 10, want = t < 40 ? 2 + 8 * t / 40 : 10;
        EXPECT_NEAR(r.at("pitch_deg"), want, 1.0) << r.at("time_s");
    }
    // By altitude: steeper low, flatter high.
    rows = Fly(DovraneScenario(), "0 throttle main 0.8\n0 autopilot pitch by altitude 6000 12 7000 4 9000 2\n", "90",
               "DV-01");
    EXPECT_GT(rows.back().at("altitude_m"), 7200);
    for (const Row& r : Between(rows, 30, 90)) {
        double h = r.at("altitude_m");
        double want = h < 7000 ? 12 - 8 * (h - 6000) / 1000 : (h < 9000 ? 4 - 2 * (h - 7000) / 2000 : 2);
        EXPECT_NEAR(r.at("pitch_deg"), want, 1.0) << r.at("time_s") << " at " << h << " m";
    }
}

// Prograde noses along the airspeed; off switches one channel, or all, and
// leaves the controls at neutral.
TEST_F(RunnerAutopilot, ProgradeAndOff) {
    auto rows = Fly(DovraneScenario(),
                    "0 throttle main 0.6\n0 autopilot pitch 8\n0 autopilot heading 120\n20 autopilot prograde\n"
                    "70 autopilot heading off\n",
                    "72", "DV-01");
    EXPECT_GT(Between(rows, 20, 20)[0].at("aoa_deg"), 1.0);
    for (const Row& r : Between(rows, 66, 72)) {
        EXPECT_NEAR(r.at("aoa_deg"), 0, 1.0) << r.at("time_s");
        EXPECT_NEAR(r.at("sideslip_deg"), 0, 1.0) << r.at("time_s");
    }
    sim::Vessel* v = sim::world().find("DV-01");
    ASSERT_NE(v, nullptr);
    const sim::Autopilot* ap = sim::autopilotOf(v);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->channel[0].target.mode, sim::ApMode::Aoa);
    EXPECT_EQ(ap->channel[1].target.mode, sim::ApMode::Sideslip);
    EXPECT_FALSE(ap->channel[2].on());
    EXPECT_EQ(v->ctrlLevel[AIRCTRL_AILERON], 0);
    RunCleanly(DovraneScenario(), "0 autopilot pitch 8\n0 autopilot bank 10\n5 autopilot off\n", "6");
    v = sim::world().find("DV-01");
    ASSERT_NE(v, nullptr);
    for (int ch = 0; ch < 3; ch++) EXPECT_FALSE(sim::autopilotOf(v)->channel[ch].on()) << ch;
    EXPECT_EQ(v->ctrlLevel[AIRCTRL_ELEVATOR], 0);
    EXPECT_EQ(v->ctrlLevel[AIRCTRL_AILERON], 0);
}

TEST_F(RunnerAutopilot, BadLinesAreErrorsNamingTheirLine) {
    const char* bad[] = {
        "1 autopilot",
        "1 autopilot roll 10",
        "1 autopilot pitch",
        "1 autopilot pitch 95",
        "1 autopilot pitch ten",
        "1 autopilot pitch 10 20",
        "1 autopilot heading 400",
        "1 autopilot pitch by",
        "1 autopilot pitch by speed 0 1 2 3",
        "1 autopilot pitch by time 0 10",
        "1 autopilot pitch by time 0 10 60",
        "1 autopilot pitch by time 10 5 10 6",
        "1 autopilot pitch by time 20 5 10 6",
        "1 autopilot pitch by time -1 5 10 6",
        "1 autopilot pitch by altitude 0 5 1000 nan",
        "1 autopilot pitch by altitude 0 5 1000 91",
        "1 autopilot prograde now",
        "1 autopilot off now",
        "1 autopilot bank off now",
        "1 autopilot path 95",
        "1 autopilot speed",
        "1 autopilot speed -5",
        "1 autopilot speed fast",
        "1 autopilot speed 100 200",
        "1 autopilot track 28.6 -80.7",
        "1 autopilot track 95 -80.7 150",
        "1 autopilot track 28.6 -80.7 361",
        "1 autopilot track 28.6 -80.7 150 0",
        "1 autopilot track 28.6 -80.7 150 91",
        "1 autopilot track 28.6 -80.7 150 45 1",
        "1 autopilot track by time 0 1 2 3",
    };
    std::string script;
    for (const char* line : bad) script += std::string(line) + "\n";
    script += "2 autopilot pitch by altitude 0 5 1e9 6\n";  // good
    RunScenario(DovraneScenario(), script, "3");
    EXPECT_EQ(status, 1);
    for (size_t i = 0; i < sizeof bad / sizeof bad[0]; i++)
        EXPECT_NE(errors.find("script.txt:" + std::to_string(i + 1) + ": "), std::string::npos) << bad[i] << "\n"
                                                                                                << errors;
    EXPECT_EQ(errors.find("script.txt:" + std::to_string(sizeof bad / sizeof bad[0] + 1) + ":"), std::string::npos)
        << errors;
}

}  // namespace
