/*
 * Turns clicks on four cockpit buttons into host HUD modes and adds the vessel's own marks to the
 * HUD. A click only changes the host's mode; PostStep then sets the buttons from the mode in
 * force, so the class stores no mode of its own. Draw takes gear, speed-brake and crew state from
 * the other subsystems.
 */
#include "dovrane/DovraneHud.h"

#include <cstring>
#include <iterator>

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "dovrane/DovraneMeshGroups.h"
#include "spaceplane/AnimationTable.h"
#include "spaceplane/HudMarks.h"
#include "spaceplane/Lights.h"

namespace {

namespace VC = DovraneVCGroups;

// A lit button shifts 1 cm forward, into the panel.
spaceplane::AnimComponentDesc Push(UINT group) {
    return {0, 1, 1, 1, {group, 0}, true, {0, 0, 0}, {0, 0, 0.01}, 0, -1, -1};
}
const spaceplane::AnimComponentDesc kButtonComponents[DovraneHud::kModes] = {
    Push(VC::kBtnHudOff), Push(VC::kBtnHudOrbit), Push(VC::kBtnHudSurface), Push(VC::kBtnHudDocking)};

}  // namespace

void DovraneHud::DefineCockpitAnimations() {
    static spaceplane::AnimTransforms<kModes> transforms(kButtonComponents);
    // Each entry takes one component, in order, so these rows must keep the sequence of
    // kButtonComponents.
    const spaceplane::AnimationEntry animations[] = {
        {&buttons_[HUD_NONE], 0, 1},
        {&buttons_[HUD_ORBIT], 0, 1},
        {&buttons_[HUD_SURFACE], 0, 1},
        {&buttons_[HUD_DOCKING], 0, 1},
    };
    transforms.Create(vessel, animations);
}

void DovraneHud::PostStep(double, double, double) {
    spaceplane::ShowHudMode(vessel, buttons_[HUD_NONE], buttons_[HUD_ORBIT], buttons_[HUD_SURFACE],
                            buttons_[HUD_DOCKING]);
}

bool DovraneHud::VCMouseEvent(int id, int, VECTOR3&) {
    if (id < DovraneAreas::kHudModeFirst || id > DovraneAreas::kHudModeLast) return false;
    // The area ids must run in the host's mode order: the first gives 0, HUD_NONE, and the fourth
    // 3, HUD_DOCKING.
    oapiSetHUDMode(id - DovraneAreas::kHudModeFirst);
    return true;
}

void DovraneHud::Draw(const HUDPAINTSPEC* hps, HDC hDC) {
    if (!hps) return;
    spaceplane::DrawGearSymbol(hDC, *hps, vessel.Gear().Status(), oapiGetSimTime());
    if (oapiCockpitMode() == COCKPIT_VIRTUAL) {
        if (const char* brake = spaceplane::SpeedBrakeText(vessel.Surfaces().SpeedBrake()))
            TextOutA(hDC, 0, hps->H - 13, brake, static_cast<int>(strlen(brake)));
    }
    // The integer division comes first: a height of 500 gives 8 * 15 = 120, not 125.
    vessel.Crew().DrawMessage(hDC, 5, (hps->H / 60) * 15);
}
