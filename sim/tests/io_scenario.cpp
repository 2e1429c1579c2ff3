// Scenario files: blocks, the host's standard vessel lines and their number
// formats, bad input reported where it stands, the simulator's own
// scenarios, and save then reload of the bundled ones.
#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "host/Orbitersdk.h"
#include "sim/tests/io_fixture.h"

namespace {

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
    return lines;
}

TEST(IoScenario, FloatFormat) {
    const struct {
        double d;
        const char* text;
    } cases[] = {
        {1, "1.0"},        {0.5, "0.5"},      {0.75, "0.75"},          {288, "288.0"},
        {0.123456789, "0.123457"}, {-1e-7, "-0.0"}, {0, "0.0"}, {-2.5, "-2.5"},
        {1e-6, "0.000001"}, {123456.0000004, "123456.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, sim::formatFloat(c.d)) << c.d;
}

// Vessels of a class without a module: the host's own callbacks read and
// write the standard lines.
class IoScenarioPlain : public ::testing::Test {
protected:
    iotest::TempRoot root;
    void SetUp() override {
        root.write("Config/Vessels/Plain.cfg", "ClassName = Plain\n");
        sim::resetWorld(root.dir());
    }
};

const char kPlainScenario[] =
    "BEGIN_DESC\n"
    "Two plain vessels; one landed.\n"
    "END_DESC\n"
    "\n"
    "BEGIN_ENVIRONMENT\n"
    "  System Sol\n"
    "  Date MJD 51544.25\n"
    "END_ENVIRONMENT\n"
    "BEGIN_FOCUS\n"
    "  Ship B\n"
    "END_FOCUS\n"
    "BEGIN_CAMERA\n"
    "  TARGET A\n"
    "END_CAMERA\n"
    "BEGIN_HUD\n"
    "  TYPE Docking\n"
    "END_HUD\n"
    "; a comment line\n"
    "BEGIN_SHIPS\n"
    "A:Plain\n"
    "  STATUS Orbiting Earth\n"
    "  RPOS 6771000 -1.5 2.25   ; where it is\n"
    "  RVEL 0 7668.5 0.125\n"
    "  AROT 10 -20 30\n"
    "  VROT 0 0 1.5\n"
    "  RCSMODE 2\n"
    "  AFCMODE 0\n"
    "END\n"
    "B:Plain\n"
    "\tstatus Landed Earth\n"
    "  POS -80.6825940 28.5969240\n"
    "  HEADING 330.01\n"
    "END\n"
    "END_SHIPS\n";

TEST_F(IoScenarioPlain, StandardLinesAndBlocksSurviveSaveAndReload) {
    ASSERT_TRUE(sim::loadScenarioLines(split(kPlainScenario), "plain.scn")) << iotest::allReports();
    sim::World& w = sim::world();
    ASSERT_EQ(2u, w.vessels.size());
    sim::Vessel* a = w.find("A");
    sim::Vessel* b = w.find("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b, w.focus);
    EXPECT_EQ(HUD_DOCKING, w.hudMode);
    EXPECT_DOUBLE_EQ(51544.25, w.mjd);
    const std::vector<std::string> aLines = {
        "STATUS Orbiting Earth",   "RPOS 6771000.000 -1.500 2.250", "RVEL 0.0000 7668.5000 0.1250",
        "AROT 10.000 -20.000 30.000", "VROT 0.0000 0.0000 1.5000",  "RCSMODE 2",
        "AFCMODE 0",  // off stays off
    };
    EXPECT_EQ(aLines, sim::savedLines(a));
    std::vector<std::string> bLines = sim::savedLines(b);
    ASSERT_GE(bLines.size(), 5u);
    EXPECT_EQ("STATUS Landed Earth", bLines[0]);
    EXPECT_EQ("POS -80.6825940 28.5969240", bLines[1]);
    EXPECT_EQ("HEADING 330.01", bLines[2]);
    EXPECT_EQ(0u, bLines[3].find("ALT "));
    EXPECT_EQ(0u, bLines[4].find("AROT "));

    const std::string saved = root.path("saved.scn");
    ASSERT_TRUE(sim::saveScenario(saved));
    const std::string text = iotest::readFile(saved);
    EXPECT_NE(std::string::npos, text.find("BEGIN_DESC\nTwo plain vessels; one landed.\nEND_DESC\n"));
    EXPECT_NE(std::string::npos, text.find("A:Plain\n  STATUS Orbiting Earth\n  RPOS 6771000.000 -1.500 2.250\n"));

    sim::resetWorld(root.dir());
    ASSERT_TRUE(sim::loadScenario(saved)) << iotest::allReports();
    ASSERT_TRUE(w.find("A") && w.find("B"));
    EXPECT_EQ(aLines, sim::savedLines(w.find("A")));
    EXPECT_EQ(bLines, sim::savedLines(w.find("B")));
    EXPECT_EQ(w.find("B"), w.focus);
    EXPECT_EQ(HUD_DOCKING, w.hudMode);
    EXPECT_DOUBLE_EQ(51544.25, w.mjd);
}

TEST_F(IoScenarioPlain, BadInputIsReportedWithItsLineAndLoadingGoesOn) {
    const std::string longLine(300, 'x');
    const struct {
        std::string text;
        int line;
        const char* words;
        bool vesselA;  // vessel A is still made
    } cases[] = {
        {"BEGIN_SHIPS\nA:Plain\n  RPOS 1 2\nEND\nEND_SHIPS\n", 3, "malformed", true},
        {"BEGIN_SHIPS\nA:Plain\n  RPOS 1 2 x\nEND\nEND_SHIPS\n", 3, "malformed", true},
        {"BEGIN_SHIPS\nA:Plain\n  STATUS Orbiting Earth\n  RPOS 0 0 0\nEND\nEND_SHIPS\n", 4, "centre of the Earth",
         true},
        {"BEGIN_SHIPS\nA:Plain\n  STATUS Orbiting Earth\n  RPOS 6671010 0 0\n  VROT 1e300 0 0\nEND\nEND_SHIPS\n", 5,
         "VROT beyond", true},
        {"BEGIN_SHIPS\nA:Plain\n  STATUS Landed Earth\n  POS 1 95\nEND\nEND_SHIPS\n", 4, "malformed", true},
        {"BEGIN_SHIPS\nA:Plain\n  STATUS Sideways Earth\nEND\nEND_SHIPS\n", 3, "malformed", true},
        {"BEGIN_SHIPS\nA:Plain\n  RCSMODE 9\nEND\nEND_SHIPS\n", 3, "malformed", true},
        {"BEGIN_SHIPS\nA:Plain\n  PRPLEVEL 0:0.5\nEND\nEND_SHIPS\n", 3, "no propellant resource 0", true},
        {"BEGIN_SHIPS\nA:Plain\n  THLEVEL 0:x\nEND\nEND_SHIPS\n", 3, "bad THLEVEL entry", true},
        {"BEGIN_SHIPS\nA:Plain\n  WHATEVER 1\nEND\nEND_SHIPS\n", 3, "unknown line", true},
        {"BEGIN_SHIPS\nA:Plain\n  ATTACHED 0:0,Nobody\nEND\nEND_SHIPS\n", 3, "names no other vessel", true},
        {"BEGIN_SHIPS\nA:Plain\n  ATTACHED 0-0,B\nEND\nEND_SHIPS\n", 3, "bad ATTACHED entry", true},
        {"BEGIN_SHIPS\nB:Plain\nEND\nA:Plain\n  ATTACHED 0:0,B\nEND\nEND_SHIPS\n", 5, "do not exist", true},
        {"BEGIN_SHIPS\nB:Plain\nEND\nA:Plain\n  DOCKINFO 0:0,B\nEND\nEND_SHIPS\n", 5, "do not exist", true},
        {"BEGIN_SHIPS\nA B:Plain\nEND\nEND_SHIPS\n", 2, "not a vessel line", false},
        {"BEGIN_SHIPS\n:Plain\nEND\nEND_SHIPS\n", 2, "not a vessel line", false},
        {"BEGIN_SHIPS\nA:Plain\nEND\nA:Plain\nEND\nEND_SHIPS\n", 4, "exists already", true},
        {"BEGIN_SHIPS\nA:Plain\n  STATUS Orbiting Earth\nEND_SHIPS\n", 2, "without END", true},
        {"BEGIN_SHIPS\nA:Plain\nEND\n", 1, "BEGIN_SHIPS without END_SHIPS", true},
        {"BEGIN_SHIPS\nA:Plain\nEND\nEND\nEND_SHIPS\n", 4, "END without a vessel", true},
        {"BEGIN_SHIPS\nC:NoSuchClass\nEND\nA:Plain\nEND\nEND_SHIPS\n", 2, "", true},
        {"junk\nBEGIN_SHIPS\nA:Plain\nEND\nEND_SHIPS\n", 1, "outside any block", true},
        {"BEGIN_CAMERA\n  TARGET A\nBEGIN_SHIPS\nA:Plain\nEND\nEND_SHIPS\n", 1, "without its END", true},
        {"BEGIN_ENVIRONMENT\n  Date MJD soon\nEND_ENVIRONMENT\nBEGIN_SHIPS\nA:Plain\nEND\nEND_SHIPS\n", 2,
         "malformed date", true},
        {"BEGIN_ENVIRONMENT\n  System Other\nEND_ENVIRONMENT\nBEGIN_SHIPS\nA:Plain\nEND\nEND_SHIPS\n", 2, "Sol",
         true},
        {"BEGIN_HUD\n  TYPE Sideways\nEND_HUD\nBEGIN_SHIPS\nA:Plain\nEND\nEND_SHIPS\n", 2, "HUD type", true},
        {"BEGIN_FOCUS\n  Ship Nobody\nEND_FOCUS\nBEGIN_SHIPS\nA:Plain\nEND\nEND_SHIPS\n", 0, "Nobody", true},
        {"BEGIN_SHIPS\nA:Plain\n  " + longLine + "\nEND\nEND_SHIPS\n", 3, "longer than 255", true},
        {"BEGIN_DESC\nnever closed\n", 1, "END_DESC", false},
        {"", 0, "no BEGIN_SHIPS", false},
    };
    for (const auto& c : cases) {
        sim::resetWorld(root.dir());
        EXPECT_FALSE(sim::loadScenarioLines(split(c.text), "bad.scn")) << c.text;
        bool found = false;
        for (const sim::Report& r : sim::world().reports)
            if (r.file == "bad.scn" && r.line == c.line && r.text.find(c.words) != std::string::npos) found = true;
        EXPECT_TRUE(found) << c.text << "\n" << iotest::allReports();
        EXPECT_EQ(c.vesselA, sim::world().find("A") != nullptr) << c.text;
    }
}

TEST_F(IoScenarioPlain, MissingFileIsReported) {
    EXPECT_FALSE(sim::loadScenario(root.path("none.scn")));
    ASSERT_EQ(1u, sim::world().reports.size());
    EXPECT_FALSE(sim::saveScenario(root.path("no/such/dir/x.scn")));
}

// The vessels a scenario file names, with their classes and lines.
struct Named {
    std::string name, cls;
    int line;
};
std::vector<Named> vesselsOf(const std::vector<std::string>& lines) {
    std::vector<Named> v;
    bool ships = false, inBlock = false;
    for (size_t i = 0; i < lines.size(); i++) {
        std::string l = lines[i];
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
        if (l == "BEGIN_SHIPS") ships = true;
        else if (l == "END_SHIPS") ships = false;
        else if (ships && !inBlock && !l.empty() && l[0] != ' ') {
            size_t c = l.find(':');
            v.push_back({l.substr(0, c), c == std::string::npos ? l : l.substr(c + 1), (int)i + 1});
            inBlock = true;
        } else if (ships && l == "END") {
            inBlock = false;
        }
    }
    return v;
}

// The simulator's own scenarios: vessels of classes this installation has
// are made, the others are reported at their lines and skipped.
TEST(IoScenarioReference, SimulatorScenariosLoad) {
    ORLAQ_NEED_SHARED("reference");
    iotest::TempRoot root;
    root.write("Config/Vessels/DeltaGlider.cfg", "ClassName = DeltaGlider\n");
    const char* files[] = {"Cruising above Florida.scn", "DG-S ready for takeoff.scn", "Docked at ISS.scn"};
    for (const char* f : files) {
        const std::string path = iotest::referenceDir() + "/Scenarios/" + f;
        std::vector<std::string> lines;
        ASSERT_TRUE(sim::readFileLines(path, lines)) << path;
        std::vector<Named> named = vesselsOf(lines);
        ASSERT_GT(named.size(), 3u) << f;
        double mjd = 0;
        for (const std::string& l : lines) sscanf(l.c_str(), "  Date MJD %lf", &mjd);

        sim::resetWorld(root.dir());
        sim::loadScenario(path);
        sim::World& w = sim::world();
        size_t made = 0;
        for (const Named& n : named) {
            if (n.cls == "DeltaGlider") {
                EXPECT_NE(nullptr, w.find(n.name)) << f << " " << n.name;
                made++;
            } else {
                EXPECT_EQ(nullptr, w.find(n.name)) << f << " " << n.name;
                bool reported = false;
                for (const sim::Report& r : w.reports) reported |= r.file == path && r.line == n.line;
                EXPECT_TRUE(reported) << f << " " << n.name << "\n" << iotest::allReports();
            }
        }
        EXPECT_EQ(made, w.vessels.size()) << f;
        EXPECT_DOUBLE_EQ(mjd, w.mjd) << f;
    }
    // "Cruising above Florida" and "DG-S ready for takeoff" show the
    // surface HUD, "Docked at ISS" the docking HUD.
    EXPECT_EQ(HUD_DOCKING, sim::world().hudMode);
    sim::Vessel* gl1 = sim::world().find("GL-01");
    ASSERT_NE(nullptr, gl1);
    EXPECT_TRUE(gl1->landed);
    EXPECT_NEAR(174.13 * RAD, gl1->heading, 1e-9);
}

std::vector<std::string> bundledScenarios(const std::string& root) {
    std::vector<std::string> files;
    const std::string dir = root + "/Scenarios/Orlaq";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".scn") == 0) files.push_back(dir + "/" + n);
        }
        closedir(d);
    }
    return files;
}

