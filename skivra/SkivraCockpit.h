// The Skivra's virtual cockpit and HUD: the pilot position (0) with the
// cockpit's layout of every click and painted area, the cabin position (1)
// behind it, the MFD buttons, the autopilot and HUD mode buttons with their
// lights, the navigation radios and the HUD's marks and message lines. The
// other subsystems answer the clicks and paint the instruments of their
// parts.
#pragma once

#include "Orbitersdk.h"
#include "spaceplane/Subsystem.h"

class Skivra;

class SkivraCockpit : public spaceplane::SubsystemOf<Skivra> {
public:
    explicit SkivraCockpit(Skivra& v);

    // The cockpit has these positions.
    static bool HasPosition(int id) { return id == 0 || id == 1; }

    void LoadVC(int id) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;
    bool VCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    // Step of the vessel's driver: the autopilot and HUD mode lights.
    void UpdateModeLights();
    // The HUD's marks over the host's own.
    void DrawHud(const HUDPAINTSPEC* hps, HDC hDC);

private:
    void UpdateNavModeLights();
    void RegisterPilotAreas(const SURFHANDLE (&textures)[2]);
};
