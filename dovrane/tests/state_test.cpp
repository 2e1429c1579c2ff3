// The Dovrane's scenario lines: what it saves, what it reads, and how
// clbkPostCreation brings the vessel into line with them.
#include "dovrane_fixture.h"

namespace {

// The vessel's own lines among the saved ones (the host's standard lines
// and the crew lines left out).
std::vector<std::string> OwnKeywords(const std::vector<std::string>& lines) {
    static const char* const kOwn[] = {"GEAR", "WING", "TRIM", "TEMP", "LIGHTS", "COG"};
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        // A line without a space is taken whole, as find then gives npos. The full word is
        // compared, so a WINGS line would not count as WING here.
        std::string key = l.substr(0, l.find(' '));
        for (const char* k : kOwn)
            if (key == k) out.push_back(key);
    }
    // Saved order and repeats are kept, so a comparison with this list also fails on a keyword
    // saved twice or out of turn.
    return out;
}

// TRIM and LIGHTS are missing from the list because an untouched vessel has its trim at zero and
// its lights off; the other four are saved even at their defaults.
TEST_F(DovraneTest, PlainVesselSavesGearWingTempAndCogOnly) {
    sim::Vessel* v = MakeDovrane("DV");
    ASSERT_NE(v, nullptr);
    std::vector<std::string> saved = Saved(v);
    EXPECT_EQ(OwnKeywords(saved), (std::vector<std::string>{"GEAR", "WING", "TEMP", "COG"}));
    EXPECT_EQ(Value(v, "GEAR"), "1 1.0000");
    EXPECT_EQ(Value(v, "WING"), "1 1.0000");
    EXPECT_EQ(Value(v, "TEMP"), "288.0");
    EXPECT_EQ(Value(v, "COG"), "-2.0");
    // The crew lines come after the vessel's own.
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.back(), "UMMUCREW Eng-Lina_Harrow-27-67-55");
}

// Loads a state in which everything differs from the defaults, with gear and wings caught midway,
// checks what it set, then saves it and loads the saved lines into a second vessel.
TEST_F(DovraneTest, SavedStateReloadsAsItWas) {
    sim::Vessel* v = MakeFlying("DV", 3000, 150, 0,
                                {"GEAR 2 0.3500", "WING 3 0.2500", "TRIM 0.5", "TEMP 301.5", "LIGHTS 1 0 1",
                                 "COG -3.25", "UMMUCREW Capt-Ada_Quill-50-70-80"});
    ASSERT_NE(v, nullptr);
    DovraneSubsystems* d = S(v);
    EXPECT_EQ(S(v)->Gear().Status(), 2);
    // Exact comparison holds because 0.3500 in the line and 0.35 here read as the same double.
    EXPECT_EQ(S(v)->Gear().Position(), 0.35);
    EXPECT_EQ(S(v)->Wings().Status(), 3);
    EXPECT_EQ(S(v)->Wings().Position(), 0.25);
    EXPECT_EQ(d->Thermal().HullTemperature(), 301.5);
    EXPECT_EQ(S(v)->LiftReference().Position(), -3.25);
    EXPECT_TRUE(S(v)->Lights().Beacon(0).active && S(v)->Lights().Beacon(2).active);
    EXPECT_FALSE(S(v)->Lights().Beacon(3).active || S(v)->Lights().Beacon(4).active);
    EXPECT_TRUE(S(v)->Lights().Beacon(5).active && S(v)->Lights().Beacon(6).active);
    // One crew line replaces the whole default crew of two instead of adding to it.
    EXPECT_EQ(S(v)->Crew().Roster().count, 1);
    // The main wings' lift moves to the loaded reference point.
    EXPECT_EQ(v->airfoils[0]->ref.z, -3.25);
    EXPECT_EQ(v->airfoils[1]->ref.x, 0);
    // Post-creation: levers, animations and touchdown points follow.
    EXPECT_EQ(S(v)->Gear().Motion().Lever(), 1);
    // The levers follow the status, not the position: status 2 puts the gear lever at 1 although
    // the gear stands at 0.35, and status 3 puts the wing lever at 0 with the wings at 0.25.
    EXPECT_EQ(S(v)->Wings().Motion().Lever(), 0);
    EXPECT_EQ(Anim(v, S(v)->Gear().Animation()), 0.35);
    EXPECT_EQ(Anim(v, S(v)->Wings().Animation()), 0.25);
    EXPECT_EQ(Anim(v, S(v)->Gear().LeverAnimation()), 1);
    EXPECT_EQ(Anim(v, S(v)->Lights().SwitchAnimation(DovraneLights::kNavLights)), 1);
    EXPECT_EQ(Anim(v, S(v)->Lights().SwitchAnimation(DovraneLights::kBeaconLights)), 0);
    EXPECT_EQ(Anim(v, S(v)->Lights().SwitchAnimation(DovraneLights::kStrobeLights)), 1);
    EXPECT_EQ(v->touchdown[0].y, -1.61);
    // Gear still on its way does not steer.
    EXPECT_FALSE(v->nosewheelSteering);

    // Gear, wings and hull temperature go on changing during this second, so the second vessel is
    // compared with the first as it stands now, not with the lines loaded above.
    Run(1);  // the trim surface reaches its loaded level
    std::vector<std::string> saved = Saved(v);
    sim::Vessel* w = MakeFlying("DV-2", 3000, 150, 0, saved);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(S(w)->Gear().Status(), 2);
    // The position is saved with four decimals, so rounding can move it by up to 0.00005, within
    // the tolerance.
    EXPECT_NEAR(S(w)->Gear().Position(), S(v)->Gear().Position(), 1e-4);
    // This needs more than one saved decimal once the value has them: rounding to 0.1 could be off
    // by 0.05.
    EXPECT_NEAR(S(w)->Thermal().HullTemperature(), d->Thermal().HullTemperature(), 1e-5);
    EXPECT_EQ(Value(w, "LIGHTS"), "1 0 1");
    EXPECT_EQ(w->ctrlLevel[AIRCTRL_ELEVATORTRIM], 0.5);
    EXPECT_EQ(Value(w, "COG"), "-3.25");
    EXPECT_EQ(S(w)->Crew().Roster().count, 1);
}

