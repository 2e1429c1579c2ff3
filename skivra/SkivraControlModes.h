// The Skivra's control modes: the attitude thrusters' mode (off, rotation,
// linear) and which aerodynamic surfaces the pilot's input moves (off,
// elevator, all), each on its cockpit selector; the second is saved as AERO.
#pragma once

#include "Orbitersdk.h"
#include "spaceplane/Subsystem.h"

class Skivra;

class SkivraControlModes : public spaceplane::SubsystemOf<Skivra> {
public:
    explicit SkivraControlModes(Skivra& v);

    // The selectors, a step at a time; false at the end.
    bool RcsModeDown();
    bool RcsModeUp();
    bool AeroModeDown();
    bool AeroModeUp();
    // The captain rule: both modes off.
    void AllOff();

    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    // The selectors as the modes stand.
    void PostCreation() override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;

    // Step of the vessel's driver.
    void UpdateSelectors();
};
