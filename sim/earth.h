// The stand-in's one celestial body: a spherical Earth that does not rotate,
// with a layered standard atmosphere. Its constants, in one place.
#pragma once

namespace sim {

constexpr double kGravitationalConstant = 6.67259e-11;  // m^3 / (kg s^2)

constexpr double kEarthRadius = 6371010.0;                         // m
constexpr double kEarthGM = 3.986004e14;                           // m^3 / s^2
constexpr double kEarthMass = kEarthGM / kGravitationalConstant;  // kg
constexpr double kEarthSiderealDay = 86164.09;                     // s, what the host reports as its period
constexpr double kEarthStandardGravity = 9.80665;                  // m / s^2

// Atmosphere
constexpr double kEarthAtmosphereTop = 200e3;               // m; no air above this altitude
constexpr double kEarthSeaLevelPressure = 101325.0;        // Pa
constexpr double kEarthSeaLevelDensity = 1.225;            // kg / m^3
constexpr double kEarthOxygenFraction = 0.21;              // of the pressure
constexpr double kEarthAirGasConstant = 287.053;           // J / (kg K), of the standard atmosphere
constexpr double kEarthAirGasConstantReported = 286.91;    // J / (kg K), the host's for the speed of sound
constexpr double kEarthAirGamma = 1.4;                     // ratio of specific heats
constexpr double kEarthGeopotentialRadius = 6356766.0;     // m, for geopotential altitude
constexpr double kEarthHorizonAltitude = 10e3;             // m, the atmosphere's reported horizon altitude

}  // namespace sim
