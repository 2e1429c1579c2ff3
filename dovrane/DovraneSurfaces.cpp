/*
 * Builds the aerodynamic model and keeps the host's handles to it, so that it can be changed in
 * flight. DefineAnimations must run before SetClassCaps, which copies the animation ids into the
 * control surface specs. After that, other subsystems edit or delete airfoils and surfaces through
 * the stored handles, where null marks a part that is gone. The speed brake needs no handle: its
 * drag follows the speedBrake_ member.
 */
#include "dovrane/DovraneSurfaces.h"

#include <initializer_list>
#include <iterator>

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneMeshGroups.h"
#include "spaceplane/AeroTables.h"
#include "spaceplane/AnimationTable.h"
#include "spaceplane/ControlFlags.h"
#include "spaceplane/SpeedBrake.h"

namespace {

namespace G = DovraneGroups;
using spaceplane::AnimComponentDesc;

constexpr UINT kExterior = 0;
const VECTOR3 kElevonRef = {0, 0, -17.8};
// Unit length, leaning back about 24 degrees from the vertical (0.4055 / 0.9141 is the tangent).
const VECTOR3 kRudderAxis = {0, 0.9141, -0.4055};
const VECTOR3 kXAxis = {1, 0, 0};

// One mesh group turning through the whole 0 to 1 range of its animation.
AnimComponentDesc Turn(UINT group, VECTOR3 ref, VECTOR3 axis, double angle) {
    return {0, 1, kExterior, 1, {group, 0}, false, ref, axis, angle, -1, -1};
}

// The elevons serve as elevators and ailerons; the rudders turn on the
// fins' slanted hinges. In the order the animations are made.
const AnimComponentDesc kComponents[] = {
    Turn(G::kRightElevon, kElevonRef, kXAxis, 30),
    Turn(G::kLeftElevon, kElevonRef, kXAxis, 30),
    Turn(G::kRightElevon, kElevonRef, kXAxis, -30),
    Turn(G::kLeftElevon, kElevonRef, kXAxis, 30),
    Turn(G::kLeftRudder, {-9.443, 0.006, -18.57}, kRudderAxis, -30),
    Turn(G::kRightRudder, {9.443, 0.006, -18.57}, kRudderAxis, -30),
};

}  // namespace

void DovraneSurfaces::DefineAnimations() {
    // Static because the host goes on using the transforms after this call; all Dovranes share the
    // one set.
    static spaceplane::AnimTransforms<std::size(kComponents)> transforms(kComponents);
    // Entries take the rows of kComponents in turn, so both orders must agree. Each starts at 0.5,
    // the neutral position, so a 30 degree turn gives 15 degrees either way.
    const spaceplane::AnimationEntry animations[] = {
        {&anims_[kRightElevator], 0.5, 1}, {&anims_[kLeftElevator], 0.5, 1}, {&anims_[kRightAileron], 0.5, 1},
        {&anims_[kLeftAileron], 0.5, 1},   {&anims_[kLeftRudder], 0.5, 1},   {&anims_[kRightRudder], 0.5, 1},
    };
    transforms.Create(vessel, animations);
}

