// The crew client inside a vessel module, driven as the simulator drives
// it: keys, steps, state lines and scenario files.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "crew_fixture.h"
#include "tests/support/scenario_text.h"

namespace crewtest {
namespace {

class CrewVessel : public CrewHost {
protected:
    static std::vector<std::string> CrewLines(sim::Vessel* v) {
        std::vector<std::string> out;
        for (const std::string& l : sim::savedLines(v))
            if (l.rfind("UMMUCREW", 0) == 0) out.push_back(l);
        return out;
    }
    static std::string Status() { return sim::world().debugString; }
    static void Steps(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) sim::step(dt);
    }
    // The test vessel's exported entry for what has no key.
    static int Command(sim::Vessel* v, const char* command, const std::string& args) {
        typedef int (*CommandFunc)(VESSEL*, const char*, const char*);
        void* f = sim::moduleSymbol("CrewTestVessel", "CrewTestVesselTestCommand");
        EXPECT_NE(f, nullptr);
        return f && v ? reinterpret_cast<CommandFunc>(f)(v->iface, command, args.c_str()) : -1000;
    }
    static DWORD ParentPoints(sim::Vessel* v) { return Vi(v)->AttachmentCount(true); }
};

TEST_F(CrewVessel, DefaultCrewAndStateLines) {
    sim::Vessel* a = Make("Alpha", "CrewTestVessel");
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(Vi(a)->GetEmptyMass(), 1000 + 74 + 55);
    EXPECT_EQ(CrewLines(a), (std::vector<std::string>{"UMMUCREW Capt-Oren_Vale-41-65-74",
                                                      "UMMUCREW Eng-Mira_Calloway-27-67-55"}));

    // The scenario's crew replaces the default one; a dead member stays behind.
    sim::Vessel* b = Make("Beta", "CrewTestVessel", _V(0, 100, 0));
    VESSELSTATUS2 st{};
    sim::loadStateLines(b,
                        {"UMMUCREW -Toma_Brisk-15-70-45", "UMMUCREW Eng-Dead_Man-30-0-80",
                         "UMMUCREW Doc-Ilsa_Marr-33-62-61"},
                        &st);
    EXPECT_EQ(CrewLines(b), (std::vector<std::string>{"UMMUCREW -Toma_Brisk-15-70-45",
                                                      "UMMUCREW Doc-Ilsa_Marr-33-62-61"}));
    EXPECT_DOUBLE_EQ(Vi(b)->GetEmptyMass(), 1000 + 45 + 61);
}

TEST_F(CrewVessel, EvaAndWalkBack) {
    sim::Vessel* a = Make("Alpha", "CrewTestVessel");
    ASSERT_NE(a, nullptr);
    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
    EXPECT_EQ(Status(), "eva 1 Oren Vale");
    EXPECT_EQ(CrewLines(a), (std::vector<std::string>{"UMMUCREW Eng-Mira_Calloway-27-67-55"}));

    sim::Vessel* fig = sim::world().find("UMmu_Capt-Oren_Vale");
    ASSERT_NE(fig, nullptr);
    VESSEL* f = Vi(fig);
    ATTACHMENTHANDLE data = f->GetAttachmentHandle(true, f->AttachmentCount(true) - 1);
    VECTOR3 pos, dir, rot;
    f->GetAttachmentParams(data, pos, dir, rot);
    ExpectNear(pos, _V(41, 65, 74));

    // Out in space for a while, then back: 10 m ahead of the ship, 17 half
    // metre steps bring the figure inside the 2 m box.
    Steps(5);
    EXPECT_NE(sim::world().find("UMmu_Capt-Oren_Vale"), nullptr);
    for (int i = 0; i < 17; ++i) sim::pressKey(OAPI_KEY_NUMPAD2, sim::KeyMods(), true, fig);
    Steps(4);
    EXPECT_EQ(Status(), "arrival 1 Oren Vale");
    EXPECT_EQ(sim::world().find("UMmu_Capt-Oren_Vale"), nullptr);
    EXPECT_EQ(CrewLines(a), (std::vector<std::string>{"UMMUCREW Eng-Mira_Calloway-27-67-55",
                                                      "UMMUCREW Capt-Oren_Vale-41-65-74"}));
    EXPECT_DOUBLE_EQ(Vi(a)->GetEmptyMass(), 1000 + 74 + 55);
}

TEST_F(CrewVessel, MemberOnEvaActivatesTheActionArea) {
    sim::Vessel* a = Make("Alpha", "CrewTestVessel");
    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
    sim::Vessel* fig = sim::world().find("UMmu_Capt-Oren_Vale");
    ASSERT_NE(fig, nullptr);
    sim::pressKey(OAPI_KEY_A, sim::KeyMods(), true, fig);  // 10 m ahead: in no area
    Steps(1);
    EXPECT_EQ(Status(), "eva 1 Oren Vale");
    // Walked 16 m back, to the area 6 m behind the ship.
    for (int i = 0; i < 32; ++i) sim::pressKey(OAPI_KEY_NUMPAD2, sim::KeyMods(), true, fig);
    sim::pressKey(OAPI_KEY_A, sim::KeyMods(), true, fig);
    Steps(1);
    EXPECT_EQ(Status(), "action 4 ");
    EXPECT_NE(sim::world().find("UMmu_Capt-Oren_Vale"), nullptr);
}

TEST_F(CrewVessel, ClosedAirlockKeepsTheCrewIn) {
    sim::Vessel* a = Make("Alpha", "CrewTestVessel");
    sim::pressKey(OAPI_KEY_O, sim::KeyMods(), true, a);
    EXPECT_EQ(Status(), "airlock 1 closed");
    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
    EXPECT_EQ(Status(), "eva -1 ");
    EXPECT_EQ(CrewLines(a).size(), 2u);
}

TEST_F(CrewVessel, TransferBetweenDockedVesselsOfAScenario) {
    const std::string scn = (root / "Scenarios/CrewDocked.scn").string();
    WriteFile("Scenarios/CrewDocked.scn",
              "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51544.5\nEND_ENVIRONMENT\n"
              "BEGIN_FOCUS\n  Ship Alpha\nEND_FOCUS\n"
              "BEGIN_SHIPS\n"
              "Alpha:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\n"
              "  DOCKINFO 0:0,Beta\n  UMMUCREW Capt-Oren_Vale-41-65-74\nEND\n"
              "Beta:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 10\n  RVEL 0 0 7672.6\n"
              "  UMMUCREW -Toma_Brisk-15-70-45\nEND\n"
              "END_SHIPS\n");
    ASSERT_TRUE(sim::loadScenario(scn));
    sim::Vessel* a = sim::world().find("Alpha");
    sim::Vessel* b = sim::world().find("Beta");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(Vi(a)->GetDockStatus(Vi(a)->GetDockHandle(0)), H(b));

    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
    EXPECT_EQ(Status(), "eva 2 Oren Vale");
    EXPECT_NE(sim::world().find("UMmuTBeta"), nullptr);
    EXPECT_TRUE(Exists("Config/UMmutmpT.cfg"));
    EXPECT_TRUE(CrewLines(a).empty());

    Steps(12);
    EXPECT_EQ(Status(), "arrival 2 Oren Vale");
    EXPECT_EQ(sim::world().find("UMmuTBeta"), nullptr);
    EXPECT_FALSE(Exists("Config/UMmutmpT.cfg"));
    EXPECT_EQ(CrewLines(b), (std::vector<std::string>{"UMMUCREW -Toma_Brisk-15-70-45",
                                                      "UMMUCREW Capt-Oren_Vale-41-65-74"}));
    EXPECT_DOUBLE_EQ(Vi(b)->GetEmptyMass(), 1000 + 45 + 74);
    EXPECT_DOUBLE_EQ(Vi(a)->GetEmptyMass(), 1000);
}

// Members on their way take their seats: with one seat free at Beta, a
// second member sent before the first arrived stays aboard.
TEST_F(CrewVessel, TransferToTheLastFreeSeatCountsMembersOnTheirWay) {
    WriteFile("Scenarios/CrewDocked.scn",
              "BEGIN_SHIPS\n"
              "Alpha:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\n"
              "  DOCKINFO 0:0,Beta\n  UMMUCREW Capt-Oren_Vale-41-65-74\n  UMMUCREW Eng-Mira_Calloway-27-67-55\nEND\n"
              "Beta:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 10\n  RVEL 0 0 7672.6\n"
              "  UMMUCREW -Toma_Brisk-15-70-45\n  UMMUCREW -Ada_Brisk-16-70-45\n  UMMUCREW -Eli_Brisk-17-70-45\n"
              "END\nEND_SHIPS\n");
    ASSERT_TRUE(sim::loadScenario((root / "Scenarios/CrewDocked.scn").string()));
    sim::Vessel* a = sim::world().find("Alpha");
    sim::Vessel* b = sim::world().find("Beta");
    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
    EXPECT_EQ(Status(), "eva 2 Oren Vale");
    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
    EXPECT_EQ(Status(), "eva -3 ");
    EXPECT_EQ(CrewLines(a), (std::vector<std::string>{"UMMUCREW Eng-Mira_Calloway-27-67-55"}));
    Steps(12);
    EXPECT_EQ(CrewLines(b).size(), 4u);
    EXPECT_EQ(CrewLines(a).size(), 1u);
}

TEST_F(CrewVessel, TransferWhoseRecordCannotBeWrittenStaysAboard) {
    WriteFile("Scenarios/CrewDocked.scn",
              "BEGIN_SHIPS\n"
              "Alpha:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\n"
              "  DOCKINFO 0:0,Beta\n  UMMUCREW Capt-Oren_Vale-41-65-74\n  UMMUCREW Eng-Mira_Calloway-27-67-55\nEND\n"
              "Beta:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 10\n  RVEL 0 0 7672.6\nEND\n"
              "END_SHIPS\n");
    ASSERT_TRUE(sim::loadScenario((root / "Scenarios/CrewDocked.scn").string()));
    sim::Vessel* a = sim::world().find("Alpha");
    std::filesystem::create_directories(root / "Config/UMmutmpT.cfg");  // no file can be written there
    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
    EXPECT_EQ(Status(), "eva -6 ");
    Steps(1);
    EXPECT_EQ(sim::world().find("UMmuTBeta"), nullptr);
    EXPECT_EQ(CrewLines(a).size(), 2u);
}

// A record left in the transfer file by a figure that is gone (a session
// that ended before the figure arrived) is dropped by the next transfer:
// the member who arrives is the one sent, not the one of the old record.
TEST_F(CrewVessel, StaleTransferRecordsAreDroppedNotTakenForANewFigure) {
    std::string stale(104, '\0');
    stale.replace(0, 20, "UMmu_Sec-Ghost Rider");
    stale.replace(40, 9, "UMmuTBeta");
    const unsigned char numbers[] = {30, 0, 0, 0, 70, 0, 0, 0, 100, 0, 0, 0, 60, 0, 0, 0};
    stale.replace(80, sizeof(numbers), reinterpret_cast<const char*>(numbers), sizeof(numbers));
    WriteFile("Config/UMmutmpT.cfg", stale);
    WriteFile("Scenarios/CrewDocked.scn",
              "BEGIN_SHIPS\n"
              "Alpha:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\n"
              "  DOCKINFO 0:0,Beta\n  UMMUCREW Capt-Oren_Vale-41-65-74\nEND\n"
              "Beta:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 10\n  RVEL 0 0 7672.6\nEND\n"
              "END_SHIPS\n");
    ASSERT_TRUE(sim::loadScenario((root / "Scenarios/CrewDocked.scn").string()));
    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, sim::world().find("Alpha"));
    ASSERT_EQ(Status(), "eva 2 Oren Vale");
    EXPECT_EQ(ReadFile("Config/UMmutmpT.cfg").size(), 104u);
    Steps(12);
    EXPECT_EQ(Status(), "arrival 2 Oren Vale");
    EXPECT_EQ(CrewLines(sim::world().find("Beta")), (std::vector<std::string>{"UMMUCREW Capt-Oren_Vale-41-65-74"}));
    EXPECT_FALSE(Exists("Config/UMmutmpT.cfg"));
}

