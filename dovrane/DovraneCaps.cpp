// The Dovrane's physical definition, handed to the host in a fixed order that
// fixes the host's thruster, airfoil, beacon and mesh indices.
#include "dovrane/Dovrane.h"

void Dovrane::clbkSetClassCaps(FILEHANDLE) {
    // General parameters, docking port, touchdown points
    SetSize(30);
    SetEmptyMass(kEmptyMass);
    SetCrossSections(_V(184.83, 642.26, 35.1));
    SetRotDrag(_V(1.5, 1.5, 1));
    SetPMI(_V(198.32, 210.9, 17.34));
    SetTrimScale(0.05);
    SetCameraOffset(_V(-0.432, 2.062, 27.25));
    SetDockParams(_V(0, 0, 0), _V(0, 1, 0), _V(0, 0, -1));
    gear_.SetClassCaps();

    payload_.SetClassCaps();

    engines_.SetClassCaps();
    surfaces_.SetClassCaps();

    mainMesh = oapiLoadMeshGlobal("Orlaq\\dovrane");
    UINT mesh = AddMesh(mainMesh);
    SetMeshVisibilityMode(mesh, MESHVIS_EXTERNAL);
    vcMesh = oapiLoadMeshGlobal("Orlaq\\dovraneVC");
    mesh = AddMesh(vcMesh);
    SetMeshVisibilityMode(mesh, MESHVIS_VC);

    lights_.SetClassCaps();
    crew_.SetClassCaps();
}
