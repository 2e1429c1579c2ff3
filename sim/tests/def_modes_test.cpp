// Attitude, navigation and aerodynamic control modes with their callbacks,
// nav radios, general parameters and the call log.
#include <algorithm>
#include <vector>

#include "sim/tests/def_fixture.h"

namespace {

using deftest::Def;

// Checks the control modes of a vessel by comparing the callbacks its module received, kept as
// strings in probe(v)->events, with the exact sequence expected. The remaining tests look at
// stored state: nav receiver channels, general parameters with the call log in v->calls, and the
// world's lookup of vessels by handle, name and index. The call log fills only while a CallLogOn
// object is alive, so that object has to exist before the calls to be recorded.
TEST_F(Def, AttitudeModeCallsBackOnChange) {
    sim::Vessel* v = add("Probe");
    VESSEL* vs = vi(v);
    auto& ev = probe(v)->events;
    EXPECT_TRUE(vs->SetAttitudeMode(RCS_LIN));
    EXPECT_TRUE(vs->SetAttitudeMode(RCS_LIN));
    EXPECT_FALSE(vs->SetAttitudeMode(3));
    EXPECT_EQ(vs->GetAttitudeMode(), RCS_LIN);
    EXPECT_EQ(vs->ToggleAttitudeMode(), RCS_ROT);
    vs->SetAttitudeMode(RCS_NONE);
    EXPECT_EQ(vs->ToggleAttitudeMode(), RCS_NONE);  // off stays off
    // The repeated RCS_LIN, the rejected mode 3 and the toggle while off leave no entry, so seven
    // calls give three events.
    EXPECT_EQ(ev, (std::vector<std::string>{"rcs 2", "rcs 1", "rcs 0"}));

    ev.clear();
    vs->SetADCtrlMode(0);
    vs->SetADCtrlMode(0);
    EXPECT_EQ(vs->GetADCtrlMode(), 0u);
    // Setting mode 0 the first time counts as a change; the repeat does not.
    EXPECT_EQ(ev, (std::vector<std::string>{"adc 0"}));
}

TEST_F(Def, NavmodesExcludeEachOtherButHoldAltitude) {
    sim::Vessel* v = add("Probe");
    VESSEL* vs = vi(v);
    auto& ev = probe(v)->events;
    EXPECT_TRUE(vs->ActivateNavmode(NAVMODE_PROGRADE));
    EXPECT_FALSE(vs->ActivateNavmode(NAVMODE_PROGRADE));
    EXPECT_TRUE(vs->ActivateNavmode(NAVMODE_HOLDALT));
    EXPECT_TRUE(vs->ToggleNavmode(NAVMODE_KILLROT));
    EXPECT_TRUE(vs->GetNavmodeState(NAVMODE_KILLROT));
    EXPECT_FALSE(vs->GetNavmodeState(NAVMODE_PROGRADE));
    EXPECT_TRUE(vs->GetNavmodeState(NAVMODE_HOLDALT));
    EXPECT_TRUE(vs->DeactivateNavmode(NAVMODE_KILLROT));
    EXPECT_FALSE(vs->DeactivateNavmode(NAVMODE_KILLROT));
    // 0 and 8 lie just outside the mode numbers 1 to 7.
    for (int bad : {0, 8, -1}) {
        EXPECT_FALSE(vs->ToggleNavmode(bad));
        EXPECT_FALSE(vs->GetNavmodeState(bad));
    }
    // Toggling mode 1 on first switches mode 3 off, so "nav 3 off" comes before "nav 1 on". Mode 7
    // stays on throughout.
    EXPECT_EQ(ev, (std::vector<std::string>{"nav 3 on", "nav 7 on", "nav 3 off", "nav 1 on", "nav 1 off"}));
}

TEST_F(Def, NavRadios) {
    VESSEL* vs = vi(add("Probe"));
    vs->InitNavRadios(2);
    vs->SetNavRecv(1, 20);
    vs->SetNavRecv(0, 640);  // no such channel
    vs->SetNavRecv(2, 5);    // no such receiver
    EXPECT_EQ(vs->GetNavCount(), 2u);
    EXPECT_EQ(vs->GetNavRecv(1), 20u);
    EXPECT_EQ(vs->GetNavRecv(0), 0u);
    // Channel 20 is 108 + 20 * 0.05 = 109; the untouched receiver 0 stays on channel 0, which is
    // 108.
    EXPECT_FLOAT_EQ(vs->GetNavRecvFreq(1), 109.0f);
    EXPECT_FLOAT_EQ(vs->GetNavRecvFreq(0), 108.0f);
    // A missing receiver reads 0, which keeps it distinct from channel 0.
    EXPECT_EQ(vs->GetNavRecvFreq(2), 0.0f);
}

TEST_F(Def, DefinitionsAreKeptAndLoggedInOrder) {
    sim::CallLogOn log;
    sim::Vessel* v = add("Probe");
    VESSEL* vs = vi(v);
    // Drops whatever adding the vessel logged, so the count below covers just the five setters.
    v->calls.clear();
    vs->SetSize(18.5);
    vs->SetPMI(_V(48.35, 50.51, 3.71));
    vs->SetCameraOffset(_V(0, 1, 5.9));
    vs->SetCameraRotationRange(1, 2, 3, 4);
    vs->SetCW(0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(vs->GetSize(), 18.5);
    VECTOR3 pmi;
    vs->GetPMI(pmi);
    EXPECT_EQ(pmi.y, 50.51);
    EXPECT_EQ(v->cameraRange[3], 4);
    EXPECT_EQ(v->cw[2], 0.3);
    // The getters called in between are not logged.
    ASSERT_EQ(v->calls.size(), 5u);
    EXPECT_EQ(v->calls[0].op, "SetSize");
    EXPECT_EQ(v->calls[0].args, "18.5");
    EXPECT_EQ(v->calls[1].args, "(48.35,50.51,3.71)");
    EXPECT_EQ(v->calls[2].op, "SetCameraOffset");
}

TEST_F(Def, TheCallLogIsOffUnlessAskedForAndKeepsOnlyTheLastCalls) {
    sim::Vessel* v = add("Probe");
    VESSEL* vs = vi(v);
    vs->SetSize(1);
    EXPECT_TRUE(v->calls.empty());
    sim::CallLogOn log(3);
    for (int i = 1; i <= 10; i++) vs->SetSize(i);
    // With room for three, ten calls leave 8, 9 and 10: the oldest entries are dropped.
    ASSERT_EQ(v->calls.size(), 3u);
    EXPECT_EQ(v->calls.front().args, "8");
    EXPECT_EQ(v->calls.back().args, "10");
}

}  // namespace

namespace {

// Vessels made and removed in a mixed order: every handle and name still
// answers for its own vessel and none for a removed one.
TEST_F(Def, HandleAndNameIndexesFollowVesselsInAndOut) {
    std::vector<sim::Vessel*> made;
    std::vector<std::string> names;
    for (int i = 0; i < 300; i++) {
        names.push_back("V" + std::to_string(i));
        made.push_back(add(names.back().c_str()));
    }
    sim::World& w = sim::world();
    std::vector<bool> gone(made.size(), false);
    // Removes indices 0, 3, ... 297, which is 100 vessels.
    for (size_t i = 0; i < made.size(); i += 3) {
        sim::destroyVessel(made[i]);
        gone[i] = true;
    }
    // Index 299 is not a multiple of 3, so this vessel is still there. With 301 vessels the last
    // index would be 300 and it would be destroyed twice. In all 101 go and 199 remain.
    sim::destroyVessel(made.back());
    gone.back() = true;
    EXPECT_EQ(w.vessels.size(), (size_t)std::count(gone.begin(), gone.end(), false));
    EXPECT_EQ(oapiGetVesselCount(), w.vessels.size());
    for (size_t i = 0; i < made.size(); i++) {
        if (gone[i]) {
            // A removed vessel is looked up by name only; its pointer in made is stale and must
            // not be followed.
            EXPECT_EQ(w.find(names[i]), nullptr) << names[i];
            continue;
        }
        EXPECT_EQ(w.fromHandle(made[i]), made[i]) << names[i];
        EXPECT_EQ(w.find(names[i]), made[i]) << names[i];
    }
    EXPECT_EQ(w.find("v4"), made[4]);  // any letter case
    // Indices close up over removed vessels: V0 is gone, so V1 is at 0 and V2 at 1.
    EXPECT_EQ(oapiGetVesselByIndex(1), made[2]);
}

}  // namespace
