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
