// The Dovrane module: entry points, the vessel's construction and the host
// callbacks, each a walk over the subsystems.
// The simulator's SDK defines the module's build-date export (ModuleDate)
// in the one source of the module that defines ORBITER_MODULE first.
#define ORBITER_MODULE
#include "dovrane/Dovrane.h"

#include "spaceplane/ModuleEntry.h"

// The host calls clbkSetClassCaps only after the animations exist: every
// subsystem's exterior animations, then every one's in the cockpit.
Dovrane::Dovrane(OBJHANDLE hVessel, int flightmodel) : VESSEL2(hVessel, flightmodel) {
    for (DovraneSubsystem* p : subsystems_) p->DefineAnimations();
    for (DovraneSubsystem* p : subsystems_) p->DefineCockpitAnimations();
}

DovraneSurfaces& Dovrane::Surfaces() { return surfaces_; }
DovraneEngines& Dovrane::Engines() { return engines_; }
DovraneGear& Dovrane::Gear() { return gear_; }
DovranePayload& Dovrane::Payload() { return payload_; }
DovraneWings& Dovrane::Wings() { return wings_; }
DovraneTrim& Dovrane::Trim() { return trim_; }
DovraneHud& Dovrane::Hud() { return hud_; }
DovraneDamage& Dovrane::Damage() { return damage_; }
DovraneThermal& Dovrane::Thermal() { return thermal_; }
DovraneLights& Dovrane::Lights() { return lights_; }
DovraneLiftReference& Dovrane::LiftReference() { return liftReference_; }
DovraneCrew& Dovrane::Crew() { return crew_; }
DovraneInstruments& Dovrane::Instruments() { return instruments_; }
DovraneCockpit& Dovrane::Cockpit() { return cockpit_; }
MESHHANDLE Dovrane::CockpitMesh() const { return vcMesh_; }

// The vessel's general parameters and meshes; then each subsystem's share.
void Dovrane::clbkSetClassCaps(FILEHANDLE) {
    SetSize(30);
    SetEmptyMass(kEmptyMass);
    SetCrossSections(_V(184.83, 642.26, 35.1));
    SetRotDrag(_V(1.5, 1.5, 1));
    SetPMI(_V(198.32, 210.9, 17.34));
    SetTrimScale(0.05);
    SetCameraOffset(_V(-0.432, 2.062, 27.25));
    SetDockParams(_V(0, 0, 0), _V(0, 1, 0), _V(0, 0, -1));

    mainMesh_ = oapiLoadMeshGlobal("Orlaq\\dovrane");
    SetMeshVisibilityMode(AddMesh(mainMesh_), MESHVIS_EXTERNAL);
    vcMesh_ = oapiLoadMeshGlobal("Orlaq\\dovraneVC");
    SetMeshVisibilityMode(AddMesh(vcMesh_), MESHVIS_VC);

    for (DovraneSubsystem* p : subsystems_) p->SetClassCaps();
}

void Dovrane::clbkSaveState(FILEHANDLE scn) {
    VESSEL2::clbkSaveState(scn);
    for (DovraneSubsystem* p : subsystems_) p->SaveState(scn);
}

// A line no subsystem takes is the host's. A line whose numbers cannot be
// read, or are out of range, leaves the values it names as they were; the
// first line that reaches the crew replaces the default crew.
void Dovrane::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    char* line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) {
        if (!line) continue;
        bool taken = false;
        for (DovraneSubsystem* p : subsystems_)
            if ((taken = p->ParseScenarioLine(line))) break;
        if (!taken) ParseScenarioLineEx(line, status);
    }
}

void Dovrane::clbkPostCreation() {
    for (DovraneSubsystem* p : subsystems_) p->PostCreation();
}

void Dovrane::clbkPreStep(double simt, double simdt, double mjd) {
    for (DovraneSubsystem* p : subsystems_) p->PreStep(simt, simdt, mjd);
}

void Dovrane::clbkPostStep(double simt, double simdt, double mjd) {
    for (DovraneSubsystem* p : subsystems_) p->PostStep(simt, simdt, mjd);
}

void Dovrane::clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hDC) {
    VESSEL2::clbkDrawHUD(mode, hps, hDC);
    hud_.Draw(hps, hDC);
}

// The panel images are loaded before the areas that show them register.
bool Dovrane::clbkLoadVC(int id) {
    if (!DovraneCockpit::HasSeat(id)) return false;
    for (DovraneSubsystem* p : subsystems_) p->LoadVC(id);
    return true;
}

bool Dovrane::clbkVCMouseEvent(int id, int event, VECTOR3& p) {
    for (DovraneSubsystem* part : subsystems_)
        if (part->VCMouseEvent(id, event, p)) return true;
    return false;
}

// An area without a texture to paint is not painted.
bool Dovrane::clbkVCRedrawEvent(int id, int event, SURFHANDLE surf) {
    if (!surf) return false;
    for (DovraneSubsystem* p : subsystems_)
        if (p->VCRedrawEvent(id, event, surf)) return true;
    return false;
}

DLLCLBK void InitModule(HINSTANCE hModule) { spaceplane::InitModule(hModule); }

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) {
    return spaceplane::NewVessel<Dovrane>(hvessel, flightmodel);
}

DLLCLBK void ovcExit(VESSEL* vessel) { spaceplane::DeleteVessel<Dovrane>(vessel); }
