// The Dovrane's animations: control surfaces, gear, nose wheel, wings and the
// cockpit's levers, HUD buttons, warning lights and light switches. The
// transform descriptions are built once for the module and shared by every
// vessel, except those of the gear parts that hang on a moving parent,
// which each vessel makes for itself.
#include "dovrane/Dovrane.h"
#include "dovrane/DovraneMeshGroups.h"
#include "spaceplane/AnimationTable.h"

namespace {

namespace VC = DovraneVCGroups;

constexpr UINT kCockpit = 1;   // virtual-cockpit mesh
constexpr int kNoParent = -1;

using ComponentDesc = spaceplane::AnimComponentDesc;

ComponentDesc Shift(UINT group) {
    return {0, 1, kCockpit, 1, {group, 0}, true, _V(0, 0, 0), _V(0, 0, 0.01), 0, kNoParent, -1};
}

// Every component, in the order the animations take them. Parents are
// indices within the component's own animation.
const ComponentDesc kComponents[] = {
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
    transforms.Create(*this, kAnimations);
}
