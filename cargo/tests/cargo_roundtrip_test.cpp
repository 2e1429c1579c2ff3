// The cargo client in the test vessel, driven through the host: cargo
// vessels placed around it, its test entry for grapple, release and loads,
// and its saved lines.
#include <filesystem>
#include <fstream>

#include "cargo_fixture.h"

namespace {

std::vector<std::string> CargoLines(sim::Vessel* v) {
    std::vector<std::string> out;
    for (const std::string& l : sim::savedLines(v))
        if (l.rfind("UCGO ", 0) == 0) out.push_back(l);
    return out;
}

bool ShowsMesh(sim::Vessel* v, int slot) {
    const size_t i = UcgoCargo::kFirstCargoMesh + (size_t)slot;
    return v->meshes.size() > i && v->meshes[i].used;
}

}  // namespace

// A cargo heavier than a file may give (12 t, kept from its vessel) and one
// from a file whose name holds a dot save, reload and save to the same
// lines, and are released again as vessels of their own classes.
TEST_F(CargoTest, HeavyAndDottedCargosSurviveSaveAndReload) {
    ASSERT_TRUE(MakeHauler(false));
    sim::Vessel* crate = Place("Crate07", "UCGO\\Cargos\\Crate", _V(5, 0, 0));
    ASSERT_TRUE(crate);
    crate->iface->SetEmptyMass(12000);
    ASSERT_TRUE(Place("Twin", "UCGO\\Cargos\\TestTwin.v2", _V(0, 0, 9)));
    EXPECT_EQ(TestCommand(hauler, "grapple", "0"), 1);
    EXPECT_EQ(TestCommand(hauler, "grapple", "1"), 1);
    const std::vector<std::string> lines = CargoLines(hauler);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("UCGO @@0,1,1,12000,Crate,@@1,1,1,300,TestTwin.v2,", 0), 0u) << lines[0];
    // The 12 t cargo is carried but, as any of 10 t or more, not counted.
    EXPECT_EQ(hauler->iface->GetEmptyMass(), kOwnMass + 300);

    sim::Vessel* copy = MakeHauler(false, "Copy");
    ASSERT_TRUE(copy);
    VESSELSTATUS2 status = InFlight(_V(kOrbitRadius, 0, 0));
    sim::loadStateLines(copy, sim::savedLines(sim::world().find("Hauler")), &status);
    EXPECT_EQ(CargoLines(copy), lines);
    EXPECT_TRUE(ShowsMesh(copy, 0));
    EXPECT_TRUE(ShowsMesh(copy, 1));
    EXPECT_EQ(copy->iface->GetEmptyMass(), kOwnMass + 300);

    EXPECT_EQ(TestCommand(copy, "release", "1"), 1);
    sim::Vessel* twin = world().find("CARG01");
    ASSERT_TRUE(twin) << Reports();
    EXPECT_EQ(twin->className, "UCGO\\Cargos\\TestTwin.v2");
    EXPECT_EQ(TestCommand(copy, "release", "0"), 1);
    sim::Vessel* heavy = world().find("Crate01");
    ASSERT_TRUE(heavy);
    EXPECT_EQ(heavy->iface->GetEmptyMass(), 12000);
    EXPECT_FALSE(ShowsMesh(copy, 0));
    EXPECT_FALSE(ShowsMesh(copy, 1));
}

// ".cfg" counts at the end of a cargo name only: a name with it inside
// ("Box.cfgx") is saved and found again as the file Box.cfgx.cfg.
TEST_F(CargoTest, NamesWithCfgInsideSurviveSaveAndReload) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo& c = Cargo();
    ASSERT_EQ(c.LoadCargoInSlot("Box.cfgx.cfg", 2), UcgoCargo::kCargoDone);
    EXPECT_STREQ(c.slots[2].configName, "Box.cfgx");
    const std::vector<std::string> lines = CargoLines(hauler);
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    EXPECT_NE(all.find("@@2,1,1,120,Box.cfgx,"), std::string::npos) << all;

    sim::Vessel* copy = MakeHauler(false, "Copy");
    ASSERT_TRUE(copy);
    VESSELSTATUS2 status = InFlight(_V(kOrbitRadius, 0, 0));
    sim::loadStateLines(copy, sim::savedLines(sim::world().find("Hauler")), &status);
    EXPECT_EQ(CargoLines(copy), lines);
    EXPECT_TRUE(ShowsMesh(copy, 2));
    EXPECT_EQ(copy->iface->GetEmptyMass(), kOwnMass + 120);
}

