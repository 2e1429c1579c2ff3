// What both spaceplanes' virtual cockpits share: cockpit areas registered
// from tables, the cockpit camera, the MFD button columns, the throttle drag
// step, panel images from the module's bitmap resources, and the fills and
// bold Arial text the painters draw with.
#pragma once

#include <cstddef>

#include "Orbitersdk.h"

namespace spaceplane {

// A click area without a drawing surface: a sphere (centre p[0], radius) or
// a quadrilateral (corners p[0] to p[3]; the host reports a click on it as
// relative coordinates along p[0]→p[1] and p[0]→p[2]).
struct VcClickArea {
    int id;
    int redraw, mouse;
    bool quad;
    VECTOR3 p[4];
    double radius;
};

// A row of spherical push buttons: ids firstId .. firstId + count - 1, button
// k centred at first + k × step.
struct VcButtonRow {
    int firstId, count;
    VECTOR3 first, step;
    double radius;
    int redraw, mouse;
};

// A painted area: a rectangle (left, top, right, bottom; right and bottom
// exclusive) of one of the cockpit's textures, by its place in the texture
// list given to RegisterPaintedAreas.
struct VcPaintedArea {
    int id;
    int texture;
    RECT rect;
};

void RegisterClickAreas(const VcClickArea* areas, size_t count);
void RegisterButtonRows(const VcButtonRow* rows, size_t count);
// Each painted area has no click shape; all share the flags given.
void RegisterPaintedAreas(const VcPaintedArea* areas, size_t count, const SURFHANDLE* textures,
                          size_t textureCount, int redraw, int mouse, int bkmode);

template <size_t N>
void RegisterClickAreas(const VcClickArea (&areas)[N]) {
    RegisterClickAreas(areas, N);
}
template <size_t N>
void RegisterButtonRows(const VcButtonRow (&rows)[N]) {
    RegisterButtonRows(rows, N);
}

// The cockpit camera every position starts from: the offset given, looking
// ahead, turning 120° left and right and 70° up and down, leaning 0.1 m
// forward and 0.2 m to either side.
void SetCockpitCamera(const VESSEL& vessel, const VECTOR3& offset);
// A seat's own eye point, with the same lean range.
void SetCockpitEye(const VESSEL& vessel, const VECTOR3& offset);

// A click on an MFD button column at relative height v (0 at the top): the
// column's six buttons share its height, each slot's lower quarter a gap
// that presses nothing. Returns true: the click is used either way.
bool PressMfdColumn(int mfd, int columnOffset, double v, int event);

// The throttle lever moves the thrust level by twice the distance the grip
// moved since the previous throttle event (dragY); a level above 1 becomes 1
// and one below 0.025 becomes 0.
double ThrottleDragLevel(double level, double v, double dragY);

// A drawing surface made from bitmap resource id of the module (the host
// takes over the bitmap); null when the resource is missing.
SURFHANDLE LoadPanelSurface(HINSTANCE module, int resourceId);
// Releases the surfaces of the list and clears it.
void ReleasePanelSurfaces(SURFHANDLE* surfaces, size_t count);

// Fills the rectangle (x, y, w, h) of surf with colour (r, g, b).
void FillRGB(SURFHANDLE surf, DWORD r, DWORD g, DWORD b, int x, int y, int w, int h);

// Bold Arial text of one height on a painted area: the font is made and
// selected on the surface's device context here, and put back, deleted and
// the context released when this goes out of scope.
class PanelText {
public:
    PanelText(SURFHANDLE surf, int height);
    ~PanelText();
    PanelText(const PanelText&) = delete;
    PanelText& operator=(const PanelText&) = delete;

    // Transparent text in the colour given.
    void Write(int x, int y, const char* text, COLORREF colour);
    // A selected row: black on opaque white.
    void WriteHighlighted(int x, int y, const char* text);

private:
    void Out(int x, int y, const char* text);

    SURFHANDLE surf;
    HDC hdc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
};

}  // namespace spaceplane
