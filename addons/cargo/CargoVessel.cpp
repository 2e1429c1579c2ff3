// Stand-in for the cargo add-on's vessel module: one module for every cargo
// class "UCGO\Cargos\<name>". The class file gives the cargo's mass, size,
// mesh and its "UCGOCG" grab point, by which a vessel can take it.
#include <cstdio>
#include <cstring>

#include "Orbitersdk.h"
#include "kit/HostCalls.h"

namespace {

const char kGrabPointId[] = "UCGOCG";

class CargoVessel final : public VESSEL2 {
public:
    CargoVessel(OBJHANDLE hVessel, int flightModel) : VESSEL2(hVessel, flightModel) {}

    void clbkSetClassCaps(FILEHANDLE cfg) override {
        double mass = 100;
        if (!kit::ReadItemFloat(cfg, "Mass", mass) || !(mass > 0 && mass <= 1e6)) mass = 100;
        double size = 1;
        if (!kit::ReadItemFloat(cfg, "Size", size) || !(size > 0 && size < 1e3)) size = 1;
        SetSize(size);
        SetEmptyMass(mass);
        SetPMI(_V(size * size / 6, size * size / 6, size * size / 6));
        SetCrossSections(_V(size * size, size * size, size * size));
        SetRotDrag(_V(0.5, 0.5, 0.5));

        // The cargo rests on the lowest point of its mesh.
        double bottom = -size / 2;
        char line[256] = {0};
        char meshName[256] = {0};
        if (kit::ReadItemString(cfg, "MeshName", line) && std::sscanf(line, "%255s", meshName) == 1) {
            MESHHANDLE mesh = oapiLoadMeshGlobal(meshName);
            if (mesh) {
                AddMesh(mesh);
                bool any = false;
                double low = 0;
                for (DWORD g = 0; g < oapiMeshGroupCount(mesh); ++g) {
                    const MESHGROUP* grp = oapiMeshGroup(mesh, g);
                    if (!grp || !grp->Vtx) continue;
                    for (DWORD i = 0; i < grp->nVtx; ++i) {
                        if (!any || grp->Vtx[i].y < low) low = grp->Vtx[i].y;
                        any = true;
                    }
                }
                if (any) bottom = low;
            }
        }
        SetTouchdownPoints(_V(0, bottom, size / 2), _V(-size / 2, bottom, -size / 2), _V(size / 2, bottom, -size / 2));
        SetSurfaceFrictionCoeff(0.5, 0.5);

        // "ParentAttachment = UCGOCG px py pz dx dy dz rx ry rz"
        VECTOR3 pos = _V(0, -bottom, 0), dir = _V(0, 1, 0), rot = _V(0, 0, 1);
        line[0] = 0;
        if (kit::ReadItemString(cfg, "ParentAttachment", line)) {
            char id[16] = {0};
            VECTOR3 p, d, r;
            if (std::sscanf(line, "%15s %lf %lf %lf %lf %lf %lf %lf %lf %lf", id, &p.x, &p.y, &p.z, &d.x, &d.y, &d.z,
                            &r.x, &r.y, &r.z) == 10 &&
                std::strcmp(id, kGrabPointId) == 0 && length(d) > 0 && length(r) > 0) {
                pos = p;
                dir = unit(d);
                rot = unit(r);
            }
        }
        CreateAttachment(true, pos, dir, rot, kGrabPointId);
    }
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE hVessel, int flightModel) { return new CargoVessel(hVessel, flightModel); }

DLLCLBK void ovcExit(VESSEL* vessel) { delete static_cast<CargoVessel*>(vessel); }
