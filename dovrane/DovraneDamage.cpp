/*
 * Watches lift load, dynamic pressure, hull temperature and ground contact each step, and turns
 * excesses into broken parts and lit warning lamps. PostStep runs the failure checks first; they
 * record their results in broken_ and in the warnings_ latches, which UpdateWarningLights then
 * shows through the animations in lights_. Those animations must have been made by
 * DefineCockpitAnimations before the lamps can respond. Latches outlast the condition that set
 * them until the cockpit's reset button clears them, while broken_ is never cleared here.
 */
#include "dovrane/DovraneDamage.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "dovrane/DovraneMeshGroups.h"
#include "dovrane/DovraneScales.h"
#include "kit/HostCalls.h"
#include "spaceplane/AnimationTable.h"
#include "spaceplane/Text.h"
#include "spaceplane/TwoPosition.h"

namespace {

namespace VC = DovraneVCGroups;

constexpr double kLiftLoadDivisor = 190;  // lift load = lift (N) / 190
// As lift, the upper limit is 50000 * 190 = 9.5 MN and the lower one -15000 * 190 = -2.85 MN.
constexpr double kFailLiftLoadHigh = 50000;
constexpr double kFailLiftLoadLow = -15000;
constexpr double kFailDynPressure = 50000;  // Pa
constexpr double kFailHullTemp = 650;       // K
// Each warning limit is reached before its failure limit: 45000 Pa latches the warning but cannot
// yet break anything. Keep that order when changing either set.
constexpr double kWarnDynPressure = 40000;  // Pa
constexpr double kWarnLiftLoadHigh = 40000;
constexpr double kWarnLiftLoadLow = -12000;
constexpr double kGearWarnDynPressure = 17600;  // Pa, gear down
constexpr double kGearLossDynPressure = 22000;  // Pa, gear down
constexpr double kWarnHullTemp = 552.5;         // K
constexpr double kCollapseSpeed = -3;           // m/s, vertical at ground contact
// That makes 400 Pa a pixel.
constexpr double kScaleDynPressure = 50000;     // Pa at 125 pixels of the scale

// Each light shifts 1 cm forward when lit; the master alarm has a lamp
// on either side.
spaceplane::AnimComponentDesc Slide(UINT group) {
    return {0, 1, 1, 1, {group, 0}, true, {0, 0, 0}, {0, 0, 0.01}, 0, -1, -1};
}
// Listed in the order of the Light enum, with two components for the master alarm and one for each
// other light: 11 components for 10 lights. A new light needs its place in both lists.
const spaceplane::AnimComponentDesc kLightComponents[] = {
    Slide(VC::kLightMasterAlarmLeft), Slide(VC::kLightMasterAlarmRight), Slide(VC::kLightCanard),
    Slide(VC::kLightRightElevon),     Slide(VC::kLightLeftElevon),       Slide(VC::kLightRightWing),
    Slide(VC::kLightLeftWing),        Slide(VC::kLightDynPressure),      Slide(VC::kLightLiftLoad),
    Slide(VC::kLightGearSpeed),       Slide(VC::kLightOverheat),
};

// The host's one-line debug text, which the damage messages overwrite.
void DebugLine(const char* text) { spaceplane::CopyText(oapiDebugString(), kit::kStatusLineSize, text); }

}  // namespace

void DovraneDamage::DefineCockpitAnimations() {
    // Static, so the transforms are built on the first call, shared by every Dovrane and still
    // there after this method returns.
    static spaceplane::AnimTransforms<std::size(kLightComponents)> transforms(kLightComponents);
    spaceplane::AnimationEntry animations[kLightCount];
    for (int l = 0; l < kLightCount; l++) animations[l] = {&lights_[l], 0, l == kMasterAlarmLight ? 2 : 1};
    transforms.Create(vessel, animations);
}

// The gear and wings are where this step left them.
void DovraneDamage::PostStep(double, double, double) {
    // The lights come last, so damage and latches from the three checks show in the same step.
    CheckStructuralLoads();
    CheckGearOverload();
    CheckGearCollapse();
    UpdateWarningLights();
}

bool DovraneDamage::VCMouseEvent(int id, int, VECTOR3&) {
    if (id != DovraneAreas::kMasterAlarmReset) return false;
    ResetMasterAlarm();
    return true;
}

bool DovraneDamage::VCRedrawEvent(int id, int, SURFHANDLE surf) {
    if (id != DovraneAreas::kDynPressureScale) return false;
    // The background goes down first to wipe the previous marker. At 20000 Pa the new one stands
    // at 20000 / 50000 * 125 = 50 pixels, and high pressures are held at the scale's end.
    oapiBltPanelAreaBackground(id, surf);
    const int x = DovraneScales::Pixel(vessel.GetDynPressure() / kScaleDynPressure * 125);
    DovraneScales::HorizontalMarker(surf, x > DovraneScales::kHorizontalMax ? DovraneScales::kHorizontalMax : x);
    return true;
}

// Beyond any limit, a failure comes at a random rate each step; which part
// fails is chosen among five with equal chance.
void DovraneDamage::CheckStructuralLoads() {
    const double dt = oapiGetSimStep();
    const double load = vessel.GetLift() / kLiftLoadDivisor;
    const double q = vessel.GetDynPressure();
    const double hullTemp = vessel.Thermal().HullTemperature();
    if (!(load > kFailLiftLoadHigh || load < kFailLiftLoadLow || q > kFailDynPressure || hullTemp > kFailHullTemp))
        return;
    // The rate is drawn anew each step, between 0 and 1 per second. The exponential turns it into
    // a chance for this step's length, which stays below 1 even for long steps: a rate of 0.5 over
    // 0.02 s gives 1 - exp(-0.01), about 1 %.
    const double rate = oapiRand();
    if (!(oapiRand() < 1 - std::exp(-rate * dt))) return;
    // The remainder is used directly as a Structure value. An entry added to that enum would be
    // drawn as well, and without its own case in Break it would take the canard.
    Break(std::rand() % kStructureCount);
}