// A LIGHTS line switches each group by its own number: navigation (beacons
// 0-2), beacon (3, 4), strobe (5, 6), shown by its switch and saved back.
TEST_F(DovraneTest, LightsLineSwitchesEachGroupByItsOwnNumber) {
    // No line has all three groups off: a vessel with its lights off saves no LIGHTS line, and the
    // check of the saved value would have nothing to compare.
    const char* const kLines[] = {"1 0 0", "0 1 0", "0 0 1", "1 1 0", "0 1 1"};
    for (const char* line : kLines) {
        sim::Vessel* v = MakeDovrane("DV", {std::string("LIGHTS ") + line});
        ASSERT_NE(v, nullptr);
        const DovraneLights& lights = S(v)->Lights();
        // The digits stand at characters 0, 2 and 4, which holds only while each line is single
        // digits with single spaces between.
        const bool on[3] = {line[0] == '1', line[2] == '1', line[4] == '1'};
        const int groupOf[7] = {0, 0, 0, 1, 1, 2, 2};
        for (int i = 0; i < 7; i++) EXPECT_EQ(v->beacons.at(i)->active, on[groupOf[i]]) << line << ": beacon " << i;
        // The switch's animation state is compared with a bool, so it must be exactly 1 for on and
        // 0 for off.
        EXPECT_EQ(Anim(v, lights.SwitchAnimation(DovraneLights::kNavLights)), on[0]) << line;
        EXPECT_EQ(Anim(v, lights.SwitchAnimation(DovraneLights::kBeaconLights)), on[1]) << line;
        EXPECT_EQ(Anim(v, lights.SwitchAnimation(DovraneLights::kStrobeLights)), on[2]) << line;
        EXPECT_EQ(Value(v, "LIGHTS"), line);
        sim::destroyVessel(v);
    }
}

// Keywords are compared over their own length, so a WINGS line is the WING
// keyword followed by "S ...", which holds no numbers: it changes nothing,
// and goes neither to the crew (whose first line would replace the default
// crew) nor to the host.
TEST_F(DovraneTest, WingsLineIsTakenAsAWingLine) {
    sim::Vessel* v = MakeDovrane("DV", {"WINGS 3 0.5"});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(S(v)->Wings().Status(), 1);
    EXPECT_EQ(S(v)->Wings().Position(), 1.0);
    EXPECT_EQ(S(v)->Crew().Roster().count, 2);
    EXPECT_TRUE(sim::world().reports.empty()) << Reports();
}

