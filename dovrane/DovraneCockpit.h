// The Dovrane's virtual cockpit: two seats side by side, each with its own
// HUD glass, in front of the four MFDs; the cockpit areas, the same for
// both seats, registered in one layout (each subsystem answers the clicks
// and paints of its own areas), and the MFDs' buttons.
#pragma once

#include "dovrane/DovraneSubsystem.h"

class DovraneCockpit : public DovraneSubsystem {
public:
    explicit DovraneCockpit(Dovrane& v) : DovraneSubsystem(v) {}

    static constexpr int kSeats = 2;  // 0 left, 1 right

    void LoadVC(int id) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;

    // Only these positions load; any other leaves the view as it is.
    static bool HasSeat(int id) { return id >= 0 && id < kSeats; }
};
