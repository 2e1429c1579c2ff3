// A small vessel module with a virtual cockpit, for the tests of the host's
// cockpit and the runner's cockpit commands: position 0 has a held-button
// quadrilateral (11), a sphere for both buttons (14) and a painted area (40)
// on texture 2 of its cockpit mesh; position 1 has no areas; any other
// position is refused. Every mouse event it gets is logged through
// oapiWriteLog as "mouse ID EVENT X Y", every paint as "redraw ID EVENT T"
// (T the simulation time).
#include <cstdio>

#include "Orbitersdk.h"

namespace {

class CockpitProbe final : public VESSEL2 {
public:
    CockpitProbe(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel) {}
    void clbkSetClassCaps(FILEHANDLE) override {
        SetSize(2);
        vcMesh = oapiLoadMeshGlobal("Test\\CockpitProbe");
        SetMeshVisibilityMode(AddMesh(vcMesh), MESHVIS_VC);
    }
    bool clbkLoadVC(int id) override {
        if (id == 1) return true;
        if (id != 0) return false;
        SURFHANDLE tex = oapiGetTextureHandle(vcMesh, 2);
        oapiVCRegisterArea(11, PANEL_REDRAW_NEVER, PANEL_MOUSE_LBDOWN | PANEL_MOUSE_LBUP | PANEL_MOUSE_LBPRESSED);
        oapiVCSetAreaClickmode_Quadrilateral(11, _V(0, 0, 1), _V(0.1, 0, 1), _V(0, 0.1, 1), _V(0.1, 0.1, 1));
        oapiVCRegisterArea(14, PANEL_REDRAW_NEVER, PANEL_MOUSE_LBDOWN | PANEL_MOUSE_RBDOWN);
        oapiVCSetAreaClickmode_Spherical(14, _V(0.3, 0, 1), 0.02);
        oapiVCRegisterArea(40, _R(10, 10, 30, 20), PANEL_REDRAW_ALWAYS, PANEL_MOUSE_IGNORE, PANEL_MAP_BGONREQUEST, tex);
        return true;
    }
    bool clbkVCMouseEvent(int id, int event, VECTOR3& p) override {
        char line[96];
        std::snprintf(line, sizeof line, "mouse %d %d %.3f %.3f", id, event, p.x, p.y);
        oapiWriteLog(line);
        return true;
    }
    bool clbkVCRedrawEvent(int id, int event, SURFHANDLE surf) override {
        char line[96];
        std::snprintf(line, sizeof line, "redraw %d %d %.2f", id, event, oapiGetSimTime());
        oapiWriteLog(line);
        if (id != 40) return false;
        oapiBltPanelAreaBackground(id, surf);
        oapiColourFill(surf, oapiGetColour(255, 255, 0), 0, 0, 5, 10);
        return true;
    }

private:
    MESHHANDLE vcMesh = nullptr;
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) { return new CockpitProbe(hvessel, flightmodel); }

DLLCLBK void ovcExit(VESSEL* vessel) { delete static_cast<CockpitProbe*>(vessel); }
