// The Skivra's cabin air: the reserve the living members aboard breathe,
// saved as AIR, the asphyxiation it brings once used up, and the cockpit's
// readout of the days it lasts.
#pragma once

#include "Orbitersdk.h"
#include "spaceplane/Subsystem.h"

class Skivra;

class SkivraCabinAir : public spaceplane::SubsystemOf<Skivra> {
public:
    explicit SkivraCabinAir(Skivra& v);

    double Reserve() const { return reserve_; }
    // Days the air lasts the members aboard (0 once it is used up); false
    // with nobody aboard, when it does not run out.
    bool Days(double& days) const;

    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    bool VCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    // Step of the vessel's driver.
    void Use(double dt);

private:
    double reserve_ = 10.5;
};