// While it lives, no file of the process may grow past the given size: a
// write beyond it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_;
    void (*oldSignal_)(int);
};

// A hand-over file that cannot be written whole keeps what it held: the
// members on their way still arrive, and the one who could not leave stays
// aboard. The EVA record likewise.
TEST_F(CrewVessel, HandOverFilesThatCannotBeWrittenWholeKeepWhatTheyHeld) {
    WriteFile("Scenarios/CrewDocked.scn",
              "BEGIN_SHIPS\n"
              "Alpha:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\n"
              "  DOCKINFO 0:0,Beta\n  UMMUCREW Capt-Oren_Vale-41-65-74\n  UMMUCREW Eng-Mira_Calloway-27-67-55\nEND\n"
              "Beta:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 10\n  RVEL 0 0 7672.6\nEND\n"
              "Gamma:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 200 0\n  RVEL 0 0 7672.6\n"
              "  UMMUCREW Doc-Ilsa_Marr-33-62-61\n  UMMUCREW -Toma_Brisk-15-70-45\nEND\n"
              "END_SHIPS\n");
    ASSERT_TRUE(sim::loadScenario((root / "Scenarios/CrewDocked.scn").string()));
    sim::Vessel* a = sim::world().find("Alpha");
    sim::Vessel* b = sim::world().find("Beta");
    sim::Vessel* g = sim::world().find("Gamma");
    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
    ASSERT_EQ(Status(), "eva 2 Oren Vale");
    const std::string queue = ReadFile("Config/UMmutmpT.cfg");
    ASSERT_EQ(queue.size(), 104u);
    {
        FileSizeLimit full(150);  // room for one record, not for two
        sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
        EXPECT_EQ(Status(), "eva -6 ");
    }
    EXPECT_EQ(ReadFile("Config/UMmutmpT.cfg"), queue);
    EXPECT_FALSE(Exists("Config/UMmutmpT.cfg.tmp"));
    EXPECT_EQ(CrewLines(a), (std::vector<std::string>{"UMMUCREW Eng-Mira_Calloway-27-67-55"}));
    Steps(12);
    EXPECT_EQ(CrewLines(b), (std::vector<std::string>{"UMMUCREW Capt-Oren_Vale-41-65-74"}));

    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, g);
    ASSERT_EQ(Status(), "eva 1 Ilsa Marr");
    const std::string record = ReadFile("Config/UMmutmp.cfg");
    ASSERT_EQ(record.size(), 104u);
    {
        FileSizeLimit full(50);
        sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, g);
        EXPECT_EQ(Status(), "eva -6 ");
    }
    EXPECT_EQ(ReadFile("Config/UMmutmp.cfg"), record);
    EXPECT_EQ(CrewLines(g).size(), 1u);
}

