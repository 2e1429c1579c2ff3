// The Dovrane's outside lights: navigation lights, flashing beacons and
// strobes, each group switched as one from the cockpit and saved as the
// LIGHTS line.
#pragma once

#include "dovrane/DovraneSubsystem.h"
#include "spaceplane/Lights.h"

class DovraneLights : public DovraneSubsystem {
public:
    explicit DovraneLights(Dovrane& v) : DovraneSubsystem(v) {}

    enum Group { kNavLights, kBeaconLights, kStrobeLights, kGroupCount };

    void DefineCockpitAnimations() override;
    void SetClassCaps() override;
    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    void PostCreation() override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;

    // A cockpit switch: the group's state is its first beacon's; the switch
    // turns it to the opposite and shows the new state.
    void FlipSwitch(Group group);

    // Beacons 0-2 are the navigation lights, 3-4 the flashing beacons, 5-6
    // the strobes.
    const BEACONLIGHTSPEC& Beacon(int i) const { return beacons_[i]; }
    UINT SwitchAnimation(Group group) const { return switchAnims_[group]; }

private:
    // The beacons point at their own positions and colours, kept beside them.
    BEACONLIGHTSPEC beacons_[spaceplane::kBeaconCount] = {};
    VECTOR3 beaconPos_[spaceplane::kBeaconCount] = {};
    VECTOR3 beaconCol_[spaceplane::kBeaconCount] = {};
    UINT switchAnims_[kGroupCount] = {};
};
