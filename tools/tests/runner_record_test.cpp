// Flight recordings through the runner: a headless Skivra flight recorded
// and played back beside its flown trace, the simulator's own recording
// played headless along its samples, the files read back line by line by
// the host's reader, a module's own events, and names and files refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "sim/recording.h"
#include "tests/support/runner_fixture.h"
#include "tests/support/scenario_text.h"
#include "tests/support/shared_folder.h"
#include "tools/runner.h"

namespace {

namespace fs = std::filesystem;

// A trace row: time, place (altitude m, latitude and longitude deg),
// attitude (pitch, bank, heading deg) and the main engines' level.
struct Row {
    double t = 0, alt = 0, lat = 0, lng = 0, pitch = 0, bank = 0, heading = 0, main = 0;
};

// The difference of two angles in degrees, within -180..180.
double Turn(double a, double b) { return std::remainder(a - b, 360.0); }

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string c; std::getline(ss, c, ',');) f.push_back(c);
    return f;
}

// The rows of a trace with the usual columns, found by their names.
std::vector<Row> ReadTrace(const std::string& path) {
    std::vector<Row> rows;
    std::vector<std::string> lines;
    if (!sim::readFileLines(path, lines) || lines.empty()) return rows;
    const std::vector<std::string> head = Fields(lines[0]);
    const char* names[] = {"time_s",    "altitude_m", "latitude_deg", "longitude_deg",
                           "pitch_deg", "bank_deg",   "heading_deg",  "main"};
    size_t at[8];
    for (int k = 0; k < 8; k++) {
        at[k] = std::find(head.begin(), head.end(), names[k]) - head.begin();
        EXPECT_LT(at[k], head.size()) << names[k];
        if (at[k] >= head.size()) return rows;
    }
    for (size_t i = 1; i < lines.size(); i++) {
        std::vector<std::string> f = Fields(lines[i]);
        if (f.size() < head.size() - 1) continue;
        auto n = [&](int k) { return std::atof(f[at[k]].c_str()); };
        rows.push_back({n(0), n(1), n(2), n(3), n(4), n(5), n(6), n(7)});
    }
    return rows;
}

// The row at time t, its place interpolated between the rows on either
// side (the later row's engine level).
Row At(const std::vector<Row>& rows, double t) {
    size_t k = 1;
    while (k + 1 < rows.size() && rows[k].t < t) k++;
    const Row &a = rows[k - 1], &b = rows[k];
    double f = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1;
    if (std::fabs(t - a.t) < 1e-6) return a;
    Row r = b;
    r.alt = a.alt + (b.alt - a.alt) * f;
    r.lat = a.lat + (b.lat - a.lat) * f;
    r.lng = a.lng + (b.lng - a.lng) * f;
    r.pitch = a.pitch + (b.pitch - a.pitch) * f;
    r.bank = a.bank + Turn(b.bank, a.bank) * f;
    r.heading = a.heading + Turn(b.heading, a.heading) * f;
    return r;
}

// Metres between two places given as radius, latitude and longitude (deg).
double Apart(double r1, double lat1, double lng1, double r2, double lat2, double lng2) {
    double dlat = (lat1 - lat2) * RAD * r1, dlng = (lng1 - lng2) * RAD * r1 * std::cos(lat1 * RAD);
    return std::sqrt(dlat * dlat + dlng * dlng + (r1 - r2) * (r1 - r2));
}

sim::Track ReadTrack(const std::string& folder, const std::string& vessel) {
    sim::Track t;
    const struct {
        const char* ext;
        sim::StreamKind kind;
    } streams[] = {{".pos", sim::StreamKind::Pos}, {".att", sim::StreamKind::Att}, {".atc", sim::StreamKind::Events}};
    for (const auto& s : streams) {
        std::vector<std::string> lines;
        EXPECT_TRUE(sim::readFileLines(folder + "/" + vessel + s.ext, lines)) << vessel << s.ext;
        std::string error;
        int line = 0;
        EXPECT_TRUE(sim::readStream(s.kind, lines, t, error, line)) << vessel << s.ext << ":" << line << ": " << error;
    }
    return t;
}

std::string TakeoffScript() { return FileText(std::string(ORLAQ_SOURCE_DIR) + "/tools/examples/skivra_takeoff.txt"); }

class RecordingTest : public RunnerFixture {
protected:
    RecordingTest() : RunnerFixture("orlaq-record") {}

