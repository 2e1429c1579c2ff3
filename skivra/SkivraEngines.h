// The Skivra's engines: the three tanks, the main, OMS, idle and attitude
// thrusters, the engine selector that picks the main group and default tank,
// the throttle lever and the tank gauges.
#pragma once

#include "Orbitersdk.h"
#include "spaceplane/Subsystem.h"

class Skivra;

// The engine selector's position, as saved in ENGINE. A value other than
// these (only a scenario can give one) is kept as read and counts as off.
enum class EngineMode : int { kOms = 0, kOff = 1, kMain = 2 };

class SkivraEngines : public spaceplane::SubsystemOf<Skivra> {
public:
    static constexpr int kMainEngines = 3, kOmsEngines = 2, kRcsThrusters = 32;

    explicit SkivraEngines(Skivra& v);

    EngineMode Mode() const { return mode_; }
    PROPELLANT_HANDLE MainTank() const { return mainTank_; }
    PROPELLANT_HANDLE OmsTank() const { return omsTank_; }
    PROPELLANT_HANDLE RcsTank() const { return rcsTank_; }
    THRUSTER_HANDLE MainThruster(int i) const { return mainThrusters_[i]; }
    THRUSTER_HANDLE OmsThruster(int i) const { return omsThrusters_[i]; }
    using MainEngineSet = THRUSTER_HANDLE[kMainEngines];
    using OmsEngineSet = THRUSTER_HANDLE[kOmsEngines];
    const MainEngineSet& MainThrusters() const { return mainThrusters_; }
    const OmsEngineSet& OmsThrusters() const { return omsThrusters_; }
    THRUSTER_HANDLE IdleThruster() const { return idleThruster_; }
    THRUSTER_HANDLE RcsThruster(int i) const { return rcsThrusters_[i]; }
    // The first thruster of the main group the selector made.
    THRUSTER_HANDLE MainGroupFirst() const { return mainGroupList_[0]; }
    // Sets the selector's position without touching the thrusters (a test's
    // set-up).
    void HoldMode(EngineMode mode) { mode_ = mode; }

    // The selector, a step at a time; false at the end.
    bool EngineModeDown();
    bool EngineModeUp();
    // The captain rule: no thruster keeps any thrust and the selector reads
    // off, the main group left as it is.
    void CutAllThrust();

    void SetClassCaps() override;
    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    // The main group for the selector's position, and the selector.
    void PostCreation() override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;
    bool VCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    void ShowThrottle();
    // Steps of the vessel's driver.
    void UpdateThrottleLever();
    void UpdateSelector();

private:
    void DefineMainEngines();
    void DefineAttitudeThrusters();
    void MakeMainGroup(EngineMode engines);
    void SwitchEngines(EngineMode newMode);
    void DragThrottle(double v);

    EngineMode mode_ = EngineMode::kOff;
    PROPELLANT_HANDLE mainTank_ = nullptr, omsTank_ = nullptr, rcsTank_ = nullptr;
    THRUSTER_HANDLE mainThrusters_[kMainEngines] = {};
    THRUSTER_HANDLE omsThrusters_[kOmsEngines] = {};
    THRUSTER_HANDLE idleThruster_ = nullptr;
    THRUSTER_HANDLE rcsThrusters_[kRcsThrusters] = {};
    THRUSTER_HANDLE mainGroupList_[kMainEngines] = {};
    THRUSTER_HANDLE rcsGroupList_[4] = {};
};
