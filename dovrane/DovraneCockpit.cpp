#include "dovrane/DovraneCockpit.h"

#include <iterator>

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "dovrane/DovraneMeshGroups.h"
#include "spaceplane/VirtualCockpit.h"

namespace {

using namespace DovraneAreas;
using spaceplane::VcButtonRow;
using spaceplane::VcClickArea;
using spaceplane::VcPaintedArea;

constexpr DWORD kVcMesh = 1;  // the cockpit mesh's index among the vessel's meshes

const VECTOR3 kCameraOffset = {-0.432, 2.062, 27.25};

// The seats: eye point, HUD glass and the seat on either side (-1: none).
struct Seat {
    VECTOR3 eye;
    DWORD hudGroup;
    VECTOR3 hudCentre;
    int left, right;
};
const Seat kSeatLayout[DovraneCockpit::kSeats] = {
    {{-0.432, 2.062, 27.25}, DovraneVCGroups::kHudLeft, {-0.432, 2.062, 27.99}, -1, 1},
    {{0.432, 2.062, 27.25}, DovraneVCGroups::kHudRight, {0.432, 2.062, 27.99}, 0, -1},
};
constexpr double kHudSize = 0.239;

// Mouse flags of the areas
constexpr int kMouseDrag = PANEL_MOUSE_LBDOWN | PANEL_MOUSE_LBPRESSED;  // press, then every held frame
constexpr int kMouseLever = PANEL_MOUSE_LBDOWN | PANEL_MOUSE_ONREPLAY;  // also in playback
constexpr int kMouseButton = PANEL_MOUSE_DOWN;                          // either button
constexpr int kMouseRepeat = PANEL_MOUSE_DOWN | PANEL_MOUSE_LBPRESSED;  // either, repeating held left

// Each MFD's glass group and its buttons: two upright columns of six at
// z = 27.958 from y = 1.827 down to yb, and the power, select and menu
// buttons in a row below it.
struct MfdLayout {
    DWORD group;
    double leftX1, leftX2, leftBottom;
    double rightX1, rightX2, rightBottom;
    double powerX, selectX, menuX;
};
const MfdLayout kMfds[kMfdCount] = {
    {DovraneVCGroups::kMfd0, -0.747, -0.719, 1.642, -0.463, -0.435, 1.64, -0.64, -0.589, -0.535},
    {DovraneVCGroups::kMfd1, -0.413, -0.385, 1.642, -0.128, -0.1, 1.64, -0.308, -0.253, -0.201},
    {DovraneVCGroups::kMfd2, 0.098, 0.126, 1.642, 0.383, 0.411, 1.64, 0.206, 0.258, 0.31},
    {DovraneVCGroups::kMfd3, 0.433, 0.461, 1.642, 0.717, 0.745, 1.64, 0.541, 0.592, 0.643},
};
constexpr double kMfdColumnTop = 1.827;
constexpr double kMfdZ = 27.958;
constexpr double kMfdButtonY = 1.589;
constexpr double kMfdButtonRadius = 0.01;

VcClickArea MfdColumn(int id, double x1, double x2, double bottom) {
    return {id,
            PANEL_REDRAW_NEVER,
            kMouseLever,
            true,
            {{x1, kMfdColumnTop, kMfdZ}, {x2, kMfdColumnTop, kMfdZ}, {x1, bottom, kMfdZ}, {x2, bottom, kMfdZ}},
            0};
}

VcClickArea MfdButton(int id, double x) {
    return {id, PANEL_REDRAW_NEVER, kMouseLever, false, {{x, kMfdButtonY, kMfdZ}}, kMfdButtonRadius};
}

// Levers, switches and buttons without a drawing surface.
const VcClickArea kClickAreas[] = {
    // throttle: forward is corner 3
    {kThrottleLever,
     PANEL_REDRAW_NEVER,
     kMouseDrag,
     true,
     {{-0.086, 1.334, 27.776}, {0.084, 1.334, 27.776}, {-0.086, 1.384, 27.881}, {0.084, 1.384, 27.881}},
     0},
    {kWingLever,
     PANEL_REDRAW_NEVER,
     kMouseLever,
     true,
     {{0.117, 1.558, 27.979}, {0.141, 1.558, 27.979}, {0.117, 1.453, 27.979}, {0.141, 1.453, 27.979}},
     0},
    {kGearLever,
     PANEL_REDRAW_NEVER,
     kMouseLever,
     true,
     {{-0.146, 1.558, 27.979}, {-0.121, 1.558, 27.979}, {-0.146, 1.453, 27.979}, {-0.121, 1.453, 27.979}},
     0},
    {kMasterAlarmReset, PANEL_REDRAW_ALWAYS, kMouseButton, false, {{-0.442, 1.907, 27.983}}, 0.015},
    {kJettisonButton, PANEL_REDRAW_ALWAYS, kMouseButton, false, {{-0.056, 1.771, 27.986}}, 0.015},
    {kNavLightSwitch, PANEL_REDRAW_ALWAYS, kMouseButton, false, {{-0.068, 1.488, 27.983}}, 0.02},
    {kBeaconSwitch, PANEL_REDRAW_ALWAYS, kMouseButton, false, {{-0.068, 1.524, 27.983}}, 0.02},
    {kStrobeSwitch, PANEL_REDRAW_ALWAYS, kMouseButton, false, {{-0.023, 1.524, 27.983}}, 0.02},
    {kTrimUp, PANEL_REDRAW_ALWAYS, kMouseRepeat, false, {{-0.01, 1.755, 27.986}}, 0.01},
    {kTrimDown, PANEL_REDRAW_ALWAYS, kMouseRepeat, false, {{-0.01, 1.8, 27.986}}, 0.01},
    {kLiftRefForward, PANEL_REDRAW_ALWAYS, kMouseRepeat, false, {{-0.032, 1.755, 27.986}}, 0.01},
    {kLiftRefAft, PANEL_REDRAW_ALWAYS, kMouseRepeat, false, {{-0.032, 1.8, 27.986}}, 0.01},
};

// HUD modes off, orbit, surface, docking, left to right.
const VcButtonRow kHudModeButtons[] = {
    {kHudModeFirst, kHudModeLast - kHudModeFirst + 1, {-0.061, 1.686, 27.982}, {0.037, 0, 0}, 0.01,
     PANEL_REDRAW_NEVER, PANEL_MOUSE_LBDOWN},
};

// The instruments painted into the cockpit texture (left, top, right, bottom).
const VcPaintedArea kPaintedAreas[] = {
    {kFuelScale, 0, {265, 45, 300, 210}},      {kFuelCounter, 0, {263, 213, 299, 222}},
    {kPayloadLamp, 0, {31, 156, 86, 184}},     {kTrimScale, 0, {200, 70, 240, 220}},
    {kLiftRefScale, 0, {130, 70, 165, 220}},   {kDynPressureScale, 0, {358, 26, 495, 47}},
    {kHullTempScale, 0, {358, 106, 495, 127}}, {kHeatFluxScale, 0, {358, 176, 495, 197}},
};

void RegisterMfdButtons() {
    for (int m = 0; m < kMfdCount; m++) {
        const MfdLayout& l = kMfds[m];
        const MfdAreas& ids = kMfdAreas[m];
        const VcClickArea areas[] = {
            MfdColumn(ids.leftColumn, l.leftX1, l.leftX2, l.leftBottom),
            MfdColumn(ids.rightColumn, l.rightX1, l.rightX2, l.rightBottom),
            MfdButton(ids.power, l.powerX),
            MfdButton(ids.select, l.selectX),
            MfdButton(ids.menu, l.menuX),
        };
        spaceplane::RegisterClickAreas(areas);
    }
}

// The MFD keys of the buttons below each MFD: F1 selects a mode, the grave
// accent opens the menu.
constexpr DWORD kMfdSelectKey = OAPI_KEY_F1;
constexpr DWORD kMfdMenuKey = OAPI_KEY_GRAVE;
constexpr int kMfdRightColumnOffset = 6;

}  // namespace