// Every bundled scenario loads cleanly, and saving then reloading gives the
// same lines for every vessel.
TEST(IoScenarioBundled, SaveThenReloadGivesTheSameVesselLines) {
    const char* env = getenv("ORLAQ_ROOT");
    ASSERT_TRUE(env);
    const std::string root = env;
    std::vector<std::string> files = bundledScenarios(root);
    ASSERT_FALSE(files.empty());
    iotest::TempRoot tmp;
    for (const std::string& f : files) {
        sim::resetWorld(root);
        EXPECT_TRUE(sim::loadScenario(f)) << f << "\n" << iotest::allReports();
        std::vector<std::pair<std::string, std::vector<std::string>>> before;
        for (const auto& v : sim::world().vessels) before.push_back({v->name, sim::savedLines(v.get())});
        ASSERT_FALSE(before.empty()) << f;
        const std::string saved = tmp.path("saved.scn");
        ASSERT_TRUE(sim::saveScenario(saved)) << f;
        sim::resetWorld(root);
        EXPECT_TRUE(sim::loadScenario(saved)) << f << "\n" << iotest::allReports();
        ASSERT_EQ(before.size(), sim::world().vessels.size()) << f;
        for (const auto& b : before) {
            sim::Vessel* v = sim::world().find(b.first);
            ASSERT_NE(nullptr, v) << f << " " << b.first;
            EXPECT_EQ(b.second, sim::savedLines(v)) << f << " " << b.first;
        }
    }
}

