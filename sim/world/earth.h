// Earth's constants, in one place: a sphere of the simulator's mean radius
// that turns in the simulator's ecliptic frame, with the 1976 standard
// atmosphere. The other bodies are in bodies.cpp.
#pragma once

namespace sim {

constexpr double kGravitationalConstant = 6.67259e-11;  // m^3 / (kg s^2)

constexpr double kEarthRadius = 6371010.0;                         // m
constexpr double kEarthGM = 3.986004e14;                           // m^3 / s^2
constexpr double kEarthMass = kEarthGM / kGravitationalConstant;  // kg
constexpr double kEarthStandardGravity = 9.80665;                  // m / s^2

// Rotation
constexpr double kEarthSiderealDay = 86164.10132;     // s
constexpr double kEarthObliquity = 0.4090928023;      // rad, tilt of the axis from the ecliptic pole
constexpr double kEarthRotationAtJ2000 = 4.88948754;  // rad, rotation angle at MJD 51544.5

// Atmosphere
constexpr double kEarthAtmosphereTop = 1000e3;             // m; no air above this altitude
constexpr double kEarthSeaLevelPressure = 101325.0;        // Pa
constexpr double kEarthSeaLevelDensity = 1.225;            // kg / m^3
constexpr double kEarthOxygenFraction = 0.21;              // of the pressure
constexpr double kEarthAirGasConstant = 287.053;           // J / (kg K), of the standard atmosphere
constexpr double kEarthAirGasConstantReported = 286.91;    // J / (kg K), the host's for the speed of sound
constexpr double kEarthAirGamma = 1.4;                     // ratio of specific heats
constexpr double kEarthGeopotentialRadius = 6356766.0;     // m, for geopotential altitude
constexpr double kEarthHorizonAltitude = 10e3;             // m, the atmosphere's reported horizon altitude

}  // namespace sim
