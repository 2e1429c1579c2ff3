// The stand-in host's own operations: what the runner and the tests use to
// drive the world, and what the parts of the host use of each other.
#pragma once

#include <string>
#include <vector>

#include "sim/world.h"

namespace sim {

// --- Files (paths.cpp) ------------------------------------------------------
// Resolves a host path ("Config\Vessels\X.cfg", case-insensitive, backslashes
// or slashes) under the installation root. Every existing component is
// matched case-insensitively; for writing, a missing last component is taken
// as given. Returns an empty string when the path cannot be resolved or would
// leave the root.
std::string resolvePath(const std::string& hostPath, bool forWrite = false);
// Reads a host text file into lines (CR/LF stripped). False when unreadable.
bool readLines(const std::string& hostPath, std::vector<std::string>& lines);

// --- Class configuration and modules (modules.cpp) ---------------------------
struct ClassConfig {
    std::string path;  // resolved file
    std::vector<std::pair<std::string, std::string>> items;  // key = value, in file order
    // First value of a key (case-insensitive), or null.
    const std::string* get(const std::string& key) const;
};
// Finds and reads Config\Vessels\<cls>.cfg, then Config\<cls>.cfg.
bool readClassConfig(const std::string& cls, ClassConfig& cfg);
// Loads (once) the module Modules\<name> and calls its entry.
Module* loadModule(const std::string& name, std::string& error);
void unloadModules();

// --- Vessels (vessels.cpp) --------------------------------------------------
// Creates a vessel as the host does: class file, module, ovcInit,
// clbkSetClassCaps, then clbkLoadStateEx with the given state lines (when
// given), then clbkSetStateEx with the status the lines produced (or the
// given one). clbkPostCreation is left to the caller (postCreate). Errors are
// reported against file:line. Returns null when the vessel cannot be made.
Vessel* createVessel(const std::string& name, const std::string& cls, const std::vector<std::string>* stateLines,
                     const VESSELSTATUS2* status, const std::string& file = std::string(), int line = 0);
void postCreate(Vessel* v);
// Removes a vessel at once: detaches and undocks it, calls ovcExit.
void destroyVessel(Vessel* v);
// One frame for every vessel: clbkPreStep, the host's step, clbkPostStep.
void step(double dt);
void setFocus(Vessel* v);

// --- Scenario files (scenario.cpp) -------------------------------------------
// Loads a scenario file: environment, focus, HUD mode and every vessel, then
// clbkPostCreation for each. Problems are reported with file and line.
// Returns false when the file cannot be read or any error was reported.
bool loadScenario(const std::string& path);
// Writes the world as a scenario file, each vessel through clbkSaveState.
bool saveScenario(const std::string& path);
// The lines a vessel writes through clbkSaveState, without indentation.
std::vector<std::string> savedLines(Vessel* v);
// Feeds the lines of a state block through the vessel's clbkLoadStateEx.
void loadStateLines(Vessel* v, const std::vector<std::string>& lines, VESSELSTATUS2* status);
// Number format of oapiWriteScenario_float.
std::string formatFloat(double d);

// --- Input (input.cpp) --------------------------------------------------------
struct KeyMods {
    bool shift = false, ctrl = false, alt = false;
};
// A buffered key event for a vessel (the focus vessel by default), with the
// modifiers held in the 256-byte key state. Returns what the vessel returned.
int pressKey(DWORD key, KeyMods mods = KeyMods(), bool down = true, Vessel* v = nullptr);

// --- Random numbers (oapi.cpp) ------------------------------------------------
void seedRandom(uint64_t seed);
void queueRand(double value);  // the next oapiRand calls return these first

// --- Flight quantities (physics.cpp) -------------------------------------------
void pin(Vessel* v, FlightQty q, double value);
void unpin(Vessel* v, FlightQty q);
struct AtmState {
    double T = 0, p = 0, rho = 0;
};
// Standard atmosphere at an altitude (zeros above the atmosphere's limit).
AtmState atmosphere(double alt);

// --- Animations (animation.cpp) -------------------------------------------------
// Checks that every component of the vessel's animations names groups its
// meshes have; reports each one that does not. Returns the number reported.
int checkAnimationGroups(Vessel* v);

}  // namespace sim