// Hand-over files that are links out of the tree, symbolic or hard
// (another name of a file outside): nothing outside is written, the
// refusal is reported, and the member stays aboard.
TEST_F(CrewVessel, HandOverFilesLinkedOutOfTheTreeAreNotWritten) {
    WriteFile("Scenarios/CrewDocked.scn",
              "BEGIN_SHIPS\n"
              "Alpha:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\n"
              "  DOCKINFO 0:0,Beta\n  UMMUCREW Capt-Oren_Vale-41-65-74\nEND\n"
              "Beta:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 0 10\n  RVEL 0 0 7672.6\nEND\n"
              "Gamma:CrewTestVessel\n  STATUS Orbiting Earth\n  RPOS 6771000 200 0\n  RVEL 0 0 7672.6\n"
              "  UMMUCREW Doc-Ilsa_Marr-33-62-61\nEND\n"
              "END_SHIPS\n");
    const char* const files[] = {"Config/UMmutmp.cfg", "Config/UMmutmpT.cfg"};
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard links" : "symbolic links");
        TempFolder away("orlaq-crew-out");
        ASSERT_FALSE(away.path().empty());
        const fs::path outside = away.path();
        for (const char* f : files) {
            const fs::path there = outside / fs::path(f).filename();
            fs::create_directories((root / f).parent_path());
            if (hard) {
                std::ofstream(there) << "keep";
                fs::create_hard_link(there, root / f);
            } else {
                fs::create_symlink(there, root / f);
            }
        }
        sim::resetWorld(root.string());
        ASSERT_TRUE(sim::loadScenario((root / "Scenarios/CrewDocked.scn").string()));
        sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, sim::world().find("Alpha"));
        EXPECT_EQ(Status(), "eva -6 ");
        EXPECT_EQ(CrewLines(sim::world().find("Alpha")).size(), 1u);
        sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, sim::world().find("Gamma"));
        EXPECT_EQ(Status(), "eva -6 ");  // without its record the figure would be someone else
        EXPECT_EQ(CrewLines(sim::world().find("Gamma")).size(), 1u);
        Steps(1);
        for (const char* f : files) {
            const fs::path there = outside / fs::path(f).filename();
            if (hard)
                EXPECT_EQ(FileText(there.string()), "keep") << f;
            else
                EXPECT_FALSE(fs::exists(there)) << f;
        }
        int reported = 0;
        for (const sim::Report& r : sim::world().reports)
            reported += r.text.find(hard ? "has more than one link" : "leads out of the installation tree") !=
                        std::string::npos;
        EXPECT_GE(reported, 2);
        for (const char* f : files) fs::remove(root / f);
    }
}

