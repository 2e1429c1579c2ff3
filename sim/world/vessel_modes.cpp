// VESSEL attitude and navigation modes, nav radios and the aerodynamic
// control mode.
#include <algorithm>
#include <string>

#include "sim/world/vessel_def_internal.h"

using namespace sim::def;

// ===================================================================================
// Attitude and navigation modes

int VESSEL::GetAttitudeMode() const {
    sim::Vessel* v = sim::selfOf(this);
    return v ? v->attitudeMode : RCS_NONE;
}

// Accepts only RCS_NONE up to RCS_LIN and returns true even when that mode is already set, so the
// result says that the request was valid, not that something changed.
bool VESSEL::SetAttitudeMode(int mode) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v || mode < RCS_NONE || mode > RCS_LIN) return false;
    bool changed = v->attitudeMode != mode;
    // Stored before the callback below runs, so a module that asks for the mode from inside
    // clbkRCSMode gets the new one.
    v->attitudeMode = mode;
    v->log("SetAttitudeMode", [&] { return std::to_string(mode); });
    if (changed)
        if (VESSEL2* cb = callbacks(v)) cb->clbkRCSMode(mode);
    return true;
}

// Switches between rotational and linear; an RCS that is off stays off.
int VESSEL::ToggleAttitudeMode() const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return RCS_NONE;
    if (v->attitudeMode == RCS_NONE) return RCS_NONE;
    // Goes through SetAttitudeMode so that a toggle is logged and reported like a direct call. The
    // mode is then read back from the vessel, which also covers a callback that has changed it
    // again.
    SetAttitudeMode(v->attitudeMode == RCS_ROT ? RCS_LIN : RCS_ROT);
    return v->attitudeMode;
}

namespace {

// Modes 1-6 steer the attitude and exclude each other; hold altitude (7)
// goes with any of them.
bool exclusiveNavmode(int mode) { return mode >= NAVMODE_KILLROT && mode <= NAVMODE_ANTINORMAL; }

// Callers must have checked mode with validNavmode, because it indexes navmode directly. Switching
// on one of the exclusive modes first switches the others off through this same function: with
// mode 3 on and 5 requested, the log and the callback see 3 go off before 5 comes on.
void setNavmode(sim::Vessel* v, int mode, bool on) {
    // Keeps log entries and callbacks to real changes, and turns the recursive calls for modes
    // that are already off into no-ops.
    if (v->navmode[mode] == on) return;
    if (on && exclusiveNavmode(mode))
        for (int m = NAVMODE_KILLROT; m <= NAVMODE_ANTINORMAL; m++)
            if (m != mode) setNavmode(v, m, false);
    // Set before the callback, so GetNavmodeState gives the new state from inside clbkNavMode.
    v->navmode[mode] = on;
    // Hold altitude keeps the altitude it was switched on at.
    if (on && mode == NAVMODE_HOLDALT) v->holdAltitude = length(v->rpos) - sim::bodyOf(v)->radius;
    v->log(on ? "NavmodeOn" : "NavmodeOff", [&] { return std::to_string(mode); });
    if (VESSEL2* cb = callbacks(v)) cb->clbkNavMode(mode, on);
}

bool validNavmode(int mode) { return mode >= NAVMODE_KILLROT && mode <= NAVMODE_HOLDALT; }

}  // namespace

bool VESSEL::ToggleNavmode(int mode) {
    sim::Vessel* v = sim::selfOf(this);
    if (!v || !validNavmode(mode)) return false;
    setNavmode(v, mode, !v->navmode[mode]);
    return true;
}

// Unlike ToggleNavmode this fails when the mode is already on, so true means that the state was
// off before the call. DeactivateNavmode mirrors it.
bool VESSEL::ActivateNavmode(int mode) {
    sim::Vessel* v = sim::selfOf(this);
    if (!v || !validNavmode(mode) || v->navmode[mode]) return false;
    setNavmode(v, mode, true);
    return true;
}

bool VESSEL::DeactivateNavmode(int mode) {
    sim::Vessel* v = sim::selfOf(this);
    if (!v || !validNavmode(mode) || !v->navmode[mode]) return false;
    setNavmode(v, mode, false);
    return true;
}

bool VESSEL::GetNavmodeState(int mode) {
    sim::Vessel* v = sim::selfOf(this);
    // The range test has to come before the array access, since mode arrives unchecked from the
    // caller.
    return v && validNavmode(mode) && v->navmode[mode];
}

// ===================================================================================
// Nav radios: channel ch tunes 108.0 + 0.05 ch MHz, channels 0..639.

namespace {

const DWORD kNavChannels = 640;
const DWORD kMaxNavRadios = 64;

}  // namespace

void VESSEL::InitNavRadios(DWORD nnav) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    // Replaces the whole list: every radio starts again on channel 0 and earlier tunings are lost.
    // A request for 100 radios gives 64, and the log shows the count that resulted.
    v->navRecv.assign(std::min<DWORD>(nnav, kMaxNavRadios), 0);
    v->log("InitNavRadios", [&] { return std::to_string(v->navRecv.size()); });
}

bool VESSEL::SetNavRecv(DWORD n, DWORD ch) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v || n >= v->navRecv.size() || ch >= kNavChannels) return false;
    v->navRecv[n] = ch;
    v->log("SetNavRecv", [&] { return list({std::to_string(n), std::to_string(ch)}); });
    return true;
}

// A radio that does not exist gives 0, which is also a valid channel; compare n with GetNavCount
// to tell the two apart.
DWORD VESSEL::GetNavRecv(DWORD n) const {
    sim::Vessel* v = sim::selfOf(this);
    return v && n < v->navRecv.size() ? v->navRecv[n] : 0;
}

float VESSEL::GetNavRecvFreq(DWORD n) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v || n >= v->navRecv.size()) return 0.0f;
    // Channel 100 gives 108.0 + 5.0 = 113.0 MHz, and the last one, 639, gives 139.95. A missing
    // radio has returned 0 above, which no channel can produce.
    return (float)(108.0 + 0.05 * v->navRecv[n]);
}

DWORD VESSEL::GetNavCount() const {
    sim::Vessel* v = sim::selfOf(this);
    return v ? (DWORD)v->navRecv.size() : 0;
}

// ===================================================================================
// Aerodynamic control mode

DWORD VESSEL::GetADCtrlMode() const {
    sim::Vessel* v = sim::selfOf(this);
    return v ? v->adCtrlMode : 0;
}

void VESSEL::SetADCtrlMode(DWORD mode) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    bool changed = v->adCtrlMode != mode;
    v->adCtrlMode = mode;
    v->log("SetADCtrlMode", [&] { return std::to_string(mode); });
    // Setting the same mode again is logged but does not call the module.
    if (changed)
        if (VESSEL2* cb = callbacks(v)) cb->clbkADCtrlMode(mode);
}
