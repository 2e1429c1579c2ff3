/*
 * Sets up the seven beacons, switches them in groups, carries the group states through the
 * scenario and lights the HUD mode buttons. AddBeacons fills the specifications first; after that
 * the active flags in that array are the only record of what is lit, and switching, saving and
 * reading all go through them.
 */
#include "spaceplane/Lights.h"

#include <cstdio>
#include <initializer_list>

#include "kit/HostCalls.h"
#include "spaceplane/StateLines.h"

namespace spaceplane {

void AddBeacons(VESSEL& vessel, const BeaconDesc (&desc)[kBeaconCount], BEACONLIGHTSPEC (&beacons)[kBeaconCount],
                VECTOR3 (&pos)[kBeaconCount], VECTOR3 (&col)[kBeaconCount]) {
    for (int i = 0; i < kBeaconCount; i++) {
        const BeaconDesc& d = desc[i];
        pos[i] = d.pos;
        col[i] = d.col;
        BEACONLIGHTSPEC& b = beacons[i];
        b.shape = d.shape;
        // The specification points into the caller's arrays, so these must stay in place as long
        // as the beacons are in use.
        b.pos = &pos[i];
        b.col = &col[i];
        b.size = d.size;
        b.falloff = d.falloff;
        b.period = d.period;
        b.duration = d.duration;
        // Staggers the flashes: beacon 0 gets 1.2 s and beacon 6 gets 0.
        b.tofs = 0.2 * (kBeaconCount - 1 - i);
        b.active = false;
        vessel.AddBeacon(&b);
    }
}

void SetLights(BEACONLIGHTSPEC (&beacons)[kBeaconCount], BeaconRange range, bool on) {
    for (int i = range.first; i <= range.last; i++) beacons[i].active = on;
}

void WriteLightsLine(FILEHANDLE scn, const BEACONLIGHTSPEC (&beacons)[kBeaconCount]) {
    bool any = false;
    for (const BEACONLIGHTSPEC& b : beacons) any = any || b.active;
    if (!any) return;
    char value[16];
    snprintf(value, sizeof(value), "%d %d %d", LightsOn(beacons, kNavLights) ? 1 : 0,
             LightsOn(beacons, kBeaconLights) ? 1 : 0, LightsOn(beacons, kStrobeLights) ? 1 : 0);
    kit::WriteScenarioString(scn, "LIGHTS", value);
}

bool ReadLightsLine(const char* p, BEACONLIGHTSPEC (&beacons)[kBeaconCount]) {
    int nav, beacon, strobe;
    // All three numbers are read before a group is switched, so a short line such as "1 0" changes
    // nothing.
    if (!NextInt(p, nav) || !NextInt(p, beacon) || !NextInt(p, strobe)) return false;
    SetLights(beacons, kNavLights, nav != 0);
    SetLights(beacons, kBeaconLights, beacon != 0);
    SetLights(beacons, kStrobeLights, strobe != 0);
    return true;
}

void ShowHudMode(const VESSEL& vessel, UINT off, UINT orbit, UINT surface, UINT docking) {
    // Every button is darkened first, so a mode without a case leaves them all dark.
    for (UINT button : {off, orbit, surface, docking}) vessel.SetAnimation(button, 0);
    switch (oapiGetHUDMode()) {
    case HUD_ORBIT: vessel.SetAnimation(orbit, 1); break;
    case HUD_SURFACE: vessel.SetAnimation(surface, 1); break;
    case HUD_DOCKING: vessel.SetAnimation(docking, 1); break;
    default: break;
    }
}

}  // namespace spaceplane
