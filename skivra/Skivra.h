// The Skivra spaceplane: a crewed lifting body with a payload bay,
// retractable gear, main, OMS and attitude engines.
#pragma once

#include "Orbitersdk.h"
#include "cargo/UcgoCargo.h"
#include "crew/UmmuCrew.h"
#include "skivra/SkivraCockpitAreas.h"
#include "spaceplane/Airfoils.h"
#include "spaceplane/CrewDialog.h"
#include "spaceplane/Lights.h"
#include "spaceplane/ModuleEntry.h"

// Where along the throttle lever the grip was at the previous throttle event,
// shared by every Skivra of the module.
extern double throttleDragY;

// The host's vessel interface has no virtual destructor: ovcExit deletes the
// object as a Skivra, and nothing derives from it.
class Skivra final : public VESSEL2, public spaceplane::ReynoldsRecorder {
public:
    Skivra(OBJHANDLE hVessel, int flightmodel);
    // Releases the cockpit's panel images.
    ~Skivra();
    Skivra(const Skivra&) = delete;
    Skivra& operator=(const Skivra&) = delete;

    // Host callbacks
    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override;
    void clbkPostCreation() override;
    void clbkPreStep(double simt, double simdt, double mjd) override;
    void clbkPostStep(double simt, double simdt, double mjd) override;
    void clbkVisualCreated(VISHANDLE vis, int refcount) override;
    void clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hDC) override;
    int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override;
    bool clbkLoadVC(int id) override;
    bool clbkVCMouseEvent(int id, int event, VECTOR3& p) override;
    bool clbkVCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    void RecordReynolds(double reynolds) override { lastReynolds = reynolds; }

    // Commands
    void IncreaseSpeedBrake();
    void DecreaseSpeedBrake();
    void SetGear(int code);
    void ToggleGear();
    void SetBayDoors(int code);
    void ToggleBayDoors();
    bool RcsModeDown();
    bool RcsModeUp();
    bool EngineModeDown();
    bool EngineModeUp();
    bool AeroModeDown();
    bool AeroModeUp();
    void SetNavLights(bool on);
    void SetBeaconLights(bool on);
    void SetStrobeLights(bool on);
    void AeroTrimForward();
    void AeroTrimAft();
    void JettisonPayload();
    void PressJettisonButton();
    void ReleasePayload();
    void SetGearTouchdown(double gearPos);
    void UpdateThrottleLever();
    void UpdateNavModeLights();
    void UpdateHudModeLights();

    // Crew and cargo requests
    void AddCrewDialog(int step);
    static bool CrewInputCallback(void* id, char* str, void* usrdata);
    void EvaSelectedCrew();
    void SelectNextCrew();
    void SelectPreviousCrew();
    void ToggleAirlock();
    void GrappleSelectedCargo();
    void ReleaseSelectedCargo();
    void AddSelectedCatalogueCargo();
    void NextCatalogueCargo();
    void SelectNextCargoSlot();
    void SelectPreviousCargoSlot();
    void CheckCaptainAboard();

    // Thermal and damage model
    void UpdateTemperatures(double dt);
    void CheckHeatDamage();
    void CheckStructuralLoads();
    void ApplyBreachDrag();
    void HideDamagedGroups();
    void UpdateWarningLights();
    void CheckGearOverload();
    void CheckGearCollapse();
    void ResetMasterAlarm();
    // Days the cabin air lasts the members aboard (0 once it is used up);
    // false with nobody aboard, when it does not run out.
    bool CabinAirDays(double& days) const;

    // Cockpit painters, each for its area id onto the area's surface
    void PaintTankBar(int id, SURFHANDLE surf);
    void PaintTankDigits(int id, SURFHANDLE surf);
    void PaintScale(int id, SURFHANDLE surf);
    void PaintTemperatures(int id, SURFHANDLE surf);
    void PaintFrequency(int id, SURFHANDLE surf);
    void PaintPayloadLamp(int id, SURFHANDLE surf);
    void PaintCrewList(int id, SURFHANDLE surf);
    void PaintCargoList(int id, SURFHANDLE surf);
    void PaintSlotBracket(int id, SURFHANDLE surf);
    void PaintCatalogueEntry(int id, SURFHANDLE surf);
    void PaintCabinAir(int id, SURFHANDLE surf);

    // Message channels. Each gives its buffer for writing in place (cut to
    // the size given); the crew and cargo lines restart their 15 s timers.
    static constexpr size_t kStatusLineSize = 1000;
    static constexpr size_t kCrewMessageSize = 260;
    static constexpr size_t kCargoMessageSize = 256;
    static constexpr double kMessageTime = 15.0;
    char* StatusLine() { return statusLine; }
    char* CrewMessage();
    char* CargoMessage();

    // Empty mass without payload or cargo, kg
    static constexpr double kEmptyMass = 25000;

    // --- State ------------------------------------------------------------

    // Motion systems (state codes: 0 up/closed, 1 down/open, 2 retracting/
    // closing, 3 deploying/opening)
    double gearProc = 0;
    int gearStatus = 0;
    double gearLever = 1;
    bool gearCollapsed = false;
    double bayProc = 0;
    int bayStatus = 0;
    double bayLever = 1;
    double speedBrake = 0;
    double spareSwitch = 1;

    // Propulsion: the engine selector's position, as saved in ENGINE. A value
    // other than these (only a scenario can give one) counts as off.
    enum EngineMode : int { kEngineOms = 0, kEngineOff = 1, kEngineMain = 2 };
    int engineMode = kEngineOff;
    PROPELLANT_HANDLE mainTank = nullptr, omsTank = nullptr, rcsTank = nullptr;
    THRUSTER_HANDLE mainThrusters[3] = {};
    THRUSTER_HANDLE omsThrusters[2] = {};
    THRUSTER_HANDLE idleThruster = nullptr;
    THRUSTER_HANDLE rcsThrusters[32] = {};
    THRUSTER_HANDLE mainGroupList[3] = {};
    THRUSTER_HANDLE rcsGroupList[4] = {};

    // Aerodynamics
    double liftRefZ = 0.75;
    AIRFOILHANDLE bodyAirfoil = nullptr, leftWingAirfoil = nullptr, rightWingAirfoil = nullptr;
    CTRLSURFHANDLE leftElevator = nullptr, rightElevator = nullptr;
    CTRLSURFHANDLE leftAileron = nullptr, rightAileron = nullptr;
    CTRLSURFHANDLE leftRudder = nullptr, rightRudder = nullptr;

    // Thermal and structure
    double fuselageTemp = 288, heatShieldTemp = 288, topTemp = 288, wingTemp = 288;
    double fuselageHeatTime = 0, heatShieldHeatTime = 0, topHeatTime = 0, wingHeatTime = 0;
    double lastReynolds = 0;
    bool rightElevonBroken = false, leftElevonBroken = false, hullBreached = false;
    bool rightWingBroken = false, leftWingBroken = false;
    bool masterAlarm = false, dynPressureWarning = false, liftLoadWarning = false;
    bool gearSpeedWarning = false, overheatWarning = false;
    double lastVerticalSpeed = 0;

    // Lights, attachments and life support. The beacons point at their own
    // positions and colours, kept beside them; each light switch serves a
    // range of them.
    using BeaconRange = spaceplane::BeaconRange;
    static constexpr int kBeaconCount = spaceplane::kBeaconCount;
    static constexpr BeaconRange kNavLights = spaceplane::kNavLights;
    static constexpr BeaconRange kBeaconLights = spaceplane::kBeaconLights;
    static constexpr BeaconRange kStrobeLights = spaceplane::kStrobeLights;
    BEACONLIGHTSPEC beacons[kBeaconCount] = {};
    VECTOR3 beaconPos[kBeaconCount] = {};
    VECTOR3 beaconCol[kBeaconCount] = {};
    ATTACHMENTHANDLE payloadAttachment = nullptr;
    ATTACHMENTHANDLE parentAttachment = nullptr;
    bool jettisonArmed = false;
    double jettisonArmTime = 0;
    double cabinAir = 10.5;

    // Crew, cargo and messages
    UmmuCrew crew;
    UcgoCargo cargo;
    static constexpr size_t kCatalogueEntrySize = 100;
    char shownCatalogueEntry[kCatalogueEntrySize] = "NONE";
    int selectedCrew = 0;
    spaceplane::CrewDialog crewDialog;
    int selectedCargoSlot = 0;
    bool captainAboard = false;
    char statusLine[kStatusLineSize] = {};
    char crewMessage[kCrewMessageSize] = {};
    double crewMessageTimer = 0;
    char cargoMessage[kCargoMessageSize] = {};
    double cargoMessageTimer = 0;

    // Meshes and cockpit surfaces
    MESHHANDLE mainMesh = nullptr, vcMesh = nullptr;
    SURFHANDLE vcSurfaces[3] = {};

    // Animations: control surfaces and speed brake
    UINT animRightElevator = 0, animLeftElevator = 0, animBrakeRightElevon = 0, animBrakeLeftElevon = 0;
    UINT animRightAileron = 0, animLeftAileron = 0, animLeftRudder = 0, animRightRudder = 0;
    UINT animBrakeLeftFin = 0, animBrakeRightFin = 0;
    // Gear, nose wheel and bay doors
    UINT animGear = 0, animNoseWheelSteer = 0, animBayDoorLeft = 0, animBayDoorRight = 0;
    // Cockpit levers and switches
    UINT animThrottleLever = 0, animBayLever = 0, animGearLever = 0, animRcsSelector = 0;
    UINT animAeroSelector = 0, animEngineSelector = 0, animNavLightSwitch = 0, animBeaconSwitch = 0;
    UINT animStrobeSwitch = 0, animSpareSwitch = 0;
    // Cockpit push-buttons
    UINT animBtnKillRot = 0, animBtnHLevel = 0, animBtnPrograde = 0, animBtnRetrograde = 0;
    UINT animBtnNormal = 0, animBtnAntiNormal = 0, animBtnHudOff = 0, animBtnHudOrbit = 0;
    UINT animBtnHudSurface = 0, animBtnHudDocking = 0;
    // Warning indicators
    UINT animLightMasterAlarm = 0, animLightHullBreach = 0, animLightRightElevon = 0, animLightLeftElevon = 0;
    UINT animLightRightWing = 0, animLightLeftWing = 0, animLightDynPressure = 0, animLightLiftLoad = 0;
    UINT animLightGearSpeed = 0, animLightOverheat = 0;

