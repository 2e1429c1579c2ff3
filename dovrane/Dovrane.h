// The Dovrane carrier aircraft: six air-breathing engines, movable wings, a
// canard, retractable gear, a payload point on its back and a crew of up to
// four.
#pragma once

#include <array>
#include <optional>

#include "Orbitersdk.h"
#include "dovrane/DovraneCrew.h"
#include "dovrane/DovraneLights.h"
#include "spaceplane/Airfoils.h"
#include "spaceplane/ModuleEntry.h"

// The Dovrane's subsystems as its other subsystems and the tests reach
// them. Virtual, so that a test program calls the code of the module the
// host loaded and links none of it.
class DovraneParts {
public:
    virtual DovraneLights& Lights() = 0;
    virtual DovraneCrew& Crew() = 0;

protected:
    ~DovraneParts() = default;
};

// The host's vessel interface has no virtual destructor: ovcExit deletes the
// object as a Dovrane, and nothing derives from it.
class Dovrane final : public VESSEL2, public DovraneParts, public spaceplane::ReynoldsRecorder {
public:
    Dovrane(OBJHANDLE hVessel, int flightmodel);
    ~Dovrane();
    Dovrane(const Dovrane&) = delete;
    Dovrane& operator=(const Dovrane&) = delete;

    // Host callbacks
    void clbkSetClassCaps(FILEHANDLE cfg) override;
    void clbkSaveState(FILEHANDLE scn) override;
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override;
    void clbkPostCreation() override;
    void clbkPreStep(double simt, double simdt, double mjd) override;
    void clbkPostStep(double simt, double simdt, double mjd) override;
    void clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hDC) override;
    int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override;
    // Virtual cockpit: seats 0 (left) and 1 (right), clicks, painted instruments
    bool clbkLoadVC(int id) override;
    bool clbkVCMouseEvent(int id, int event, VECTOR3& p) override;
    bool clbkVCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    void RecordReynolds(double reynolds) override { lastReynolds = reynolds; }

    // --- Subsystems -----------------------------------------------------------
    DovraneLights& Lights() override;
    DovraneCrew& Crew() override;

    // --- Commands ----------------------------------------------------------
    void IncreaseSpeedBrake();
    void DecreaseSpeedBrake();
    void SetGear(int code);
    void ToggleGear();
    void SetWings(int code);
    void ToggleWings();
    void AeroTrimForward();
    void AeroTrimAft();
    void UpdateThrottleLever();
    void JettisonPayload();
    void PressJettisonButton();
    void SetGearTouchdown(double gearPos);
    void UpdateEngineThrust();
    void UpdateHudModeLights();

    // Damage model
    void CheckStructuralLoads();
    void CheckGearOverload();
    void CheckGearCollapse();
    void UpdateWarningLights();
    void ResetMasterAlarm();
    void UpdateHullTemperature(double dt);

    // Writes the host's one-line debug text, which the damage messages and
    // the throttle overwrite.
    static void DebugLine(const char* text);

    static constexpr double kEmptyMass = 93000;    // kg, without payload
    static constexpr double kMainTankMass = 125000;  // kg
    static constexpr double kEngineThrust = 372000;  // N, each engine's rated thrust
    static constexpr int kEngines = 6;

    // --- State ----------------------------------------------------------------

    // Two-position systems (0 stopped at 0, 1 stopped at 1, 2 moving to 0,
    // 3 moving to 1); 1 is gear down, wings at their base position.
    double gearProc = 1;
    int gearStatus = 1;
    double gearLever = 0;
    double wingProc = 1;
    int wingStatus = 1;
    double wingLever = 0;
    double speedBrake = 0;

    // Aerodynamics and heat
    double liftRefZ = -2;
    double hullTemp = 288;
    double heatFlux = 0;
    double lastReynolds = 0;

    // Propulsion
    PROPELLANT_HANDLE mainTank = nullptr;
    THRUSTER_HANDLE mainThrusters[kEngines] = {};
    THGROUP_HANDLE mainGroup = nullptr;

    // Airfoils and control surfaces; null once deleted
    AIRFOILHANDLE leftMainWingAirfoil = nullptr, rightMainWingAirfoil = nullptr, canardAirfoil = nullptr;
    AIRFOILHANDLE bodyAirfoil = nullptr, leftWingletAirfoil = nullptr, rightWingletAirfoil = nullptr;
    AIRFOILHANDLE horizontalAirfoil = nullptr;
    CTRLSURFHANDLE rightElevator = nullptr, leftElevator = nullptr;
    CTRLSURFHANDLE leftRudder = nullptr, rightRudder = nullptr;
    CTRLSURFHANDLE rightAileron = nullptr, leftAileron = nullptr;

    // Payload point
    ATTACHMENTHANDLE payloadAttachment = nullptr;

    // Damage flags and warning latches
    bool masterAlarm = false, dynPressureWarning = false, liftLoadWarning = false;
    bool gearSpeedWarning = false, overheatWarning = false, gearCollapsed = false;
    bool leftWingBroken = false, rightWingBroken = false;
    bool leftElevonBroken = false, rightElevonBroken = false, canardBroken = false;

    bool jettisonArmed = false;
    double jettisonArmTime = 0;

    // Meshes and cockpit surfaces: the panel images (digit strip, blank lamp,
    // payload secured, release armed), made on each cockpit load, and the
    // fuel mass the counter shows (whole kilograms)
    MESHHANDLE mainMesh = nullptr, vcMesh = nullptr;
    SURFHANDLE vcSurfaces[4] = {};
    double shownFuelMass = 0;

    // The gear transforms that are made for each vessel (the legs' children)
    std::optional<MGROUP_ROTATE> gearSubGroups[4];

    // Animations: control surfaces, gear, nose wheel and wings
    UINT animRightElevator = 0, animLeftElevator = 0, animRightAileron = 0, animLeftAileron = 0;
    UINT animLeftRudder = 0, animRightRudder = 0;
    UINT animGear = 0, animNoseWheelSteer = 0, animWings = 0;
    // Cockpit levers and HUD buttons
    UINT animThrottleLever = 0, animGearLever = 0, animWingLever = 0;
    UINT animBtnHudOff = 0, animBtnHudOrbit = 0, animBtnHudSurface = 0, animBtnHudDocking = 0;
    // Warning indicators
    UINT animLightMasterAlarm = 0, animLightCanard = 0, animLightRightElevon = 0, animLightLeftElevon = 0;
    UINT animLightRightWing = 0, animLightLeftWing = 0, animLightDynPressure = 0, animLightLiftLoad = 0;
    UINT animLightGearSpeed = 0, animLightOverheat = 0;

private:
    DovraneLights lights_{*this};
    DovraneCrew crew_{*this};
    // The subsystems in the order every callback walks them.
    std::array<DovranePart*, 2> parts_ = {&lights_, &crew_};

    // Construction and definition
    void DefineAnimations();
    void DefineEngines();
    void DefineAerodynamics();

    // Steps of the per-step driver
    void UpdateNoseWheelIndicator();
    void DropPayloadAirfoils();
    void MoveGear(double dt);
    void UpdatePayloadMass();
    void MoveWings(double dt);
    void SetWingAreas();
    void MoveLiftReference();
    // The configuration of a vessel sliding on its belly after the gear is lost.
    void SetBellyTouchdown();
};