// A child listed before its parent is attached once both exist; a spent
// stage keeps its empty tanks across a save.
TEST(IoScenarioBundled, AttachmentAndEmptyTanksAcrossSave) {
    const char* env = getenv("ORLAQ_ROOT");
    ASSERT_TRUE(env);
    const char text[] =
        "BEGIN_SHIPS\n"
        "PM-01:Pelmora\n"
        "  STATUS Orbiting Earth\n"
        "  RPOS 6671010 0 0\n"
        "  RVEL 0 0 7729.8856\n"
        "  ATTACHED 0:0,SK-01\n"
        "END\n"
        "SK-01:Skivra\n"
        "  STATUS Orbiting Earth\n"
        "  RPOS 6671010 0 0\n"
        "  RVEL 0 0 7729.8856\n"
        "END\n"
        "TS-01:Tarsel\n"
        "  STATUS Orbiting Earth\n"
        "  RPOS 6671010 0 500\n"
        "  RVEL 0 0 7729.8856\n"
        "  PRPLEVEL 1:0.25\n"
        "END\n"
        "END_SHIPS\n";
    sim::resetWorld(env);
    ASSERT_TRUE(sim::loadScenarioLines(split(text), "stack.scn")) << iotest::allReports();
    sim::Vessel* pm = sim::world().find("PM-01");
    sim::Vessel* sk = sim::world().find("SK-01");
    sim::Vessel* ts = sim::world().find("TS-01");
    ASSERT_TRUE(pm && sk && ts);
    EXPECT_EQ(sk, sim::attachedParent(pm));
    std::vector<std::string> lines = sim::savedLines(pm);
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "ATTACHED 0:0,SK-01"));

    // Only the listed tank keeps propellant; the unlisted one is empty.
    ASSERT_GE(ts->tanks.size(), 2u);
    EXPECT_DOUBLE_EQ(0, ts->tanks[0]->mass);
    EXPECT_DOUBLE_EQ(0.25 * ts->tanks[1]->maxMass, ts->tanks[1]->mass);
    lines = sim::savedLines(ts);
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "PRPLEVEL 1:0.250000"));
    for (auto& t : ts->tanks) t->mass = 0;
    lines = sim::savedLines(ts);
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "PRPLEVEL 0:0.000000"));

    iotest::TempRoot tmp;
    ASSERT_TRUE(sim::saveScenario(tmp.path("s.scn")));
    sim::resetWorld(env);
    ASSERT_TRUE(sim::loadScenario(tmp.path("s.scn"))) << iotest::allReports();
    ts = sim::world().find("TS-01");
    ASSERT_NE(nullptr, ts);
    for (auto& t : ts->tanks) EXPECT_DOUBLE_EQ(0, t->mass);
    EXPECT_EQ(sim::world().find("SK-01"), sim::attachedParent(sim::world().find("PM-01")));
}

