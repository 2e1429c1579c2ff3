// Scenario files: blocks, the host's standard vessel lines and their number
// formats, bad input reported where it stands, the simulator's own
// scenarios, and save then reload of the bundled ones.
#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "host/Orbitersdk.h"
#include "sim/world/core.h"
#include "sim/tests/io_fixture.h"

namespace {

using iotest::split;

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
        "NAVFREQ 0 0",  // two receivers unless the vessel asks for another count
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

// Blocks nest: a camera block with presets ends at its own END_CAMERA;
// the blocks the host skips keep their long lines unreported and come back
// in the save as they were.
TEST_F(IoScenarioPlain, NestedBlocksAreSkippedWholeAndKept) {
    const std::string longLine = "  " + std::string(300, 'm');
    const std::string text =
        "BEGIN_CAMERA\n  TARGET A\n  BEGIN_PRESET\n    Ground A 0 0 0\n  END_PRESET\n  MODE Extern\nEND_CAMERA\n"
        "BEGIN_MFD Left\n" + longLine + "\nEND_MFD\n"
        "BEGIN_HUD\n  TYPE Surface\nEND_HUD\n"
        "BEGIN_SHIPS\nA:Plain\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7670\nEND\nEND_SHIPS\n";
    ASSERT_TRUE(sim::loadScenarioLines(split(text), "nested.scn")) << iotest::allReports();
    EXPECT_EQ(HUD_SURFACE, sim::world().hudMode);
    ASSERT_NE(nullptr, sim::world().find("A"));
    ASSERT_TRUE(sim::saveScenario(root.path("n.scn")));
    const std::string saved = iotest::readFile(root.path("n.scn"));
    EXPECT_NE(std::string::npos, saved.find("  BEGIN_PRESET\n    Ground A 0 0 0\n  END_PRESET\n  MODE Extern\nEND_CAMERA\n"));
    EXPECT_NE(std::string::npos, saved.find("BEGIN_MFD Left\n" + longLine + "\nEND_MFD\n"));
    sim::resetWorld(root.dir());
    EXPECT_TRUE(sim::loadScenario(root.path("n.scn"))) << iotest::allReports();
}

// The scenario's placements: orbital elements become a state vector at the
// scenario's date, a base the host knows places the vessel on its pad, an
// unknown one is reported and saved back as it was.
TEST_F(IoScenarioPlain, ElementsAndBasesPlaceTheVessel) {
    const char text[] =
        "BEGIN_ENVIRONMENT\n  Date MJD 51600\nEND_ENVIRONMENT\n"
        "BEGIN_SHIPS\n"
        "E:Plain\n  STATUS Orbiting Earth\n  ELEMENTS 7000000 0.1 30 40 50 50 51600\nEND\n"
        "H:Plain\n  STATUS Landed Earth\n  BASE Habana:2\n  HEADING 70.00\nEND\n"
        "U:Plain\n  STATUS Landed Earth\n  BASE Atlantis:3\n  HEADING 12.50\nEND\n"
        "END_SHIPS\n";
    EXPECT_FALSE(sim::loadScenarioLines(split(text), "place.scn"));
    ASSERT_EQ(1u, sim::world().reports.size()) << iotest::allReports();
    EXPECT_EQ(16, sim::world().reports[0].line);
    EXPECT_NE(std::string::npos, sim::world().reports[0].text.find("unknown base Atlantis"));

    // At its epoch, with the mean longitude at the periapsis: r = a (1 - e),
    // and the speed of that radius on the ellipse.
    sim::Vessel* e = sim::world().find("E");
    ASSERT_NE(nullptr, e);
    EXPECT_FALSE(e->landed);
    const double a = 7e6, ecc = 0.1;
    EXPECT_NEAR(a * (1 - ecc), length(e->rpos), 1e-3);
    EXPECT_NEAR(std::sqrt(sim::kEarthGM * (1 + ecc) / (a * (1 - ecc))), length(e->rvel), 1e-6);
    // Inclined 30 degrees to the ecliptic (the frame's y axis), prograde.
    VECTOR3 h = crossp(_V(e->rpos.x, e->rpos.z, e->rpos.y), _V(e->rvel.x, e->rvel.z, e->rvel.y));
    EXPECT_NEAR(30.0, std::acos(h.z / length(h)) * DEG, 1e-9);

    sim::Vessel* hb = sim::world().find("H");
    ASSERT_NE(nullptr, hb);
    EXPECT_TRUE(hb->landed);
    EXPECT_NEAR(23.0, hb->lat * DEG, 0.05);
    EXPECT_NEAR(-82.4, hb->lng * DEG, 0.05);
    EXPECT_NEAR(70.0, hb->heading * DEG, 1e-9);
    const std::vector<std::string> unmoved = {"STATUS Landed Earth", "BASE Habana:2", "HEADING 70.00", "AFCMODE 7",
                                              "NAVFREQ 0 0"};
    EXPECT_EQ(unmoved, sim::savedLines(hb));

    sim::Vessel* u = sim::world().find("U");
    ASSERT_NE(nullptr, u);
    EXPECT_TRUE(u->landed);
    const std::vector<std::string> kept = {"STATUS Landed Earth", "BASE Atlantis:3", "HEADING 12.50", "AFCMODE 7", "NAVFREQ 0 0"};
    EXPECT_EQ(kept, sim::savedLines(u));
    // Once moved, the vessel is saved where it stands.
    u->iface->SetEmptyMass(1000);
    u->iface->AddForce(_V(0, 1e6, 0), _V(0, 0, 0));
    sim::step(0.1);
    EXPECT_EQ("RPOS", sim::savedLines(u).at(1).substr(0, 4));
}

// A vessel whose class is missing stays: it moves under gravity and is
// saved with its standard lines and the lines the host could not apply.
TEST_F(IoScenarioPlain, VesselOfAMissingClassIsKeptWithItsLines) {
    const char text[] =
        "BEGIN_SHIPS\n"
        "X:Gone\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\n  AROT 0 0 90\n"
        "  PRPLEVEL 0:0.500\n  NAVFREQ 94 524\n  XPDR 466\n  GEAR 1 1.0000\n  PAYLOAD MASS 6.0 0\nEND\n"
        "D:Gone\n  STATUS Orbiting Earth\n  DOCKINFO 0:1,X\n  SKIN BLUE\nEND\n"
        "END_SHIPS\n";
    EXPECT_FALSE(sim::loadScenarioLines(split(text), "gone.scn"));
    EXPECT_EQ(2, iotest::countReports("no class file for class Gone")) << iotest::allReports();
    EXPECT_EQ(2u, sim::world().reports.size()) << iotest::allReports();
    sim::Vessel* x = sim::world().find("X");
    sim::Vessel* d = sim::world().find("D");
    ASSERT_TRUE(x && d);
    const std::vector<std::string> lines = {
        "STATUS Orbiting Earth", "RPOS 6771000.000 0.000 0.000", "RVEL 0.0000 0.0000 7672.6000",
        "AROT 0.000 0.000 90.000", "PRPLEVEL 0:0.500", "NAVFREQ 94 524", "XPDR 466", "GEAR 1 1.0000",
        "PAYLOAD MASS 6.0 0"};
    EXPECT_EQ(lines, sim::savedLines(x));
    // Without a place of its own, the docked one is where its mate is.
    EXPECT_NEAR(0, length(d->rpos - x->rpos), 1e-9);
    std::vector<std::string> dl = sim::savedLines(d);
    ASSERT_GE(dl.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{"DOCKINFO 0:1,X", "SKIN BLUE"}), std::vector<std::string>(dl.end() - 2, dl.end()));