private:
    // Construction and definition
    void DefineAnimations();
    void DefineBeacons();
    void DefineThrusters();
    void DefineAerodynamics();
    void SetUpMessages();
    void SetLights(BeaconRange range, bool on);

    // Steps of the per-step driver
    void UpdateSpeedBrakeSurfaces();
    void UpdateNoseWheelIndicator();
    void ExpireJettisonArming(double simt);
    void MoveGear(double dt);
    void MoveBayDoors(double dt);
    void UpdateCockpitIndicators();
    void UpdatePayloadMass();
    void ShowStatusLine();
    void RecordVerticalSpeed();
    void UseCabinAir(double dt);
    void PollCrewActionArea();
    void FollowBayWithCargoDoors();
    void UpdateAirlock();
    void AnnounceArrivals();
    void CheckCrash();

    // Set-up of the crew and cargo objects
    void SetUpCrew();
    void SetUpCargo();
    // Damage helpers
    void BreakWing(bool left, bool byHeat);
    void BreakElevon(bool left);
    bool DeleteElevonSurfaces(bool left);
    void PutOnBelly();

    // Main thruster group from a list of thrusters, and a group change that
    // goes with a new default tank.
    void MakeMainGroup(int engines);
    void SwitchEngines(int newMode);
    void MoveLiftReference();

    // Cockpit controls
    void DragThrottle(double v);
    void FlipLightSwitch(int beacon, void (Skivra::*set)(bool on), UINT anim);
};
