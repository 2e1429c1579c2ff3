// The add-on's notices in the host's debug line: set-up errors, and for 30 s
// after start-up without the add-on, an advertisement for it.
#include <cmath>
#include <cstdio>

#include "UcgoCargo.h"
#include "kit/HostCalls.h"

namespace {
// Where the advertisement sends the pilot to get the add-on.
const char kCargoAddOnDownloadAddress[] = "the add-on's home page";

void Show(const char* text) {
    char* line = oapiDebugString();
    if (line) std::snprintf(line, kit::kStatusLineSize, "%s", text);
}
}  // namespace

void UcgoCargo::ShowAddOnNotice(const char* displayName) {
    if (installed && setupState != slotsDeclared) {
        Show(setupState == initialised
                 ? "UCGO SDK ERROR: You forgot to call DeclareCargoSlot() in your code. See Doc!"
                 : "UCGO SDK ERROR: You forgot to call Init() in your code. See doc !");
        return;
    }
    if (!(noticeEnd > 0)) return;
    double now = oapiGetSysTime();
    double remaining = noticeEnd - now;
    char text[kit::kStatusLineSize];
    if (remaining > 5) {
        if (std::fmod(now, 15.0) < 10)
            std::snprintf(text, sizeof(text),
                          "%s is compatible with \"Universal Cars & Cargo\" (UCGO) addon. Download at %s (%0.0f)",
                          displayName ? displayName : "", kCargoAddOnDownloadAddress, remaining);
        else
            std::snprintf(text, sizeof(text), "UCGO will push this addon one step further. (%0.0f)", remaining);
    } else if (std::fmod(now, 1.0) < 0.75) {
        std::snprintf(text, sizeof(text), "Don't Miss universal Cars & Cargo for Orbiter (UCGO) (%0.0f)", remaining);
    } else {
        text[0] = 0;
    }
    Show(text);
    if (noticeEnd < now) {
        Show("");
        noticeEnd = -1;
    }
}
