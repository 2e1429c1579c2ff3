// Group indices of the Dovrane's meshes. Written by dovrane/tools/gen_meshes.py
// with the meshes; change the generator, not this file.
#pragma once

// Exterior mesh (Orlaq\dovrane)
namespace DovraneGroups {
// The exterior groups run from 0 to 24 without a gap. The animation tables pick parts by these
// numbers, so they must match the mesh or the wrong part moves.
constexpr unsigned kFuselage = 0;
constexpr unsigned kCanopy = 1;
constexpr unsigned kCanard = 2;
constexpr unsigned kCentreWing = 3;
constexpr unsigned kEngineNacelles = 4;
constexpr unsigned kPayloadCradle = 5;
constexpr unsigned kLeftOuterWing = 6;
constexpr unsigned kRightOuterWing = 7;
// Right comes before left here, the reverse of the outer wings and rudders, so a side can't be
// worked out from an index offset.
constexpr unsigned kRightElevon = 8;
constexpr unsigned kLeftElevon = 9;
constexpr unsigned kLeftRudder = 10;
constexpr unsigned kRightRudder = 11;
constexpr unsigned kNoseGearFrontDoor = 12;
constexpr unsigned kNoseGearSideDoor = 13;
constexpr unsigned kNoseGearStrut = 14;
constexpr unsigned kLeftMainWheels = 15;
constexpr unsigned kLeftMainBogie = 16;
constexpr unsigned kLeftMainLeg = 17;
constexpr unsigned kLeftMainBayDoor = 18;
constexpr unsigned kRightMainWheels = 19;
constexpr unsigned kRightMainBogie = 20;
constexpr unsigned kRightMainLeg = 21;
// Turned together with kLeftMainBayDoor by a single component of the gear animation, while the
// side doors have one each.
constexpr unsigned kRightMainBayDoor = 22;
constexpr unsigned kRightMainSideDoor = 23;
constexpr unsigned kLeftMainSideDoor = 24;
}  // namespace DovraneGroups

// Virtual-cockpit mesh (Orlaq\dovraneVC)
namespace DovraneVCGroups {
constexpr unsigned kMfd0 = 0;
constexpr unsigned kMfd1 = 1;
constexpr unsigned kHudLeft = 2;
// kMfd3 is 3 but kMfd2 is 4: the number in the name is not the index.
constexpr unsigned kMfd3 = 3;
constexpr unsigned kMfd2 = 4;
constexpr unsigned kHudRight = 5;
constexpr unsigned kInstrumentPanel = 6;
// The indices skip from here on: 7 to 10 and 12, for example, have no name.
constexpr unsigned kLightMasterAlarmLeft = 11;
constexpr unsigned kBtnHudOff = 13;
constexpr unsigned kBtnHudSurface = 14;
constexpr unsigned kBtnHudDocking = 15;
constexpr unsigned kGearLever = 16;
constexpr unsigned kWingLever = 18;
constexpr unsigned kTrimButtons = 19;
// Set apart from the other HUD buttons at 13 to 15, so a button's group can't be found by adding
// the mode to kBtnHudOff.
constexpr unsigned kBtnHudOrbit = 20;
constexpr unsigned kLightMasterAlarmRight = 28;
constexpr unsigned kLightRightWing = 35;
constexpr unsigned kLightDynPressure = 36;
constexpr unsigned kLightGearSpeed = 37;
constexpr unsigned kLightCanard = 38;
constexpr unsigned kLightLeftElevon = 39;
constexpr unsigned kLightRightElevon = 40;
constexpr unsigned kLightLiftLoad = 41;
constexpr unsigned kLightOverheat = 42;
constexpr unsigned kLightLeftWing = 44;
constexpr unsigned kThrottleLever = 45;
constexpr unsigned kStrobeSwitch = 48;
constexpr unsigned kBeaconSwitch = 49;
constexpr unsigned kNavLightSwitch = 50;
// Texture of the painted instruments, as oapiGetTextureHandle counts (from 1)
constexpr unsigned kInstrumentTexture = 13;
}  // namespace DovraneVCGroups
