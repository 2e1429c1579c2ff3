// The Skivra's cockpit clicks: MFD buttons, the throttle lever, the levers,
// selectors and switches, autopilot and HUD buttons, trim, radio tuning and
// the crew and cargo buttons.
#include "skivra/Skivra.h"
#include "spaceplane/VirtualCockpit.h"

// Where along the throttle lever the grip was at the previous throttle
// event. One for the module: every Skivra's lever starts its drag from it.
double throttleDragY = 0;

namespace {

using namespace SkivraAreas;

constexpr double kTrimClickStep = 0.05;

// Navigation radio tuning buttons: receiver and channel step.
struct RadioButton {
    int area;
    DWORD receiver;
    int step;
};
const RadioButton kRadioButtons[] = {
    {kNav0ChannelUp20, 0, 20}, {kNav0ChannelDown20, 0, -20}, {kNav0ChannelUp1, 0, 1}, {kNav0ChannelDown1, 0, -1},
    {kNav1ChannelUp20, 1, 20}, {kNav1ChannelDown20, 1, -20}, {kNav1ChannelUp1, 1, 1}, {kNav1ChannelDown1, 1, -1},
};

// Plain commands of one press, whatever the button.
struct PushButton {
    int area;
    void (Skivra::*command)();
};
const PushButton kPushButtons[] = {
    {kBayLever, &Skivra::ToggleBayDoors},
    {kGearLever, &Skivra::ToggleGear},
    {kLiftRefForward, &Skivra::AeroTrimForward},
    {kLiftRefAft, &Skivra::AeroTrimAft},
    {kJettisonButton, &Skivra::PressJettisonButton},
    {kMasterAlarmReset, &Skivra::ResetMasterAlarm},
    {kCrewEva, &Skivra::EvaSelectedCrew},
    {kCrewPrevious, &Skivra::SelectPreviousCrew},
    {kCrewNext, &Skivra::SelectNextCrew},
    {kCargoRelease, &Skivra::ReleaseSelectedCargo},
    {kCargoGrapple, &Skivra::GrappleSelectedCargo},
    {kCargoSlotNext, &Skivra::SelectNextCargoSlot},
    {kCargoSlotPrevious, &Skivra::SelectPreviousCargoSlot},
    {kCargoCatalogueAdd, &Skivra::AddSelectedCatalogueCargo},
    {kCargoCatalogueNext, &Skivra::NextCatalogueCargo},
};

// Selectors: the left button turns them down, the right one up.
struct Selector {
    int area;
    bool (Skivra::*down)();
    bool (Skivra::*up)();
};
const Selector kSelectors[] = {
    {kRcsSelector, &Skivra::RcsModeDown, &Skivra::RcsModeUp},
    {kAeroSelector, &Skivra::AeroModeDown, &Skivra::AeroModeUp},
    {kEngineSelector, &Skivra::EngineModeDown, &Skivra::EngineModeUp},
};

// Light switches: the beacon whose state the switch shows, what it sets and
// the switch's animation.
struct LightSwitch {
    int area;
    int beacon;
    void (Skivra::*set)(bool on);
    UINT Skivra::*anim;
};
const LightSwitch kLightSwitches[] = {
    {kNavLightSwitch, Skivra::kNavLights.first, &Skivra::SetNavLights, &Skivra::animNavLightSwitch},
    {kBeaconSwitch, Skivra::kBeaconLights.first, &Skivra::SetBeaconLights, &Skivra::animBeaconSwitch},
    {kStrobeSwitch, Skivra::kStrobeLights.first, &Skivra::SetStrobeLights, &Skivra::animStrobeSwitch},
};

// The MFD and button offset of each button column.
struct MfdColumn {
    int area;
    int mfd, offset;
};
const MfdColumn kMfdColumns[] = {
    {kMfdLeftButtonsLeft, 0, 0},
    {kMfdLeftButtonsRight, 0, 6},
    {kMfdRightButtonsLeft, 1, 0},
    {kMfdRightButtonsRight, 1, 6},
};

}  // namespace

// The throttle lever drives the engines the selector chose: the three main
// engines, the OMS pair, or the one thruster of the off position.
void Skivra::DragThrottle(double v) {
    int count = engineMode == kEngineMain ? 3 : (engineMode == kEngineOms ? 2 : 1);
    for (int i = 0; i < count; i++) {
        THRUSTER_HANDLE th = mainGroupList[i];
        if (!th) continue;
        SetThrusterLevel(th, spaceplane::ThrottleDragLevel(GetThrusterLevel(th), v, throttleDragY));
        UpdateThrottleLever();
    }
    throttleDragY = v;
}

void Skivra::FlipLightSwitch(int beacon, void (Skivra::*set)(bool on), UINT anim) {
    bool on = !beacons[beacon].active;
    (this->*set)(on);
    SetAnimation(anim, on ? 1 : 0);
}

bool Skivra::clbkVCMouseEvent(int id, int event, VECTOR3& p) {
    for (const MfdColumn& c : kMfdColumns)
        if (c.area == id) return spaceplane::PressMfdColumn(c.mfd, c.offset, p.y, event);
    for (const PushButton& b : kPushButtons) {
        if (b.area == id) {
            (this->*b.command)();
            return true;
        }
    }
    for (const Selector& s : kSelectors) {
        if (s.area != id) continue;
        if (event & PANEL_MOUSE_LBDOWN) return (this->*s.down)();
        if (event & PANEL_MOUSE_RBDOWN) return (this->*s.up)();
        return false;
    }
    for (const LightSwitch& l : kLightSwitches) {
        if (l.area == id) {
            FlipLightSwitch(l.beacon, l.set, this->*l.anim);
            return true;
        }
    }
    for (const RadioButton& r : kRadioButtons) {
        if (r.area == id) {
            SetNavRecv(r.receiver, (DWORD)((int)GetNavRecv(r.receiver) + r.step));
            return true;
        }
    }
    if (id >= kNavModeFirst && id <= kNavModeLast) {
        ToggleNavmode(id - kNavModeFirst + 1);
        return true;
    }
    if (id >= kHudModeFirst && id <= kHudModeLast) {
        oapiSetHUDMode(id - kHudModeFirst);
        return true;
    }
    switch (id) {
    case kMfdLeftPower: oapiToggleMFD_on(0); return true;
    case kMfdRightPower: oapiToggleMFD_on(1); return true;
    case kMfdLeftSelect: oapiSendMFDKey(0, OAPI_KEY_F1); return true;
    case kMfdRightSelect: oapiSendMFDKey(1, OAPI_KEY_F1); return true;
    case kMfdLeftMenu: oapiSendMFDKey(0, OAPI_KEY_GRAVE); return true;
    case kMfdRightMenu: oapiSendMFDKey(1, OAPI_KEY_GRAVE); return true;
    case kThrottleLever: DragThrottle(p.y); return true;
    case kTrimUp:
        SetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM, GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM) + kTrimClickStep);
        return true;
    case kTrimDown:
        SetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM, GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM) - kTrimClickStep);
        return true;
    case kSpareSwitch:
        spareSwitch = spareSwitch == 1 ? 0 : 1;
        SetAnimation(animSpareSwitch, spareSwitch);
        return true;
    case kCrewAdd: AddCrewDialog(1); return true;
    default: return false;
    }
}