// A vessel is docked with another or attached to it, never both: the second
// line naming the same vessel is refused and reported where it stands.
TEST(IoScenarioBundled, DockedAndAttachedToTheSameVesselIsRefused) {
    const char* env = getenv("ORLAQ_ROOT");
    ASSERT_TRUE(env);
    const char text[] =
        "BEGIN_SHIPS\n"
        "SK-01:Skivra\n  STATUS Orbiting Earth\n  RPOS 6671010 0 0\n  RVEL 0 0 7729.8856\nEND\n"
        "PM-01:Pelmora\n  STATUS Orbiting Earth\n  RPOS 6671010 0 0\n  RVEL 0 0 7729.8856\n"
        "  ATTACHED 0:0,SK-01\n  DOCKINFO 0:0,SK-01\nEND\n"
        "END_SHIPS\n";
    sim::resetWorld(env);
    EXPECT_FALSE(sim::loadScenarioLines(split(text), "both.scn"));
    sim::Vessel* sk = sim::world().find("SK-01");
    sim::Vessel* pm = sim::world().find("PM-01");
    ASSERT_TRUE(sk && pm);
    EXPECT_EQ(sk, sim::attachedParent(pm));
    for (const auto& d : pm->docks) EXPECT_EQ(nullptr, d->mate);
    ASSERT_EQ(1u, sim::world().reports.size()) << iotest::allReports();
    const sim::Report& r = sim::world().reports[0];
    EXPECT_EQ("both.scn", r.file);
    EXPECT_EQ(12, r.line);
    EXPECT_NE(std::string::npos, r.text.find("attached to already")) << r.text;
}