    // It falls round its orbit like any body.
    for (int i = 0; i < 100; i++) sim::step(1.0);
    EXPECT_NEAR(6771000, length(x->rpos), 500);
    EXPECT_GT(x->rpos.z, 7e5);
    EXPECT_NE(lines[1], sim::savedLines(x)[1]);
    EXPECT_EQ("GEAR 1 1.0000", sim::savedLines(x)[7]);
}

// A vessel orbiting the Moon is pulled by the Moon alone and saved against it.
TEST_F(IoScenarioPlain, MoonOrbitKeepsItsRadiusUnderTheMoonsGravity) {
    const double r = 2.0e6, gmMoon = sim::bodyByName("Moon")->gm;
    const double v = std::sqrt(gmMoon / r);
    char text[400];
    snprintf(text, sizeof text,
             "BEGIN_SHIPS\nL:Plain\n  STATUS Orbiting Moon\n  RPOS %.3f 0 0\n  RVEL 0 0 %.4f\nEND\nEND_SHIPS\n", r, v);
    ASSERT_TRUE(sim::loadScenarioLines(split(text), "moon.scn")) << iotest::allReports();
    sim::Vessel* l = sim::world().find("L");
    ASSERT_NE(nullptr, l);
    EXPECT_STREQ("Moon", sim::bodyOf(l)->name);
    EXPECT_EQ(sim::bodyHandle(sim::bodyOf(l)), l->iface->GetGravityRef());
    double period = 2 * PI * std::sqrt(r * r * r / gmMoon);
    for (double t = 0; t < period / 4; t += 1.0) sim::step(1.0);
    EXPECT_NEAR(r, length(l->rpos), r * 1e-5);
    EXPECT_NEAR(0, l->rpos.x, r * 0.01);  // a quarter turn: the Moon's pull, not the Earth's
    EXPECT_NEAR(r - 1737.4e3, l->iface->GetAltitude(), r * 1e-5);
    EXPECT_EQ("STATUS Orbiting Moon", sim::savedLines(l)[0]);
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

// The saved lines of every vessel of the world, by name.
std::vector<std::pair<std::string, std::vector<std::string>>> worldLines() {
    std::vector<std::pair<std::string, std::vector<std::string>>> all;
    for (const auto& v : sim::world().vessels) all.push_back({v->name, sim::savedLines(v.get())});
    return all;
}

// The simulator's own scenarios: every vessel is kept (their classes are
// missing here, so they are passive bodies), nothing but the missing classes
// is reported, and saving then reloading gives the same lines.
TEST(IoScenarioReference, SimulatorScenariosLoadKeepEveryVesselAndRoundTrip) {
    ORLAQ_NEED_SHARED("reference");
    iotest::TempRoot root;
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
        for (const sim::Report& r : w.reports)
            EXPECT_NE(std::string::npos, r.text.find("no class file for class")) << f << ": " << r.text;
        EXPECT_EQ(named.size(), w.reports.size()) << f << "\n" << iotest::allReports();
        ASSERT_EQ(named.size(), w.vessels.size()) << f;
        for (const Named& n : named) {
            sim::Vessel* v = w.find(n.name);
            ASSERT_NE(nullptr, v) << f << " " << n.name;
            EXPECT_TRUE(v->passive);
            EXPECT_EQ(n.cls, v->className);
            // Never at the centre of its body.
            EXPECT_GT(length(v->rpos), 0.9 * sim::bodyOf(v)->radius) << f << " " << n.name;
        }
        EXPECT_DOUBLE_EQ(mjd, w.mjd) << f;

        auto before = worldLines();
        const std::string saved = root.path("saved.scn");
        ASSERT_TRUE(sim::saveScenario(saved));
        const std::string text = iotest::readFile(saved);
        EXPECT_NE(std::string::npos, text.find("BEGIN_CAMERA\n")) << f;  // blocks the host skips are kept
        EXPECT_NE(std::string::npos, text.find("BEGIN_HYPERDESC\n")) << f;
        sim::resetWorld(root.dir());
        sim::loadScenario(saved);
        EXPECT_EQ(named.size(), sim::world().reports.size()) << f << "\n" << iotest::allReports();
        EXPECT_EQ(before, worldLines()) << f;
    }
}

