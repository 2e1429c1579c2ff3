// The few of the simulator's functions the loader answers by hand: the
// vessel interface's construction and identity, which a module reads back
// and the neutral answer would make meaningless.
#include <string.h>

#include "loader/loader.h"
#include "loader/stub_support.h"

VESSEL::VESSEL(OBJHANDLE hVessel, int fmodel) {
    orlaq_stub::Record("VESSEL::VESSEL", hVessel, fmodel);
    vessel = reinterpret_cast<Vessel*>(hVessel);
    flightmodel = (short)fmodel;
    version = 0;
}

VESSEL2::VESSEL2(OBJHANDLE hVessel, int fmodel) : VESSEL(hVessel, fmodel) {
    orlaq_stub::Record("VESSEL2::VESSEL2", hVessel, fmodel);
    version = 1;
}

const OBJHANDLE VESSEL::GetHandle() const {
    orlaq_stub::Record("VESSEL::GetHandle");
    return reinterpret_cast<OBJHANDLE>(vessel);
}

char* VESSEL::GetName() const {
    static char name[256];
    orlaq_stub::Record("VESSEL::GetName");
    snprintf(name, sizeof name, "%s", orlaq_loader::vesselName);
    return name;
}

char* VESSEL::GetClassName() const {
    static char name[256];
    orlaq_stub::Record("VESSEL::GetClassName");
    snprintf(name, sizeof name, "%s", orlaq_loader::className);
    return name;
}

VESSEL* oapiGetVesselInterface(OBJHANDLE hVessel) {
    orlaq_stub::Record("oapiGetVesselInterface", hVessel);
    return strcmp(orlaq_stub::HandleName(hVessel), "vessel") == 0 ? orlaq_loader::vesselInterface : nullptr;
}

// The loader's vessel is named; any other object has an empty name.
void oapiGetObjectName(OBJHANDLE hObj, char* name, int n) {
    orlaq_stub::Record("oapiGetObjectName", hObj, n);
    if (name && n > 0)
        snprintf(name, (size_t)n, "%s",
                 strcmp(orlaq_stub::HandleName(hObj), "vessel") == 0 ? orlaq_loader::vesselName : "");
}

// --- Calls whose arguments the log writes by what they point to -------------

ANIMATIONCOMPONENT_HANDLE VESSEL::AddAnimationComponent(UINT anim, double state0, double state1,
                                                        MGROUP_TRANSFORM* trans,
                                                        ANIMATIONCOMPONENT_HANDLE parent) const {
    orlaq_stub::Record("VESSEL::AddAnimationComponent", anim, state0, state1, trans ? (long long)trans->mesh : -1LL,
                       parent);
    return orlaq_stub::NewHandle("VESSEL::AddAnimationComponent");
}

// The group's type, then its thrusters as "[i j ...]".
THGROUP_HANDLE VESSEL::CreateThrusterGroup(THRUSTER_HANDLE* th, int nth, THGROUP_TYPE thgt) const {
    char list[4096] = "[";
    for (int i = 0; th && i < nth; i++) {
        size_t used = strlen(list);
        snprintf(list + used, sizeof list - used, "%s%s", i ? " " : "", orlaq_stub::HandleName(th[i]));
    }
    size_t used = strlen(list);
    snprintf(list + used, sizeof list - used, "]");
    orlaq_stub::Record("VESSEL::CreateThrusterGroup", (int)thgt, (const char*)list, nth);
    return orlaq_stub::NewHandle("VESSEL::CreateThrusterGroup");
}

// --- Meshes: a handle named after its mesh ------------------------------------

namespace {

MESHHANDLE MeshHandle(const char* maker, const char* fname) {
    void* h = orlaq_stub::NewHandle(maker);
    if (fname) orlaq_stub::NameHandle(h, fname);
    return h;
}

}  // namespace

MESHHANDLE oapiLoadMesh(const char* fname) {
    orlaq_stub::Record("oapiLoadMesh", fname);
    return MeshHandle("oapiLoadMesh", fname);
}

const MESHHANDLE oapiLoadMeshGlobal(const char* fname) {
    orlaq_stub::Record("oapiLoadMeshGlobal", fname);
    return MeshHandle("oapiLoadMeshGlobal", fname);
}

const MESHHANDLE oapiLoadMeshGlobal(const char* fname, LoadMeshClbkFunc fClbk) {
    orlaq_stub::Record("oapiLoadMeshGlobal", fname, (const void*)fClbk);
    return MeshHandle("oapiLoadMeshGlobal", fname);
}

// --- Beacons: written by their index, as the stand-in writes them ------------

void VESSEL::AddBeacon(BEACONLIGHTSPEC* bs) {
    orlaq_stub::Record("VESSEL::AddBeacon", (int)orlaq_stub::NextIndex("beacon"), (const void*)bs);
}

// --- Attachments: a handle named after its id, as the stand-in writes it ------

ATTACHMENTHANDLE VESSEL::CreateAttachment(bool toparent, const VECTOR3& pos, const VECTOR3& dir, const VECTOR3& rot,
                                          const char* id, bool loose) const {
    orlaq_stub::Record("VESSEL::CreateAttachment", toparent, pos, dir, rot, id, loose);
    void* h = orlaq_stub::NewHandle("VESSEL::CreateAttachment");
    if (id) orlaq_stub::NameHandle(h, id);
    return h;
}

// --- The vessel's empty mass, kept: a module adds to what it reads back ------

namespace {

double emptyMass = 0;

bool IsTheVessel(OBJHANDLE h) { return strcmp(orlaq_stub::HandleName(h), "vessel") == 0; }

}  // namespace

void VESSEL::SetEmptyMass(double m) const {
    orlaq_stub::Record("VESSEL::SetEmptyMass", m);
    emptyMass = m;
}

double VESSEL::GetEmptyMass() const {
    orlaq_stub::Record("VESSEL::GetEmptyMass");
    return emptyMass;
}

// The simulator sets the mass through the vessel's interface (the log shows
// that call too, as the stand-in's does).
void oapiSetEmptyMass(OBJHANDLE hVessel, double mass) {
    orlaq_stub::Record("oapiSetEmptyMass", hVessel, mass);
    if (IsTheVessel(hVessel) && orlaq_loader::vesselInterface) orlaq_loader::vesselInterface->SetEmptyMass(mass);
}

double oapiGetEmptyMass(OBJHANDLE hVessel) {
    orlaq_stub::Record("oapiGetEmptyMass", hVessel);
    return IsTheVessel(hVessel) ? emptyMass : 0;
}

// --- The clock: the loader's own, which it steps the vessel by ----------------

namespace {

double Clock(const char* name, double value) {
    orlaq_stub::Record(name);
    return value;
}

}  // namespace

double oapiGetSimTime() { return Clock("oapiGetSimTime", orlaq_loader::simt); }
double oapiGetSimStep() { return Clock("oapiGetSimStep", orlaq_loader::simdt); }
double oapiGetSimMJD() { return Clock("oapiGetSimMJD", orlaq_loader::mjd); }
// Without time acceleration the system clock runs with the simulation's.
double oapiGetSysTime() { return Clock("oapiGetSysTime", orlaq_loader::simt); }
double oapiGetSysStep() { return Clock("oapiGetSysStep", orlaq_loader::simdt); }
double oapiGetSysMJD() { return Clock("oapiGetSysMJD", orlaq_loader::mjd); }
