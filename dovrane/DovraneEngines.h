// The Dovrane's six air-breathing engines: the tank, the engines and their
// exhausts across the tail, the thrust law that follows height, speed and
// Mach number, and the cockpit's throttle lever, which drives all six.
#pragma once

#include "dovrane/DovraneSubsystem.h"

class DovraneEngines : public DovraneSubsystem {
public:
    explicit DovraneEngines(Dovrane& v) : DovraneSubsystem(v) {}

    static constexpr int kEngines = 6;
    static constexpr double kTankMass = 125000;  // kg
    static constexpr double kThrust = 372000;    // N, each engine's rated thrust

    void DefineCockpitAnimations() override;
    void SetClassCaps() override;
    void PostStep(double simt, double simdt, double mjd) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;

    PROPELLANT_HANDLE Tank() const { return tank_; }
    THRUSTER_HANDLE Engine(int i) const { return engines_[i]; }
    UINT ThrottleLeverAnimation() const { return throttleAnim_; }

private:
    void UpdateThrust();
    void ShowThrottle();

    PROPELLANT_HANDLE tank_ = nullptr;
    THRUSTER_HANDLE engines_[kEngines] = {};
    UINT throttleAnim_ = 0;
};