    // Flies the Skivra's take-off for `until` seconds, recorded as name and
    // traced every step into flown.csv; gives the saved scenario.
    std::string RecordTakeoff(const std::string& name, const std::string& until) {
        return RunCleanly(Bundled("SkivraTakeoff.scn"), TakeoffScript(), until, "flown.scn",
                          {"--record", name, "--trace", dir + "/flown.csv", "--trace-every", "0.02"});
    }
};

TEST_F(RecordingTest, ASkivraFlightPlaysBackAsFlownWithKeysIgnoredAndReplayAreasDelivered) {
    // Past the lift-off (24 s), the gear raised (26 s) and the thrust run up
    // (30 s).
    const std::string flown = RecordTakeoff("RecTakeoff", "34");
    ASSERT_EQ(status, 0);
    const std::string played =
        RunCleanly(root + "/Scenarios/Playback/RecTakeoff.scn", "20 cockpit vc\n28 key 34\n29 click 12\n29 click 29\n",
                   "34", "played.scn", {"--trace", dir + "/played.csv", "--trace-every", "0.02"});
    const std::vector<Row> a = ReadTrace(dir + "/flown.csv"), b = ReadTrace(dir + "/played.csv");
    ASSERT_GT(a.size(), 1000u);
    ASSERT_EQ(a.size(), b.size());
    const sim::Track track = ReadTrack(root + "/Flights/RecTakeoff", "SK-01");
    ASSERT_GT(track.pos.size(), 10u);
    // Within a metre at every sample time, and between samples (every step)
    // as well.
    const double R = 6371010.0;
    for (const sim::PosSample& s : track.pos) {
        Row x = At(a, s.t), y = At(b, s.t);
        EXPECT_LT(Apart(R + x.alt, x.lat, x.lng, R + y.alt, y.lat, y.lng), 1.0) << "at " << s.t;
    }
    for (size_t k = 0; k < a.size(); k++) {
        EXPECT_LT(Apart(R + a[k].alt, a[k].lat, a[k].lng, R + b[k].alt, b[k].lat, b[k].lng), 1.0) << "at " << a[k].t;
        // The attitude turns evenly between samples half a degree apart at
        // most: the flown one strays from that by twice as much at most.
        for (double d : {a[k].pitch - b[k].pitch, Turn(a[k].bank, b[k].bank), Turn(a[k].heading, b[k].heading)})
            EXPECT_LT(std::fabs(d), 1.0) << "at " << a[k].t;
    }
    // The main engines' level at each of their events, flown and played.
    int engineEvents = 0;
    for (const sim::RecEvent& e : track.events) {
        if (e.tag != "ENG" || e.data.compare(0, 2, "0:") != 0) continue;
        const double level = std::atof(e.data.c_str() + 2);
        EXPECT_NEAR(At(a, e.t).main, level, 1e-3) << "flown at " << e.t;
        EXPECT_NEAR(At(b, e.t).main, level, 1e-3) << "played at " << e.t;
        engineEvents++;
    }
    EXPECT_GT(engineEvents, 10);
    // G raised the gear in flight, and is ignored in playback; the bay lever
    // (mouse flag 64) still works, the trim switch does not.
    const std::vector<std::string> start = Block(FileText(root + "/Scenarios/Playback/RecTakeoff.scn"), "SK-01");
    EXPECT_NE(Starting(Block(flown, "SK-01"), "GEAR"), Starting(start, "GEAR"));
    EXPECT_EQ(Starting(Block(played, "SK-01"), "GEAR"), Starting(start, "GEAR"));
    EXPECT_NE(Starting(Block(played, "SK-01"), "BAY"), Starting(start, "BAY"));
    EXPECT_NE(output.find(": click 29: not delivered during playback"), std::string::npos) << output;
    EXPECT_EQ(output.find(": click 12: not delivered"), std::string::npos) << output;
}

