// Group indices of the Skivra's meshes. Written by skivra/tools/gen_meshes.py
// with the meshes; change the generator, not this file.
#pragma once

// Exterior mesh (Orlaq\Skivra)
namespace SkivraGroups {
// These indices run from 0 to 16 without a gap and must match the group order in the mesh file; a
// wrong one would address another part without any error.
constexpr unsigned kFuselage = 0;
constexpr unsigned kUpperFuselage = 1;
// Right comes before left here, but the gear legs and fins have left first, so the other side
// cannot be found by adding one.
constexpr unsigned kBayDoorRight = 2;
constexpr unsigned kBayDoorLeft = 3;
constexpr unsigned kMainGearLegLeft = 4;
constexpr unsigned kMainGearLegRight = 5;
constexpr unsigned kNoseGearLeg = 6;
constexpr unsigned kNoseGearDoorLeft = 7;
// The four main gear doors are not grouped by side: right inner is 8, right outer 13, left outer
// 14 and left inner 15.
constexpr unsigned kMainGearDoorRightInner = 8;
constexpr unsigned kFinLeft = 9;
constexpr unsigned kFinRight = 10;
constexpr unsigned kElevonRight = 11;
constexpr unsigned kElevonLeft = 12;
constexpr unsigned kMainGearDoorRightOuter = 13;
constexpr unsigned kMainGearDoorLeftOuter = 14;
constexpr unsigned kMainGearDoorLeftInner = 15;
constexpr unsigned kNoseGearDoorRight = 16;
}  // namespace SkivraGroups

// Virtual-cockpit mesh (Orlaq\SkivraVC)
namespace SkivraVCGroups {
// Unlike the exterior list, this one has gaps, such as 3, 5 and 6, so it cannot be looped over as
// a range.
constexpr unsigned kMfdLeft = 0;
constexpr unsigned kMfdRight = 1;
constexpr unsigned kHudGlass = 2;
constexpr unsigned kGearLever = 4;
constexpr unsigned kThrottleLever = 7;
// This button stands apart from the other attitude buttons, which run from 33 to 37.
constexpr unsigned kBtnAntiNormal = 14;
constexpr unsigned kEngineSelector = 18;
constexpr unsigned kBayLever = 19;
constexpr unsigned kRcsSelector = 20;
constexpr unsigned kAeroSelector = 21;
constexpr unsigned kInstrumentPanel = 22;
constexpr unsigned kCrewCargoPanel = 23;
constexpr unsigned kSpareSwitch = 28;
constexpr unsigned kBtnNormal = 33;
constexpr unsigned kBtnRetrograde = 34;
constexpr unsigned kBtnPrograde = 35;
constexpr unsigned kBtnHLevel = 36;
constexpr unsigned kBtnKillRot = 37;
constexpr unsigned kBtnHudOff = 38;
constexpr unsigned kBtnHudOrbit = 39;
constexpr unsigned kBtnHudSurface = 40;
constexpr unsigned kBtnHudDocking = 41;
constexpr unsigned kBeaconSwitch = 53;
constexpr unsigned kNavLightSwitch = 54;
constexpr unsigned kStrobeSwitch = 55;
constexpr unsigned kLightLiftLoad = 66;
constexpr unsigned kLightMasterAlarm = 67;
constexpr unsigned kLightRightElevon = 68;
constexpr unsigned kLightLeftElevon = 69;
constexpr unsigned kLightHullBreach = 70;
constexpr unsigned kLightGearSpeed = 71;
constexpr unsigned kLightDynPressure = 72;
constexpr unsigned kLightRightWing = 73;
constexpr unsigned kLightLeftWing = 74;
// Index 75 is skipped before this lamp.
constexpr unsigned kLightOverheat = 76;
// Textures painted at run time, as oapiGetTextureHandle counts (from 1)
constexpr unsigned kInstrumentTexture = 10;
// A texture index, not a group: 20 is also the group of kRcsSelector, and the two must not be
// exchanged.
constexpr unsigned kCrewCargoTexture = 20;
}  // namespace SkivraVCGroups
