// The Dovrane's virtual-cockpit area ids: one list shared by the cockpit's
// area registration and the subsystems that answer each area's clicks and
// paint it. Both seats carry the same areas. Gaps in the numbering carry no
// area; the HUD mode buttons are a run of consecutive ids.
#pragma once

namespace DovraneAreas {

enum Area : int {
    // MFD button columns (quadrilaterals): buttons 0-5 on the left, 6-11 on
    // the right of each MFD
    kMfd0ButtonsLeft = 1,
    kMfd0ButtonsRight = 2,
    kMfd1ButtonsLeft = 3,
    kMfd1ButtonsRight = 4,
    kMfd2ButtonsLeft = 11,
    kMfd2ButtonsRight = 12,
    kMfd3ButtonsLeft = 13,
    kMfd3ButtonsRight = 14,
    // The power, mode-select and menu buttons below each MFD
    kMfd0Power = 5,
    kMfd0Select = 6,
    kMfd0Menu = 7,
    kMfd1Power = 8,
    kMfd1Select = 9,
    kMfd1Menu = 10,
    kMfd2Power = 15,
    kMfd2Select = 16,
    kMfd2Menu = 17,
    kMfd3Power = 18,
    kMfd3Select = 19,
    kMfd3Menu = 20,

    // Levers, buttons and switches
    kThrottleLever = 21,
    kWingLever = 22,
    kGearLever = 23,
    kHudModeFirst = 25,  // HUD off; then orbit, surface, docking
    kHudModeLast = 28,
    kMasterAlarmReset = 29,
    kJettisonButton = 32,
    kNavLightSwitch = 34,
    kBeaconSwitch = 35,
    kStrobeSwitch = 36,
    kTrimUp = 37,    // elevator trim +
    kTrimDown = 38,  // elevator trim -
    kLiftRefForward = 40,
    kLiftRefAft = 41,

    // Painted areas on the instrument texture
    kFuelScale = 30,
    kFuelCounter = 31,
    kPayloadLamp = 33,
    kTrimScale = 39,
    kLiftRefScale = 42,
    kDynPressureScale = 43,
    kHullTempScale = 44,
    kHeatFluxScale = 45,
};

// The areas of one MFD, by MFD number (0 left, 1 right, 2 and 3 the two
// user MFDs).
struct MfdAreas {
    int leftColumn, rightColumn, power, select, menu;
};
constexpr int kMfdCount = 4;
constexpr MfdAreas kMfdAreas[kMfdCount] = {
    {kMfd0ButtonsLeft, kMfd0ButtonsRight, kMfd0Power, kMfd0Select, kMfd0Menu},
    {kMfd1ButtonsLeft, kMfd1ButtonsRight, kMfd1Power, kMfd1Select, kMfd1Menu},
    {kMfd2ButtonsLeft, kMfd2ButtonsRight, kMfd2Power, kMfd2Select, kMfd2Menu},
    {kMfd3ButtonsLeft, kMfd3ButtonsRight, kMfd3Power, kMfd3Select, kMfd3Menu},
};

}  // namespace DovraneAreas
