// Loading a cargo into a slot, the mass bookkeeping and the cargo meshes.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "CargoConfig.h"
#include "CargoText.h"
#include "UcgoCargo.h"
#include "kit/HostFiles.h"

namespace {
bool Counted(const CargoSlot& s) { return s.declared && s.full && s.mass > 0 && s.mass < 10000; }
}  // namespace

void UcgoCargo::RecountMass() {
    cargoMass = 0;
    loadedCount = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        if (!Counted(slots[i])) continue;
        cargoMass += slots[i].mass;
        ++loadedCount;
    }
}

double UcgoCargo::CountedMassExcept(int slot) const {
    double sum = 0;
    for (int i = 0; i < kSlotCount; ++i)
        if (i != slot && Counted(slots[i])) sum += slots[i].mass;
    return sum;
}

void UcgoCargo::SetVesselMass() const {
    if (applyMass == 1 && vessel) vessel->SetEmptyMass(ownMass + cargoMass);
}

void UcgoCargo::RederiveOwnMass() {
    double empty = vessel->GetEmptyMass();
    if (ownMass + cargoMass != empty) ownMass = empty - cargoMass;
}

void UcgoCargo::ApplyCargoMass() {
    if (!installed || !vessel) return;
    ownMass = vessel->GetEmptyMass();
    if (!massCounted) RecountMass();
    massCounted = true;
    SetVesselMass();
}

void UcgoCargo::EmptySlot(int slot) {
    CargoSlot& s = slots[slot];
    s.full = 0;
    s.mass = 0;
    s.description[0] = 0;
    s.configName[0] = 0;
    s.forceName[0] = 0;
}

void UcgoCargo::FreeSlotMesh(int slot) {
    if (slotMeshes[slot]) oapiDeleteMesh(slotMeshes[slot]);
    slotMeshes[slot] = nullptr;
}

UcgoCargo::~UcgoCargo() {
    for (int i = 0; i < kSlotCount; ++i) FreeSlotMesh(i);
}

void UcgoCargo::UnloadSlot(int slot) {
    if (!slots[slot].full || !vessel) return;
    RederiveOwnMass();
    vessel->DelMesh(kFirstCargoMesh + (UINT)slot);
    FreeSlotMesh(slot);
    EmptySlot(slot);
    RecountMass();
    SetVesselMass();
}

int UcgoCargo::LoadCargoInSlot(const char* name, int slot) { return LoadCargoAs(name, slot, -1); }

int UcgoCargo::LoadCargoAs(const char* name, int slot, double adoptMass) {
    SlotsChange change(*this);
    if (!installed || slot < 0 || slot >= kSlotCount || !vessel || !vesselHandle || !slots[slot].declared)
        return kCargoNone;
    RederiveOwnMass();

    // A vessel class name "UCGO\Cargos\<name>" names the file <name>.
    const char* given = name ? name : "";
    const char* prefix = ucgo::FindNoCase(given, "UCGO\\Cargos\\");
    if (prefix) given = prefix + std::strlen("UCGO\\Cargos\\");
    char cargoName[99];
    ucgo::CopyText(cargoName, sizeof(cargoName), given);
    if (std::strcmp(cargoName, "none") == 0) return kCargoNone;

    // Names come from scenario lines and vessel class names: one that would
    // lead out of the cargo folder counts as missing.
    char path[MAX_PATH];
    if (!ucgo::CargoFilePath(cargoName, path, sizeof(path))) return kCargoNone;
    // A name the scenario line cannot carry would be lost on reload.
    if (!ucgo::FitsCargoLine(cargoName)) return kCargoNone;
    FILE* f = kit::OpenHostFile(path, "r");
    if (!f) return kCargoNone;
    ucgo::CargoConfig cfg;
    ucgo::ParseCargoConfig(f, cfg);
    std::fclose(f);
    if ((cfg.bits & ucgo::kAllRequired) != ucgo::kAllRequired) return kCargoBadConfig;
    if (!(cfg.mass >= 0 && cfg.mass <= 10000)) return kCargoTooHeavy;
    const double mass = adoptMass >= 0 ? adoptMass : cfg.mass;
    if (CountedMassExcept(slot) + mass > maxCargoMass) return kCargoTooHeavy;

    MESHHANDLE mesh = oapiLoadMesh(cfg.meshName);
    if (!mesh) return kCargoBadConfig;
    CargoSlot& s = slots[slot];
    UINT meshIndex = kFirstCargoMesh + (UINT)slot;
    vessel->InsertMesh(mesh, meshIndex, &s.position);
    vessel->SetMeshVisibilityMode(meshIndex, (WORD)s.meshVisibility);
    // A cargo loaded over another replaces its mesh, which nothing shows now.
    FreeSlotMesh(slot);
    slotMeshes[slot] = mesh;

    s.full = 1;
    ucgo::CopyText(s.description, sizeof(s.description), cfg.description);
    ucgo::CopyText(s.forceName, sizeof(s.forceName), cfg.forceName);
    s.mass = mass;
    // The configuration name is the file's name without ".cfg": it finds
    // the same file again on reload, and the cargo's class on release, also
    // when the name holds other dots ("TestTwin.v2").
    size_t nameLength = std::strlen(cargoName);
    if (nameLength >= 4 && ucgo::FindNoCase(cargoName + nameLength - 4, ".cfg")) nameLength -= 4;
    ucgo::CopyText(s.configName, sizeof(s.configName), cargoName, nameLength);
    cargoMass += s.mass;
    loadedCount += 1;

    TurnSlotMesh(slot, nullptr);
    RecountMass();
    SetVesselMass();
    return kCargoDone;
}

void UcgoCargo::TurnSlotMesh(int slot, VISHANDLE vis) const {
    const CargoSlot& s = slots[slot];
    if (!s.declared || !s.full || !vessel) return;
    if (!vis) {
        VISHANDLE* own = oapiObjectVisualPtr(vesselHandle);
        if (!own || !*own) return;
        vis = *own;
    }
    static const VECTOR3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double turns[3] = {s.rotation.x, s.rotation.y, s.rotation.z};
    for (int a = 0; a < 3; ++a) {
        double degrees = turns[a];
        if (degrees == 0) continue;
        double radians = degrees * PI / 180.0;
        if (!(std::fabs(radians) < FLT_MAX)) continue;  // no float can hold it
        MESHGROUP_TRANSFORM mt;
        std::memset(&mt, 0, sizeof(mt));
        mt.transform = MESHGROUP_TRANSFORM::ROTATE;
        mt.nmesh = (int)(kFirstCargoMesh + slot);
        mt.ngrp = -1;
        mt.P.rotparam.ref = _V(0, 0, 0);
        mt.P.rotparam.axis = axes[a];
        mt.P.rotparam.angle = (float)radians;
        vessel->MeshgroupTransform(vis, mt);
    }
}

void UcgoCargo::OnVisualCreated(VISHANDLE vis) {
    if (!installed || !vis) return;
    for (int i = 0; i < kSlotCount; ++i) TurnSlotMesh(i, vis);
}
