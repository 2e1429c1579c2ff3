/*
 * Connects the cockpit's light switches with the beacons they control. The beacon table is copied
 * into the vessel's own light specs when its class is set up, the LIGHTS line may then change
 * them, and PostCreation sets the switch animations to match. From then on a click flips a whole
 * group and its switch together. The light specs are the only record of what is lit; just the
 * spare switch has a value of its own.
 */
#include "skivra/SkivraLights.h"

#include "skivra/Skivra.h"
#include "spaceplane/StateLines.h"

namespace {

using spaceplane::kBeaconLights;
using spaceplane::kNavLights;
using spaceplane::kStrobeLights;

// 0-2 navigation lights, 3-4 flashing beacons, 5-6 strobes.
const spaceplane::BeaconDesc kBeacons[spaceplane::kBeaconCount] = {
    {BEACONSHAPE_DIFFUSE, {-4.902, -1.168, -10.362}, {1, 0.5, 0.5}, 0.3, 0.4, 0, 0.1},
    {BEACONSHAPE_DIFFUSE, {4.902, -1.168, -10.362}, {0.5, 1, 0.5}, 0.3, 0.4, 0, 0.1},
    {BEACONSHAPE_DIFFUSE, {0, 0.54, -10.913}, {1, 1, 1}, 0.3, 0.4, 0, 0.1},
    {BEACONSHAPE_STAR, {0, 1.922, 1.161}, {1, 0.6, 0.6}, 0.55, 0.6, 2, 0.1},
    {BEACONSHAPE_STAR, {0, -1.22, 1.161}, {1, 0.6, 0.6}, 0.55, 0.6, 2, 0.1},
    {BEACONSHAPE_STAR, {-5.366, 2.872, -10.87}, {1, 1, 1}, 0.55, 0.6, 1.13, 0.05},
    {BEACONSHAPE_STAR, {5.336, 2.872, -10.87}, {1, 1, 1}, 0.55, 0.6, 1.13, 0.05},
};

}  // namespace

SkivraLights::SkivraLights(Skivra& v) : SubsystemOf(v) {}

void SkivraLights::SetClassCaps() { spaceplane::AddBeacons(vessel, kBeacons, beacons_, beaconPos_, beaconCol_); }

bool SkivraLights::ParseScenarioLine(const char* line) {
    // The line is claimed once the keyword matches, whatever the values after it; line + 6 steps
    // past the six letters of LIGHTS.
    if (!spaceplane::Keyword(line, "LIGHTS")) return false;
    spaceplane::ReadLightsLine(line + 6, beacons_);
    return true;
}

void SkivraLights::SaveState(FILEHANDLE scn) { spaceplane::WriteLightsLine(scn, beacons_); }

void SkivraLights::PostCreation() {
    vessel.SetAnimation(vessel.anim.navLightSwitch, spaceplane::LightsOn(beacons_, kNavLights) ? 1 : 0);
    vessel.SetAnimation(vessel.anim.beaconSwitch, spaceplane::LightsOn(beacons_, kBeaconLights) ? 1 : 0);
    vessel.SetAnimation(vessel.anim.strobeSwitch, spaceplane::LightsOn(beacons_, kStrobeLights) ? 1 : 0);
    // The spare switch has no scenario entry here, so it shows the value its field holds, not a
    // loaded one.
    vessel.SetAnimation(vessel.anim.spareSwitch, spareSwitch_ == 1 ? 1 : 0);
}

void SkivraLights::FlipLightSwitch(BeaconRange range, UINT anim) {
    // The new state comes from the lights, not from the animation, so the switch cannot drift away
    // from them.
    bool on = !spaceplane::LightsOn(beacons_, range);
    spaceplane::SetLights(beacons_, range, on);
    vessel.SetAnimation(anim, on ? 1 : 0);
}

bool SkivraLights::VCMouseEvent(int id, int, VECTOR3&) {
    switch (id) {
    case SkivraAreas::kNavLightSwitch: FlipLightSwitch(kNavLights, vessel.anim.navLightSwitch); return true;
    case SkivraAreas::kBeaconSwitch: FlipLightSwitch(kBeaconLights, vessel.anim.beaconSwitch); return true;
    case SkivraAreas::kStrobeSwitch: FlipLightSwitch(kStrobeLights, vessel.anim.strobeSwitch); return true;
    case SkivraAreas::kSpareSwitch:
        // Any value other than 1 becomes 1, so the switch holds exactly 0 or 1 after a click.
        spareSwitch_ = spareSwitch_ == 1 ? 0 : 1;
        vessel.SetAnimation(vessel.anim.spareSwitch, spareSwitch_);
        return true;
    default: return false;
    }
}
