// The Skivra's animation ids. The host numbers animations in the order they
// are made, so they are made once, in this order, from one table; each
// subsystem moves the ones of its parts.
#pragma once

#include "Orbitersdk.h"

struct SkivraAnimationIds {
    // Control surfaces and speed brake
    UINT rightElevator = 0, leftElevator = 0, brakeRightElevon = 0, brakeLeftElevon = 0, rightAileron = 0;
    UINT leftAileron = 0, leftRudder = 0, rightRudder = 0, brakeLeftFin = 0, brakeRightFin = 0;
    // Gear, nose wheel and bay doors
    UINT gear = 0, noseWheelSteer = 0, bayDoorLeft = 0, bayDoorRight = 0;
    // Cockpit levers and switches
    UINT throttleLever = 0, bayLever = 0, gearLever = 0, rcsSelector = 0, aeroSelector = 0, engineSelector = 0;
    UINT navLightSwitch = 0, beaconSwitch = 0, strobeSwitch = 0, spareSwitch = 0;
    // Cockpit push-buttons
    UINT btnKillRot = 0, btnHLevel = 0, btnPrograde = 0, btnRetrograde = 0, btnNormal = 0, btnAntiNormal = 0;
    UINT btnHudOff = 0, btnHudOrbit = 0, btnHudSurface = 0, btnHudDocking = 0;
    // Warning indicators
    UINT lightMasterAlarm = 0, lightHullBreach = 0, lightRightElevon = 0, lightLeftElevon = 0, lightRightWing = 0;
    UINT lightLeftWing = 0, lightDynPressure = 0, lightLiftLoad = 0, lightGearSpeed = 0, lightOverheat = 0;

    // Makes every animation on the vessel, in the order above.
    void Create(VESSEL& vessel);
};
