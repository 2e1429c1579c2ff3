// The Skivra's virtual-cockpit area ids: one list shared by the area
// registration, the mouse handler and the painters. Gaps in the numbering
// carry no area; rows and columns of buttons are runs of consecutive ids.
#pragma once

namespace SkivraAreas {

enum Area : int {
    // MFD button columns (quadrilaterals) and the buttons below each MFD
    kMfdLeftButtonsLeft = 1,    // left MFD, buttons 0-5
    kMfdLeftButtonsRight = 2,   // left MFD, buttons 6-11
    kMfdRightButtonsLeft = 3,   // right MFD, buttons 0-5
    kMfdRightButtonsRight = 4,  // right MFD, buttons 6-11
    kMfdLeftPower = 5,
    kMfdLeftSelect = 6,
    kMfdLeftMenu = 7,
    kMfdRightPower = 8,
    kMfdRightSelect = 9,
    kMfdRightMenu = 10,

    // Levers, selectors and switches
    kThrottleLever = 11,
    kBayLever = 12,
    kGearLever = 13,
    kRcsSelector = 14,
    kAeroSelector = 15,
    kEngineSelector = 23,
    kTrimUp = 29,          // elevator trim +
    kTrimDown = 30,        // elevator trim -
    kLiftRefForward = 32,  // lift reference forward
    kLiftRefAft = 33,
    kNavLightSwitch = 35,
    kBeaconSwitch = 36,
    kStrobeSwitch = 37,
    kJettisonButton = 45,
    kMasterAlarmReset = 47,
    kSpareSwitch = 49,

    // Push-button rows: autopilot navigation modes 1-6, HUD modes 0-3
    kNavModeFirst = 17,  // kill rotation; then horizon level, prograde, retrograde, normal, antinormal
    kNavModeLast = 22,
    kHudModeFirst = 25,  // HUD off; then orbit, surface, docking
    kHudModeLast = 28,

    // Navigation radio tuning, receivers 0 and 1
    kNav0ChannelUp20 = 83,
    kNav0ChannelDown20 = 84,
    kNav0ChannelUp1 = 85,
    kNav0ChannelDown1 = 86,
    kNav1ChannelUp20 = 87,
    kNav1ChannelDown20 = 88,
    kNav1ChannelUp1 = 89,
    kNav1ChannelDown1 = 90,

    // Crew and cargo buttons
    kCrewEva = 58,
    kCrewPrevious = 69,
    kCrewNext = 70,
    kCrewAdd = 71,
    kCargoRelease = 72,
    kCargoGrapple = 73,
    kCargoSlotNext = 74,
    kCargoSlotPrevious = 75,
    kCargoCatalogueAdd = 77,
    kCargoCatalogueNext = 78,

    // Painted areas on the instrument texture
    kMainTankBar = 38,
    kOmsTankBar = 39,
    kRcsTankBar = 40,
    kPayloadLamp = 41,
    kMainTankDigits = 42,
    kOmsTankDigits = 43,
    kRcsTankDigits = 44,
    kTrimScale = 31,
    kLiftRefScale = 46,
    kDynPressureScale = 48,
    kFuselageTempScale = 50,
    kHeatShieldTempScale = 51,
    kWingTempScale = 52,
    kTopTempScale = 53,  // upper fuselage
    kTempReadouts = 91,
    kNav0Frequency = 81,
    kNav1Frequency = 82,

    // Painted areas on the crew and cargo texture
    kCrewList = 54,
    kCargoSlotList = 63,
    kCargoCatalogueEntry = 76,
    kSelectedSlotBracket = 79,
    kCabinAir = 80,
};

}  // namespace SkivraAreas
