/*
 * Builds the outside lights from a table and switches them in three groups from the cockpit. The
 * beacon array holds the on/off state that loading, saving and switching share; the switch
 * animations only mirror it. Loading changes the beacons alone, so PostCreation, which needs the
 * cockpit animations already defined, sets the switches to match.
 */
#include "dovrane/DovraneLights.h"

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "dovrane/DovraneMeshGroups.h"
#include "spaceplane/AnimationTable.h"
#include "spaceplane/StateLines.h"

namespace {

// 0-2 navigation lights, 3-4 flashing beacons, 5-6 strobes. The third
// navigation light sits where the first does.
const spaceplane::BeaconDesc kBeacons[spaceplane::kBeaconCount] = {
    {BEACONSHAPE_DIFFUSE, {-9.388, 0.043, -4.117}, {1, 0.5, 0.5}, 0.3, 0.4, 0, 0.1},
    {BEACONSHAPE_DIFFUSE, {9.388, 0.043, -4.117}, {0.5, 1, 0.5}, 0.3, 0.4, 0, 0.1},
    {BEACONSHAPE_DIFFUSE, {-9.388, 0.043, -4.117}, {1, 0.5, 0.5}, 0.3, 0.4, 0, 0.1},
    {BEACONSHAPE_STAR, {0, 3.143, 12.514}, {1, 0.6, 0.6}, 0.55, 0.6, 2, 0.1},
    {BEACONSHAPE_STAR, {0, -2.255, 4.533}, {1, 0.6, 0.6}, 0.55, 0.6, 2, 0.1},
    {BEACONSHAPE_STAR, {9.329, 5, -19.87}, {1, 1, 1}, 0.55, 0.6, 1.13, 0.05},
    {BEACONSHAPE_STAR, {-9.329, 5, -19.87}, {1, 1, 1}, 0.55, 0.6, 1.13, 0.05},
};

// Each group: its beacons, its cockpit switch (area and mesh group) and the
// switch's hinge on the panel.
const struct {
    spaceplane::BeaconRange range;
    int area;
    UINT group;
    VECTOR3 hinge;
} kGroups[DovraneLights::kGroupCount] = {
    {spaceplane::kNavLights, DovraneAreas::kNavLightSwitch, DovraneVCGroups::kNavLightSwitch, {-0.068, 1.488, 27.983}},
    {spaceplane::kBeaconLights, DovraneAreas::kBeaconSwitch, DovraneVCGroups::kBeaconSwitch, {-0.068, 1.524, 27.983}},
    {spaceplane::kStrobeLights, DovraneAreas::kStrobeSwitch, DovraneVCGroups::kStrobeSwitch, {-0.023, 1.524, 27.983}},
};

constexpr UINT kCockpitMesh = 1;

// The switch turns 60 degrees in all about its hinge. Its animation is created at 0.5, so the
// modelled pose is the middle, and 0 and 1 lie 30 degrees to either side.
spaceplane::AnimComponentDesc SwitchTurn(int g) {
    return {0, 1, kCockpitMesh, 1, {kGroups[g].group, 0}, false, kGroups[g].hinge, {1, 0, 0}, 60, -1, -1};
}
// Kept in Group order and below kGroups, whose rows SwitchTurn reads while this table is
// initialised.
const spaceplane::AnimComponentDesc kSwitchComponents[DovraneLights::kGroupCount] = {SwitchTurn(0), SwitchTurn(1),
                                                                                     SwitchTurn(2)};

}  // namespace

void DovraneLights::DefineCockpitAnimations() {
    // One static set serves every vessel of the class, and the host still points to it after this
    // method returns.
    static spaceplane::AnimTransforms<kGroupCount> transforms(kSwitchComponents);
    const spaceplane::AnimationEntry animations[] = {
        {&switchAnims_[kNavLights], 0.5, 1},
        {&switchAnims_[kBeaconLights], 0.5, 1},
        {&switchAnims_[kStrobeLights], 0.5, 1},
    };
    transforms.Create(vessel, animations);
}

// The host keeps pointers to these specs, so they are members that live as long as the subsystem,
// and a later write to them is enough to switch a light.
void DovraneLights::SetClassCaps() { spaceplane::AddBeacons(vessel, kBeacons, beacons_, beaconPos_, beaconCol_); }

bool DovraneLights::ParseScenarioLine(const char* line) {
    if (!spaceplane::Keyword(line, "LIGHTS")) return false;
    spaceplane::ReadLightsLine(line + 6, beacons_);
    return true;
}

void DovraneLights::SaveState(FILEHANDLE scn) { spaceplane::WriteLightsLine(scn, beacons_); }

void DovraneLights::PostCreation() {
    for (int g = 0; g < kGroupCount; g++)
        vessel.SetAnimation(switchAnims_[g], spaceplane::LightsOn(beacons_, kGroups[g].range) ? 1 : 0);
}

bool DovraneLights::VCMouseEvent(int id, int, VECTOR3&) {
    for (int g = 0; g < kGroupCount; g++) {
        if (id != kGroups[g].area) continue;
        FlipSwitch(static_cast<Group>(g));
        return true;
    }
    return false;
}

void DovraneLights::FlipSwitch(Group group) {
    const spaceplane::BeaconRange range = kGroups[group].range;
    // Read before SetLights writes: with the first navigation light lit, on becomes false and
    // beacons 0-2 all go dark.
    const bool on = !spaceplane::LightsOn(beacons_, range);
    spaceplane::SetLights(beacons_, range, on);
    vessel.SetAnimation(switchAnims_[group], on ? 1 : 0);
}
