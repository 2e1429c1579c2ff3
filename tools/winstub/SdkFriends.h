// Pre-included by the cross build: names of classes that the simulator's SDK
// headers introduce only through friend declarations. MSVC's permissive mode
// accepts those; clang needs the names declared first.
class ATMOSPHERE;
class PropertyGroup;
class PropertyList;
class Instrument_User;
