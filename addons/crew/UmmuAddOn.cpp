// Stand-in for the crew add-on's run-time module: it owns the action-area
// table that client vessels fill, and activates areas for them, either on
// request (tests, scripts) or when a member on EVA asks for the areas
// around him.
#include "Orbitersdk.h"
#include "UmmuActionTable.h"

namespace {

ummu::AreaTable gTable;

// The vessel whose 32-bit handle is h32, or null.
OBJHANDLE VesselOf(int32_t h32) {
    const DWORD n = oapiGetVesselCount();
    for (DWORD i = 0; i < n; ++i) {
        OBJHANDLE h = oapiGetVesselByIndex(static_cast<int>(i));
        if (h && ummu::Handle32(h) == h32) return h;
    }
    return nullptr;
}

void Activate(ummu::AreaEntry& e) {
    ++e.activations;
    gTable.lastVessel = e.owner;
    gTable.lastId = e.id;
}

}  // namespace

// The table's address, as the client vessels look it up.
DLLCLBK void* GetActionStructureAdress() { return &gTable; }

// Activates area id of the vessel owner. 1 done; 0 no such area declared.
DLLCLBK int UMmuActivateArea(OBJHANDLE owner, int id) {
    if (!owner) return 0;
    const int32_t h32 = ummu::Handle32(owner);
    for (ummu::AreaEntry& e : gTable.entries) {
        if (e.inUse == 1 && e.owner == h32 && e.id == id) {
            Activate(e);
            return 1;
        }
    }
    return 0;
}

// Activates the first declared area whose sphere holds the figure's
// position. Returns its id, or -1 when the figure is in none.
DLLCLBK int UMmuActivateNear(OBJHANDLE figure) {
    if (!figure) return -1;
    VECTOR3 figGlobal;
    oapiGetGlobalPos(figure, &figGlobal);
    for (ummu::AreaEntry& e : gTable.entries) {
        if (e.inUse != 1) continue;
        OBJHANDLE owner = VesselOf(e.owner);
        VESSEL* v = owner && owner != figure ? oapiGetVesselInterface(owner) : nullptr;
        if (!v) continue;
        VECTOR3 local;
        v->Global2Local(figGlobal, local);
        if (dist(local, _V(e.x, e.y, e.z)) <= e.radius) {
            Activate(e);
            return e.id;
        }
    }
    return -1;
}

// Forgets every area (a fresh simulation session).
DLLCLBK void UMmuResetAreas() { std::memset(&gTable, 0, sizeof(gTable)); }