// The record an EVA leaves for the add-on carries the add-on's limits (age
// over 120 as 41, pulse over 140 as 60), and the figure is turned by the
// exit rotation as R Rx Ry Rz.
TEST_F(CrewVessel, EvaRecordLimitsAndTheTurnOfTheFigure) {
    sim::Vessel* a = Make("Alpha", "CrewTestVessel");
    VESSELSTATUS2 st{};
    sim::loadStateLines(a, {"EXIT 0 0 10 0.3 0.5 0.7"}, &st);
    ASSERT_EQ(Command(a, "add", "Old Timer|130|150|70|Eng"), 1);
    ASSERT_EQ(Command(a, "eva", "Old Timer"), 1);
    const std::string rec = ReadFile("Config/UMmutmp.cfg");
    ASSERT_EQ(rec.size(), 104u);
    auto int32At = [&](size_t at) {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<unsigned char>(rec[at + i])) << (8 * i);
        return static_cast<int32_t>(u);
    };
    EXPECT_EQ(std::string(rec.c_str()), "UMmu_Eng-Old Timer");
    EXPECT_EQ(int32At(80), 41);
    EXPECT_EQ(int32At(84), 60);
    EXPECT_EQ(int32At(88), 100);
    EXPECT_EQ(int32At(92), 70);

    sim::Vessel* fig = sim::world().find("UMmu_Eng-Old_Timer");
    ASSERT_NE(fig, nullptr);
    auto rx = [](double t) { return _M(1, 0, 0, 0, std::cos(t), std::sin(t), 0, -std::sin(t), std::cos(t)); };
    auto ry = [](double t) { return _M(std::cos(t), 0, std::sin(t), 0, 1, 0, -std::sin(t), 0, std::cos(t)); };
    auto rz = [](double t) { return _M(std::cos(t), std::sin(t), 0, -std::sin(t), std::cos(t), 0, 0, 0, 1); };
    MATRIX3 R;
    Vi(a)->GetRotationMatrix(R);
    const MATRIX3 expect = mul(mul(mul(R, rx(0.3)), ry(0.5)), rz(0.7));
    const MATRIX3 reversed = mul(mul(mul(R, rz(0.7)), ry(0.5)), rx(0.3));
    MATRIX3 got;
    Vi(fig)->GetRotationMatrix(got);
    auto farthest = [](const MATRIX3& p, const MATRIX3& q) {
        const double d[] = {p.m11 - q.m11, p.m12 - q.m12, p.m13 - q.m13, p.m21 - q.m21, p.m22 - q.m22,
                            p.m23 - q.m23, p.m31 - q.m31, p.m32 - q.m32, p.m33 - q.m33};
        double m = 0;
        for (double x : d) m = std::max(m, std::fabs(x));
        return m;
    };
    const double worst = farthest(got, expect), apart = farthest(reversed, expect);
    EXPECT_LT(worst, 1e-9);
    EXPECT_GT(apart, 0.1);  // the order matters for these angles
}

