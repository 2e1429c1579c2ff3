/*
 * Steps the attitude thruster mode and the aerodynamic control mode up and down from clicks on two
 * cockpit selectors. Neither mode is stored here: the vessel holds both, the step methods read and
 * write them there, and UpdateSelectors turns them into selector positions. The scenario carries
 * the aerodynamic mode alone, and PostCreation sets the selectors once it has been read.
 */
#include "skivra/SkivraControlModes.h"

#include <algorithm>

#include "kit/HostCalls.h"
#include "skivra/Skivra.h"
#include "spaceplane/ControlFlags.h"
#include "spaceplane/StateLines.h"

using spaceplane::kAeroControlAll;
using spaceplane::kAeroControlElevator;
using spaceplane::kAeroControlOff;

namespace {

// The selector's three positions: off, elevator, all (any mode beyond the
// elevator alone shows as all).
double AeroSelectorPosition(DWORD mode) { return std::min<DWORD>(mode, 2) * 0.5; }

}  // namespace

SkivraControlModes::SkivraControlModes(Skivra& v) : SubsystemOf(v) {}

bool SkivraControlModes::RcsModeDown() {
    int mode = vessel.GetAttitudeMode();
    if (mode == RCS_NONE) return false;
    vessel.SetAttitudeMode(mode - 1);
    return true;
}

bool SkivraControlModes::RcsModeUp() {
    int mode = vessel.GetAttitudeMode();
    // Linear, the mode above rotation, is the top of the selector.
    if (mode > RCS_ROT) return false;
    vessel.SetAttitudeMode(mode + 1);
    return true;
}

bool SkivraControlModes::AeroModeDown() {
    DWORD mode = vessel.GetADCtrlMode();
    if (mode == kAeroControlOff) return false;
    // The mode is a set of surface bits, so subtracting one could pick other surfaces. A set
    // beyond the elevator alone drops to the elevator, and the next step down gives off.
    vessel.SetADCtrlMode(mode > kAeroControlElevator ? kAeroControlElevator : kAeroControlOff);
    return true;
}

bool SkivraControlModes::AeroModeUp() {
    DWORD mode = vessel.GetADCtrlMode();
    if (mode > kAeroControlElevator) return false;
    vessel.SetADCtrlMode(mode == kAeroControlOff ? kAeroControlElevator : kAeroControlAll);
    return true;
}

void SkivraControlModes::AllOff() {
    vessel.SetAttitudeMode(RCS_NONE);
    vessel.SetADCtrlMode(kAeroControlOff);
}

bool SkivraControlModes::ParseScenarioLine(const char* line) {
    if (!spaceplane::Keyword(line, "AERO")) return false;
    const char* p = line + 4;
    int i;
    // A line without a readable number leaves the mode alone but is still claimed. The number is
    // not range-checked.
    if (spaceplane::NextInt(p, i)) vessel.SetADCtrlMode(static_cast<DWORD>(i));
    return true;
}

void SkivraControlModes::SaveState(FILEHANDLE scn) {
    kit::WriteScenarioFloat(scn, "AERO", static_cast<double>(vessel.GetADCtrlMode()));
}

void SkivraControlModes::PostCreation() { UpdateSelectors(); }

void SkivraControlModes::UpdateSelectors() {
    // Attitude modes 0, 1 and 2 give positions 0, 0.5 and 1.
    vessel.SetAnimation(vessel.anim.rcsSelector, vessel.GetAttitudeMode() * 0.5);
    vessel.SetAnimation(vessel.anim.aeroSelector, AeroSelectorPosition(vessel.GetADCtrlMode()));
}

// The left button turns a selector down, the right one up.
bool SkivraControlModes::VCMouseEvent(int id, int event, VECTOR3&) {
    bool (SkivraControlModes::*down)();
    bool (SkivraControlModes::*up)();
    if (id == SkivraAreas::kRcsSelector) {
        down = &SkivraControlModes::RcsModeDown;
        up = &SkivraControlModes::RcsModeUp;
    } else if (id == SkivraAreas::kAeroSelector) {
        down = &SkivraControlModes::AeroModeDown;
        up = &SkivraControlModes::AeroModeUp;
    } else {
        return false;
    }
    // The result is also false when the selector is already at its end.
    if (event & PANEL_MOUSE_LBDOWN) return (this->*down)();
    if (event & PANEL_MOUSE_RBDOWN) return (this->*up)();
    return false;
}
