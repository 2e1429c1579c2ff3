/*
 * Walks the descriptor tables and creates one aerodynamic element on the vessel for each entry, in
 * table order, writing the new handle back where the entry has a place for it.
 */
#include "spaceplane/AeroTables.h"

namespace spaceplane {

void CreateAirfoils(VESSEL& v, const AirfoilSpec* specs, size_t count, void* context) {
    for (size_t i = 0; i < count; i++) {
        const AirfoilSpec& a = specs[i];
        AIRFOILHANDLE h = v.CreateAirfoil3(a.align, a.ref, a.func, context, a.c, a.S, a.A);
        if (a.handle) *a.handle = h;
    }
}

void CreateControlSurfaces(VESSEL& v, const ControlSurfaceSpec* specs, size_t count) {
    for (size_t i = 0; i < count; i++) {
        const ControlSurfaceSpec& s = specs[i];
        // The pointer also selects the host call: without it the entry's anim value is ignored.
        if (s.handle)
            *s.handle = v.CreateControlSurface2(s.type, s.area, s.dCl, s.ref, s.axis, s.anim);
        else
            v.CreateControlSurface(s.type, s.area, s.dCl, s.ref, s.axis);
    }
}

void CreateDragElements(VESSEL& v, const DragSpec* specs, size_t count) {
    for (size_t i = 0; i < count; i++) v.CreateVariableDragElement(specs[i].variable, specs[i].factor, specs[i].ref);
}

}  // namespace spaceplane
