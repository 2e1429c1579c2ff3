// Keyboard input: buffered key events for a vessel with the key state of
// the modifier keys, as the host hands them to clbkConsumeBufferedKey.
#include <cstring>

#include "sim/core.h"

namespace sim {

int pressKey(DWORD key, KeyMods mods, bool down, Vessel* v) {
    World& w = world();
    if (!v) v = w.focus;
    v = w.fromHandle(v);
    if (!v) return 0;
    VESSEL2* cb = vesselCallbacks(v);
    if (!cb) return 0;
    char kstate[256];
    memset(kstate, 0, sizeof kstate);
    if (mods.shift) kstate[OAPI_KEY_LSHIFT] = (char)0x80;
    if (mods.ctrl) kstate[OAPI_KEY_LCONTROL] = (char)0x80;
    if (mods.alt) kstate[OAPI_KEY_LALT] = (char)0x80;
    if (down && key < 256) kstate[key] = (char)0x80;
    CallbackScope scope;
    return cb->clbkConsumeBufferedKey(key, down, kstate);
}

}  // namespace sim
