// The pilot's controls the host itself handles (input.cpp) and its
// navigation modes, the autopilots (navmode.cpp).
#pragma once

#include "sim/host.h"

namespace sim {

// --- Keyboard and stick (input.cpp) ------------------------------------------------
// Holds a key down for the focus vessel for `seconds` of simulation time: a
// buffered press now, the key (and the modifiers) in the key-state array
// of every step until then, and a buffered release when it ends.
void holdKey(DWORD key, double seconds, KeyMods mods = KeyMods());
// The pilot's stick: pitch (up +), yaw (right +) and bank (right +), each
// -1..1 (clamped), held until changed.
void setStick(double pitch, double yaw, double bank);
// The key-state array the focus vessel gets in the coming step.
void currentKeyState(char kstate[256]);
// One step of the pilot's controls for the focus vessel, before its
// clbkPreStep: the held keys go to clbkConsumeDirectKey, then (unless it
// returns non-zero) the host acts on the array as the vessel left it:
// thrust, attitude thrusters, elevator trim, wheel brakes; the pitch, yaw
// and bank inputs (keys and stick) also drive the control surfaces the
// aerodynamic control mode enables.
void pilotFrame(double dt);
// The host's own use of a buffered key press the vessel did not consume:
// attitude mode, navigation modes, undock, HUD mode, the camera in or out of
// the cockpit (F1). True when it was one.
bool hostBufferedKey(Vessel* v, DWORD key, const char* kstate);
// The pitch, yaw and bank inputs of a vessel for this step, as pilotFrame
// routes the focus vessel's (the autopilots of the other vessels).
void pilotInput(Vessel* v, const double axes[3]);
// Ends a step: the levels of that step only (stepLevel, brakes) go to 0.
void endPilotStep();

// --- Navigation modes (navmode.cpp) ---------------------------------------------------
// One step of the vessel's active navigation modes: the attitude modes
// fire its rotational attitude groups, hold altitude its hover group, as
// levels for this step. A mode whose goal cannot be held (no thrusters to
// act with, no direction to point at) switches itself off.
void navFrame(Vessel* v);
// Names of the navigation modes for scripts and messages ("killrot",
// "hlevel", "prograde", "retrograde", "normal", "antinormal", "holdalt"):
// the mode number, or 0 for an unknown name.
int navmodeByName(const std::string& name);
const char* navmodeName(int mode);

}  // namespace sim