TEST_F(RecordingTest, RecordedFilesFollowTheFormatLineByLine) {
    RecordTakeoff("RecFormat", "12");
    const std::string folder = root + "/Flights/RecFormat";
    const std::string scn = FileText(root + "/Scenarios/Playback/RecFormat.scn");
    EXPECT_NE(scn.find("\n  Playback RecFormat\nEND_ENVIRONMENT\n"), std::string::npos) << scn;
    EXPECT_TRUE(Has(Block(scn, "SK-01"), "FLIGHTDATA"));
    const size_t at = scn.find("  Date MJD ");
    ASSERT_NE(at, std::string::npos);
    const std::string mjd = scn.substr(at + 11, scn.find('\n', at) - at - 11);

    const struct {
        const char* ext;
        std::vector<std::string> head;  // directives, in order
        size_t words;                   // of each sample
    } streams[] = {
        {".pos", {"STARTMJD " + mjd, "REF Earth", "FRM EQUATORIAL", "CRD POLAR"}, 7},
        {".att", {"STARTMJD " + mjd, "FRM HORIZON", "REF Earth"}, 4},
    };
    for (const auto& s : streams) {
        std::vector<std::string> lines;
        ASSERT_TRUE(sim::readFileLines(folder + "/SK-01" + s.ext, lines)) << s.ext;
        ASSERT_GT(lines.size(), s.head.size() + 5) << s.ext;
        double last = -1;
        for (size_t i = 0; i < lines.size(); i++) {
            if (i < s.head.size()) {
                EXPECT_EQ(lines[i], s.head[i]) << s.ext << ":" << i + 1;
                continue;
            }
            std::vector<std::string> w = sim::splitWords(lines[i]);
            ASSERT_EQ(w.size(), s.words) << s.ext << ":" << i + 1 << ": " << lines[i];
            double t = std::atof(w[0].c_str());
            EXPECT_GT(t, last) << s.ext << ":" << i + 1;
            EXPECT_LE(t - last, 2.0 + 0.02 + 1e-9) << s.ext << ":" << i + 1 << ": the longest interval is 2 s";
            last = t;
        }
        EXPECT_NEAR(last, 12.0, 1e-9) << s.ext << ": the last sample when the run ends";
    }
    // Events: the first and the last ENG list every engine, the others only
    // what changed; the take-off is there.
    const sim::Track t = ReadTrack(folder, "SK-01");
    std::vector<const sim::RecEvent*> eng;
    bool takeoff = false;
    for (const sim::RecEvent& e : t.events) {
        if (e.tag == "ENG") eng.push_back(&e);
        takeoff = takeoff || (e.tag == "TAKEOFF" && e.data == "Earth");
    }
    EXPECT_TRUE(takeoff);
    ASSERT_GE(eng.size(), 3u);
    const size_t all = sim::splitWords(eng.front()->data).size();
    EXPECT_GT(all, 3u);
    EXPECT_EQ(eng.front()->t, 0.0);
    EXPECT_EQ(sim::splitWords(eng.back()->data).size(), all);
    EXPECT_EQ(sim::splitWords(eng[1]->data), (std::vector<std::string>{"0:0.5", "1:0.5", "2:0.5"}));
    for (size_t k = 0; k < all; k++) EXPECT_EQ(sim::splitWords(eng.front()->data)[k], std::to_string(k) + ":0");
    EXPECT_TRUE(fs::exists(folder + "/system.dat"));
}

