// The Skivra's scenario lines and clbkPostCreation.
#include <algorithm>

#include "skivra_fixture.h"

namespace {

std::vector<std::string> OwnLines(sim::Vessel* v) {
    static const char* const kKeys[] = {"GEAR", "BAY", "ENGINE", "AIR", "LIGHTS", "TRIM",
                                        "COG",  "TEMP", "BTEMP", "TTEMP", "WTEMP", "AERO"};
    std::vector<std::string> own;
    for (const std::string& l : sim::savedLines(v)) {
        std::string key = l.substr(0, l.find(' '));
        if (std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys)) own.push_back(l);
    }
    return own;
}

TEST_F(SkivraTest, SavesGearDownBayOpenOmsWithoutLightsOrTrim) {
    sim::Vessel* v = MakeSkivra("SK", {"GEAR 1 1.0", "BAY 1 1.0", "ENGINE 0"});
    ASSERT_NE(v, nullptr);
    std::vector<std::string> expected = {"GEAR 1 1.0000", "BAY 1 1.0000", "ENGINE 0", "AIR 10.50000000",
                                         "COG 0.75",      "TEMP 288.0",   "BTEMP 288.0", "TTEMP 288.0",
                                         "WTEMP 288.0",   "AERO " + sim::formatFloat(v->iface->GetADCtrlMode())};
    EXPECT_EQ(OwnLines(v), expected);

    // Loaded fully down: on the wheels; OMS pair as the main group.
    EXPECT_EQ(v->touchdown[0].y, -2.663);
    EXPECT_TRUE(v->nosewheelSteering);
    ASSERT_EQ(v->iface->GetGroupThrusterCount(THGROUP_MAIN), 2u);
    EXPECT_EQ(v->iface->GetGroupThruster(THGROUP_MAIN, 1), S(v)->engines.OmsThruster(1));
    EXPECT_EQ(Anim(v, S(v)->anim.engineSelector), 0);
    EXPECT_EQ(Anim(v, S(v)->anim.bayDoorRight), 1);
    EXPECT_EQ(S(v)->gear.Lever(), 0);
    EXPECT_EQ(S(v)->bay.Lever(), 0);
}

TEST_F(SkivraTest, NavigationLightsAloneSaveAndLoadAsOneZeroZero) {
    sim::Vessel* v = MakeSkivra("SK", {"LIGHTS 1 0 0"});
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < 7; i++) EXPECT_EQ(S(v)->lights.Beacon(i).active, i <= 2) << "beacon " << i;
    EXPECT_EQ(Value(v, "LIGHTS"), "1 0 0");
    EXPECT_EQ(Anim(v, S(v)->anim.navLightSwitch), 1);
    EXPECT_EQ(Anim(v, S(v)->anim.beaconSwitch), 0);

    // Only the strobes: the line names them by beacon 5.
    sim::Vessel* w = MakeSkivra("SK-2", {"LIGHTS 0 0 1"});
    EXPECT_EQ(Value(w, "LIGHTS"), "0 0 1");
    EXPECT_TRUE(S(w)->lights.Beacon(6).active);
}

// The roster's first line replaces its default crew: it sees every line
// the vessel's own keywords leave, the lights' line among them.
TEST_F(SkivraTest, TheCrewSeesTheLightsLineButNotTheVesselsOtherLines) {
    const struct {
        const char* line;
        int members;
    } cases[] = {{"LIGHTS 1 0 0", 0}, {"GEAR 1 1.0", 3}, {"AERO 7", 3}, {"WTEMP 300", 3}, {"STATUS Landed Earth", 0}};
    int n = 0;
    for (const auto& c : cases) {
        sim::Vessel* v = MakeSkivra("SK-" + std::to_string(n++), {c.line});
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(S(v)->crew.Roster().count, c.members) << c.line;
    }
}

TEST_F(SkivraTest, ValuesReadBackAndKeywordsMatchAsPrefixesInAnyCase) {
    sim::Vessel* v = MakeSkivra("SK", {"TRIM 0.25", "cog 1.5", "AERO 7.0", "temp 900", "BTEMP 901", "TTEMP 902",
                                 "WTEMP 903", "AIR 2.5", "GEARBOX 1 1.0", "gear3 0.4"});
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    EXPECT_EQ(v->ctrlLevel[AIRCTRL_ELEVATORTRIM], 0.25);
    EXPECT_EQ(s->surfaces.LiftReference(), 1.5);
    EXPECT_EQ(v->airfoils[0]->ref.z, 1.5);
    EXPECT_EQ(v->iface->GetADCtrlMode(), 7u);
    EXPECT_EQ(s->hull.Temperature(HullSurface::kFuselage), 900);
    EXPECT_EQ(s->hull.Temperature(HullSurface::kHeatShield), 901);
    EXPECT_EQ(s->hull.Temperature(HullSurface::kTop), 902);
    EXPECT_EQ(s->hull.Temperature(HullSurface::kWing), 903);
    EXPECT_EQ(s->cabinAir.Reserve(), 2.5);
    // "GEARBOX" is a GEAR line whose value text "BOX 1 1.0" reads as
    // nothing; "gear3 0.4" reads 3 and 0.4.
    EXPECT_EQ(s->gear.Status(), 3);
    EXPECT_EQ(s->gear.Position(), 0.4);
    EXPECT_EQ(Anim(v, s->anim.gear), 0.4);
    EXPECT_EQ(s->gear.Lever(), 0);

    // The trim surface follows its new setting within a second; then it is
    // saved.
    Run(1, 0.1);
    EXPECT_EQ(v->iface->GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM), 0.25);
    EXPECT_EQ(Value(v, "TRIM"), "0.25");
}

