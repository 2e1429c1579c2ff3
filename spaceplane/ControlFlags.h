// Named bit values of two host calls the spaceplanes make: the manual input
// mode of the aerodynamic control surfaces (SetADCtrlMode) and what an
// airfoil edit changes (EditAirfoil).
#pragma once

#include "Orbitersdk.h"

namespace spaceplane {

// SetADCtrlMode / GetADCtrlMode: which surfaces the pilot's input moves.
constexpr DWORD kAeroControlOff = 0;
constexpr DWORD kAeroControlElevator = 0x1;
constexpr DWORD kAeroControlRudder = 0x2;
constexpr DWORD kAeroControlAilerons = 0x4;
constexpr DWORD kAeroControlAll = kAeroControlElevator | kAeroControlRudder | kAeroControlAilerons;

// EditAirfoil: the parameters an edit changes.
constexpr DWORD kEditAirfoilReference = 0x01;  // the force attack point
constexpr DWORD kEditAirfoilCoeffs = 0x02;     // the coefficient function
constexpr DWORD kEditAirfoilChord = 0x04;
constexpr DWORD kEditAirfoilArea = 0x08;
constexpr DWORD kEditAirfoilAspect = 0x10;

}  // namespace spaceplane