TEST_F(RecordingTest, TheSimulatorsOwnRecordingPlaysHeadlessAlongItsSamples) {
    ORLAQ_NEED_SHARED("reference");
    const std::string ref = orlaqtest::sharedFolder("reference");
    const std::string tree = dir + "/tree";
    fs::create_directories(tree + "/Flights");
    fs::create_directories(tree + "/Scenarios/Playback");
    fs::copy(ref + "/Flights/Mojave to Edwards", tree + "/Flights/Mojave to Edwards");
    fs::copy(ref + "/Scenarios/Playback/Mojave to Edwards.scn", tree + "/Scenarios/Playback/Mojave to Edwards.scn");
    RunScenario(tree + "/Scenarios/Playback/Mojave to Edwards.scn", "", "320", "saved.scn",
                {"--root", tree, "--trace", dir + "/ref.csv", "--trace-every", "0.02"});
    // Its class has no module here: it is kept as a passive body, and that
    // is the one problem.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors, tree +
                          "/Scenarios/Playback/Mojave to Edwards.scn:41: vessel GL-01S: no class file for class DG-S "
                          "(kept as a passive body)\n");
    const std::vector<Row> rows = ReadTrace(dir + "/ref.csv");
    ASSERT_GT(rows.size(), 15000u);
    std::vector<std::string> lines;
    ASSERT_TRUE(sim::readFileLines(ref + "/Flights/Mojave to Edwards/GL-01S.pos", lines));
    sim::Track track;
    std::string error;
    int line = 0;
    ASSERT_TRUE(sim::readStream(sim::StreamKind::Pos, lines, track, error, line)) << line << ": " << error;
    ASSERT_GT(track.pos.size(), 100u);
    size_t compared = 0;
    for (const sim::PosSample& s : track.pos) {
        if (s.t > 320) break;
        ASSERT_TRUE(s.polar && s.equatorial);
        Row r = At(rows, s.t);
        EXPECT_LT(Apart(6371010.0 + r.alt, r.lat, r.lng, s.p.x, s.p.z * DEG, s.p.y * DEG), 0.05) << "at " << s.t;
        compared++;
    }
    EXPECT_GT(compared, 100u);
    // Its attitudes are in the local horizon: pitch and yaw (the heading).
    // The trace's rows on either side of a sample turn at the rates before
    // and after it: a few hundredths of a degree between them.
    lines.clear();
    ASSERT_TRUE(sim::readFileLines(ref + "/Flights/Mojave to Edwards/GL-01S.att", lines));
    ASSERT_TRUE(sim::readStream(sim::StreamKind::Att, lines, track, error, line)) << line << ": " << error;
    ASSERT_GT(track.att.size(), 100u);
    for (const sim::AttSample& s : track.att) {
        if (s.t > 320) break;
        ASSERT_TRUE(s.horizon);
        Row r = At(rows, s.t);
        EXPECT_NEAR(r.pitch, s.e.y * DEG, 0.05) << "at " << s.t;
        EXPECT_NEAR(Turn(r.heading, s.e.z * DEG), 0, 0.05) << "at " << s.t;
    }
}

TEST_F(RecordingTest, AModuleGetsItsOwnEventsBackAndSeesThePlayback) {
    const std::string scn = tmp.write("probe.scn",
                                      "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51982.5\nEND_ENVIRONMENT\n"
                                      "BEGIN_SHIPS\nP1:Test\\EntryExit\n  STATUS Orbiting Earth\n"
                                      "  RPOS 6771000 0 0\n  RVEL 0 7672.6 0\nEND\nEND_SHIPS\n");
    RunCleanly(scn, "1 key 19\n", "3", "recorded.scn", {"--record", "ProbeRec"});
    EXPECT_NE(output.find("log: key 19 1 000 0\n"), std::string::npos) << output;
    EXPECT_NE(output.find("log: record 1\n"), std::string::npos) << output;
    RunCleanly(root + "/Scenarios/Playback/ProbeRec.scn", "2 key 19\n", "3", "played.scn");
    EXPECT_NE(output.find("log: playback 1.00 1.00 PROBE pressed R\n"), std::string::npos) << output;
    EXPECT_NE(output.find("log: key 19 1 000 1\n"), std::string::npos) << "Playback() is true\n" << output;
    EXPECT_NE(output.find("log: record 0\n"), std::string::npos) << output;
    // A vessel without FLIGHTDATA beside it flies as usual, keys and all.
    std::string both = FileText(root + "/Scenarios/Playback/ProbeRec.scn");
    size_t ships = both.find("END_SHIPS");
    ASSERT_NE(ships, std::string::npos);
    both.insert(ships, "P2:Test\\EntryExit\n  STATUS Orbiting Earth\n  RPOS 0 0 6771000\n  RVEL 7672.6 0 0\nEND\n");
    const std::string saved =
        RunCleanly(tmp.write("both.scn", both), "0.5 focus P2\n2 key 19\n", "3", "both-saved.scn");
    EXPECT_NE(output.find("log: key 19 1 000 0\n"), std::string::npos) << output;
    std::vector<std::string> rpos = Starting(Block(saved, "P2"), "RPOS");
    ASSERT_EQ(rpos.size(), 1u);
    EXPECT_NEAR(std::atof(sim::splitWords(rpos[0])[1].c_str()), 3 * 7672.6, 100) << "on in its orbit: " << rpos[0];
}

