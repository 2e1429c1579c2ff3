/*
 * Turns tables of areas into host registrations, sets the cockpit camera, and converts relative
 * click heights into MFD buttons and thrust levels. The remaining code manages what painters use:
 * surfaces made from bitmap resources, colour fills, and PanelText, which holds a surface's device
 * context from construction to destruction.
 */
#include "spaceplane/VirtualCockpit.h"

#include <cmath>
#include <cstring>

namespace spaceplane {

void RegisterClickAreas(const VcClickArea* areas, size_t count) {
    for (size_t i = 0; i < count; i++) {
        const VcClickArea& a = areas[i];
        oapiVCRegisterArea(a.id, a.redraw, a.mouse);
        if (a.quad)
            oapiVCSetAreaClickmode_Quadrilateral(a.id, a.p[0], a.p[1], a.p[2], a.p[3]);
        else
            oapiVCSetAreaClickmode_Spherical(a.id, a.p[0], a.radius);
    }
}

void RegisterButtonRows(const VcButtonRow* rows, size_t count) {
    for (size_t i = 0; i < count; i++) {
        const VcButtonRow& r = rows[i];
        for (int k = 0; k < r.count; k++) {
            oapiVCRegisterArea(r.firstId + k, r.redraw, r.mouse);
            oapiVCSetAreaClickmode_Spherical(r.firstId + k, r.first + r.step * (double)k, r.radius);
        }
    }
}

void RegisterPaintedAreas(const VcPaintedArea* areas, size_t count, const SURFHANDLE* textures,
                          size_t textureCount, int redraw, int mouse, int bkmode) {
    for (size_t i = 0; i < count; i++) {
        const VcPaintedArea& a = areas[i];
        // An index outside the list, such as -1, registers the area with a null texture.
        SURFHANDLE tex = a.texture >= 0 && (size_t)a.texture < textureCount ? textures[a.texture] : nullptr;
        oapiVCRegisterArea(a.id, a.rect, redraw, mouse, bkmode, tex);
    }
}

void SetCockpitCamera(const VESSEL& vessel, const VECTOR3& offset) {
    vessel.SetCameraOffset(offset);
    vessel.SetCameraDefaultDirection(_V(0, 0, 1));
    vessel.SetCameraRotationRange(120 * RAD, 120 * RAD, 70 * RAD, 70 * RAD);
    vessel.SetCameraShiftRange(_V(0, 0, 0.1), _V(-0.2, 0, 0), _V(0.2, 0, 0));
}

// Direction and rotation range are left as they were, so SetCockpitCamera has to have set them.
void SetCockpitEye(const VESSEL& vessel, const VECTOR3& offset) {
    vessel.SetCameraOffset(offset);
    vessel.SetCameraShiftRange(_V(0, 0, 0.1), _V(-0.2, 0, 0), _V(0.2, 0, 0));
}

bool PressMfdColumn(int mfd, int columnOffset, double v, int event) {
    // The height spans 5.75 slots, because the sixth button needs no gap below it. At v = 0.4, n
    // is 2.3 and button 2 is pressed; at v = 0.5, n is 2.875, which falls in the gap.
    double n = v * 23 * 0.25;
    double whole = std::floor(n);
    if (n - whole < 0.75) oapiProcessMFDButton(mfd, columnOffset + (int)whole, event);
    return true;
}

double ThrottleDragLevel(double level, double v, double dragY) {
    level += (v - dragY) * 2;
    if (level > 1) level = 1;
    // From level 0, a single movement under 0.0125 adds less than 0.025 and is set back to 0.
    if (level < 0.025) level = 0;
    return level;
}

SURFHANDLE LoadPanelSurface(HINSTANCE module, int resourceId) {
    // The multibyte forms by name, as the module builds with or without UNICODE.
    HBITMAP bmp = LoadBitmapA(module, MAKEINTRESOURCEA(resourceId));
    return bmp ? oapiCreateSurface(bmp, true) : nullptr;
}

void ReleasePanelSurfaces(SURFHANDLE* surfaces, size_t count) {
    for (size_t i = 0; i < count; i++) {
        if (surfaces[i]) oapiDestroySurface(surfaces[i]);
        // Cleared so that a second call does not destroy the same surface again.
        surfaces[i] = nullptr;
    }
}

void FillRGB(SURFHANDLE surf, DWORD r, DWORD g, DWORD b, int x, int y, int w, int h) {
    oapiColourFill(surf, oapiGetColour(r, g, b), x, y, w, h);
}

PanelText::PanelText(SURFHANDLE s, int height) : surf(s) {
    hdc = surf ? oapiGetDC(surf) : nullptr;
    // Without a device context the object stays inert: the drawing methods and the destructor test
    // hdc first.
    if (!hdc) return;
    font = CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    if (font) previous = SelectObject(hdc, font);
}

PanelText::~PanelText() {
    if (!hdc) return;
    if (font) {
        // GDI does not delete a font that is still selected, so the earlier one goes back first,
        // and the context is released last.
        SelectObject(hdc, previous);
        DeleteObject(font);
    }
    oapiReleaseDC(surf, hdc);
}

void PanelText::Out(int x, int y, const char* text) {
    if (hdc && text) TextOutA(hdc, x, y, text, (int)std::strlen(text));
}

void PanelText::Write(int x, int y, const char* text, COLORREF colour) {
    if (!hdc) return;
    // Set on each call, because WriteHighlighted leaves the shared context opaque.
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, colour);
    Out(x, y, text);
}

void PanelText::WriteHighlighted(int x, int y, const char* text) {
    if (!hdc) return;
    SetBkMode(hdc, OPAQUE);
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkColor(hdc, RGB(255, 255, 255));
    Out(x, y, text);
}

}  // namespace spaceplane
