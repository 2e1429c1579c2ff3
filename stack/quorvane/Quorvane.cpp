// The Quorvane module: entry points and the vessel's physical definition.
// It exports no build date, so it does not define ORBITER_MODULE; its build
// links the SDK library's module entry by name instead.
#include "stack/quorvane/Quorvane.h"

#include <new>

namespace {

// The point by which the payload hangs from a parent: "X", the carriers'
// payload point.
constexpr char kParentPointId[] = "X";

}  // namespace

Quorvane::Quorvane(OBJHANDLE hVessel, int flightmodel) : VESSEL2(hVessel, flightmodel) {}

void Quorvane::clbkSetClassCaps(FILEHANDLE) {
    SetSize(3.1);
    SetEmptyMass(500);
    SetCW(0.3, 0.3, 0.6, 0.9);
    SetWingAspect(0.7);
    SetWingEffectiveness(2.5);
    SetCrossSections(_V(7.49, 7.49, 5.9));
    SetRotDrag(_V(0.6, 0.6, 0.35));
    SetPMI(_V(2.28, 2.31, 0.79));
    SetCameraOffset(_V(0, 0, 0));
    SetTouchdownPoints(_V(-1.5, 1.5, -0.95), _V(1.5, 1.5, -0.95), _V(0, -1.5, -0.95));
    CreateAttachment(true, _V(0, 0.5, -0.85), _V(0, 0, -1), _V(0, 1, 0), kParentPointId, false);

    // The hull outside, the interior from the cockpit view.
    const struct {
        const char* name;
        WORD visibility;
    } meshes[] = {{"Orlaq\\Quorvane_main", MESHVIS_EXTERNAL}, {"Orlaq\\Quorvane_int", MESHVIS_COCKPIT}};
    for (const auto& m : meshes) {
        UINT idx = AddMesh(oapiLoadMeshGlobal(m.name));
        SetMeshVisibilityMode(idx, m.visibility);
    }
}

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) {
    return new (std::nothrow) Quorvane(hvessel, flightmodel);
}

DLLCLBK void ovcExit(VESSEL* vessel) {
    if (!vessel) return;
    delete static_cast<Quorvane*>(vessel);
}
