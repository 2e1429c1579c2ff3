// Scenario files keep what they hold: a failed write leaves the old file,
// values the host cannot hold are refused where they stand and never saved,
// lines the host does not own come back, and a save of every bundled and
// stock scenario keeps every line the host does not replace by design.
#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "host/Orbitersdk.h"
#include "sim/world/core.h"
#include "sim/tests/io_fixture.h"

namespace {

using iotest::split;

// The names in a folder, but "." and "..".
std::set<std::string> entries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class IoIntact : public ::testing::Test {
protected:
    iotest::TempRoot root;
    void SetUp() override {
        root.write("Config/Vessels/Plain.cfg", "ClassName = Plain\n");
        sim::resetWorld(root.dir());
    }
    void TearDown() override { sim::setDiskSpace(-1); }
    bool load(const std::string& text) { return sim::loadScenarioLines(split(text), "t.scn"); }
    bool reported(int line, const std::string& words) const {
        for (const sim::Report& r : sim::world().reports)
            if (r.line == line && r.text.find(words) != std::string::npos) return true;
        return false;
    }
};

const char kOne[] =
    "BEGIN_SHIPS\nA:Plain\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7670\nEND\nEND_SHIPS\n";

// A disk that fills up part way: the save and the picture fail, say so, and
// leave the file that was there (or none) and no temporary beside it.
TEST_F(IoIntact, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(load(kOne)) << iotest::allReports();
    SURFHANDLE surf = oapiCreateSurface(64, 64);
    const struct {
        const char* file;
        std::function<bool(const std::string&)> write;
    } writers[] = {
        {"s.scn", [](const std::string& f) { return sim::saveScenario(f); }},
        {"p.png", [&](const std::string& f) { return sim::writePNG(surf, f); }},
    };
    for (const auto& w : writers) {
        const std::string dir = root.path(std::string("out-") + w.file);
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/" + w.file;
        ASSERT_TRUE(w.write(path)) << w.file;
        const std::string good = iotest::readFile(path);
        for (long long room : {0LL, 10LL, (long long)good.size() - 1}) {
            sim::setDiskSpace(room);
            EXPECT_FALSE(w.write(path)) << w.file << " " << room;
            sim::setDiskSpace(-1);
            EXPECT_EQ(good, iotest::readFile(path)) << w.file << " " << room;
            EXPECT_EQ(std::set<std::string>{w.file}, entries(dir)) << w.file << " " << room;
            // A new file that cannot be written whole is not made at all.
            sim::setDiskSpace(room);
            EXPECT_FALSE(w.write(dir + "/new-" + w.file));
            sim::setDiskSpace(-1);
            EXPECT_EQ(std::set<std::string>{w.file}, entries(dir)) << w.file << " " << room;
        }
        sim::setDiskSpace((long long)good.size());  // room enough
        EXPECT_TRUE(w.write(path)) << w.file;
        sim::setDiskSpace(-1);
    }
    EXPECT_LE(1, iotest::countReports("the old one is kept")) << iotest::allReports();
    // A device is written as it is: it cannot be replaced.
    EXPECT_TRUE(sim::saveScenario("/dev/null"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// Values a vessel cannot hold are refused at reading, with file and line,
// and the line changes nothing; the save then reads back as it was written.
TEST_F(IoIntact, ValuesBeyondBoundsAreRefusedWhereTheyStand) {
    const struct {
        const char* line;
        const char* words;
    } cases[] = {
        {"  RPOS 1e308 1e308 1e308", "RPOS beyond 1e15 m"},
        {"  RPOS 6771000 0 2e15", "RPOS beyond 1e15 m"},
        {"  RVEL -1e308 0 0", "RVEL beyond the speed of light"},
        {"  RVEL 0 3e8 0", "RVEL beyond the speed of light"},
        {"  ELEMENTS 1e300 0.1 30 40 50 50 51600", "malformed"},
        {"  POS 1e300 10", "malformed"},
    };
    for (const auto& c : cases) {
        sim::resetWorld(root.dir());
        const std::string text = std::string("BEGIN_SHIPS\nA:Plain\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n") +
                                 "  RVEL 0 0 7670\n" + c.line + "\nEND\nEND_SHIPS\n";
        EXPECT_FALSE(load(text)) << c.line;
        EXPECT_TRUE(reported(6, c.words)) << c.line << "\n" << iotest::allReports();
        sim::Vessel* a = sim::world().find("A");
        ASSERT_NE(nullptr, a) << c.line;
        EXPECT_EQ(_V(6771000, 0, 0).x, a->rpos.x) << c.line;
        EXPECT_EQ(7670, a->rvel.z) << c.line;
    }
    const struct {
        const char* date;
        bool taken;
    } dates[] = {{"MJD 1e300", false}, {"MJD -2e7", false}, {"JD 1e300", false}, {"MJD 60000.5", true},
                 {"JD 2460000.5", true}};
    for (const auto& d : dates) {
        sim::resetWorld(root.dir());
        const double before = sim::world().mjd;
        load(std::string("BEGIN_ENVIRONMENT\n  Date ") + d.date + "\nEND_ENVIRONMENT\n" + kOne);
        EXPECT_EQ(!d.taken, reported(2, "date beyond")) << d.date << "\n" << iotest::allReports();
        if (!d.taken) {
            EXPECT_EQ(before, sim::world().mjd) << d.date;
        }
        ASSERT_TRUE(sim::saveScenario(root.path("d.scn")));
        const std::string saved = iotest::readFile(root.path("d.scn"));
        const size_t at = saved.find("Date MJD ");
        ASSERT_NE(std::string::npos, at);
        EXPECT_LT(saved.find('\n', at) - at, 40u) << saved;
    }
}

// A state that the step cannot hold (here a force beyond all measure) is
// not taken: the vessel keeps its last state within bounds, it is reported
// once with the value, and the save holds no number that is not finite.
TEST_F(IoIntact, StateBeyondBoundsIsKeptOutOfTheSave) {
    ASSERT_TRUE(load(kOne)) << iotest::allReports();
    sim::Vessel* a = sim::world().find("A");
    ASSERT_NE(nullptr, a);
    a->iface->SetEmptyMass(1000);
    sim::step(0.1);
    const VECTOR3 pos = a->rpos, vel = a->rvel;
    for (int k = 0; k < 3; k++) {
        a->iface->AddForce(_V(0, 1e30, 0), _V(0, 0, 0));
        sim::step(0.1);
    }
    EXPECT_EQ(pos.x, a->rpos.x);
    EXPECT_EQ(vel.z, a->rvel.z);
    EXPECT_EQ(1, iotest::countReports("A: the step gave a")) << iotest::allReports();
    ASSERT_TRUE(sim::saveScenario(root.path("s.scn")));
    for (const std::string& l : split(iotest::readFile(root.path("s.scn"))))
        EXPECT_FALSE(sim::hasNonFiniteNumber(l)) << l;
}

TEST(IoIntactText, NonFiniteNumbersAreFoundInSavedLines) {
    const struct {
        const char* line;
        bool found;
    } cases[] = {
        {"  TEMP -nan", true},   {"  RPOS nan 0 0", true},    {"  PRPLEVEL 0:1.0 1:inf", true},
        {"  UCGO @@0,1,1,500,inf,", false},    {"  TEMP 288.0", false},     {"  UMMUCREW Nancy-Infante-33", false},
        {"  NAME Infinity", false}, {"  COG 0.75", false},   {"  DOCKINFO 0:1,nan", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.found, sim::hasNonFiniteNumber(c.line)) << c.line;
}

// A vessel block without its END ends at the next vessel's line: both
// vessels are made, each with its own lines, and the gap is reported.
TEST_F(IoIntact, MissingEndDoesNotMergeTwoVessels) {
    const char text[] =
        "BEGIN_SHIPS\n"
        "A:Plain\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7670\n"
        "B:Plain\n  STATUS Orbiting Earth\n  RPOS 6771000 0 500\n  RVEL 0 0 7671\nEND\n"
        "END_SHIPS\n";
    EXPECT_FALSE(load(text));
    EXPECT_TRUE(reported(2, "ended by the next vessel's line")) << iotest::allReports();
    EXPECT_EQ(1u, sim::world().reports.size()) << iotest::allReports();
    sim::Vessel* a = sim::world().find("A");
    sim::Vessel* b = sim::world().find("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(0, a->rpos.z);
    EXPECT_EQ(7670, a->rvel.z);
    EXPECT_EQ(500, b->rpos.z);
    EXPECT_EQ(7671, b->rvel.z);
}

// Environment and HUD lines the host does not read come back in the save,
// in their order, after the host's own.
TEST_F(IoIntact, EnvironmentAndHudLinesAreKept) {
    const std::string text = std::string(
                                 "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51982.5\n  Script Demo\\intro\n"
                                 "  Help Demo\\help.htm\n  Playback Flight 1\n  Context Demo\nEND_ENVIRONMENT\n"
                                 "BEGIN_HUD\n  TYPE Surface\n  REF AUTO\n  NAV 0\nEND_HUD\n") +
                             kOne;
    ASSERT_TRUE(load(text)) << iotest::allReports();
    ASSERT_TRUE(sim::saveScenario(root.path("s.scn")));
    const std::string saved = iotest::readFile(root.path("s.scn"));
    EXPECT_NE(std::string::npos,
              saved.find("BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51982.5000000000\n  Script Demo\\intro\n"
                         "  Help Demo\\help.htm\n  Playback Flight 1\n  Context Demo\nEND_ENVIRONMENT\n"))
        << saved;
    EXPECT_NE(std::string::npos, saved.find("BEGIN_HUD\n  TYPE Surface\n  REF AUTO\n  NAV 0\nEND_HUD\n")) << saved;
    // And again after a reload: nothing doubles.
    sim::resetWorld(root.dir());
    ASSERT_TRUE(sim::loadScenario(root.path("s.scn"))) << iotest::allReports();
    ASSERT_TRUE(sim::saveScenario(root.path("s2.scn")));
    EXPECT_EQ(saved, iotest::readFile(root.path("s2.scn")));
}

// A vessel given only by a dock its partner cannot make keeps the DOCKINFO
// line, is reported, and stands at its partner's place, not at the centre
// of the Earth; the save reloads the same.
TEST_F(IoIntact, DockThatCannotBeMadeKeepsItsLine) {
    const char text[] =
        "BEGIN_SHIPS\n"
        "ISS:Plain\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7670\nEND\n"
        "G:Plain\n  STATUS Orbiting Earth\n  DOCKINFO 0:1,ISS\nEND\n"
        "END_SHIPS\n";
    EXPECT_FALSE(load(text));
    EXPECT_TRUE(reported(9, "the dock is not made, its line is kept")) << iotest::allReports();
    EXPECT_EQ(1u, sim::world().reports.size()) << iotest::allReports();
    sim::Vessel* g = sim::world().find("G");
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(6771000, g->rpos.x);
    EXPECT_EQ(7670, g->rvel.z);
    std::vector<std::string> lines = sim::savedLines(g);
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "DOCKINFO 0:1,ISS"));
    ASSERT_TRUE(sim::saveScenario(root.path("s.scn")));
    sim::resetWorld(root.dir());
    sim::loadScenario(root.path("s.scn"));
    ASSERT_NE(nullptr, sim::world().find("G"));
    EXPECT_EQ(lines, sim::savedLines(sim::world().find("G")));
}

// A BASE line on a base of the installation tree's base files puts the
// vessel at the centre of its pad (the files' pads in their order); a pad
// the base does not have and a base nobody knows are reported.
TEST_F(IoIntact, VesselsStandOnThePadsOfTheBaseFiles) {
    ORLAQ_NEED_SHARED("reference");
    const std::string base = "/Config/Earth/Base/Habana.cfg";
    root.write("Config/Earth/Base/Habana.cfg", iotest::readFile(iotest::referenceDir() + base));
    sim::resetWorld(root.dir());
    const double r = sim::earthBody()->radius, lat0 = 23.0 * RAD, lng0 = -82.40 * RAD;
    // Pads of Habana.cfg: POS x 0 z in the base's frame (m).
    const struct {
        const char* base;
        double x, z;
        const char* report;
    } cases[] = {
        {"Habana:1", 60, 0, nullptr},        {"Habana:2", 60, 120, nullptr},
        {"habana:4", -60, 180, nullptr},     {"Habana:5", 0, 0, "has no pad 5 (it has 4)"},
        {"Habana", 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        sim::resetWorld(root.dir());
        load(std::string("BEGIN_SHIPS\nV:Plain\n  STATUS Landed Earth\n  BASE ") + c.base +
             "\n  HEADING 10\nEND\nEND_SHIPS\n");
        EXPECT_EQ(c.report != nullptr, reported(4, c.report ? c.report : "")) << c.base << iotest::allReports();
        if (!c.report) {
            EXPECT_TRUE(sim::world().reports.empty()) << c.base << iotest::allReports();
        }
        sim::Vessel* v = sim::world().find("V");
        ASSERT_NE(nullptr, v);
        EXPECT_TRUE(v->landed);
        EXPECT_NEAR(lat0 - c.x / r, v->lat, 1e-12) << c.base;
        EXPECT_NEAR(lng0 + c.z / (r * std::cos(lat0)), v->lng, 1e-12) << c.base;
    }
    sim::resetWorld(root.dir());
    load("BEGIN_SHIPS\nV:Plain\n  STATUS Landed Earth\n  BASE Nowhere:1\nEND\nEND_SHIPS\n");
    EXPECT_TRUE(reported(4, "unknown base Nowhere")) << iotest::allReports();
}

// --- Round trip of every bundled and stock scenario ---------------------------------

// Lines a save writes afresh from the state it read: the first word of the
// line read, and the words the save writes in its place, one of them ("" when
// the line may go, for a value the host writes only when it is not the
// default).
const struct {
    const char* read;
    const char* written;
} kReplaced[] = {
    {"System", "System"},       // environment: written from the host's own state
    {"Date", "Date"},           // in the host's date format
    {"Ship", "Ship"},           // focus
    {"TYPE", "TYPE"},           // HUD mode
    {"STATUS", "STATUS"},       // standard vessel lines, in the host's number formats
    {"RPOS", "RPOS"},
    {"RVEL", "RVEL"},
    {"AROT", "AROT"},
    {"VROT", ""},               // written only while the vessel turns
    {"ALT", "ALT"},
    {"POS", "POS|RPOS"},        // a landed vessel now attached to a parent flies with it
    {"HEADING", "HEADING|AROT"},
    {"ELEMENTS", "RPOS"},       // elements become a state vector
    {"FUEL", "PRPLEVEL"},       // the old form of the propellant level
    {"PRPLEVEL", "PRPLEVEL"},
    {"THLEVEL", ""},            // written only for thrusters that burn
    {"RCSMODE", ""},            // written only when not the default
    {"AFCMODE", "AFCMODE"},
    {"NAVFREQ", "NAVFREQ"},
    {"XPDR", ""},               // no transponder here
    {"IDS", ""},                // radio ids, no counterpart here
    {"ENGINE_MAIN", ""},        // old engine levels, no counterpart here
    {"ENGINE_HOVR", ""},
    {"FLIGHTDATA", ""},         // flight recorder setting, no counterpart here
};

// A scenario file as sections of lines: "BLOCK" or "BLOCK/vessel", each
// line without comment and white space at the ends.
std::map<std::string, std::vector<std::string>> sections(const std::vector<std::string>& lines) {
    std::map<std::string, std::vector<std::string>> s;
    std::string block, vessel;
    for (std::string l : lines) {
        size_t c = l.find(';');
        if (c != std::string::npos) l.resize(c);
        l = sim::trimText(l);
        if (l.empty()) continue;
        if (block.empty() && l.compare(0, 6, "BEGIN_") == 0) {
            block = sim::splitWords(l)[0];
            continue;
        }
        if (block.empty()) continue;
        if (l == "END_" + block.substr(6)) {
            block.clear();
            continue;
        }
        if (block == "BEGIN_SHIPS") {
            if (vessel.empty()) {
                // "Name:Class" of a vessel named as its class is written "Name".
                vessel = l.substr(0, l.find(':'));
                continue;
            }
            if (strcasecmp(l.c_str(), "END") == 0) {
                vessel.clear();
                continue;
            }
        }
        s[block + (vessel.empty() ? "" : "/" + vessel)].push_back(l);
    }
    return s;
}

// Every line of the original is in the save, in the same section, or is
// replaced by design: by the table above, or, in the block of a vessel
// whose module writes its own lines, by a line of the same keyword.
void expectKept(const std::string& file, const std::string& rootDir, const std::string& tmpDir) {
    std::vector<std::string> original;
    ASSERT_TRUE(sim::readFileLines(file, original)) << file;
    sim::resetWorld(rootDir);
    sim::loadScenario(file);
    std::set<std::string> moduleVessels;
    for (const auto& v : sim::world().vessels)
        if (!v->passive) moduleVessels.insert(v->name);
    const std::string saved = tmpDir + "/saved.scn";
    ASSERT_TRUE(sim::saveScenario(saved)) << file;
    std::vector<std::string> back;
    ASSERT_TRUE(sim::readFileLines(saved, back));
    auto before = sections(original), after = sections(back);
    for (const auto& sec : before) {
        const std::vector<std::string>& out = after[sec.first];
        size_t slash = sec.first.find('/');
        const std::string vessel = slash == std::string::npos ? "" : sec.first.substr(slash + 1);
        for (const std::string& l : sec.second) {
            if (std::find(out.begin(), out.end(), l) != out.end()) continue;
            const std::string word = sim::splitWords(l)[0];
            auto hasWord = [&](const std::string& w) {
                for (const std::string& o : out)
                    if (strcasecmp(sim::splitWords(o)[0].c_str(), w.c_str()) == 0) return true;
                return false;
            };
            bool replaced = false;
            for (const auto& r : kReplaced) {
                if (strcasecmp(word.c_str(), r.read) != 0) continue;
                std::stringstream words(r.written);
                std::string w;
                replaced = !*r.written;
                while (std::getline(words, w, '|')) replaced = replaced || hasWord(w);
            }
            if (!replaced && moduleVessels.count(vessel)) replaced = hasWord(word);
            EXPECT_TRUE(replaced) << file << ": " << sec.first << ": line lost: " << l;
        }
    }
}

std::vector<std::string> scenarioFiles(const std::string& dir) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.path().extension() == ".scn") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(IoIntactRoundTrip, BundledScenariosKeepEveryLine) {
    const char* env = getenv("ORLAQ_ROOT");
    ASSERT_TRUE(env);
    iotest::TempRoot tmp;
    std::vector<std::string> files = scenarioFiles(std::string(env) + "/Scenarios");
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) expectKept(f, env, tmp.dir());
}

TEST(IoIntactRoundTrip, StockScenariosKeepEveryLine) {
    ORLAQ_NEED_SHARED("reference");
    iotest::TempRoot tmp;
    std::vector<std::string> files = scenarioFiles(iotest::referenceDir() + "/Scenarios");
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) expectKept(f, tmp.dir(), tmp.dir());
}

}  // namespace