// Status 1 with position 0.5 is taken as it stands, not moved to the end of travel, and the areas
// follow the position rather than the status.
TEST_F(DovraneTest, WingPositionSetsTheAreasAfterPostCreation) {
    sim::Vessel* v = MakeDovrane("DV", {"WING 1 0.5"});
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(S(v)->Wings().Position(), 0.5);
    EXPECT_EQ(v->airfoils[0]->S, 375);
    EXPECT_EQ(v->airfoils[1]->S, 375);
    EXPECT_EQ(v->airfoils[6]->S, 70);
}

// A line counts as a whole or not at all: "GEAR 2 1.5" has a good status but a position above 1,
// and the status must stay 1 too. The nan lines matter because nan compares false with everything,
// so a check that only looks for values below or above the limits lets it through.
TEST_F(DovraneTest, LinesWithBadOrOutOfRangeValuesLeaveTheDefaults) {
    const char* const kLines[] = {
        "GEAR 4 0.5", "GEAR -1 0.5", "GEAR 2 1.5", "GEAR 2 -0.1", "GEAR 2 nan", "GEAR 2",
        "WING 7 0.5", "WING 0 2",    "WING x",     "TEMP -5",     "TEMP inf",   "TEMP",
        "TRIM 1.5",   "TRIM nan",    "COG nan",    "COG",         "LIGHTS 1 1", "GEAR 99999999999 0.5",
    };
    // One bad line for each new vessel, with all the defaults checked, so a line that spills into
    // another system's state is caught as well.
    for (const char* line : kLines) {
        sim::Vessel* v = MakeDovrane("DV", {line});
        ASSERT_NE(v, nullptr) << line;
        DovraneSubsystems* d = S(v);
        EXPECT_EQ(S(v)->Gear().Status(), 1) << line;
        EXPECT_EQ(S(v)->Gear().Position(), 1.0) << line;
        EXPECT_EQ(S(v)->Wings().Status(), 1) << line;
        EXPECT_EQ(S(v)->Wings().Position(), 1.0) << line;
        EXPECT_EQ(d->Thermal().HullTemperature(), 288) << line;
        EXPECT_EQ(S(v)->LiftReference().Position(), -2) << line;
        EXPECT_EQ(v->ctrlLevel[AIRCTRL_ELEVATORTRIM], 0) << line;
        EXPECT_FALSE(S(v)->Lights().Beacon(0).active) << line;
        // The saved text is checked too, so a refused line leaves no trace in the next scenario.
        EXPECT_EQ(Value(v, "GEAR"), "1 1.0000") << line;
        sim::destroyVessel(v);
    }
}

// Both vessels fly at the same height and speed, and only the first gets a hot hull and a high
// dynamic pressure. Any state shared between them would show up in the second.
TEST_F(DovraneTest, TwoDovranesKeepTheirStateApart) {
    sim::Vessel* a = MakeFlying("DV-A", 5000, 200, 0, {"TEMP 700"});
    sim::Vessel* b = MakeFlying("DV-B", 5000, 200);
    ASSERT_TRUE(a && b);
    sim::pin(a, sim::FlightQty::DynPressure, 23000);
    sim::step(0.02);
    EXPECT_TRUE(S(a)->Gear().Lost());
    EXPECT_FALSE(S(b)->Gear().Lost());
    // The bounds lie well apart, 600 and 300, so what one step does to either temperature doesn't
    // matter.
    EXPECT_GT(S(a)->Thermal().HullTemperature(), 600);
    EXPECT_LT(S(b)->Thermal().HullTemperature(), 300);
    EXPECT_TRUE(S(a)->Damage().Warned(DovraneDamage::kOverheat));
    EXPECT_FALSE(S(b)->Damage().Warned(DovraneDamage::kOverheat));
    // Different handles show that each vessel keeps its own engines and wings rather than the last
    // ones made.
    EXPECT_NE(S(a)->Engines().Engine(0), S(b)->Engines().Engine(0));
    EXPECT_NE(S(a)->Surfaces().Handle(DovraneSurfaces::kLeftMainWing),
              S(b)->Surfaces().Handle(DovraneSurfaces::kLeftMainWing));
    // The key goes to the vessel in focus, so the second must have it before S is pressed.
    sim::setFocus(b);
    ASSERT_EQ(sim::pressKey(OAPI_KEY_S), 1);
    EXPECT_STREQ(S(b)->Crew().Message(), "0 souls aboard ship DV-B");
    // The first vessel still holds its welcome text, so the key changed the message of the second
    // alone.
    EXPECT_STREQ(S(a)->Crew().Message(),
                 "Welcome aboard ! E=EVA 1,2=select UMmu A=Open/Close airlock S=info M=add crew");
}

}  // namespace
