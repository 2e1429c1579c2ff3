// The Dovrane module: entry points, and the vessel's construction and
// destruction.
// The simulator's SDK defines the module's build-date export (ModuleDate)
// in the one source of the module that defines ORBITER_MODULE first.
#define ORBITER_MODULE
#include "dovrane/Dovrane.h"

#include <initializer_list>
#include <iterator>

#include "spaceplane/ModuleEntry.h"
#include "spaceplane/VirtualCockpit.h"

Dovrane::Dovrane(OBJHANDLE hVessel, int flightmodel) : VESSEL2(hVessel, flightmodel) {
    // The host calls clbkSetClassCaps only after the animations exist.
    for (DovranePart* p : parts_) p->DefineAnimations();
    for (DovranePart* p : std::initializer_list<DovranePart*>{&surfaces_, &engines_, &gear_, &wings_})
        p->DefineCockpitAnimations();
    DefineAnimations();
    lights_.DefineCockpitAnimations();
    for (SURFHANDLE& s : vcSurfaces) s = nullptr;
}

DovraneSurfaces& Dovrane::Surfaces() { return surfaces_; }
DovraneEngines& Dovrane::Engines() { return engines_; }
DovraneGear& Dovrane::Gear() { return gear_; }
DovranePayload& Dovrane::Payload() { return payload_; }
DovraneWings& Dovrane::Wings() { return wings_; }
DovraneTrim& Dovrane::Trim() { return trim_; }
DovraneLights& Dovrane::Lights() { return lights_; }
DovraneLiftReference& Dovrane::LiftReference() { return liftReference_; }
void* Dovrane::ReynoldsContext() { return static_cast<spaceplane::ReynoldsRecorder*>(this); }
DovraneCrew& Dovrane::Crew() { return crew_; }

Dovrane::~Dovrane() { spaceplane::ReleasePanelSurfaces(vcSurfaces, std::size(vcSurfaces)); }

DLLCLBK void InitModule(HINSTANCE hModule) { spaceplane::InitModule(hModule); }

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) {
    return spaceplane::NewVessel<Dovrane>(hvessel, flightmodel);
}

DLLCLBK void ovcExit(VESSEL* vessel) { spaceplane::DeleteVessel<Dovrane>(vessel); }
