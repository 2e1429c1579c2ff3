// The Pelmora's shells: their motion each step, the key K, and the
// "SHELLS" scenario line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kit/HostCalls.h"
#include "kit/Keyword.h"
#include "stack/pelmora/Pelmora.h"

namespace {

constexpr double kShellRate = 0.05;  // of the full motion per second: 20 s end to end

const VECTOR3 kDockDir = {0, 0, -1};
const VECTOR3 kDockRot = {0, -1, 0};
const VECTOR3 kDockClosed = {0, 0, -0.5};
const VECTOR3 kDockOpen = {0, 0, -0.75};

// Reads "<state> <position>" into the given values, only when both parse and
// make sense: a state code 0..3 and a finite position, held to 0..1. A bad
// or partial line leaves both untouched.
bool ReadShells(const char* text, int& status, double& proc) {
    char* end = nullptr;
    long s = strtol(text, &end, 10);
    if (end == text || s < 0 || s > 3) return false;
    const char* p = end;
    double d = strtod(p, &end);
    if (end == p || !std::isfinite(d)) return false;
    status = static_cast<int>(s);
    proc = d < 0 ? 0 : (d > 1 ? 1 : d);
    return true;
}

}  // namespace

void Pelmora::SetShells(int code) {
    shellStatus = code;
    if (code == 0 || code == 1) {
        shellProc = code;
        SetShellAnimations(shellProc);
    }
}

void Pelmora::clbkPostStep(double, double simdt, double) {
    if (shellStatus == 2) {
        if (shellProc > 0)
            shellProc = std::max(shellProc - kShellRate * simdt, 0.0);
        else
            shellStatus = 0;
    } else if (shellStatus == 3) {
        if (shellProc < 1)
            shellProc = std::min(shellProc + kShellRate * simdt, 1.0);
        else
            shellStatus = 1;
    }
    SetShellAnimations(shellProc);

    // The attitude thrusters stay off until the shells are fully open.
    if (shellProc < 1) SetAttitudeMode(RCS_NONE);

    if (shellStatus != lastDockStatus) {
        if (shellStatus == 2 || shellStatus == 3)
            ClearDockDefinitions();
        else if (shellStatus == 0)
            SetDockParams(kDockClosed, kDockDir, kDockRot);
        else
            SetDockParams(kDockOpen, kDockDir, kDockRot);
        lastDockStatus = shellStatus;
    }
}

int Pelmora::clbkConsumeBufferedKey(DWORD key, bool down, char*) {
    if (!down || Playback() || key != OAPI_KEY_K) return 0;
    SetShells(shellStatus == 1 || shellStatus == 3 ? 2 : 3);
    return 1;
}

void Pelmora::clbkSaveState(FILEHANDLE scn) {
    VESSEL2::clbkSaveState(scn);
    char value[64];
    snprintf(value, sizeof(value), "%d %0.4f", shellStatus, shellProc);
    kit::WriteScenarioString(scn, "SHELLS", value);
}

void Pelmora::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    char* line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) {
        if (kit::Keyword(line, "SHELLS"))
            ReadShells(line + 6, shellStatus, shellProc);
        else
            ParseScenarioLineEx(line, status);
    }
}
