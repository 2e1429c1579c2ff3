// Pre-included where the SDK headers are compiled: names the SDK introduces
// only through friend declarations (MSVC's permissive mode accepts that;
// clang needs them declared).
#pragma once
class ATMOSPHERE;
class PropertyGroup;
class PropertyList;
class Instrument_User;