TEST_F(SkivraTest, LinesWithUnreadableNumbersChangeNothing) {
    sim::Vessel* v = MakeSkivra("SK", {"GEAR", "GEAR 1", "BAY x 0.5", "ENGINE two", "AIR", "COG -", "LIGHTS 1 1",
                                 "TEMP abc", "AERO 99999999999999999999", "ENGINE 99999999999",
                                 "GEAR 3 nan", "AIR inf"});
    ASSERT_NE(v, nullptr);
    Skivra* s = S(v);
    EXPECT_EQ(s->gear.Status(), 0);
    EXPECT_EQ(s->gear.Position(), 0);
    EXPECT_EQ(s->bay.Status(), 0);
    EXPECT_EQ(s->bay.Position(), 0);
    EXPECT_EQ(s->engines.Mode(), EngineMode::kOff);
    EXPECT_EQ(s->cabinAir.Reserve(), 10.5);
    EXPECT_EQ(s->surfaces.LiftReference(), 0.75);
    EXPECT_EQ(s->hull.Temperature(HullSurface::kFuselage), 288);
    for (int i = 0; i < 7; i++) EXPECT_FALSE(s->lights.Beacon(i).active);
}

// A state code outside 0..3 or a position outside 0..1 is no state the
// gear or bay can be in: the line leaves the defaults, and so does the save.
TEST_F(SkivraTest, GearAndBayLinesOutOfRangeLeaveTheDefaults) {
    const char* const kLines[] = {"GEAR 1 7.5", "GEAR 9 0.5", "GEAR -1 0.5", "GEAR 1 1e300", "GEAR 1 -0.01",
                                  "BAY 1 -7",   "BAY 4 1.0",  "BAY 0 1.5"};
    int n = 0;
    for (const char* line : kLines) {
        sim::Vessel* v = MakeSkivra("SK-" + std::to_string(n++), {"GEAR 1 1.0", "BAY 0 0.0", line});
        ASSERT_NE(v, nullptr) << line;
        Skivra* s = S(v);
        EXPECT_EQ(s->gear.Status(), 1) << line;
        EXPECT_EQ(s->gear.Position(), 1.0) << line;
        EXPECT_EQ(s->bay.Status(), 0) << line;
        EXPECT_EQ(s->bay.Position(), 0.0) << line;
        EXPECT_EQ(Value(v, "GEAR"), "1 1.0000") << line;
        EXPECT_EQ(Value(v, "BAY"), "0 0.0000") << line;
        // Gear down stays gear down: on its wheels.
        EXPECT_EQ(v->touchdown[0].y, -2.663) << line;
    }
}

// A cabin air figure too long for the fixed form is saved whole and reads
// back as the same number.
TEST_F(SkivraTest, AHugeAirFigureIsSavedWholeAndReadsBackTheSame) {
    sim::Vessel* v = MakeSkivra("SK", {"AIR 1e300"});
    ASSERT_NE(v, nullptr);
    const std::string saved = Value(v, "AIR");
    sim::Vessel* w = MakeSkivra("SK-2", {"AIR " + saved});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(S(w)->cabinAir.Reserve(), 1e300) << saved;
    EXPECT_EQ(Value(v, "AIR"), Value(w, "AIR"));
    EXPECT_EQ(Value(MakeSkivra("SK-3", {"AIR 2.5"}), "AIR"), "2.50000000");
}

TEST_F(SkivraTest, UnknownEngineModeKeepsTheIdleGroup) {
    sim::Vessel* v = MakeSkivra("SK", {"ENGINE 5"});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(static_cast<int>(S(v)->engines.Mode()), 5);
    ASSERT_EQ(v->iface->GetGroupThrusterCount(THGROUP_MAIN), 1u);
    EXPECT_EQ(v->iface->GetGroupThruster(THGROUP_MAIN, 0), S(v)->engines.IdleThruster());
    EXPECT_EQ(Anim(v, S(v)->anim.engineSelector), 0.5);
    EXPECT_EQ(Value(v, "ENGINE"), "5");
}

TEST_F(SkivraTest, SavedDeployingGearResumesFromWhereItStood) {
    sim::Vessel* v = MakeSkivra("SK", {"GEAR 3 0.4"});
    ASSERT_NE(v, nullptr);
    OnGround(v, false);
    Skivra* s = S(v);
    Run(1.0, 0.1);
    EXPECT_NEAR(s->gear.Position(), 0.45, 1e-9);
    EXPECT_EQ(s->gear.Status(), 3);
    EXPECT_EQ(Anim(v, s->anim.gear), s->gear.Position());
    Run(12.0, 0.1);
    EXPECT_EQ(s->gear.Position(), 1.0);
    EXPECT_EQ(s->gear.Status(), 1);
    EXPECT_EQ(Value(v, "GEAR"), "1 1.0000");
}

}  // namespace