void DovraneCockpit::LoadVC(int id) {
    const Seat& seat = kSeatLayout[id];
    spaceplane::SetCockpitCamera(vessel, kCameraOffset);
    for (int m = 0; m < kMfdCount; m++) {
        const VCMFDSPEC mfd = {kVcMesh, kMfds[m].group};
        oapiVCRegisterMFD(m, &mfd);
    }
    SURFHANDLE instruments = oapiGetTextureHandle(vessel.CockpitMesh(), DovraneVCGroups::kInstrumentTexture);

    const VCHUDSPEC hud = {kVcMesh, seat.hudGroup, seat.hudCentre, kHudSize};
    oapiVCRegisterHUD(&hud);
    spaceplane::SetCockpitEye(vessel, seat.eye);
    oapiVCSetNeighbours(seat.left, seat.right, -1, -1);

    RegisterMfdButtons();
    spaceplane::RegisterClickAreas(kClickAreas);
    spaceplane::RegisterButtonRows(kHudModeButtons);
    spaceplane::RegisterPaintedAreas(kPaintedAreas, std::size(kPaintedAreas), &instruments, 1, PANEL_REDRAW_ALWAYS,
                                     PANEL_MOUSE_IGNORE, PANEL_MAP_BGONREQUEST);
}

// The MFDs' buttons. Quadrilaterals report the click from corner 1 towards
// corner 3 here.
bool DovraneCockpit::VCMouseEvent(int id, int event, VECTOR3& p) {
    for (int m = 0; m < kMfdCount; m++) {
        const MfdAreas& a = kMfdAreas[m];
        if (id == a.leftColumn) return spaceplane::PressMfdColumn(m, 0, p.y, event);
        if (id == a.rightColumn) return spaceplane::PressMfdColumn(m, kMfdRightColumnOffset, p.y, event);
        if (id == a.power) {
            oapiToggleMFD_on(m);
            return true;
        }
        if (id == a.select || id == a.menu) {
            oapiSendMFDKey(m, id == a.select ? kMfdSelectKey : kMfdMenuKey);
            return true;
        }
    }
    return false;
}