// A figure's name that is taken gets the first free number of 1..399; with
// all of them taken the host refuses the 399th and the member stays aboard.
TEST_F(CrewVessel, FigureNumbersGoUpTo399) {
    sim::Vessel* a = Make("Alpha", "CrewTestVessel");
    ASSERT_EQ(Command(a, "add", "Oren Vale|41|65|74|Capt"), 1);
    auto take = [&](int from, int to) {
        for (int n = from; n <= to; ++n)
            ASSERT_NE(Make("UMmu_Capt-Oren_Vale" + (n ? std::to_string(n) : std::string()), "CrewDummy",
                           _V(0, 0, 5000)),
                      nullptr);
    };
    take(0, 11);
    ASSERT_EQ(Command(a, "eva", "Oren Vale"), 1);
    EXPECT_NE(sim::world().find("UMmu_Capt-Oren_Vale12"), nullptr);
    take(13, 399);
    EXPECT_EQ(Command(a, "eva", "Oren Vale"), -6);
    EXPECT_EQ(CrewLines(a).size(), 2u);
}

// What the arrival scan takes: a vessel whose class begins with "UMmu",
// with at least two parent points, the last one "U-Mm", inside the box.
TEST_F(CrewVessel, ArrivalScanTakesOnlyFiguresOfTheAddOnsKind) {
    WriteFile("Config/Vessels/UMmuLike.cfg", "ClassName = UMmuLike\n");
    const struct {
        const char* what;
        const char* cls;
        std::vector<const char*> points;  // parent points, in order
        bool taken;
    } cases[] = {
        {"a class of the add-on's prefix", "UMmuLike", {"Hold", "U-Mm"}, true},
        {"another class", "CrewDummy", {"Hold", "U-Mm"}, false},
        {"one parent point", "UMmuLike", {"U-Mm"}, false},
        {"member data not last", "UMmuLike", {"U-Mm", "Hold"}, false},
        {"three points", "UMmuLike", {"Hold", "Other", "U-Mm"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::resetWorld(root.string());
        sim::Vessel* a = Make("Alpha", "CrewTestVessel");
        ASSERT_NE(a, nullptr);
        sim::Vessel* f = Make("UMmu_Doc-Ilsa_Marr", c.cls, _V(0, 1, 0));
        ASSERT_NE(f, nullptr);
        for (const char* id : c.points)
            Vi(f)->CreateAttachment(true, _V(33, 62, 61), _V(0, 1, 0), _V(0, 0, 1), id);
        Steps(4);
        EXPECT_EQ(CrewLines(a).size(), c.taken ? 3u : 2u);
        EXPECT_EQ(sim::world().find("UMmu_Doc-Ilsa_Marr") == nullptr, c.taken);
    }
}

// Codes and names that would break the saved line or the figure's name are
// stored in a form that saves, reloads, leaves on EVA and comes back as it is.
TEST_F(CrewVessel, OddCodesAndNamesSurviveSaveReloadAndEva) {
    struct Case {
        const char* name;
        const char* code;  // null: none given
        const char* storedName;
        const char* storedCode;
        int keptAsTyped;
    };
    const Case cases[] = {
        {"O'Brien-Smith", "C-1", "O Brien Smith", "C_1", 0},
        {"Ana:Vale", "A:B", "Ana Vale", "A_B", 0},
        {"Ilsa Marr", "a b", "Ilsa Marr", "a_b", 0},
        {"Semi Colon", ";x", "Semi Colon", "_x", 0},
        {"Dash Only", "-", "Dash Only", "_", 0},
        {"Umlaut", "\xc3\x84", "Umlaut", "__", 0},
        {"Long Code", "Captain", "Long Code", "Capt", 0},
        {"Under Score", "Ca_p", "Under Score", "Ca_p", 1},
        {"Twenty Six Characters Abc", "Eng", "Twenty Six Characters Abc", "Eng", 1},
        {"Twenty Six Characters Abcd", "", "Twenty Six Characters Abc", "", 1},
        {"'''", nullptr, "   ", "", 1},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VECTOR3 where = _V(0, 1000.0 * ++i, 0);
        sim::Vessel* a = Make("A" + std::to_string(i), "CrewTestVessel", where);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(Command(a, "codeok", c.code ? c.code : ""), c.keptAsTyped);
        std::string args = std::string(c.name) + "|41|65|74";
        if (c.code) args += std::string("|") + c.code;
        ASSERT_EQ(Command(a, "add", args), 1);
        std::string code = c.storedCode, name = c.storedName;
        std::replace(name.begin(), name.end(), ' ', '_');
        const std::vector<std::string> lines = CrewLines(a);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2], "UMMUCREW " + code + "-" + name + "-41-65-74");

        // Reloaded into another vessel: the same lines.
        sim::Vessel* b = Make("B" + std::to_string(i), "CrewTestVessel", where + _V(0, 0, 500));
        VESSELSTATUS2 st{};
        sim::loadStateLines(b, lines, &st);
        ASSERT_EQ(CrewLines(b), lines);

        // Out on EVA and back in: still the same member.
        ASSERT_EQ(Command(b, "eva", c.storedName), 1);
        sim::Vessel* fig = sim::world().find("UMmu_" + (code.empty() ? "" : code + "-") + name);
        ASSERT_NE(fig, nullptr);
        fig->rpos = b->rpos;
        Steps(4);
        EXPECT_EQ(Status(), std::string("arrival 1 ") + c.storedName);
        EXPECT_EQ(CrewLines(b), lines);
    }
    // A member without a name could never be saved: refused.
    sim::Vessel* a = Make("Nameless", "CrewTestVessel", _V(0, -1000, 0));
    EXPECT_EQ(Command(a, "add", "|41|65|74|Capt"), 0);
    EXPECT_EQ(CrewLines(a).size(), 2u);
}

