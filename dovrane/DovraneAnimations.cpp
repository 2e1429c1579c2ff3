// The Dovrane's animations: control surfaces, gear, nose wheel, wings and the
// cockpit's levers, HUD buttons, warning lights and light switches. The
// transform descriptions are built once for the module and shared by every
// vessel, except those of the gear parts that hang on a moving parent,
// which each vessel makes for itself.
#include "dovrane/Dovrane.h"
#include "dovrane/DovraneMeshGroups.h"
#include "spaceplane/AnimationTable.h"

namespace {

namespace G = DovraneGroups;
namespace VC = DovraneVCGroups;

constexpr UINT kExterior = 0;  // exterior mesh
constexpr UINT kCockpit = 1;   // virtual-cockpit mesh
constexpr int kNoParent = -1;

using ComponentDesc = spaceplane::AnimComponentDesc;

ComponentDesc Rotate(UINT mesh, UINT group, VECTOR3 ref, VECTOR3 axis, double angle, double s0 = 0, double s1 = 1,
                     int parent = kNoParent, int subGroup = -1) {
    return {s0, s1, mesh, 1, {group, 0}, false, ref, axis, angle, parent, subGroup};
}
ComponentDesc Rotate2(UINT mesh, UINT g0, UINT g1, VECTOR3 ref, VECTOR3 axis, double angle, double s0, double s1) {
    return {s0, s1, mesh, 2, {g0, g1}, false, ref, axis, angle, kNoParent, -1};
}
ComponentDesc Shift(UINT group) {
    return {0, 1, kCockpit, 1, {group, 0}, true, _V(0, 0, 0), _V(0, 0, 0.01), 0, kNoParent, -1};
}

const VECTOR3 kXAxis = {1, 0, 0};
const VECTOR3 kYAxis = {0, 1, 0};
const VECTOR3 kZAxis = {0, 0, 1};
const VECTOR3 kElevonRef = {0, 0, -17.8};
const VECTOR3 kRudderAxis = {0, 0.9141, -0.4055};
const VECTOR3 kMainLegRef = {0, -1.047, -4.194};
const VECTOR3 kLeverRef = {0, 1.505, 27.986};

// Every component, in the order the animations take them. Parents are
// indices within the component's own animation.
const ComponentDesc kComponents[] = {
    // Control surfaces
    Rotate(kExterior, G::kRightElevon, kElevonRef, kXAxis, 30),
    Rotate(kExterior, G::kLeftElevon, kElevonRef, kXAxis, 30),
    Rotate(kExterior, G::kRightElevon, kElevonRef, kXAxis, -30),
    Rotate(kExterior, G::kLeftElevon, kElevonRef, kXAxis, 30),
    Rotate(kExterior, G::kLeftRudder, _V(-9.443, 0.006, -18.57), kRudderAxis, -30),
    Rotate(kExterior, G::kRightRudder, _V(9.443, 0.006, -18.57), kRudderAxis, -30),
    // Gear: the legs swing down, then the bogies turn and the wheels unfold
    Rotate(kExterior, G::kLeftMainLeg, kMainLegRef, kXAxis, -90, 0.15, 0.65),
    Rotate(kExterior, G::kLeftMainBogie, _V(-3.1, -3.381, -4.197), kYAxis, 90, 0.7, 1, 0, 0),
    Rotate(kExterior, G::kLeftMainWheels, _V(-3.1, -4.007, -4.367), kXAxis, -90, 0.5, 0.9, 1, 1),
    Rotate(kExterior, G::kRightMainLeg, kMainLegRef, kXAxis, -90, 0.15, 0.65),
    Rotate(kExterior, G::kRightMainBogie, _V(3.1, -3.381, -4.197), kYAxis, -90, 0.7, 1, 3, 2),
    Rotate(kExterior, G::kRightMainWheels, _V(3.1, -4.007, -4.367), kXAxis, -90, 0.5, 0.9, 4, 3),
    Rotate(kExterior, G::kLeftMainSideDoor, _V(-3.588, -1.602, -6.87), kZAxis, -90, 0, 0.2),
    Rotate(kExterior, G::kRightMainSideDoor, _V(3.588, -1.602, -6.87), kZAxis, 90, 0, 0.2),
    Rotate2(kExterior, G::kLeftMainBayDoor, G::kRightMainBayDoor, _V(0, -1.602, -3.926), kXAxis, -100, 0.15, 0.65),
    Rotate(kExterior, G::kNoseGearStrut, _V(0, -1.11, 9.42), kXAxis, -80, 0.2, 1),
    Rotate(kExterior, G::kNoseGearFrontDoor, _V(0, -1.892, 9.711), kXAxis, -90, 0.2, 1),
    Rotate(kExterior, G::kNoseGearSideDoor, _V(0.853, -2.256, 6.084), kZAxis, 90, 0, 0.2),
    // Nose wheel and wings
    Rotate(kExterior, G::kNoseGearStrut, _V(0, -1.11, 9.42), kYAxis, 45),
    Rotate(kExterior, G::kLeftOuterWing, _V(-9.38, 0, 0), kZAxis, -65),
    Rotate(kExterior, G::kRightOuterWing, _V(9.38, 0, 0), kZAxis, 65),
    // Cockpit levers
    Rotate(kCockpit, VC::kThrottleLever, _V(0, 1.343, 27.833), kXAxis, 90),
    Rotate(kCockpit, VC::kGearLever, kLeverRef, kXAxis, 90),
    Rotate(kCockpit, VC::kWingLever, kLeverRef, kXAxis, -90),
    // HUD buttons and warning lights
    Shift(VC::kBtnHudOff), Shift(VC::kBtnHudOrbit), Shift(VC::kBtnHudSurface), Shift(VC::kBtnHudDocking),
    Shift(VC::kLightMasterAlarmLeft), Shift(VC::kLightMasterAlarmRight), Shift(VC::kLightCanard),
    Shift(VC::kLightRightElevon), Shift(VC::kLightLeftElevon), Shift(VC::kLightRightWing), Shift(VC::kLightLeftWing),
    Shift(VC::kLightDynPressure), Shift(VC::kLightLiftLoad), Shift(VC::kLightGearSpeed), Shift(VC::kLightOverheat),
};
constexpr int kComponentCount = sizeof(kComponents) / sizeof(kComponents[0]);

using AnimationDesc = spaceplane::AnimationDesc<Dovrane>;

// The animations in creation order, with their initial states.
constexpr AnimationDesc kAnimations[] = {
    {&Dovrane::animRightElevator, 0.5, 1},
    {&Dovrane::animLeftElevator, 0.5, 1},
    {&Dovrane::animRightAileron, 0.5, 1},
    {&Dovrane::animLeftAileron, 0.5, 1},
    {&Dovrane::animLeftRudder, 0.5, 1},
    {&Dovrane::animRightRudder, 0.5, 1},
    {&Dovrane::animGear, 1, 12},
    {&Dovrane::animNoseWheelSteer, 0.5, 1},
    {&Dovrane::animWings, 1, 2},
    {&Dovrane::animThrottleLever, 0.5, 1},
    {&Dovrane::animGearLever, 0.5, 1},
    {&Dovrane::animWingLever, 0.5, 1},
    {&Dovrane::animBtnHudOff, 0, 1},
    {&Dovrane::animBtnHudOrbit, 0, 1},
    {&Dovrane::animBtnHudSurface, 0, 1},
    {&Dovrane::animBtnHudDocking, 0, 1},
    {&Dovrane::animLightMasterAlarm, 0, 2},
    {&Dovrane::animLightCanard, 0, 1},
    {&Dovrane::animLightRightElevon, 0, 1},
    {&Dovrane::animLightLeftElevon, 0, 1},
    {&Dovrane::animLightRightWing, 0, 1},
    {&Dovrane::animLightLeftWing, 0, 1},
    {&Dovrane::animLightDynPressure, 0, 1},
    {&Dovrane::animLightLiftLoad, 0, 1},
    {&Dovrane::animLightGearSpeed, 0, 1},
    {&Dovrane::animLightOverheat, 0, 1},
};

}  // namespace

void Dovrane::DefineAnimations() {
    static_assert(spaceplane::CountComponents(kAnimations) == kComponentCount,
                  "every component belongs to one animation");
    static spaceplane::AnimTransforms<kComponentCount> transforms(kComponents);
    transforms.Create(*this, kAnimations, gearSubGroups);
}
