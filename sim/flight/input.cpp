// Keyboard and stick input: buffered key events with the key state of the
// held and modifier keys, as the host hands them to clbkConsumeBufferedKey
// (a held key the vessel clears there stays released until pressed again); held keys
// handed to clbkConsumeDirectKey every step, then the host's own pilot
// controls acting on what the vessel left of them.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "sim/world/core.h"
#include "sim/flight/autopilot.h"
#include "sim/flight/pilot.h"

namespace sim {

namespace {

// A key's byte in a key-state array while the key is down (what KEYDOWN
// tests).
const char kKeyDown = (char)0x80;

// The key state the last buffered event left, and the held keys the vessel
// cleared in it: those count as released from the coming step on.
struct KeysAfterCall {
    char state[256] = {};
    bool released[256] = {};
};
KeysAfterCall& keysAfterCall() {
    static KeysAfterCall k;
    return k;
}

// A held key counts until a micro-step before its end time, so that a hold
// of 2 s at a step of 0.02 s is seen in exactly 100 steps.
bool stillHeld(const World::HeldKey& k, double t) { return t < k.until - 1e-7; }

void fillModifiers(char* kstate, const KeyMods& mods) {
    if (mods.shift) kstate[OAPI_KEY_LSHIFT] = kKeyDown;
    if (mods.ctrl) kstate[OAPI_KEY_LCONTROL] = kKeyDown;
    if (mods.alt) kstate[OAPI_KEY_LALT] = kKeyDown;
}

double clampUnit(double x) {
    if (!(x == x)) return 0;
    return std::max(-1.0, std::min(1.0, x));
}

ThrusterGroup* group(Vessel* v, THGROUP_TYPE type) {
    for (auto& g : v->groups)
        if (g->type == type) return g.get();
    return nullptr;
}

// The level the group was set to, without this step's additions.
double setLevel(Vessel* v, THGROUP_TYPE type) {
    ThrusterGroup* g = group(v, type);
    if (!g || g->thrusters.empty()) return 0;
    double sum = 0;
    for (Thruster* t : g->thrusters) sum += t->level;
    return sum / (double)g->thrusters.size();
}

// A level for this step only, on top of the set level.
void fireForStep(Vessel* v, THGROUP_TYPE type, double level) {
    ThrusterGroup* g = group(v, type);
    if (!g || !(level > 0)) return;
    for (Thruster* t : g->thrusters) t->stepLevel = std::min(1.0, std::max(t->stepLevel, level));
    v->stepFired = true;
}

void changeLevel(Vessel* v, VESSEL* vs, THGROUP_TYPE type, double delta) {
    if (!group(v, type)) return;
    vs->SetThrusterGroupLevel(type, std::max(0.0, std::min(1.0, setLevel(v, type) + delta)));
}

// Main and retro thrust, hover thrust.
void thrustKeys(Vessel* v, VESSEL* vs, const char* ks, bool ctrl, double dt) {
    const double rate = 0.2 * dt;
    if (KEYDOWN(ks, OAPI_KEY_ADD)) {
        if (!ctrl)
            fireForStep(v, THGROUP_MAIN, 1);
        else if (setLevel(v, THGROUP_RETRO) > 0)
            changeLevel(v, vs, THGROUP_RETRO, -rate);
        else
            changeLevel(v, vs, THGROUP_MAIN, rate);
    }
    if (KEYDOWN(ks, OAPI_KEY_SUBTRACT)) {
        if (!ctrl)
            fireForStep(v, THGROUP_RETRO, 1);
        else if (setLevel(v, THGROUP_MAIN) > 0)
            changeLevel(v, vs, THGROUP_MAIN, -rate);
        else
            changeLevel(v, vs, THGROUP_RETRO, rate);
    }
    if (KEYDOWN(ks, OAPI_KEY_MULTIPLY)) {
        if (group(v, THGROUP_MAIN)) vs->SetThrusterGroupLevel(THGROUP_MAIN, 0);
        if (group(v, THGROUP_RETRO)) vs->SetThrusterGroupLevel(THGROUP_RETRO, 0);
    }
    if (KEYDOWN(ks, OAPI_KEY_NUMPAD0)) changeLevel(v, vs, THGROUP_HOVER, rate);
    if (KEYDOWN(ks, OAPI_KEY_DECIMAL)) changeLevel(v, vs, THGROUP_HOVER, -rate);
}

// Keypad keys of the attitude thrusters: in rotation mode (and with the
// attitude thrusters off) they are the pilot's pitch, yaw and bank; in
// translation mode they fire the linear groups.
void attitudeKeys(Vessel* v, const char* ks, bool ctrl, double axes[3]) {
    const double level = ctrl ? 0.1 : 1.0;
    if (v->attitudeMode == RCS_LIN) {
        static const struct {
            DWORD key;
            THGROUP_TYPE group;
        } lin[] = {
            {OAPI_KEY_NUMPAD2, THGROUP_ATT_UP},      {OAPI_KEY_NUMPAD8, THGROUP_ATT_DOWN},
            {OAPI_KEY_NUMPAD1, THGROUP_ATT_LEFT},    {OAPI_KEY_NUMPAD3, THGROUP_ATT_RIGHT},
            {OAPI_KEY_NUMPAD6, THGROUP_ATT_FORWARD}, {OAPI_KEY_NUMPAD9, THGROUP_ATT_BACK},
        };
        for (const auto& k : lin)
            if (KEYDOWN(ks, k.key)) fireForStep(v, k.group, level);
        return;
    }
    static const struct {
        DWORD key;
        int axis;  // 0 pitch, 1 yaw, 2 bank
        double sign;
    } rot[] = {
        {OAPI_KEY_NUMPAD2, 0, 1}, {OAPI_KEY_NUMPAD8, 0, -1}, {OAPI_KEY_NUMPAD1, 1, -1},
        {OAPI_KEY_NUMPAD3, 1, 1}, {OAPI_KEY_NUMPAD4, 2, -1}, {OAPI_KEY_NUMPAD6, 2, 1},
    };
    for (const auto& k : rot)
        if (KEYDOWN(ks, k.key)) axes[k.axis] += k.sign * level;
}

// The pilot's pitch, yaw and bank: the rotational attitude groups in
// rotation mode, and the control surfaces the aerodynamic control mode
// enables. A surface is set while there is input and once more when it
// ends, so that it returns to neutral and is otherwise left to the vessel.
void rotationInput(Vessel* v, const double in[3]) {
    static const THGROUP_TYPE plus[3] = {THGROUP_ATT_PITCHUP, THGROUP_ATT_YAWRIGHT, THGROUP_ATT_BANKRIGHT};
    static const THGROUP_TYPE minus[3] = {THGROUP_ATT_PITCHDOWN, THGROUP_ATT_YAWLEFT, THGROUP_ATT_BANKLEFT};
    static const AIRCTRL_TYPE surface[3] = {AIRCTRL_ELEVATOR, AIRCTRL_RUDDER, AIRCTRL_AILERON};
    for (int i = 0; i < 3; i++) {
        double a = clampUnit(in[i]);
        if (v->attitudeMode == RCS_ROT) {
            if (a > 0) fireForStep(v, plus[i], a);
            if (a < 0) fireForStep(v, minus[i], -a);
        }
        if (a != 0 || v->pilotAxes[i] != 0) pilotControl(v, surface[i], a);
        v->pilotAxes[i] = a;
    }
}

void hostDirectKeys(Vessel* v, const char* ks, double dt, double axes[3]) {
    VESSEL* vs = v->iface;
    bool ctrl = KEYMOD_CONTROL(ks);
    thrustKeys(v, vs, ks, ctrl, dt);
    attitudeKeys(v, ks, ctrl, axes);
    // Elevator trim, within -1..1.
    double trim = 0;
    if (KEYDOWN(ks, OAPI_KEY_DELETE)) trim += 0.25 * dt;
    if (KEYDOWN(ks, OAPI_KEY_INSERT)) trim -= 0.25 * dt;
    if (trim != 0) pilotControl(v, AIRCTRL_ELEVATORTRIM, clampUnit(v->ctrlLevel[AIRCTRL_ELEVATORTRIM] + trim));
    if (KEYDOWN(ks, OAPI_KEY_COMMA)) v->wheelbrake[0] = 1;
    if (KEYDOWN(ks, OAPI_KEY_PERIOD)) v->wheelbrake[1] = 1;
}

}  // namespace

int pressKey(DWORD key, KeyMods mods, bool down, Vessel* v) {
    World& w = world();
    if (!v) v = w.focus;
    v = w.fromHandle(v);
    if (!v) return 0;
    VESSEL2* cb = vesselCallbacks(v);
    if (!cb) return 0;
    char kstate[256];
    currentKeyState(kstate);
    char held[256];
    memcpy(held, kstate, sizeof held);
    fillModifiers(kstate, mods);
    if (down && key < 256) kstate[key] = kKeyDown;
    CallbackScope scope;
    int used = cb->clbkConsumeBufferedKey(key, down, kstate);
    // The host acts on the array as the vessel left it.
    KeysAfterCall& after = keysAfterCall();
    memcpy(after.state, kstate, sizeof after.state);
    for (int k = 0; k < 256; k++)
        if (KEYDOWN(held, k) && !KEYDOWN(kstate, k)) after.released[k] = true;
    // A held key the vessel cleared stays released until it is pressed
    // again: the host's key state keeps what the vessel left in it.
    w.heldKeys.erase(std::remove_if(w.heldKeys.begin(), w.heldKeys.end(),
                                    [&](const World::HeldKey& h) { return after.released[h.key & 0xff]; }),
                     w.heldKeys.end());
    if (!used && down && w.fromHandle(v) && !v->playing) hostBufferedKey(v, key, kstate);
    return used;
}

const unsigned char* keyStateAfterCall() { return reinterpret_cast<const unsigned char*>(keysAfterCall().state); }

bool hostBufferedKey(Vessel* v, DWORD key, const char* ks) {
    if (!v || !v->iface) return false;
    VESSEL* vs = v->iface;
    bool ctrl = KEYMOD_CONTROL(ks);
    static const struct {
        DWORD key;
        int mode;
    } nav[] = {
        {OAPI_KEY_A, NAVMODE_HOLDALT},         {OAPI_KEY_L, NAVMODE_HLEVEL},
        {OAPI_KEY_LBRACKET, NAVMODE_PROGRADE}, {OAPI_KEY_RBRACKET, NAVMODE_RETROGRADE},
        {OAPI_KEY_SEMICOLON, NAVMODE_NORMAL},  {OAPI_KEY_APOSTROPHE, NAVMODE_ANTINORMAL},
        {OAPI_KEY_NUMPAD5, NAVMODE_KILLROT},
    };
    if (key == OAPI_KEY_DIVIDE) {
        if (!ctrl)
            vs->ToggleAttitudeMode();
        else
            vs->SetAttitudeMode(v->attitudeMode == RCS_NONE ? RCS_ROT : RCS_NONE);
        return true;
    }
    if (ctrl && key == OAPI_KEY_D) {
        vs->Undock((UINT)-1);  // every port
        return true;
    }
    if (key == OAPI_KEY_H) {
        // Ctrl + H switches the HUD off, or back on in its last mode.
        static int lastMode = HUD_ORBIT;
        int mode = oapiGetHUDMode();
        if (ctrl) {
            if (mode != HUD_NONE) lastMode = mode;
            oapiSetHUDMode(mode == HUD_NONE ? lastMode : HUD_NONE);
        } else {
            oapiSetHUDMode(mode >= HUD_ORBIT && mode < HUD_DOCKING ? mode + 1 : HUD_ORBIT);
        }
        return true;
    }
    if (ctrl) return false;
    if (key == OAPI_KEY_F1) {
        // F1: the camera into the focus vessel's cockpit, or out of it.
        setCameraInternal(!world().camera.internal);
        return true;
    }
    for (const auto& n : nav)
        if (n.key == key) {
            vs->ToggleNavmode(n.mode);
            return true;
        }
    return false;
}

void holdKey(DWORD key, double seconds, KeyMods mods) {
    World& w = world();
    if (key >= 256 || !(seconds > 0)) return;
    double until = w.simt + seconds;
    w.heldKeys.push_back({key, until});
    if (mods.shift) w.heldKeys.push_back({OAPI_KEY_LSHIFT, until});
    if (mods.ctrl) w.heldKeys.push_back({OAPI_KEY_LCONTROL, until});
    if (mods.alt) w.heldKeys.push_back({OAPI_KEY_LALT, until});
    pressKey(key, mods, true);
}

void setStick(double pitch, double yaw, double bank) {
    World& w = world();
    w.stick[0] = clampUnit(pitch);
    w.stick[1] = clampUnit(yaw);
    w.stick[2] = clampUnit(bank);
}

void currentKeyState(char kstate[256]) {
    World& w = world();
    memset(kstate, 0, 256);
    for (const World::HeldKey& k : w.heldKeys)
        if (stillHeld(k, w.simt)) kstate[k.key] = kKeyDown;
}

void pilotFrame(double dt) {
    World& w = world();
    // Holds that have ended: their keys are released.
    std::vector<DWORD> released;
    for (auto it = w.heldKeys.begin(); it != w.heldKeys.end();) {
        if (stillHeld(*it, w.simt)) {
            ++it;
            continue;
        }
        released.push_back(it->key);
        it = w.heldKeys.erase(it);
    }
    char ks[256];
    currentKeyState(ks);
    KeysAfterCall& after = keysAfterCall();
    for (int k = 0; k < 256; k++)
        if (after.released[k]) ks[k] = 0;
    memset(after.released, 0, sizeof after.released);
    for (DWORD k : released)
        if (!KEYDOWN(ks, k) && w.focus) pressKey(k, KeyMods(), false);

    Vessel* v = w.fromHandle(w.focus);
    VESSEL2* cb = vesselCallbacks(v);
    if (!cb) return;
    double axes[3] = {w.stick[0], w.stick[1], w.stick[2]};
    {
        CallbackScope scope;
        int consumed = cb->clbkConsumeDirectKey(ks);
        if (!w.fromHandle(v)) return;
        if (!consumed && !v->playing) hostDirectKeys(v, ks, dt, axes);
    }
    autopilotInput(v, axes);
    rotationInput(v, axes);
}

void pilotInput(Vessel* v, const double axes[3]) {
    if (v && v->iface) rotationInput(v, axes);
}

void endPilotStep() {
    for (auto& p : world().vessels) {
        // Only the vessels that fired for this step: the others' thrusters
        // stay out of the caches.
        if (p->stepFired)
            for (auto& t : p->thrusters) t->stepLevel = 0;
        p->stepFired = false;
        p->wheelbrake[0] = p->wheelbrake[1] = 0;
    }
}

}  // namespace sim
