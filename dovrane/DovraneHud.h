// The Dovrane's head-up display: its marks (the gear symbol, the speed-brake
// line in the virtual cockpit, the timed crew message) and the cockpit's HUD
// mode buttons, which set the mode and light the one in use.
#pragma once

#include "dovrane/DovraneSubsystem.h"

class DovraneHud : public DovraneSubsystem {
public:
    explicit DovraneHud(Dovrane& v) : DovraneSubsystem(v) {}

    static constexpr int kModes = 4;  // off, orbit, surface, docking

    void DefineCockpitAnimations() override;
    void PostStep(double simt, double simdt, double mjd) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;

    // The vessel's marks on the HUD the host has drawn.
    void Draw(const HUDPAINTSPEC* hps, HDC hDC);

    // The button of a HUD mode (HUD_NONE .. HUD_DOCKING).
    UINT ButtonAnimation(int mode) const { return buttons_[mode]; }

private:
    UINT buttons_[kModes] = {};
};
