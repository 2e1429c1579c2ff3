// Descriptor tables of a spaceplane's aerodynamics: airfoils, control
// surfaces and variable drag elements, each created by walking its table.
// A table entry names where the new handle goes (null: kept by the host
// only).
#pragma once

#include <cstddef>

#include "Orbitersdk.h"

namespace spaceplane {

struct AirfoilSpec {
    AIRFOILHANDLE* handle;
    AIRFOIL_ORIENTATION align;
    VECTOR3 ref;
    AirfoilCoeffFuncEx func;
    double c, S, A;
};

// A surface with a handle moves its animation; one without has none.
struct ControlSurfaceSpec {
    CTRLSURFHANDLE* handle;
    AIRCTRL_TYPE type;
    double area, dCl;
    VECTOR3 ref;
    int axis;
    UINT anim;
};

// The host reads the variable every step as the element's drag factor.
struct DragSpec {
    double* variable;
    double factor;
    VECTOR3 ref;
};

// Each airfoil's coefficient function gets context back.
void CreateAirfoils(VESSEL& v, const AirfoilSpec* specs, size_t count, void* context);
void CreateControlSurfaces(VESSEL& v, const ControlSurfaceSpec* specs, size_t count);
void CreateDragElements(VESSEL& v, const DragSpec* specs, size_t count);

template <size_t N>
void CreateAirfoils(VESSEL& v, const AirfoilSpec (&specs)[N], void* context) {
    CreateAirfoils(v, specs, N, context);
}
template <size_t N>
void CreateControlSurfaces(VESSEL& v, const ControlSurfaceSpec (&specs)[N]) {
    CreateControlSurfaces(v, specs, N);
}
template <size_t N>
void CreateDragElements(VESSEL& v, const DragSpec (&specs)[N]) {
    CreateDragElements(v, specs, N);
}

}  // namespace spaceplane
