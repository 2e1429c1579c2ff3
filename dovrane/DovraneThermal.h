// The Dovrane's hull temperature: the hull takes the air's stagnation
// temperature through a convective term that grows with the Reynolds number
// the wings last met, and radiates; saved as the TEMP line, and shown with
// the heat flux on the cockpit's scales.
#pragma once

#include "dovrane/DovraneSubsystem.h"
#include "spaceplane/Airfoils.h"

class DovraneThermal : public DovraneSubsystem, public spaceplane::ReynoldsRecorder {
public:
    explicit DovraneThermal(Dovrane& v) : DovraneSubsystem(v) {}

    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    void PostStep(double simt, double simdt, double mjd) override;
    bool VCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    // The airfoils' coefficient function reports here (the airfoils'
    // context is this recorder).
    void RecordReynolds(double reynolds) override { lastReynolds_ = reynolds; }

    double HullTemperature() const { return hullTemp_; }  // K
    // The heat the last step brought, per unit of the hull's capacity.
    double HeatFlux() const { return heatFlux_; }
    double LastReynolds() const { return lastReynolds_; }
    // The heat flux the scale shows until the next step.
    void ShowHeatFlux(double flux) { heatFlux_ = flux; }

private:
    double hullTemp_ = 288;
    double heatFlux_ = 0;
    double lastReynolds_ = 0;
};
