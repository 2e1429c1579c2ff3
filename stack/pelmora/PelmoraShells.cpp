// The Pelmora's shells: their motion each step, the docking port and the
// attitude mode they allow, the key K, and the "SHELLS" scenario line.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/HostCalls.h"
#include "kit/Keyword.h"
#include "stack/pelmora/Pelmora.h"

using spaceplane::kMovingTo0;
using spaceplane::kMovingTo1;
using spaceplane::kStoppedAt0;
using spaceplane::kStoppedAt1;

namespace {

constexpr char kShellsKeyword[] = "SHELLS";

// The rear docking port: aft of the closed shells, further aft of the open.
const VECTOR3 kDockDir = {0, 0, -1};
const VECTOR3 kDockRot = {0, -1, 0};
const VECTOR3 kDockClosed = {0, 0, -0.5};
const VECTOR3 kDockOpen = {0, 0, -0.75};

// Reads "<state> <position>" into the given values, only when both parse and
// make sense: a state code of the shells and a finite position, held to
// 0..1. A bad or partial line leaves both untouched.
bool ReadShells(const char* text, int& status, double& proc) {
    char* end = nullptr;
    long s = strtol(text, &end, 10);
    if (end == text || s < kStoppedAt0 || s > kMovingTo1) return false;
    const char* p = end;
    double d = strtod(p, &end);
    if (end == p || !std::isfinite(d)) return false;
    status = static_cast<int>(s);
    proc = d < 0 ? 0 : (d > 1 ? 1 : d);
    return true;
}

}  // namespace

void Pelmora::SetShells(int code) {
    shells.Place(code);
    if (code == kStoppedAt0 || code == kStoppedAt1) SetShellAnimations(shells.Position());
}

void Pelmora::DefineDockPort(int shellStatus) {
    if (shellStatus == kMovingTo0 || shellStatus == kMovingTo1)
        ClearDockDefinitions();
    else if (shellStatus == kStoppedAt0)
        SetDockParams(kDockClosed, kDockDir, kDockRot);
    else
        SetDockParams(kDockOpen, kDockDir, kDockRot);
}

void Pelmora::clbkPostStep(double, double simdt, double) {
    // The state code follows on the step after the position reaches its end.
    shells.Advance(simdt);
    SetShellAnimations(shells.Position());

    // The attitude thrusters stay off until the shells are fully open.
    if (shells.Position() < 1) SetAttitudeMode(RCS_NONE);

    if (shells.Status() != lastDockStatus) {
        DefineDockPort(shells.Status());
        lastDockStatus = shells.Status();
    }
}

int Pelmora::clbkConsumeBufferedKey(DWORD key, bool down, char*) {
    if (!down || Playback() || key != OAPI_KEY_K) return 0;
    SetShells(spaceplane::ToggleTarget(shells.Status()));
    return 1;
}

void Pelmora::clbkSaveState(FILEHANDLE scn) {
    VESSEL2::clbkSaveState(scn);
    char value[64];
    snprintf(value, sizeof(value), "%d %0.4f", shells.Status(), shells.Position());
    kit::WriteScenarioString(scn, kShellsKeyword, value);
}

void Pelmora::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    char* line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) {
        if (kit::Keyword(line, kShellsKeyword)) {
            int code = shells.Status();
            double position = shells.Position();
            if (ReadShells(line + strlen(kShellsKeyword), code, position)) shells.Restore(code, position);
        } else {
            ParseScenarioLineEx(line, status);
        }
    }
}