// What the files say of where their vessels are: the glider over Florida
// flies nose first into the air that turns with the Earth; the station is
// on the orbit of its elements; vessels land on the Moon and Mars.
TEST(IoScenarioReference, VesselsStandWhereTheFilesPutThem) {
    ORLAQ_NEED_SHARED("reference");
    iotest::TempRoot root;
    sim::resetWorld(root.dir());
    sim::loadScenario(iotest::referenceDir() + "/Scenarios/Cruising above Florida.scn");
    sim::Vessel* gl = sim::world().find("GL-01S");
    ASSERT_NE(nullptr, gl);
    double lng, lat, rad;
    gl->iface->GetEquPos(lng, lat, rad);
    EXPECT_NEAR(-81.8, lng * DEG, 0.1);
    EXPECT_NEAR(29.0, lat * DEG, 0.1);
    EXPECT_NEAR(14.7e3, gl->iface->GetAltitude(), 100);
    EXPECT_NEAR(573, gl->iface->GetAirspeed(), 2);  // 175 m/s inertial, against the turning air
    EXPECT_LT(std::fabs(gl->iface->GetAOA()), 0.5 * RAD);
    EXPECT_LT(std::fabs(gl->iface->GetSlipAngle()), 0.5 * RAD);
    sim::Vessel* sh = sim::world().find("SH-01");
    ASSERT_NE(nullptr, sh);
    EXPECT_STREQ("Moon", sim::bodyOf(sh)->name);
    EXPECT_TRUE(sh->landed);
    EXPECT_NEAR(sim::bodyOf(sh)->radius, length(sh->rpos), 10);
    sim::Vessel* mars = sim::world().find("GL-02");
    ASSERT_NE(nullptr, mars);
    EXPECT_STREQ("Mars", sim::bodyOf(mars)->name);

    sim::resetWorld(root.dir());
    sim::loadScenario(iotest::referenceDir() + "/Scenarios/Docked at ISS.scn");
    sim::Vessel* iss = sim::world().find("ISS");
    sim::Vessel* gl2 = sim::world().find("GL-02");
    sim::Vessel* luna = sim::world().find("Luna-OB1");
    ASSERT_TRUE(iss && gl2 && luna);
    EXPECT_NEAR(6734919, length(iss->rpos), 6734919 * 0.0009 + 1);
    EXPECT_NEAR(length(iss->rpos), length(gl2->rpos), 1e-6);  // placed with the station it docks to
    EXPECT_STREQ("Moon", sim::bodyOf(luna)->name);
    EXPECT_NEAR(2238000, length(luna->rpos), 1);
    EXPECT_NEAR(std::sqrt(sim::bodyOf(luna)->gm / 2238000), length(luna->rvel), 1e-3);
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
// A vessel whose block gives no place but docks it goes to its mate's port,
// whichever of the two comes first; one in flight with no place at all is
// reported.
TEST(IoScenarioBundled, DockedVesselWithoutAPlaceGoesToItsMate) {
    const char* env = getenv("ORLAQ_ROOT");
    ASSERT_TRUE(env);
    const char text[] =
        "BEGIN_SHIPS\n"
        "PM-01:Pelmora\n  STATUS Orbiting Earth\n  DOCKINFO 0:0,PM-02\nEND\n"
        "PM-02:Pelmora\n  STATUS Orbiting Earth\n  RPOS 6671010 0 0\n  RVEL 0 0 7729.8856\n"
        "  DOCKINFO 0:0,PM-01\nEND\n"
        "QV-01:Quorvane\n  STATUS Orbiting Earth\nEND\n"
        "END_SHIPS\n";
    sim::resetWorld(env);
    EXPECT_FALSE(sim::loadScenarioLines(split(text), "docked.scn"));
    ASSERT_EQ(1u, sim::world().reports.size()) << iotest::allReports();
    EXPECT_NE(std::string::npos, sim::world().reports[0].text.find("QV-01: in flight with no RPOS"));
    sim::Vessel* a = sim::world().find("PM-01");
    sim::Vessel* b = sim::world().find("PM-02");
    ASSERT_TRUE(a && b);
    ASSERT_FALSE(a->docks.empty());
    EXPECT_EQ(b, a->docks[0]->mate);
    EXPECT_NEAR(6671010, b->rpos.x, 1e-6);  // the placed one stays
    EXPECT_LT(length(a->rpos - b->rpos), 20);
    EXPECT_NEAR(0, length(a->rvel - b->rvel), 1e-3);
}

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
