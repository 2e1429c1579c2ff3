#include "dovrane/DovraneGear.h"

#include <cstdio>
#include <iterator>

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "dovrane/DovraneMeshGroups.h"
#include "kit/HostCalls.h"
#include "spaceplane/AnimationTable.h"
#include "spaceplane/GroundSteering.h"
#include "spaceplane/StateLines.h"

namespace {

namespace G = DovraneGroups;
using spaceplane::AnimComponentDesc;

const VECTOR3 kWheelNose = {0, -4.646, 9.391};
const VECTOR3 kWheelLeft = {-3.093, -4.646, -4.215};
const VECTOR3 kWheelRight = {3.093, -4.646, -4.215};
constexpr double kGearUpY = -1.61;  // the touchdown height with the gear not fully down
constexpr double kBellyY = -1.7;    // the touchdown height once the gear is lost
// Surface friction, along and across: rolling on the wheels, sliding on the hull.
constexpr double kRollingFriction = 0.05, kSlidingFriction = 0.4;

constexpr UINT kExterior = 0, kCockpit = 1;  // the vessel's meshes
const VECTOR3 kXAxis = {1, 0, 0}, kYAxis = {0, 1, 0}, kZAxis = {0, 0, 1};
const VECTOR3 kMainLegRef = {0, -1.047, -4.194};

// A rotation over a range of the animation; parent: an earlier component of
// the same animation it moves with; own: the vessel's own rotation it takes.
AnimComponentDesc Rotate(UINT mesh, UINT group, VECTOR3 ref, VECTOR3 axis, double angle, double s0 = 0, double s1 = 1,
                         int parent = -1, int own = -1) {
    return {s0, s1, mesh, 1, {group, 0}, false, ref, axis, angle, parent, own};
}

// The legs swing down, then the bogies turn and the wheels unfold; the nose
// wheel turns on its strut.
const AnimComponentDesc kExteriorComponents[] = {
    Rotate(kExterior, G::kLeftMainLeg, kMainLegRef, kXAxis, -90, 0.15, 0.65),
    Rotate(kExterior, G::kLeftMainBogie, _V(-3.1, -3.381, -4.197), kYAxis, 90, 0.7, 1, 0, 0),
    Rotate(kExterior, G::kLeftMainWheels, _V(-3.1, -4.007, -4.367), kXAxis, -90, 0.5, 0.9, 1, 1),
    Rotate(kExterior, G::kRightMainLeg, kMainLegRef, kXAxis, -90, 0.15, 0.65),
    Rotate(kExterior, G::kRightMainBogie, _V(3.1, -3.381, -4.197), kYAxis, -90, 0.7, 1, 3, 2),
    Rotate(kExterior, G::kRightMainWheels, _V(3.1, -4.007, -4.367), kXAxis, -90, 0.5, 0.9, 4, 3),
    Rotate(kExterior, G::kLeftMainSideDoor, _V(-3.588, -1.602, -6.87), kZAxis, -90, 0, 0.2),
    Rotate(kExterior, G::kRightMainSideDoor, _V(3.588, -1.602, -6.87), kZAxis, 90, 0, 0.2),
    {0.15, 0.65, kExterior, 2, {G::kLeftMainBayDoor, G::kRightMainBayDoor}, false, {0, -1.602, -3.926}, kXAxis, -100},
    Rotate(kExterior, G::kNoseGearStrut, _V(0, -1.11, 9.42), kXAxis, -80, 0.2, 1),
    Rotate(kExterior, G::kNoseGearFrontDoor, _V(0, -1.892, 9.711), kXAxis, -90, 0.2, 1),
    Rotate(kExterior, G::kNoseGearSideDoor, _V(0.853, -2.256, 6.084), kZAxis, 90, 0, 0.2),
    // the nose wheel's turn
    Rotate(kExterior, G::kNoseGearStrut, _V(0, -1.11, 9.42), kYAxis, 45),
};
const AnimComponentDesc kLeverComponents[] = {
    Rotate(kCockpit, DovraneVCGroups::kGearLever, _V(0, 1.505, 27.986), kXAxis, 90),
};

// The three touchdown points at one height.
void SetTouchdownHeight(const VESSEL& v, double y) {
    v.SetTouchdownPoints(_V(kWheelNose.x, y, kWheelNose.z), _V(kWheelLeft.x, y, kWheelLeft.z),
                         _V(kWheelRight.x, y, kWheelRight.z));
}

}  // namespace

