// The Skivra's keyboard commands. Modifier keys are not looked at, so each
// key acts alike with Shift, Ctrl or Alt held.
#include "skivra/Skivra.h"

int Skivra::clbkConsumeBufferedKey(DWORD key, bool down, char*) {
    if (!down || Playback()) return 0;
    switch (key) {
    case OAPI_KEY_G: ToggleGear(); return 1;
    case OAPI_KEY_J: ReleasePayload(); return 1;
    case OAPI_KEY_K: ToggleBayDoors(); return 1;
    case OAPI_KEY_V: DecreaseSpeedBrake(); return 1;
    case OAPI_KEY_B: IncreaseSpeedBrake(); return 1;
    case OAPI_KEY_PRIOR: AeroTrimForward(); return 1;
    case OAPI_KEY_NEXT: AeroTrimAft(); return 1;
    default: return 0;
    }
}