// A wing takes the elevon on the other side with it (the elevons' surfaces
// are named from behind); an elevon already gone breaks no more.
void DovraneDamage::Break(int kind) {
    using S = DovraneSurfaces;
    DovraneSurfaces& surfaces = vessel.Surfaces();
    switch (kind) {
    case kLeftWing:
        surfaces.Drop(S::kLeftMainWing);
        surfaces.Drop(S::kRightAileron);
        surfaces.Drop(S::kRightElevator);
        DebugLine("Left wing Broken");
        broken_[kLeftWing] = broken_[kLeftElevon] = true;
        break;
    case kRightWing:
        surfaces.Drop(S::kRightMainWing);
        surfaces.Drop(S::kLeftAileron);
        surfaces.Drop(S::kLeftElevator);
        DebugLine("Right wing Broken");
        broken_[kRightWing] = broken_[kRightElevon] = true;
        break;
    case kLeftElevon:
        // Aileron and elevator of a side are dropped as a pair throughout this method, so the
        // aileron's handle answers for both.
        if (surfaces.Handle(S::kRightAileron)) {
            surfaces.Drop(S::kRightAileron);
            surfaces.Drop(S::kRightElevator);
            DebugLine("Left Elevon Broken");
        }
        broken_[kLeftElevon] = true;
        break;
    case kRightElevon:
        if (surfaces.Handle(S::kLeftAileron)) {
            surfaces.Drop(S::kLeftAileron);
            surfaces.Drop(S::kLeftElevator);
            DebugLine("Right Elevon Broken");
        }
        broken_[kRightElevon] = true;
        break;
    default:
        surfaces.Drop(S::kCanard);
        DebugLine("Canard Broken");
        broken_[kCanard] = true;
        break;
    }
}

void DovraneDamage::CheckGearOverload() {
    DovraneGear& gear = vessel.Gear();
    // Only gear that has stopped in the down position is torn off. Between 17600 and 22000 Pa it
    // just raises the warning in UpdateWarningLights.
    if (!(vessel.GetDynPressure() > kGearLossDynPressure && gear.Status() == spaceplane::kStoppedAt1)) return;
    warnings_.masterAlarm = warnings_.gearSpeed = true;
    gear.BreakOff();
    DebugLine("Gear Mechanism Broken");
}

void DovraneDamage::CheckGearCollapse() {
    if (!vessel.GroundContact()) return;
    VECTOR3 v;
    vessel.GetHorizonAirspeedVector(v);
    // In the horizon frame y points up, so a descent is negative: -3.5 m/s collapses the gear,
    // -2.5 m/s does not. The test runs in every step with ground contact, not just the first.
    if (!(v.y < kCollapseSpeed)) return;
    warnings_.masterAlarm = warnings_.gearSpeed = true;
    vessel.Gear().Collapse();
    DebugLine("Gear Collapsed due to impact");
}

void DovraneDamage::UpdateWarningLights() {
    static const struct {
        Structure structure;
        Light light;
    } kDamageLights[] = {
        {kCanard, kCanardLight},       {kRightElevon, kRightElevonLight}, {kLeftElevon, kLeftElevonLight},
        {kRightWing, kRightWingLight}, {kLeftWing, kLeftWingLight},
    };
    // Lamps are only ever switched on in this method; darkening them is left to ResetMasterAlarm.
    // An alarm first latched further down reaches the master lamps in the next step.
    if (warnings_.masterAlarm) vessel.SetAnimation(lights_[kMasterAlarmLight], 1);
    for (const auto& d : kDamageLights)
        if (broken_[d.structure]) vessel.SetAnimation(lights_[d.light], 1);

    const double q = vessel.GetDynPressure();
    const double load = vessel.GetLift() / kLiftLoadDivisor;
    if (q > kWarnDynPressure) {
        vessel.SetAnimation(lights_[kDynPressureLight], 1);
        warnings_.masterAlarm = warnings_.dynPressure = true;
    }
    if (load > kWarnLiftLoadHigh || load < kWarnLiftLoadLow) {
        vessel.SetAnimation(lights_[kLiftLoadLight], 1);
        warnings_.masterAlarm = warnings_.liftLoad = true;
    }
    if (vessel.Gear().Status() == spaceplane::kStoppedAt1 && q > kGearWarnDynPressure) {
        warnings_.gearSpeed = warnings_.masterAlarm = true;
        vessel.SetAnimation(lights_[kGearSpeedLight], 1);
    } else if (warnings_.gearSpeed) {
        // Keeps the lamp lit when the latch is set but the speed condition does not hold, as after
        // a hard touchdown at low dynamic pressure.
        vessel.SetAnimation(lights_[kGearSpeedLight], 1);
    }
    if (vessel.Thermal().HullTemperature() > kWarnHullTemp) {
        vessel.SetAnimation(lights_[kOverheatLight], 1);
        warnings_.masterAlarm = warnings_.overheat = true;
    }
}

void DovraneDamage::ResetMasterAlarm() {
    // The lights are passed by position and are all plain UINT values, so swapping two would still
    // compile but act on the wrong lamp.
    spaceplane::ResetMasterAlarm(vessel, warnings_,
                                 {lights_[kMasterAlarmLight], lights_[kDynPressureLight], lights_[kLiftLoadLight],
                                  lights_[kGearSpeedLight], lights_[kOverheatLight]},
                                 vessel.Gear().Lost());
}