// Two vessels docked port to port: the first DOCKINFO line docks them, the
// second finds them docked; both keep the line across a save.
TEST(IoScenarioBundled, DockedPairAcrossSave) {
    const char* env = getenv("ORLAQ_ROOT");
    ASSERT_TRUE(env);
    const char text[] =
        "BEGIN_SHIPS\n"
        "PM-01:Pelmora\n  STATUS Orbiting Earth\n  RPOS 6671010 0 0\n  RVEL 0 0 7729.8856\n"
        "  DOCKINFO 0:0,PM-02\nEND\n"
        "PM-02:Pelmora\n  STATUS Orbiting Earth\n  RPOS 6671010 0 -1\n  RVEL 0 0 7729.8856\n"
        "  DOCKINFO 0:0,PM-01\nEND\n"
        "END_SHIPS\n";
    sim::resetWorld(env);
    ASSERT_TRUE(sim::loadScenarioLines(split(text), "docked.scn")) << iotest::allReports();
    sim::Vessel* a = sim::world().find("PM-01");
    sim::Vessel* b = sim::world().find("PM-02");
    ASSERT_TRUE(a && b);
    ASSERT_FALSE(a->docks.empty());
    EXPECT_EQ(b, a->docks[0]->mate);
    std::vector<std::string> la = sim::savedLines(a), lb = sim::savedLines(b);
    EXPECT_NE(la.end(), std::find(la.begin(), la.end(), "DOCKINFO 0:0,PM-02"));
    EXPECT_NE(lb.end(), std::find(lb.begin(), lb.end(), "DOCKINFO 0:0,PM-01"));

    iotest::TempRoot tmp;
    ASSERT_TRUE(sim::saveScenario(tmp.path("d.scn")));
    sim::resetWorld(env);
    ASSERT_TRUE(sim::loadScenario(tmp.path("d.scn"))) << iotest::allReports();
    ASSERT_TRUE(sim::world().find("PM-01") && sim::world().find("PM-02"));
    EXPECT_EQ(la, sim::savedLines(sim::world().find("PM-01")));
    EXPECT_EQ(lb, sim::savedLines(sim::world().find("PM-02")));
}

}  // namespace
