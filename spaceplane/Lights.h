// The spaceplanes' outside lights and HUD mode buttons: seven beacons in
// three groups, each group switched as one and saved as a LIGHTS line.
#pragma once

#include "Orbitersdk.h"

namespace spaceplane {

constexpr int kBeaconCount = 7;

// A group of beacons, first to last inclusive. The group's state is its
// first beacon's.
struct BeaconRange {
    int first, last;
};
constexpr BeaconRange kNavLights = {0, 2};
constexpr BeaconRange kBeaconLights = {3, 4};
constexpr BeaconRange kStrobeLights = {5, 6};

struct BeaconDesc {
    DWORD shape;
    VECTOR3 pos;
    VECTOR3 col;
    double size, falloff, period, duration;
};

// Fills the beacon specifications from their descriptions (pointing at pos
// and col, which hold each beacon's position and colour for the host), all
// off, with time offsets of 0.2 s × (6 − index), and adds them to the vessel
// in index order.
void AddBeacons(VESSEL& vessel, const BeaconDesc (&desc)[kBeaconCount], BEACONLIGHTSPEC (&beacons)[kBeaconCount],
                VECTOR3 (&pos)[kBeaconCount], VECTOR3 (&col)[kBeaconCount]);

void SetLights(BEACONLIGHTSPEC (&beacons)[kBeaconCount], BeaconRange range, bool on);
inline bool LightsOn(const BEACONLIGHTSPEC (&beacons)[kBeaconCount], BeaconRange range) {
    return beacons[range.first].active;
}

// "LIGHTS nav beacon strobe" (each 0 or 1), written only while any beacon is
// on. Reading takes the three numbers (any non-zero is on) or nothing.
void WriteLightsLine(FILEHANDLE scn, const BEACONLIGHTSPEC (&beacons)[kBeaconCount]);
bool ReadLightsLine(const char* value, BEACONLIGHTSPEC (&beacons)[kBeaconCount]);

// The cockpit's HUD mode buttons: the one of the host's HUD mode (orbit,
// surface, docking) lit, the others dark; the off button is never lit.
void ShowHudMode(const VESSEL& vessel, UINT off, UINT orbit, UINT surface, UINT docking);

}  // namespace spaceplane
