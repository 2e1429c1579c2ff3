// The add-on's notices in the debug line, and a vessel without the add-on.
#include <filesystem>
#include <fstream>

#include "cargo_fixture.h"

namespace {

const char kAdvert[] =
    "Test ship is compatible with \"Universal Cars & Cargo\" (UCGO) addon. Download at the add-on's home page";

// An installation without the cargo add-on: one class file and nothing else.
class NoAddOnTest : public CargoTest {
protected:
    void SetUp() override {
        CargoTest::SetUp();
        ASSERT_FALSE(bare.path().empty());
        bareRoot = bare.path();
        bare.write("Config/Vessels/Plain.cfg", "ClassName = Plain\nSize = 2\n");
        sim::resetWorld(bareRoot);
        world().syst = 1000;
        earth = oapiGetGbodyByName(const_cast<char*>("Earth"));
        plain = MakeAt("Plain", "Plain", InFlight(_V(kOrbitRadius, 0, 0)));
        ASSERT_TRUE(plain);
    }
    std::string Notice(UcgoCargo& c, double now) {
        world().syst = now;
        std::snprintf(oapiDebugString(), sim::kDebugStringSize, "untouched");
        c.ShowAddOnNotice("Test ship");
        return oapiDebugString();
    }

    TempFolder bare{"orlaq-noucgo"};
    std::string bareRoot;
    sim::Vessel* plain = nullptr;
};

}  // namespace

TEST_F(NoAddOnTest, AdvertisementAlternatesThenBlinks) {
    world().syst = 990;
    UcgoCargo c;
    EXPECT_EQ(c.Init(plain->iface->GetHandle()), 0);
    EXPECT_EQ(c.installed, 0);
    EXPECT_EQ(c.noticeEnd, 1020);

    struct Case {
        double now;
        std::string text;
    };
    // 990 s is a multiple of 15 s: ten seconds of the advertisement, five of
    // the second text, and in the last five seconds a blinking line.
    const Case cases[] = {
        {990.0, std::string(kAdvert) + " (30)"},
        {999.9, std::string(kAdvert) + " (20)"},
        {1000.0, "UCGO will push this addon one step further. (20)"},
        {1004.4, "UCGO will push this addon one step further. (16)"},
        {1005.0, std::string(kAdvert) + " (15)"},
        {1014.9, std::string(kAdvert) + " (5)"},
        {1015.4, "Don't Miss universal Cars & Cargo for Orbiter (UCGO) (5)"},
        {1015.8, ""},
        {1019.2, "Don't Miss universal Cars & Cargo for Orbiter (UCGO) (1)"},
        {1019.9, ""},
        {1020.5, ""},
        {1021.0, "untouched"},  // over: the line is the host's again
    };
    for (const Case& k : cases) EXPECT_EQ(Notice(c, k.now), k.text) << k.now;
    EXPECT_EQ(c.noticeEnd, -1);
}

TEST_F(NoAddOnTest, WithoutTheAddOnNothingHappens) {
    UcgoCargo c;
    ASSERT_EQ(c.Init(plain->iface->GetHandle()), 0);
    c.DeclareCargoSlot(0, _V(0, 0, 0), _V(0, 0, 0));
    EXPECT_EQ(c.slots[0].declared, 0);
    EXPECT_EQ(c.GrappleCargo(0), UcgoCargo::kCargoBadConfig);
    EXPECT_EQ(c.ReleaseCargo(0), 0);
    EXPECT_EQ(c.LoadCargoInSlot("Crate", 0), UcgoCargo::kCargoNone);
    EXPECT_EQ(c.AddCatalogueCargo(UcgoCargo::kAnySlot), UcgoCargo::kCargoNone);
    EXPECT_STREQ(c.SelectNextCatalogueCargo(), "none");
    EXPECT_EQ(c.LoadCargoFromScenarioLine("UCGO @@0,1,1,500,Crate,"), 0);
    EXPECT_EQ(c.catalogueCount, 0);
    double mass = plain->iface->GetEmptyMass();
    c.ApplyCargoMass();
    EXPECT_EQ(plain->iface->GetEmptyMass(), mass);
}

TEST_F(CargoTest, SetUpMistakesAreShown) {
    ASSERT_TRUE(MakeHauler(false));
    UcgoCargo undeclared;
    ASSERT_EQ(undeclared.Init(hauler->iface->GetHandle()), 1);
    undeclared.ShowAddOnNotice("Test ship");
    EXPECT_STREQ(oapiDebugString(), "UCGO SDK ERROR: You forgot to call DeclareCargoSlot() in your code. See Doc!");

    UcgoCargo noVessel;
    EXPECT_EQ(noVessel.Init(nullptr), 0);
    noVessel.ShowAddOnNotice("Test ship");
    EXPECT_STREQ(oapiDebugString(), "UCGO SDK ERROR: You forgot to call Init() in your code. See doc !");

    // Declaring before Init switches the client off for good.
    UcgoCargo early;
    early.installed = 1;
    early.DeclareCargoSlot(0, _V(0, 0, 0), _V(0, 0, 0));
    EXPECT_EQ(early.installed, 0);
    EXPECT_EQ(early.slots[0].declared, 0);

    // The test vessel did everything right: its step leaves the line alone.
    std::snprintf(oapiDebugString(), sim::kDebugStringSize, "status");
    sim::step(0.1);
    EXPECT_STREQ(oapiDebugString(), "status");
}
