// The Skivra module: entry points, the vessel's construction and the host
// callbacks, each handed to the subsystems.
// The simulator's SDK defines the module's build-date export (ModuleDate)
// in the one source of the module that defines ORBITER_MODULE first.
#define ORBITER_MODULE
#include "skivra/Skivra.h"

#include "kit/HostCalls.h"
#include "spaceplane/ModuleEntry.h"
#include "spaceplane/Text.h"

Skivra::Skivra(OBJHANDLE hVessel, int flightmodel)
    : VESSEL2(hVessel, flightmodel),
      gear(*this),
      bay(*this),
      engines(*this),
      cabinAir(*this),
      lights(*this),
      surfaces(*this),
      hull(*this),
      modes(*this),
      crew(*this),
      cargo(*this),
      cockpit(*this) {
    // The host calls clbkSetClassCaps only after the animations exist.
    anim.Create(*this);
}

void Skivra::RecordReynolds(double reynolds) { hull.RecordReynolds(reynolds); }

// The physical definition, handed to the host in a fixed order that fixes
// the host's beacon, thruster, group and mesh indices.
void Skivra::clbkSetClassCaps(FILEHANDLE) {
    SetSize(18.5);
    SetEmptyMass(kEmptyMass);
    SetMaxWheelbrakeForce(200000);
    SetGravityGradientDamping(100);
    SetRotDrag(_V(2.5, 2.5, 2.5));
    SetPMI(_V(48.35, 50.51, 3.71));
    SetTrimScale(0.05);
    SetCameraOffset(_V(0, 1, 5.9));
    SetDockParams(_V(0, 1.63, 0), _V(0, 1, 0), _V(0, 0, -1));
    gear.SetClassCaps();
    bay.SetClassCaps();
    lights.SetClassCaps();
    engines.SetClassCaps();
    surfaces.SetClassCaps();

    mainMesh = oapiLoadMeshGlobal("Orlaq\\Skivra");
    UINT mesh = AddMesh(mainMesh);
    SetMeshVisibilityMode(mesh, MESHVIS_EXTERNAL);
    vcMesh = oapiLoadMeshGlobal("Orlaq\\SkivraVC");
    mesh = AddMesh(vcMesh);
    SetMeshVisibilityMode(mesh, MESHVIS_VC);

    crew.SetClassCaps();
    cargo.SetClassCaps();
    SetUpMessages();
}

void Skivra::clbkSaveState(FILEHANDLE scn) {
    VESSEL2::clbkSaveState(scn);
    for (spaceplane::Subsystem* p : parts_) p->SaveState(scn);
}

// Each line goes to the first subsystem that takes it; the host parses the
// rest as its own.
void Skivra::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    char* line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) {
        if (!line) continue;
        bool taken = false;
        for (spaceplane::Subsystem* p : readers_) {
            if (p->ParseScenarioLine(line)) {
                taken = true;
                break;
            }
        }
        if (!taken) ParseScenarioLineEx(line, status);
    }
}

// Bringing the vessel into line with its scenario once every vessel exists.
void Skivra::clbkPostCreation() {
    gear.PlaceTouchdownPoints();
    bay.PostCreation();
    gear.ShowPosition();
    bay.ShowPosition();
    lights.PostCreation();
    bay.ShowLever();
    gear.ShowLever();
    engines.ShowThrottle();
    modes.PostCreation();
    engines.PostCreation();
}

void Skivra::clbkPreStep(double simt, double simdt, double mjd) {
    for (spaceplane::Subsystem* p : parts_) p->PreStep(simt, simdt, mjd);
}

// The order matters: the status line shows what the steps before it wrote,
// the cargo notice may replace it, random failures draw in this order, and
// the vertical speed recorded last is the next step's touchdown speed.
void Skivra::clbkPostStep(double simt, double simdt, double) {
    surfaces.UpdateSpeedBrakeSurfaces();
    gear.UpdateNoseWheelIndicator();
    cabinAir.Use(simdt);
    crew.PollActionArea();
    cargo.FollowBay();
    crew.UpdateAirlock();
    bay.ExpireJettisonArming(simt);
    gear.Move(simdt);
    bay.Move(simdt);
    engines.UpdateThrottleLever();
    modes.UpdateSelectors();
    engines.UpdateSelector();
    cockpit.UpdateModeLights();
    hull.CheckStructuralLoads();
    hull.CheckHeatDamage();
    hull.HideDamagedGroups();
    hull.UpdateWarningLights();
    gear.CheckOverload();
    gear.CheckCollapse();
    hull.UpdateTemperatures(simdt);
    bay.UpdatePayloadMass();
    crew.AnnounceArrivals();
    hull.CheckCrash();
    ShowStatusLine();
    crew.CheckCaptainAboard();
    cargo.ShowAddOnNotice();
    crew.PollDialog();
    hull.RecordVerticalSpeed();
}

void Skivra::clbkVisualCreated(VISHANDLE vis, int) { cargo.OnVisualCreated(vis); }

void Skivra::clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hDC) {
    VESSEL2::clbkDrawHUD(mode, hps, hDC);
    cockpit.DrawHud(hps, hDC);
}

// The payload lamp's images are made before the cockpit registers its areas.
bool Skivra::clbkLoadVC(int id) {
    for (spaceplane::Subsystem* p : parts_) p->LoadVC(id);
    return SkivraCockpit::HasPosition(id);
}

bool Skivra::clbkVCMouseEvent(int id, int event, VECTOR3& p) {
    for (spaceplane::Subsystem* s : parts_)
        if (s->VCMouseEvent(id, event, p)) return true;
    return false;
}

bool Skivra::clbkVCRedrawEvent(int id, int event, SURFHANDLE surf) {
    for (spaceplane::Subsystem* s : parts_)
        if (s->VCRedrawEvent(id, event, surf)) return true;
    return false;
}

// --- Messages ------------------------------------------------------------------

char* Skivra::StatusLine() { return statusLine; }

char* Skivra::CrewMessage() {
    crewMessageTimer = kMessageTime;
    return crewMessage;
}

char* Skivra::CargoMessage() {
    cargoMessageTimer = kMessageTime;
    return cargoMessage;
}

void Skivra::SetUpMessages() {
    crewMessageTimer = 0;
    statusLine[0] = '\0';
    spaceplane::CopyText(CrewMessage(), kCrewMessageSize, "Welcome aboard !");
    CargoMessage()[0] = '\0';
}

void Skivra::ShowStatusLine() {
    if (GetHandle() == oapiGetFocusObject()) spaceplane::CopyText(oapiDebugString(), kit::kStatusLineSize, statusLine);
}

DLLCLBK void InitModule(HINSTANCE hModule) { spaceplane::InitModule(hModule); }

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) {
    return spaceplane::NewVessel<Skivra>(hvessel, flightmodel);
}

DLLCLBK void ovcExit(VESSEL* vessel) { spaceplane::DeleteVessel<Skivra>(vessel); }
