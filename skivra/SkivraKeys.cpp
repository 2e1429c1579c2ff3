// The Skivra's keyboard commands, one table for the whole vessel (the
// player's guide is written from it). Modifier keys are not looked at, so
// each key acts alike with Shift, Ctrl or Alt held.
#include "skivra/Skivra.h"

namespace {

// Main engine and trim keys, released for the host while nobody is aboard.
const DWORD kCrewOnlyKeys[4] = {OAPI_KEY_ADD, OAPI_KEY_SUBTRACT, OAPI_KEY_INSERT, OAPI_KEY_DELETE};

}  // namespace

int Skivra::clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) {
    // With nobody aboard the main engine and trim keys count as released.
    if (kstate && crew.Roster().CountMembers() == 0) {
        for (DWORD held : kCrewOnlyKeys)
            if (kstate[held] & 0x80) kstate[held] = 0;
    }
    if (!down || Playback()) return 0;
    switch (key) {
    case OAPI_KEY_A: crew.ToggleAirlock(); return 1;
    case OAPI_KEY_G: gear.ToggleGear(); return 1;
    case OAPI_KEY_J: bay.ReleasePayload(); return 1;
    case OAPI_KEY_K: bay.ToggleBayDoors(); return 1;
    case OAPI_KEY_V: surfaces.DecreaseSpeedBrake(); return 1;
    case OAPI_KEY_B: surfaces.IncreaseSpeedBrake(); return 1;
    case OAPI_KEY_PRIOR: surfaces.AeroTrimForward(); return 1;
    case OAPI_KEY_NEXT: surfaces.AeroTrimAft(); return 1;
    default: return 0;
    }
}
