// Taking a nearby cargo vessel into a slot and releasing it again, dropped
// beside the vessel on the ground or pushed out of the slot in flight.
#include <cmath>
#include <cstring>

#include "CargoText.h"
#include "UcgoCargo.h"
#include "kit/Rotations.h"

namespace {
// Ground contact: the vessel is below twice its centre-of-gravity height.
bool OnGround(const VESSEL* v) { return v->GetAltitude() < 2 * v->GetCOG_elev(); }
}  // namespace

bool UcgoCargo::FindNearestCargo(OBJHANDLE& found, char* className, int classSize, double& mass) const {
    found = nullptr;
    double best = 10000;
    VECTOR3 ownGlobal;
    vessel->GetGlobalPos(ownGlobal);
    VECTOR3 ownLocal;
    vessel->Global2Local(ownGlobal, ownLocal);
    DWORD count = oapiGetVesselCount();
    for (DWORD i = 0; i < count; ++i) {
        OBJHANDLE h = oapiGetVesselByIndex((int)i);
        if (!h || h == vesselHandle) continue;
        VESSEL* other = oapiGetVesselInterface(h);
        if (!other) continue;
        const char* cls = other->GetClassName();
        if (!cls) continue;

        // A cargo hangs by its "UCGOCG" point; one hanging on anything is taken.
        bool grabPoint = false, attached = false;
        DWORD points = other->AttachmentCount(true);
        for (DWORD j = 0; j < points; ++j) {
            ATTACHMENTHANDLE ah = other->GetAttachmentHandle(true, j);
            if (!ah) continue;
            if (other->GetAttachmentStatus(ah)) attached = true;
            const char* id = other->GetAttachmentId(ah);
            if (id && std::strcmp(id, "UCGOCG") == 0) grabPoint = true;
        }
        if (attached || !grabPoint) continue;

        VECTOR3 global, local;
        oapiGetGlobalPos(h, &global);
        vessel->Global2Local(global, local);
        double d = length(local - ownLocal);
        if (d > grappleDistance || d > best) continue;
        DWORD mode = other->GetADCtrlMode();
        if ((mode & 16) && (mode & 8)) continue;
        best = d;
        found = h;
        ucgo::CopyText(className, (size_t)classSize, cls);
        mass = other->GetMass();
    }
    return found != nullptr;
}

int UcgoCargo::GrappleCargo(int slot) {
    SlotsChange change(*this);
    if (!installed) return kCargoBadConfig;
    if (slot < kAnySlot || slot >= kSlotCount || !vessel || !vesselHandle) return kCargoBadConfig;
    if (slot == kAnySlot) {
        slot = FirstSlot(false);
        if (slot < 0) return kCargoNoFreeSlot;
    }
    CargoSlot& s = slots[slot];
    if (!s.declared) return kCargoBadConfig;
    if (s.full) return kCargoSlotFull;
    if (s.doorOpen != 1) return kCargoDoorClosed;

    OBJHANDLE cargo = nullptr;
    char className[256];
    double actualMass = 0;
    if (!FindNearestCargo(cargo, className, sizeof(className), actualMass)) return kCargoNone;
    // The vessel may weigh more or less than its file says: the slot takes
    // its mass, and the limit is checked with that.
    int result = LoadCargoAs(className, slot, actualMass);
    if (result == kCargoDone) oapiDeleteVessel(cargo);
    return result;
}

void UcgoCargo::MakeReleaseName(int slot, char* name, int size) const {
    const char* prefix = slots[slot].forceName[0] ? slots[slot].forceName : "CARG";
    for (int n = 1; n <= 399; ++n) {
        std::snprintf(name, (size_t)size, "%s%02i", prefix, n);
        if (!oapiGetObjectByName(name)) return;
    }
    std::snprintf(name, (size_t)size, "%s%02i", prefix, 399);
}

bool UcgoCargo::ReleaseOnGround(int slot, const char* name, const char* className) {
    CargoSlot& s = slots[slot];
    VESSELSTATUS2 vs;
    std::memset(&vs, 0, sizeof(vs));
    vs.version = 2;
    vessel->GetStatusEx(&vs);
    OBJHANDLE body = vs.rbody;

    // Direction from the body's centre to the drop point, in the body's frame.
    VECTOR3 rel, drop;
    vessel->GetRelativePos(body, rel);
    vessel->Local2Rel(s.groundRelease, drop);
    VECTOR3 v = rel + drop * 720.0;
    MATRIX3 bodyRot = identity();
    oapiGetRotationMatrix(body, &bodyRot);
    v = tmul(bodyRot, v);
    double r = length(v);
    if (!(r > 0)) return false;

    vs.surf_lng = std::atan2(v.z, v.x);
    vs.surf_lat = std::asin(v.y / r);
    vs.status = 1;
    // The new cargo takes nothing of the vessel's propellant, thrusters or docks.
    vs.flag = 0;
    vs.nfuel = 0;
    vs.fuel = nullptr;
    vs.nthruster = 0;
    vs.thruster = nullptr;
    vs.ndockinfo = 0;
    vs.dockinfo = nullptr;
    // A cargo the host cannot create stays aboard, as in flight.
    OBJHANDLE h = oapiCreateVesselEx(name, className, &vs);
    if (!h) return false;

    // The sums are counted afresh: a cargo that was never counted (10 t)
    // takes nothing off.
    double mass = s.mass;
    UnloadSlot(slot);
    VESSEL* cargo = oapiGetVesselInterface(h);
    if (cargo) cargo->SetEmptyMass(mass);
    return true;
}

bool UcgoCargo::ReleaseInFlight(int slot, const char* name, const char* className) {
    CargoSlot& s = slots[slot];
    VESSELSTATUS vs;
    std::memset(&vs, 0, sizeof(vs));
    vessel->GetStatus(vs);
    vessel->Local2Rel(s.position, vs.rpos);
    OBJHANDLE h = oapiCreateVessel(name, className, vs);
    if (!h) return false;

    double mass = s.mass;
    VESSEL* cargo = oapiGetVesselInterface(h);
    if (cargo) {
        MATRIX3 R;
        cargo->GetRotationMatrix(R);
        R = mul(R, kit::RotationX(-(s.rotation.x * PI / 180.0)));
        R = mul(R, kit::RotationY(-(s.rotation.y * PI / 180.0)));
        R = mul(R, kit::RotationZ(-(s.rotation.z * PI / 180.0)));
        cargo->SetRotationMatrix(R);
        cargo->SetEmptyMass(mass);
        cargo->AddForce(_V(0, 200 * releaseSpeed * cargo->GetMass(), 0), _V(0, 0, 0));
    }
    UnloadSlot(slot);
    return true;
}

int UcgoCargo::ReleaseCargo(int slot) {
    SlotsChange change(*this);
    if (slot < kAnySlot || slot >= kSlotCount || !installed || !vessel || !vesselHandle) return 0;
    RederiveOwnMass();
    if (slot == kAnySlot) {
        slot = FirstSlot(true);
        if (slot < 0) return 0;
    }
    const CargoSlot& s = slots[slot];
    if (!s.declared || !s.full || s.doorOpen != 1) return 0;

    char name[32];
    MakeReleaseName(slot, name, sizeof(name));
    char className[128];
    std::snprintf(className, sizeof(className), "UCGO\\Cargos\\%s", s.configName);
    bool released = OnGround(vessel) ? ReleaseOnGround(slot, name, className) : ReleaseInFlight(slot, name, className);
    return released ? 1 : 0;
}
