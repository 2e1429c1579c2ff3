// The Skivra's outside lights: seven beacons in three groups, each group
// switched as one from its cockpit switch and saved in the LIGHTS line, and
// the spare switch beside them.
#pragma once

#include "Orbitersdk.h"
#include "spaceplane/Lights.h"
#include "spaceplane/Subsystem.h"

class Skivra;

class SkivraLights : public spaceplane::SubsystemOf<Skivra> {
public:
    using BeaconRange = spaceplane::BeaconRange;
    static constexpr int kBeaconCount = spaceplane::kBeaconCount;

    explicit SkivraLights(Skivra& v);

    // The beacon's light spec (BEACONLIGHTSPEC), which the host keeps a pointer to.
    const BEACONLIGHTSPEC& Beacon(int i) const { return beacons_[i]; }
    double SpareSwitch() const { return spareSwitch_; }

    void SetClassCaps() override;
    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    // The switches as the lights stand.
    void PostCreation() override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;

private:
    // Each switch shows the state of the first beacon of its range.
    void FlipLightSwitch(BeaconRange range, UINT anim);

    // The beacons point at their own positions and colours, kept beside
    // them.
    BEACONLIGHTSPEC beacons_[kBeaconCount] = {};
    VECTOR3 beaconPos_[kBeaconCount] = {};
    VECTOR3 beaconCol_[kBeaconCount] = {};
    double spareSwitch_ = 1;
};
