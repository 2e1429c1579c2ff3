// The Dovrane's elevator trim: the trim surface's level as the host keeps
// it, saved as the TRIM line, the cockpit's trim buttons and the trim scale.
#pragma once

#include "dovrane/DovraneSubsystem.h"

class DovraneTrim : public DovraneSubsystem {
public:
    explicit DovraneTrim(Dovrane& v) : DovraneSubsystem(v) {}

    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;
    bool VCRedrawEvent(int id, int event, SURFHANDLE surf) override;
};