// The body and winglets stand at the height of the payload point. The
// coefficient functions get the hull's Reynolds recorder as their context.
void DovraneSurfaces::SetClassCaps() {
    // The main wings start with 450 m², the area DovraneWings gives them at position 1, fully
    // spread.
    const spaceplane::AirfoilSpec airfoils[] = {
        {&airfoils_[kLeftMainWing], LIFT_VERTICAL, {-8, 0, -2}, VerticalAirfoilCoeff, 36.85, 450, 1.5},
        {&airfoils_[kRightMainWing], LIFT_VERTICAL, {8, 0, -2}, VerticalAirfoilCoeff, 36.85, 450, 1.5},
        {&airfoils_[kCanard], LIFT_VERTICAL, {0, 2.166, 22.731}, VerticalAirfoilCoeff, 4.33, 25, 0.46},
        {&airfoils_[kBody], LIFT_VERTICAL, {0, 4.245, 0.139}, VerticalAirfoilCoeff, 28.5, 135.33, 0.45},
        {&airfoils_[kLeftWinglet], LIFT_VERTICAL, {-3.797, 4.245, -8.611}, VerticalAirfoilCoeff, 7.5, 5.625, 1.34},
        {&airfoils_[kRightWinglet], LIFT_VERTICAL, {3.797, 4.245, -8.611}, VerticalAirfoilCoeff, 7.5, 5.625, 1.34},
        {&airfoils_[kHorizontal], LIFT_HORIZONTAL, {0, 0, -4}, HorizontalAirfoilCoeff, 7, 50, 1.5},
    };
    // The context reaches the coefficient functions as an untyped pointer. DovraneThermal has two
    // bases, so the cast picks the address of its recorder part; the whole object's address could
    // point at the other base.
    spaceplane::CreateAirfoils(vessel, airfoils, static_cast<spaceplane::ReynoldsRecorder*>(&vessel.Thermal()));

    const VECTOR3 right = {7.429, 0, -17.648}, left = {-7.429, 0, -17.648};
    // Each elevon has two entries at one point, as elevator and as aileron. The ailerons' opposite
    // axes turn one roll input into opposite forces on the two sides.
    const spaceplane::ControlSurfaceSpec surfaces[] = {
        {&surfaces_[kRightElevator], AIRCTRL_ELEVATOR, 20, 1.5, right, AIRCTRL_AXIS_XPOS, anims_[kRightElevator]},
        {&surfaces_[kLeftElevator], AIRCTRL_ELEVATOR, 20, 1.5, left, AIRCTRL_AXIS_XPOS, anims_[kLeftElevator]},
        {&surfaces_[kLeftRudder],
         AIRCTRL_RUDDER,
         1,
         1.5,
         {-9.416, 2.532, -19.759},
         AIRCTRL_AXIS_YPOS,
         anims_[kLeftRudder]},
        {&surfaces_[kRightRudder],
         AIRCTRL_RUDDER,
         1,
         1.5,
         {9.416, 2.532, -19.759},
         AIRCTRL_AXIS_YPOS,
         anims_[kRightRudder]},
        {&surfaces_[kRightAileron], AIRCTRL_AILERON, 20, 1.5, right, AIRCTRL_AXIS_XPOS, anims_[kRightAileron]},
        {&surfaces_[kLeftAileron], AIRCTRL_AILERON, 20, 1.5, left, AIRCTRL_AXIS_XNEG, anims_[kLeftAileron]},
        {nullptr, AIRCTRL_ELEVATORTRIM, 5, 1.5, {0, 0, -17.648}, AIRCTRL_AXIS_XPOS, 0},
    };
    spaceplane::CreateControlSurfaces(vessel, surfaces);

    // The host keeps the addresses and reads the values as it flies, so both variables must live
    // as long as the vessel. A brake at 0.4 counts as 0.4 x 50 = 20.
    const spaceplane::DragSpec drag[] = {
        {vessel.Gear().DragVariable(), 1.5, {0, -2.5, 0}},
        {&speedBrake_, 50, {0, 0, -20}},
    };
    spaceplane::CreateDragElements(vessel, drag);
}

// Only the area is flagged for change, so the zeros passed for the other properties are ignored.
// Wings already lost are skipped.
void DovraneSurfaces::SetWingAreas(double mainArea, double horizontalArea) {
    for (AIRFOILHANDLE wing : {airfoils_[kLeftMainWing], airfoils_[kRightMainWing]})
        if (wing) vessel.EditAirfoil(wing, spaceplane::kEditAirfoilArea, _V(0, 0, 0), nullptr, 0, mainArea, 0);
    if (airfoils_[kHorizontal])
        vessel.EditAirfoil(airfoils_[kHorizontal], spaceplane::kEditAirfoilArea, _V(0, 0, 0), nullptr, 0, horizontalArea, 0);
}

void DovraneSurfaces::MoveMainWingLift(double z) {
    for (AIRFOILHANDLE wing : {airfoils_[kLeftMainWing], airfoils_[kRightMainWing]})
        if (wing) vessel.EditAirfoil(wing, spaceplane::kEditAirfoilReference, _V(0, 0, z), nullptr, 0, 0, 0);
}

// Called on every step while a payload is attached; after the first call the handles are null and
// nothing happens.
void DovraneSurfaces::DropPayloadAirfoils() {
    for (Airfoil a : {kBody, kLeftWinglet, kRightWinglet})
        if (airfoils_[a]) Drop(a);
}

// Clearing the handle is what keeps later area or reference edits from touching a deleted airfoil.
void DovraneSurfaces::Drop(Airfoil airfoil) {
    if (airfoils_[airfoil]) vessel.DelAirfoil(airfoils_[airfoil]);
    airfoils_[airfoil] = nullptr;
}

void DovraneSurfaces::Drop(Surface surface) {
    if (surfaces_[surface]) vessel.DelControlSurface(surfaces_[surface]);
    surfaces_[surface] = nullptr;
}

void DovraneSurfaces::IncreaseSpeedBrake() { spaceplane::RaiseSpeedBrake(speedBrake_); }

void DovraneSurfaces::DecreaseSpeedBrake() { spaceplane::LowerSpeedBrake(speedBrake_); }
