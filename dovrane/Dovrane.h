// The Dovrane carrier aircraft: six air-breathing engines, movable wings, a
// canard, retractable gear, a payload point on its back and a crew of up to
// four.
#pragma once

#include <array>
#include <optional>

#include "Orbitersdk.h"
#include "dovrane/DovraneCrew.h"
#include "dovrane/DovraneEngines.h"
#include "dovrane/DovraneGear.h"
#include "dovrane/DovraneLiftReference.h"
#include "dovrane/DovraneLights.h"
#include "dovrane/DovranePayload.h"
#include "dovrane/DovraneSurfaces.h"
#include "dovrane/DovraneTrim.h"
#include "dovrane/DovraneWings.h"
#include "spaceplane/Airfoils.h"
#include "spaceplane/ModuleEntry.h"

// The Dovrane's subsystems as its other subsystems and the tests reach
// them. Virtual, so that a test program calls the code of the module the
// host loaded and links none of it.
class DovraneParts {
public:
    virtual DovraneSurfaces& Surfaces() = 0;
    virtual DovraneEngines& Engines() = 0;
    virtual DovraneGear& Gear() = 0;
    virtual DovranePayload& Payload() = 0;
    virtual DovraneWings& Wings() = 0;
    virtual DovraneTrim& Trim() = 0;
    virtual DovraneLights& Lights() = 0;
    virtual DovraneLiftReference& LiftReference() = 0;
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
    // The airfoils' context: the vessel's Reynolds recorder.
    void* ReynoldsContext();

    // --- Subsystems -----------------------------------------------------------
    DovraneSurfaces& Surfaces() override;
    DovraneEngines& Engines() override;
    DovraneGear& Gear() override;
    DovranePayload& Payload() override;
    DovraneWings& Wings() override;
    DovraneTrim& Trim() override;
    DovraneLights& Lights() override;
    DovraneLiftReference& LiftReference() override;
    DovraneCrew& Crew() override;

    // --- Commands ----------------------------------------------------------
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

    // --- State ----------------------------------------------------------------

    // Aerodynamics and heat
    double hullTemp = 288;
    double heatFlux = 0;
    double lastReynolds = 0;

    // Damage flags and warning latches
    bool masterAlarm = false, dynPressureWarning = false, liftLoadWarning = false;
    bool gearSpeedWarning = false, overheatWarning = false;
    bool leftWingBroken = false, rightWingBroken = false;
    bool leftElevonBroken = false, rightElevonBroken = false, canardBroken = false;

    // Meshes and cockpit surfaces: the panel images (digit strip, blank lamp,
    // payload secured, release armed), made on each cockpit load, and the
    // fuel mass the counter shows (whole kilograms)
    MESHHANDLE mainMesh = nullptr, vcMesh = nullptr;
    SURFHANDLE vcSurfaces[4] = {};
    double shownFuelMass = 0;

    // HUD buttons
    UINT animBtnHudOff = 0, animBtnHudOrbit = 0, animBtnHudSurface = 0, animBtnHudDocking = 0;
    // Warning indicators
    UINT animLightMasterAlarm = 0, animLightCanard = 0, animLightRightElevon = 0, animLightLeftElevon = 0;
    UINT animLightRightWing = 0, animLightLeftWing = 0, animLightDynPressure = 0, animLightLiftLoad = 0;
    UINT animLightGearSpeed = 0, animLightOverheat = 0;

private:
    DovraneSurfaces surfaces_{*this};
    DovraneEngines engines_{*this};
    DovraneGear gear_{*this};
    DovranePayload payload_{*this};
    DovraneWings wings_{*this};
    DovraneTrim trim_{*this};
    DovraneLights lights_{*this};
    DovraneLiftReference liftReference_{*this};
    DovraneCrew crew_{*this};
    // The subsystems in the order every callback walks them.
    std::array<DovranePart*, 9> parts_ = {&surfaces_, &engines_, &gear_,          &payload_, &wings_,
                                          &trim_,     &lights_,  &liftReference_, &crew_};

    // Construction and definition
    void DefineAnimations();

};
