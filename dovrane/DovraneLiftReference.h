// Where the Dovrane's main wings lift, along its axis: the pilot moves the
// reference point forward or aft (Page Up and Page Down, or the cockpit's
// buttons) to balance the vessel; saved as the COG line and shown on its
// scale.
#pragma once

#include "dovrane/DovraneSubsystem.h"

class DovraneLiftReference : public DovraneSubsystem {
public:
    explicit DovraneLiftReference(Dovrane& v) : DovraneSubsystem(v) {}

    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;
    bool VCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    // A step forward or aft, within the limits.
    void AeroTrimForward();
    void AeroTrimAft();

    double Position() const { return z_; }  // m along the vessel's axis

private:
    void Move();

    double z_ = -2;
};