void DovraneGear::DefineAnimations() {
    static spaceplane::AnimTransforms<std::size(kExteriorComponents)> transforms(kExteriorComponents);
    const spaceplane::AnimationEntry animations[] = {{&anim_, 1, 12}, {&noseWheelAnim_, 0.5, 1}};
    transforms.Create(vessel, animations, ownTransforms_);
}

void DovraneGear::DefineCockpitAnimations() {
    static spaceplane::AnimTransforms<std::size(kLeverComponents)> transforms(kLeverComponents);
    const spaceplane::AnimationEntry animations[] = {{&leverAnim_, 0.5, 1}};
    transforms.Create(vessel, animations);
}

void DovraneGear::SetClassCaps() { vessel.SetTouchdownPoints(kWheelNose, kWheelLeft, kWheelRight); }

bool DovraneGear::ParseScenarioLine(const char* line) { return spaceplane::ReadTwoPositionLine(line, "GEAR", gear_); }

// The code and position are within their ranges (the reader takes no
// others), so the fixed format holds them whole.
void DovraneGear::SaveState(FILEHANDLE scn) { spaceplane::WriteTwoPositionLine(scn, "GEAR", gear_); }

void DovraneGear::PostCreation() {
    SetTouchdown();
    vessel.SetAnimation(anim_, gear_.Position());
    vessel.SetAnimation(leverAnim_, gear_.Lever());
}

// A lost gear steers no more.
void DovraneGear::PreStep(double, double, double) {
    if (!lost_) spaceplane::ApplyGroundSteering(&vessel, gear_.Status());
}

// The nose wheel shows the rudder while the gear is down.
void DovraneGear::PostStep(double, double simdt, double) {
    if (gear_.Status() == spaceplane::kStoppedAt1)
        vessel.SetAnimation(noseWheelAnim_, (vessel.GetControlSurfaceLevel(AIRCTRL_RUDDER) + 1) * 0.5);
    gear_.Advance(simdt);
    vessel.SetAnimation(anim_, gear_.Position());
    SetTouchdown();
    vessel.SetAnimation(leverAnim_, gear_.Lever());
}

bool DovraneGear::VCMouseEvent(int id, int, VECTOR3&) {
    if (id != DovraneAreas::kGearLever) return false;
    ToggleGear();
    return true;
}

void DovraneGear::ToggleGear() {
    if (vessel.GroundContact() || lost_) return;
    gear_.Toggle();
}

void DovraneGear::BreakOff() {
    lost_ = true;
    SetBellyTouchdown();
}

// The lever always matches the code (the gear is only ever toggled or
// restored), so restoring the code with the folded position keeps it.
void DovraneGear::Collapse() {
    lost_ = true;
    SetBellyTouchdown();
    gear_.Restore(gear_.Status(), 0);
    vessel.SetAnimation(anim_, 0);
}

// A lost gear leaves the vessel on its belly whatever the gear position
// says.
void DovraneGear::SetTouchdown() {
    if (lost_) {
        SetBellyTouchdown();
    } else if (gear_.Position() == 1.0) {
        vessel.SetTouchdownPoints(kWheelNose, kWheelLeft, kWheelRight);
        vessel.SetSurfaceFrictionCoeff(kRollingFriction, kSlidingFriction);
        vessel.SetNosewheelSteering(true);
    } else {
        SetTouchdownHeight(vessel, kGearUpY);
        vessel.SetSurfaceFrictionCoeff(kSlidingFriction, kSlidingFriction);
        vessel.SetNosewheelSteering(false);
    }
}

void DovraneGear::SetBellyTouchdown() const {
    SetTouchdownHeight(vessel, kBellyY);
    vessel.SetSurfaceFrictionCoeff(kSlidingFriction, kSlidingFriction);
    vessel.SetNosewheelSteering(false);
}