// The exit point lies inside the airlock box: the member who leaves is not
// taken straight back, only once he has stood outside and walked back in.
TEST_F(CrewVessel, FigureLeavingTheBoxIsTakenBackOnlyAfterBeingOutside) {
    sim::Vessel* a = Make("Alpha", "CrewTestVessel");
    VESSELSTATUS2 st{};
    sim::loadStateLines(a, {"EXIT 0 0 1"}, &st);
    std::vector<std::string> lines = sim::savedLines(a);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "EXIT 0 0 1 0 0 0"), lines.end());
    sim::pressKey(OAPI_KEY_E, sim::KeyMods(), true, a);
    ASSERT_EQ(Status(), "eva 1 Oren Vale");
    sim::Vessel* fig = sim::world().find("UMmu_Capt-Oren_Vale");
    ASSERT_NE(fig, nullptr);
    Steps(10);  // four scans
    EXPECT_EQ(sim::world().find("UMmu_Capt-Oren_Vale"), fig);
    EXPECT_EQ(CrewLines(a).size(), 1u);
    EXPECT_EQ(ParentPoints(fig), 1u);  // no member data shown yet

    // Saved while leaving, a figure is leaving again when it is loaded.
    std::vector<std::string> figLines = sim::savedLines(fig);
    EXPECT_NE(std::find(figLines.begin(), figLines.end(), "LEAVING 1"), figLines.end());
    sim::Vessel* copy = sim::createVessel("UMmu_Copy", "UMmu", &figLines, nullptr);
    ASSERT_NE(copy, nullptr);
    sim::postCreate(copy);
    EXPECT_EQ(ParentPoints(copy), 1u);
    sim::destroyVessel(copy);

    // Three half-metre steps forward: outside the 2 m box, data shown.
    for (int k = 0; k < 3; ++k) sim::pressKey(OAPI_KEY_NUMPAD8, sim::KeyMods(), true, fig);
    Steps(1);
    EXPECT_EQ(ParentPoints(fig), 2u);
    figLines = sim::savedLines(fig);
    EXPECT_EQ(std::find(figLines.begin(), figLines.end(), "LEAVING 1"), figLines.end());
    Steps(5);
    EXPECT_EQ(CrewLines(a).size(), 1u);

    // And back in.
    for (int k = 0; k < 3; ++k) sim::pressKey(OAPI_KEY_NUMPAD2, sim::KeyMods(), true, fig);
    Steps(4);
    EXPECT_EQ(Status(), "arrival 1 Oren Vale");
    EXPECT_EQ(sim::world().find("UMmu_Capt-Oren_Vale"), nullptr);
    EXPECT_EQ(CrewLines(a).size(), 2u);
}

}  // namespace
}  // namespace crewtest