// Every vessel has its streams; the release is a DETACH in the carrier's
// stream and the view's move a FOCUS in the global events, and both
// vessels play back where they flew, the Skivra on its own after the
// release.
TEST_F(RecordingTest, ACarrierReleaseRecordsItsDetachAndFocusAndPlaysBack) {
    RunCleanly(Bundled("DovraneCarrierFlight.scn"), "1 key 36\n", "8", "flown.scn",
               {"--record", "RecRelease", "--trace", dir + "/flown.csv", "--trace-every", "0.02"});
    const std::string folder = root + "/Flights/RecRelease";
    const sim::Track carrier = ReadTrack(folder, "DV-01");
    ReadTrack(folder, "SK-01");
    std::vector<std::string> events;
    for (const sim::RecEvent& e : carrier.events)
        if (e.tag != "ENG") events.push_back(e.tag + " " + e.data);
    EXPECT_EQ(events, std::vector<std::string>{"DETACH 0"});
    EXPECT_EQ(FileText(folder + "/system.dat"), "1.02 FOCUS SK-01\n");
    const std::string played = RunCleanly(root + "/Scenarios/Playback/RecRelease.scn", "", "8", "played.scn",
                                          {"--trace", dir + "/played.csv", "--trace-every", "0.02"});
    const std::vector<Row> a = ReadTrace(dir + "/flown.csv"), b = ReadTrace(dir + "/played.csv");
    ASSERT_GT(a.size(), 700u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); k++)
        EXPECT_LT(Apart(6371010.0 + a[k].alt, a[k].lat, a[k].lng, 6371010.0 + b[k].alt, b[k].lat, b[k].lng), 1.0)
            << "row " << k << " at " << a[k].t;
    EXPECT_FALSE(Has(Block(played, "SK-01"), "ATTACHED"));
    EXPECT_NE(played.find("BEGIN_FOCUS\n  Ship SK-01\n"), std::string::npos);
}

TEST_F(RecordingTest, NamesThatReachOutOfTheFolderAreRefused) {
    for (const char* bad : {"../Evil", "a/b", "a\\b", "..", ".hidden", "", "x:y", "ends. ", "tab\there"}) {
        std::ostringstream out, err;
        int rc =
            orlaq::runCommandLine({"run", Bundled("SkivraTakeoff.scn"), "--until", "0.1", "--record", bad}, out, err);
        EXPECT_EQ(rc, 2) << "'" << bad << "'";
        EXPECT_NE(err.str().find("--record"), std::string::npos) << err.str();
    }
    EXPECT_FALSE(fs::exists(root + "/Evil"));
    RunScenario(Bundled("SkivraTakeoff.scn"), "1 record start ../../Evil\n2 record stop\n", "3");
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.find("script.txt:1: "), std::string::npos) << errors;
    // A name with blanks inside is a name, as the simulator's own recordings have.
    RunCleanly(Bundled("SkivraTakeoff.scn"), "1 record start My Short Flight\n2 record stop\n", "3");
    EXPECT_TRUE(fs::exists(root + "/Flights/My Short Flight/SK-01.pos"));
    EXPECT_TRUE(fs::exists(root + "/Scenarios/Playback/My Short Flight.scn"));
}

TEST_F(RecordingTest, ARecordingThatCannotBeReadIsReportedAndTheVesselFliesFree) {
    std::string scn = FileText(Bundled("SkivraTakeoff.scn"));
    size_t env = scn.find("END_ENVIRONMENT"), end = scn.find("\nEND\n");
    ASSERT_NE(env, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    scn.insert(end, "\n  FLIGHTDATA");
    scn.insert(env, "  Playback BadRec\n");
    const std::string file = tmp.write("bad.scn", scn);
    fs::create_directories(root + "/Flights/BadRec");
    std::ofstream(root + "/Flights/BadRec/SK-01.pos")
        << "STARTMJD 51982.6\nREF Earth\nFRM EQUATORIAL\nCRD POLAR\n0 6371012 -1.4 0.5 0 0 0\n1 6371012 -1.4\n";
    RunScenario(file, "0 throttle main 0.5\n", "8", "saved.scn", {"--trace", dir + "/t.csv", "--trace-every", "1"});
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.find("SK-01.pos:6: a position sample takes a time, a position and its rates"), std::string::npos)
        << errors;
    const std::vector<Row> rows = ReadTrace(dir + "/t.csv");
    ASSERT_GE(rows.size(), 2u);
    EXPECT_GT(Apart(6371010.0, rows.front().lat, rows.front().lng, 6371010.0, rows.back().lat, rows.back().lng), 20.0)
        << "the Skivra rolls on its own thrust";
}

}  // namespace
