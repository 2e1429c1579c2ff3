// The Skivra spaceplane: a crewed lifting body with a payload bay,
// retractable gear, main, OMS and attitude engines. The vessel is made of
// subsystems, each owning its state, scenario lines, steps, keys and
// cockpit areas; the vessel hands the host's callbacks to them.
#pragma once

#include <cstddef>

#include "Orbitersdk.h"
#include "skivra/SkivraAnimations.h"
#include "skivra/SkivraCabinAir.h"
#include "skivra/SkivraCargo.h"
#include "skivra/SkivraCockpit.h"
#include "skivra/SkivraCockpitAreas.h"
#include "skivra/SkivraControlModes.h"
#include "skivra/SkivraCrew.h"
#include "skivra/SkivraEngines.h"
#include "skivra/SkivraGear.h"
#include "skivra/SkivraHull.h"
#include "skivra/SkivraLights.h"
#include "skivra/SkivraPayloadBay.h"
#include "skivra/SkivraSurfaces.h"
#include "spaceplane/Airfoils.h"
#include "spaceplane/ModuleEntry.h"
#include "spaceplane/Subsystem.h"

// The host's vessel interface has no virtual destructor: ovcExit deletes the
// object as a Skivra, and nothing derives from it.
class Skivra final : public VESSEL2, public spaceplane::ReynoldsRecorder {
public:
    Skivra(OBJHANDLE hVessel, int flightmodel);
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

    // The lifting body's coefficient function hands its Reynolds number to
    // the hull's heating.
    void RecordReynolds(double reynolds) override;

    // Message channels. Each gives its buffer for writing in place (cut to
    // the size given); the crew and cargo lines restart their 15 s timers.
    static constexpr size_t kStatusLineSize = 1000;
    static constexpr size_t kCrewMessageSize = 260;
    static constexpr size_t kCargoMessageSize = 256;
    static constexpr double kMessageTime = 15.0;
    char* StatusLine();
    char* CrewMessage();
    char* CargoMessage();

    // Empty mass without payload or cargo, kg
    static constexpr double kEmptyMass = 25000;

    // --- Of the whole vessel ----------------------------------------------

    // Animation ids, made in the host's numbering order.
    SkivraAnimationIds anim;
    // Exterior and virtual-cockpit meshes.
    MESHHANDLE mainMesh = nullptr, vcMesh = nullptr;
    // The status line (shown while the vessel has the focus) and the two
    // timed HUD message lines.
    char statusLine[kStatusLineSize] = {};
    char crewMessage[kCrewMessageSize] = {};
    double crewMessageTimer = 0;
    char cargoMessage[kCargoMessageSize] = {};
    double cargoMessageTimer = 0;

    // --- Subsystems, in the order of the saved scenario lines ---------------
    SkivraGear gear;
    SkivraPayloadBay bay;
    SkivraEngines engines;
    SkivraCabinAir cabinAir;
    SkivraLights lights;
    SkivraSurfaces surfaces;
    SkivraHull hull;
    SkivraControlModes modes;
    SkivraCrew crew;
    SkivraCargo cargo;
    SkivraCockpit cockpit;

private:
    void SetUpMessages();
    void ShowStatusLine();

    // The subsystems in the order of their saved lines, walked by every
    // callback that hands them over in turn.
    spaceplane::Subsystem* const parts_[11] = {&gear,  &bay,  &engines, &cabinAir, &lights, &surfaces,
                                               &hull,  &modes, &crew,   &cargo,    &cockpit};
    // The order a scenario line is offered in. The crew and cargo see every
    // line the others before them leave, the lights' too: the roster's
    // first line replaces its default crew, and a cargo line is found
    // anywhere in a line.
    spaceplane::Subsystem* const readers_[10] = {&gear,     &surfaces, &modes, &bay,   &engines,
                                                 &cabinAir, &hull,     &crew,  &cargo, &lights};
};
