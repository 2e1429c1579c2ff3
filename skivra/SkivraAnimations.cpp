// The Skivra's animations: control surfaces, gear, bay doors and the
// cockpit's levers, switches, buttons and indicators. The transform
// descriptions are built once for the module and shared by every vessel.
#include "skivra/SkivraAnimations.h"

#include "skivra/SkivraMeshGroups.h"
#include "spaceplane/AnimationTable.h"

namespace {

// Pairs two tables by position to build the vessel's moving parts. kComponents describes single
// movements, each a turn or a push of one or two mesh groups; kAnimations gives, for each id in
// SkivraAnimationIds, the initial state and how many of those movements it takes. Create hands
// both to the transforms, which fill in the ids. A row added, dropped or moved in one table needs
// the matching change in the other, because only the order ties a movement to its animation.
constexpr UINT kExterior = 0;  // exterior mesh
// Mesh numbers follow the AddMesh calls in clbkSetClassCaps: the exterior goes in first and is 0,
// the cockpit second and is 1. Swapping those calls would make the tables move groups of the wrong
// mesh.
constexpr UINT kCockpit = 1;   // virtual-cockpit mesh
namespace E = SkivraGroups;
namespace C = SkivraVCGroups;

using ComponentDesc = spaceplane::AnimComponentDesc;

ComponentDesc Rotate(UINT mesh, UINT group, VECTOR3 ref, VECTOR3 axis, double angle, double s0 = 0, double s1 = 1) {
    return {s0, s1, mesh, 1, {group, 0}, false, ref, axis, angle};
}
// The same turn for two groups in one component, so both main legs keep one hinge line and one
// timing. It counts once, not twice, among the gear's eight components.
ComponentDesc Rotate2(UINT mesh, UINT g0, UINT g1, VECTOR3 ref, VECTOR3 axis, double angle, double s0, double s1) {
    return {s0, s1, mesh, 2, {g0, g1}, false, ref, axis, angle};
}
// Describes a push instead of a turn, so the reference point and the angle stay zero. The shift, 4
// mm down and 3 mm forward, is 5 mm long.
ComponentDesc Press(UINT group) {
    return {0, 1, kCockpit, 1, {group, 0}, true, _V(0, 0, 0), _V(0, -0.004, 0.003), 0};
}

const VECTOR3 kRightElevonRef = {2.348, -0.476, -10.854};
const VECTOR3 kRightElevonAxis = {0.9627, -0.1787, -0.2031};
const VECTOR3 kLeftElevonRef = {-2.348, -0.476, -10.854};
// The right axis with x reversed. Turning by -40 about it equals turning by 40 about (0.9627,
// 0.1787, 0.2031), so as elevators and brakes both elevons swing the same way, while the left
// aileron's +40 swings it against the right one.
const VECTOR3 kLeftElevonAxis = {-0.9627, -0.1787, -0.2031};
const VECTOR3 kLeftFinRef = {-2.583, 0.545, -10.374};
const VECTOR3 kLeftFinAxis = {-0.7183, 0.6077, -0.3387};
const VECTOR3 kRightFinRef = {2.583, 0.545, -10.374};
const VECTOR3 kRightFinAxis = {0.7183, 0.6077, -0.3387};
// Shared by the bay and gear levers, so a change here moves both hinges.
const VECTOR3 kLeverRef = {0, 0.716, 6.639};
const VECTOR3 kXAxis = {1, 0, 0};
const VECTOR3 kSelectorAxis = {0, 0.3162, -0.9486};

// Every component, in the order the animations take them.
const ComponentDesc kComponents[] = {
    // Control surfaces and speed brake
    Rotate(kExterior, E::kElevonRight, kRightElevonRef, kRightElevonAxis, 40),
    Rotate(kExterior, E::kElevonLeft, kLeftElevonRef, kLeftElevonAxis, -40),
    Rotate(kExterior, E::kElevonRight, kRightElevonRef, kRightElevonAxis, 40),
    Rotate(kExterior, E::kElevonLeft, kLeftElevonRef, kLeftElevonAxis, -40),
    Rotate(kExterior, E::kElevonRight, kRightElevonRef, kRightElevonAxis, 40),
    Rotate(kExterior, E::kElevonLeft, kLeftElevonRef, kLeftElevonAxis, 40),
    Rotate(kExterior, E::kFinLeft, kLeftFinRef, kLeftFinAxis, -40),
    Rotate(kExterior, E::kFinRight, kRightFinRef, kRightFinAxis, -40),
    Rotate(kExterior, E::kFinLeft, kLeftFinRef, kLeftFinAxis, -40),
    Rotate(kExterior, E::kFinRight, kRightFinRef, kRightFinAxis, -40),
    // Gear: the doors open in the first quarter, the legs swing after
    Rotate(kExterior, E::kNoseGearLeg, _V(0, -0.513, 6.126), kXAxis, 90, 0.25, 1),
    Rotate(kExterior, E::kNoseGearDoorLeft, _V(-0.305, -1.115, 7.095), _V(0, 0.0408, 0.9992), -90, 0, 0.25),
    Rotate(kExterior, E::kNoseGearDoorRight, _V(0.295, -1.115, 7.095), _V(0, 0.0408, 0.9992), 90, 0, 0.25),
    Rotate2(kExterior, E::kMainGearLegLeft, E::kMainGearLegRight, _V(0, -0.813, -3.499), kXAxis, 95, 0.25, 1),
    Rotate(kExterior, E::kMainGearDoorLeftOuter, _V(-2.77127, -1.1877, -2.63), _V(0, 0, 1), -90, 0, 0.25),
    Rotate(kExterior, E::kMainGearDoorLeftInner, _V(-1.74623, -1.1877, -2.63), _V(0, 0, 1), 90, 0, 0.25),
    Rotate(kExterior, E::kMainGearDoorRightOuter, _V(2.77127, -1.1877, -2.63), _V(0, 0, 1), 90, 0, 0.25),
    Rotate(kExterior, E::kMainGearDoorRightInner, _V(1.74623, -1.1877, -2.63), _V(0, 0, 1), -90, 0, 0.25),
    // Nose wheel and bay doors (the doors overlap in their travel)
    Rotate(kExterior, E::kNoseGearLeg, _V(0, -0.513, 6.126), _V(0, 1, 0), 45),
    Rotate(kExterior, E::kBayDoorLeft, _V(-1.694, 0.352, 0.833), _V(0.1477, 0, 0.989), 175, 0, 0.95),
    Rotate(kExterior, E::kBayDoorRight, _V(1.694, 0.352, 0.833), _V(-0.1477, 0, 0.989), -175, 0.05, 1),
    // Cockpit levers, selectors and switches
    Rotate(kCockpit, C::kThrottleLever, _V(-0.308, 0.452, 6.38), kXAxis, 100),
    Rotate(kCockpit, C::kBayLever, kLeverRef, kXAxis, 60),
    Rotate(kCockpit, C::kGearLever, kLeverRef, kXAxis, 60),
    Rotate(kCockpit, C::kRcsSelector, _V(-0.492, 0.667, 6.607), kSelectorAxis, 90),
    Rotate(kCockpit, C::kAeroSelector, _V(-0.448, 0.667, 6.607), kSelectorAxis, 90),
    Rotate(kCockpit, C::kEngineSelector, _V(-0.492, 0.697, 6.624), kSelectorAxis, 90),
    Rotate(kCockpit, C::kNavLightSwitch, _V(0.366, 0.5, 6.458), kXAxis, 60),
    Rotate(kCockpit, C::kBeaconSwitch, _V(0.366, 0.5, 6.489), kXAxis, 60),
    Rotate(kCockpit, C::kStrobeSwitch, _V(0.409, 0.5, 6.489), kXAxis, 60),
    Rotate(kCockpit, C::kSpareSwitch, _V(0.409, 0.5, 6.489), kXAxis, 60),
    // Push-buttons and indicators
    Press(C::kBtnKillRot), Press(C::kBtnHLevel), Press(C::kBtnPrograde), Press(C::kBtnRetrograde), Press(C::kBtnNormal),
    Press(C::kBtnAntiNormal), Press(C::kBtnHudOff), Press(C::kBtnHudOrbit), Press(C::kBtnHudSurface),
    Press(C::kBtnHudDocking),
    Press(C::kLightMasterAlarm), Press(C::kLightHullBreach), Press(C::kLightRightElevon), Press(C::kLightLeftElevon),
    Press(C::kLightRightWing), Press(C::kLightLeftWing), Press(C::kLightDynPressure), Press(C::kLightLiftLoad),
    Press(C::kLightGearSpeed), Press(C::kLightOverheat),
};
constexpr int kComponentCount = sizeof(kComponents) / sizeof(kComponents[0]);

using AnimationDesc = spaceplane::AnimationDesc<SkivraAnimationIds>;

// The animations in creation order, with their initial states.
constexpr AnimationDesc kAnimations[] = {
    {&SkivraAnimationIds::rightElevator, 0.5, 1},
    {&SkivraAnimationIds::leftElevator, 0.5, 1},
    {&SkivraAnimationIds::brakeRightElevon, 0.5, 1},
    {&SkivraAnimationIds::brakeLeftElevon, 0.5, 1},
    {&SkivraAnimationIds::rightAileron, 0.5, 1},
    {&SkivraAnimationIds::leftAileron, 0.5, 1},
    {&SkivraAnimationIds::leftRudder, 0.5, 1},
    {&SkivraAnimationIds::rightRudder, 0.5, 1},
    {&SkivraAnimationIds::brakeLeftFin, 0.5, 1},
    {&SkivraAnimationIds::brakeRightFin, 0.5, 1},
    {&SkivraAnimationIds::gear, 0, 8},
    {&SkivraAnimationIds::noseWheelSteer, 0.5, 1},
    {&SkivraAnimationIds::bayDoorLeft, 0, 1},
    {&SkivraAnimationIds::bayDoorRight, 0, 1},
    {&SkivraAnimationIds::throttleLever, 0.5, 1},
    {&SkivraAnimationIds::bayLever, 1, 1},
    {&SkivraAnimationIds::gearLever, 1, 1},
    {&SkivraAnimationIds::rcsSelector, 0.5, 1},
    {&SkivraAnimationIds::aeroSelector, 0.5, 1},
    {&SkivraAnimationIds::engineSelector, 0.5, 1},
    {&SkivraAnimationIds::navLightSwitch, 0.5, 1},
    {&SkivraAnimationIds::beaconSwitch, 0.5, 1},
    {&SkivraAnimationIds::strobeSwitch, 0.5, 1},
    {&SkivraAnimationIds::spareSwitch, 0.5, 1},
    {&SkivraAnimationIds::btnKillRot, 0, 1},
    {&SkivraAnimationIds::btnHLevel, 0, 1},
    {&SkivraAnimationIds::btnPrograde, 0, 1},
    {&SkivraAnimationIds::btnRetrograde, 0, 1},
    {&SkivraAnimationIds::btnNormal, 0, 1},
    {&SkivraAnimationIds::btnAntiNormal, 0, 1},
    {&SkivraAnimationIds::btnHudOff, 0, 1},
    {&SkivraAnimationIds::btnHudOrbit, 0, 1},
    {&SkivraAnimationIds::btnHudSurface, 0, 1},
    {&SkivraAnimationIds::btnHudDocking, 0, 1},
    {&SkivraAnimationIds::lightMasterAlarm, 0, 1},
    {&SkivraAnimationIds::lightHullBreach, 0, 1},
    {&SkivraAnimationIds::lightRightElevon, 0, 1},
    {&SkivraAnimationIds::lightLeftElevon, 0, 1},
    {&SkivraAnimationIds::lightRightWing, 0, 1},
    {&SkivraAnimationIds::lightLeftWing, 0, 1},
    {&SkivraAnimationIds::lightDynPressure, 0, 1},
    {&SkivraAnimationIds::lightLiftLoad, 0, 1},
    {&SkivraAnimationIds::lightGearSpeed, 0, 1},
    {&SkivraAnimationIds::lightOverheat, 0, 1},
};

// An id left without a row would keep its default 0, which can also be the number of a real
// animation, and its subsystem would then move the wrong part. The count does not notice a
// repeated row or a wrong order.
static_assert(sizeof(kAnimations) / sizeof(kAnimations[0]) == 44, "the Skivra has 44 animations");

}  // namespace

void SkivraAnimationIds::Create(VESSEL& vessel) {
    // The 43 animations with one component and the gear with 8 make up the 51 rows. Only the total
    // is checked: rows swapped between animations still compile but move the wrong parts.
    static_assert(spaceplane::CountComponents(kAnimations) == kComponentCount,
                  "every component belongs to one animation");
    // Built on the first call and kept for later vessels, since the host goes back to the
    // transforms whenever an animation moves.
    static spaceplane::AnimTransforms<kComponentCount> transforms(kComponents);
    transforms.Create(vessel, *this, kAnimations);
}