// A cargo whose name a scenario line cannot carry is refused at the grapple
// and stays where it is.
TEST_F(CargoTest, CargoNameTheLineCannotCarryIsRefused) {
    ASSERT_TRUE(MakeHauler(false));
    ASSERT_TRUE(Place("Comma", "UCGO\\Cargos\\TestComma,Name", _V(0, 0, 5)));
    EXPECT_EQ(TestCommand(hauler, "grapple", "-1"), 0);
    EXPECT_TRUE(world().find("Comma"));
    EXPECT_FALSE(ShowsMesh(hauler, 0));
    EXPECT_EQ(TestCommand(hauler, "load", "0 TestComma,Name"), 0);
}

// Cargo vessels whose control mode has both bit 16 and bit 8 set are not
// taken; either bit alone does not matter.
TEST_F(CargoTest, GrappleSkipsVesselsByTheirControlModeBits) {
    const struct {
        DWORD mode;
        bool taken;
    } cases[] = {{24, false}, {31, false}, {16, true}, {8, true}, {7, true}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        sim::resetWorld(rootDir);
        ASSERT_TRUE(MakeHauler(false));
        sim::Vessel* drum = Place("Drum", "UCGO\\Cargos\\FuelDrum", _V(0, 0, 5));
        ASSERT_TRUE(drum);
        drum->iface->SetADCtrlMode(c.mode);
        EXPECT_EQ(TestCommand(hauler, "grapple", "-1"), c.taken ? 1 : 0);
        EXPECT_EQ(world().find("Drum") == nullptr, c.taken);
    }
}

// Released cargo takes the first free number of 1..399, two digits at
// least; with all of them taken it is 399, which the host refuses: the
// cargo stays aboard.
TEST_F(CargoTest, ReleaseNumbersGoUpTo399) {
    std::ofstream(privateRoot / "Config/Vessels/Plain.cfg") << "ClassName = Plain\n";
    ASSERT_TRUE(MakeHauler(false));
    VESSELSTATUS2 far = InFlight(_V(kOrbitRadius, 5000, 0));
    auto take = [&](int from, int to) {
        for (int n = from; n <= to; ++n) {
            char name[16];
            std::snprintf(name, sizeof(name), "Drum%02i", n);
            ASSERT_TRUE(MakeAt(name, "Plain", far));
        }
    };
    take(1, 11);
    ASSERT_EQ(TestCommand(hauler, "load", "0 FuelDrum"), 1);
    ASSERT_EQ(TestCommand(hauler, "release", "0"), 1);
    EXPECT_TRUE(world().find("Drum12"));
    take(13, 399);
    ASSERT_EQ(TestCommand(hauler, "load", "0 FuelDrum"), 1);
    EXPECT_EQ(TestCommand(hauler, "release", "0"), 0);
    EXPECT_TRUE(ShowsMesh(hauler, 0));
    EXPECT_EQ(CargoLines(hauler)[0].rfind("UCGO @@0,1,1,250,FuelDrum,", 0), 0u);
}

// A cargo file that is a link out of the tree is neither listed nor loaded,
// and the host reports it.
TEST_F(CargoTest, CargoFilesLinkedOutOfTheTreeAreNotRead) {
    namespace fs = std::filesystem;
    TempFolder away("orlaq-cargo-out");
    ASSERT_FALSE(away.path().empty());
    const fs::path outside = away.path();
    fs::copy_file(privateRoot / "Config/Vessels/UCGO/Cargos/Crate.cfg", outside / "Far.cfg");
    fs::create_symlink(outside / "Far.cfg", privateRoot / "Config/Vessels/UCGO/Cargos/Far.cfg");
    sim::resetWorld(rootDir);
    ASSERT_TRUE(MakeHauler(false));
    const UcgoCargo& c = Cargo();
    for (int i = 0; i < c.catalogueCount; ++i) EXPECT_STRNE(c.catalogue[i], "Far.cfg");
    EXPECT_EQ(TestCommand(hauler, "load", "0 Far"), 0);
    EXPECT_FALSE(ShowsMesh(hauler, 0));
    int reported = 0;
    for (const sim::Report& r : world().reports)
        reported += r.text.find("Cargos/Far.cfg leads out of the installation tree") != std::string::npos;
    EXPECT_GE(reported, 2) << Reports();  // the listing and the load
}
