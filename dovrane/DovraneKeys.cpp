// The Dovrane's keyboard: every key in one map to its subsystem's command
// (the player's guide lists the keys from it). The crew keys act only
// without Shift or Ctrl held (the host has its own meanings for some of
// them with those); the others act with any modifiers.
#include "dovrane/Dovrane.h"

int Dovrane::clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) {
    if (!down || Playback()) return 0;
    const bool plain = !kstate || !(KEYMOD_SHIFT(kstate) || KEYMOD_CONTROL(kstate));
    switch (key) {
    case OAPI_KEY_1: return plain && crew_.SelectNextCrew() ? 1 : 0;
    case OAPI_KEY_2: return plain && crew_.SelectPreviousCrew() ? 1 : 0;
    case OAPI_KEY_E:
        if (!plain) return 0;
        crew_.EvaSelectedCrew();
        return 1;
    case OAPI_KEY_A:
        if (!plain) return 0;
        crew_.ToggleAirlock();
        return 1;
    case OAPI_KEY_M:
        if (!plain) return 0;
        crew_.AddCrewDialog();
        return 1;
    case OAPI_KEY_W: wings_.ToggleWings(); return 1;
    case OAPI_KEY_S: crew_.ReportSouls(); return 1;
    case OAPI_KEY_G: gear_.ToggleGear(); return 1;
    case OAPI_KEY_J: payload_.JettisonPayload(); return 1;
    case OAPI_KEY_V: surfaces_.DecreaseSpeedBrake(); return 1;
    case OAPI_KEY_B: surfaces_.IncreaseSpeedBrake(); return 1;
    case OAPI_KEY_PRIOR: liftReference_.AeroTrimForward(); return 1;
    case OAPI_KEY_NEXT: liftReference_.AeroTrimAft(); return 1;
    default: return 0;
    }
}
