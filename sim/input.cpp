// Keyboard input: buffered key events for a vessel with the key state of
// the held keys, as the host hands them to clbkConsumeBufferedKey, and the
// key state as the host reads it back afterwards.
#include <cstring>

#include "sim/core.h"

namespace sim {

namespace {

struct KeyState {
    bool held[256] = {};
    unsigned char afterCall[256] = {};
};

KeyState& keys() {
    static KeyState k;
    return k;
}

}  // namespace

void holdKey(DWORD key, bool held) {
    if (key < 256) keys().held[key] = held;
}

void releaseKeys() { keys() = KeyState(); }

const unsigned char* keyStateAfterCall() { return keys().afterCall; }

int pressKey(DWORD key, KeyMods mods, bool down, Vessel* v) {
    World& w = world();
    if (!v) v = w.focus;
    v = w.fromHandle(v);
    if (!v) return 0;
    VESSEL2* cb = vesselCallbacks(v);
    if (!cb) return 0;
    KeyState& k = keys();
    char kstate[256];
    for (int i = 0; i < 256; i++) kstate[i] = k.held[i] ? (char)0x80 : 0;
    if (mods.shift) kstate[OAPI_KEY_LSHIFT] = (char)0x80;
    if (mods.ctrl) kstate[OAPI_KEY_LCONTROL] = (char)0x80;
    if (mods.alt) kstate[OAPI_KEY_LALT] = (char)0x80;
    if (down && key < 256) kstate[key] = (char)0x80;
    int used;
    {
        CallbackScope scope;
        used = cb->clbkConsumeBufferedKey(key, down, kstate);
    }
    // The host acts on the key state the vessel leaves: a key it cleared
    // counts as released for this frame.
    memcpy(k.afterCall, kstate, sizeof k.afterCall);
    return used;
}

}  // namespace sim
