// The Dovrane carrier aircraft: six air-breathing engines, movable wings, a
// canard, retractable gear, a payload point on its back and a crew of up to
// four. The vessel is made of subsystems, each with its own state,
// animations, scenario line, step and cockpit areas; the host's callbacks
// walk them in one order.
#pragma once

#include <array>

#include "Orbitersdk.h"
#include "dovrane/DovraneCockpit.h"
#include "dovrane/DovraneCrew.h"
#include "dovrane/DovraneDamage.h"
#include "dovrane/DovraneEngines.h"
#include "dovrane/DovraneGear.h"
#include "dovrane/DovraneHud.h"
#include "dovrane/DovraneInstruments.h"
#include "dovrane/DovraneLiftReference.h"
#include "dovrane/DovraneLights.h"
#include "dovrane/DovranePayload.h"
#include "dovrane/DovraneSurfaces.h"
#include "dovrane/DovraneThermal.h"
#include "dovrane/DovraneTrim.h"
#include "dovrane/DovraneWings.h"
#include "spaceplane/ModuleEntry.h"

// The Dovrane's subsystems as its other subsystems and the tests reach
// them. Virtual, so that a test program calls the code of the module the
// host loaded and links none of it.
class DovraneSubsystems {
public:
    virtual DovraneSurfaces& Surfaces() = 0;
    virtual DovraneEngines& Engines() = 0;
    virtual DovraneGear& Gear() = 0;
    virtual DovranePayload& Payload() = 0;
    virtual DovraneWings& Wings() = 0;
    virtual DovraneTrim& Trim() = 0;
    virtual DovraneHud& Hud() = 0;
    virtual DovraneDamage& Damage() = 0;
    virtual DovraneThermal& Thermal() = 0;
    virtual DovraneLights& Lights() = 0;
    virtual DovraneLiftReference& LiftReference() = 0;
    virtual DovraneCrew& Crew() = 0;
    virtual DovraneInstruments& Instruments() = 0;
    virtual DovraneCockpit& Cockpit() = 0;
    // The virtual cockpit's mesh, whose texture the instruments paint.
    virtual MESHHANDLE CockpitMesh() const = 0;

protected:
    ~DovraneSubsystems() = default;
};

// The host's vessel interface has no virtual destructor: ovcExit deletes the
// object as a Dovrane, and nothing derives from it.
class Dovrane final : public VESSEL2, public DovraneSubsystems {
public:
    Dovrane(OBJHANDLE hVessel, int flightmodel);
    Dovrane(const Dovrane&) = delete;
    Dovrane& operator=(const Dovrane&) = delete;

    static constexpr double kEmptyMass = 93000;  // kg, without payload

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

    // Subsystems
    DovraneSurfaces& Surfaces() override;
    DovraneEngines& Engines() override;
    DovraneGear& Gear() override;
    DovranePayload& Payload() override;
    DovraneWings& Wings() override;
    DovraneTrim& Trim() override;
    DovraneHud& Hud() override;
    DovraneDamage& Damage() override;
    DovraneThermal& Thermal() override;
    DovraneLights& Lights() override;
    DovraneLiftReference& LiftReference() override;
    DovraneCrew& Crew() override;
    DovraneInstruments& Instruments() override;
    DovraneCockpit& Cockpit() override;
    MESHHANDLE CockpitMesh() const override;

private:
    // The subsystems, in the order every callback walks them: the host
    // numbers animations, thrusters, airfoils, beacons and attachments in
    // the order they are made, the scenario lines are saved in this order,
    // and each step's damage model sees the gear and wings where the step
    // left them and the hull's temperature as the step began.
    DovraneSurfaces surfaces_{*this};
    DovraneEngines engines_{*this};
    DovraneGear gear_{*this};
    DovranePayload payload_{*this};
    DovraneWings wings_{*this};
    DovraneTrim trim_{*this};
    DovraneHud hud_{*this};
    DovraneDamage damage_{*this};
    DovraneThermal thermal_{*this};
    DovraneLights lights_{*this};
    DovraneLiftReference liftReference_{*this};
    DovraneCrew crew_{*this};
    DovraneInstruments instruments_{*this};
    DovraneCockpit cockpit_{*this};
    std::array<DovraneSubsystem*, 14> subsystems_ = {&surfaces_,      &engines_, &gear_,        &payload_, &wings_,
                                                     &trim_,          &hud_,     &damage_,      &thermal_, &lights_,
                                                     &liftReference_, &crew_,    &instruments_, &cockpit_};

    MESHHANDLE mainMesh_ = nullptr, vcMesh_ = nullptr;
};
