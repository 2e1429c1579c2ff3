// Our stand-in of the simulator's dialog-control library (DlgCtrl.lib) for
// the MSVC-target build: the registration of the custom dialog controls
// (gauge and switch window classes) that the modules make on load and undo
// on unload. The controls draw nothing of their own here.
#include <windows.h>

#include "DlgCtrl.h"

namespace {

const char* const kClasses[] = {"OrbiterGauge", "OrbiterSwitch"};
const WNDPROC kProcs[] = {MsgProc_Gauge, MsgProc_Switch};

}  // namespace

LRESULT FAR PASCAL MsgProc_Gauge(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

LRESULT FAR PASCAL MsgProc_Switch(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void oapiRegisterCustomControls(HINSTANCE hInst) {
    for (int i = 0; i < 2; i++) {
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = kProcs[i];
        wc.hInstance = hInst;
        wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
        wc.lpszClassName = kClasses[i];
        RegisterClassA(&wc);
    }
}

void oapiUnregisterCustomControls(HINSTANCE hInst) {
    for (const char* name : kClasses) UnregisterClassA(name, hInst);
}
