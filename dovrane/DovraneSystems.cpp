// The Dovrane's on-board systems: commands, gear and wing motion with the
// wing areas, the engines' thrust law, lights, lift trim, payload release,
// ground steering and the per-step driver.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "dovrane/Dovrane.h"
#include "kit/HostCalls.h"
#include "spaceplane/GroundSteering.h"
#include "spaceplane/Jettison.h"
#include "spaceplane/SpeedBrake.h"
#include "spaceplane/TwoPosition.h"

// --- Cockpit indicators --------------------------------------------------------------

void Dovrane::UpdateHudModeLights() {
    spaceplane::ShowHudMode(*this, animBtnHudOff, animBtnHudOrbit, animBtnHudSurface, animBtnHudDocking);
}

void Dovrane::clbkPreStep(double simt, double simdt, double mjd) {
    for (DovranePart* p : parts_) p->PreStep(simt, simdt, mjd);
}

// --- The per-step driver -----------------------------------------------------------------

// The thrust law comes first, so the host's next step uses this step's
// limits; the damage model sees the gear and wings where this step left
// them, and the crew steps come last.
void Dovrane::clbkPostStep(double simt, double simdt, double mjd) {
    engines_.PostStep(simt, simdt, mjd);
    gear_.PostStep(simt, simdt, mjd);
    payload_.PostStep(simt, simdt, mjd);
    wings_.PostStep(simt, simdt, mjd);
    CheckStructuralLoads();
    CheckGearOverload();
    CheckGearCollapse();
    UpdateWarningLights();
    UpdateHudModeLights();
    UpdateHullTemperature(simdt);
    crew_.PostStep(simt, simdt, 0);
}
