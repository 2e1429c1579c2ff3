/*
 * Gives the vessel its lift, control and drag, and changes them in flight. SetClassCaps creates
 * the airfoils, control surfaces and drag elements and keeps the handles that trimming and wing
 * loss need later. The lift reference liftRefZ_ is shared by scenario loading, the trim commands
 * and the cockpit scale, and a change to it reaches the flight model only through
 * MoveLiftReference. The speed brake level feeds both a drag element and the split surfaces'
 * animations. A handle set to null marks a part that has been removed.
 */
#include "skivra/SkivraSurfaces.h"

#include <cmath>

#include "kit/HostCalls.h"
#include "skivra/Skivra.h"
#include "skivra/SkivraInstruments.h"
#include "spaceplane/AeroTables.h"
#include "spaceplane/Airfoils.h"
#include "spaceplane/ControlFlags.h"
#include "spaceplane/SpeedBrake.h"
#include "spaceplane/StateLines.h"

namespace {

using namespace SkivraAreas;

constexpr double kTrimStep = 0.01;  // m
// These limits are also the ends of the cockpit scale in VCRedrawEvent, so a change here needs a
// change to the formula there.
constexpr double kTrimForwardLimit = 3.75;
constexpr double kTrimAftLimit = -2.25;
constexpr double kTrimClickStep = 0.05;  // elevator trim level

}  // namespace

SkivraSurfaces::SkivraSurfaces(Skivra& v) : SubsystemOf(v) {}

// Airfoils, control surfaces, then the drag elements.
void SkivraSurfaces::SetClassCaps() {
    // The body airfoil starts at the current lift reference and the others at fixed points. The
    // horizontal airfoil passes no handle because nothing edits or deletes it later.
    const spaceplane::AirfoilSpec airfoils[] = {
        {&bodyAirfoil_, LIFT_VERTICAL, _V(0, 0, liftRefZ_), VerticalAirfoilCoeff, 28.5, 135.33, 0.45},
        {&leftWingAirfoil_, LIFT_VERTICAL, _V(-3.797, 0, -8), VerticalAirfoilCoeff, 7.5, 5.625, 1.34},
        {&rightWingAirfoil_, LIFT_VERTICAL, _V(3.797, 0, -8), VerticalAirfoilCoeff, 7.5, 5.625, 1.34},
        {nullptr, LIFT_HORIZONTAL, _V(0, 0, -4), HorizontalAirfoilCoeff, 5, 30, 1.5},
    };
    // The coefficient functions get the vessel's Reynolds recorder as their context.
    spaceplane::CreateAirfoils(vessel, airfoils, static_cast<spaceplane::ReynoldsRecorder*>(&vessel));

    // The animation ids are read here, so the vessel's animations must be defined before this
    // runs.
    const SkivraAnimationIds& a = vessel.anim;
    const spaceplane::ControlSurfaceSpec surfaces[] = {
        {&rightElevator_, AIRCTRL_ELEVATOR, 2, 1, _V(2.348, -0.476, -10.854), AIRCTRL_AXIS_XPOS, a.rightElevator},
        {&leftElevator_, AIRCTRL_ELEVATOR, 2, 1, _V(-2.348, -0.476, -10.854), AIRCTRL_AXIS_XPOS, a.leftElevator},
        {&leftRudder_, AIRCTRL_RUDDER, 1, 1, _V(-2.583, 0.545, -10.374), AIRCTRL_AXIS_YPOS, a.leftRudder},
        {&rightRudder_, AIRCTRL_RUDDER, 1, 1, _V(2.583, 0.545, -10.374), AIRCTRL_AXIS_YPOS, a.rightRudder},
        {&rightAileron_, AIRCTRL_AILERON, 2, 1, _V(4, -0.8, -11), AIRCTRL_AXIS_XPOS, a.rightAileron},
        {&leftAileron_, AIRCTRL_AILERON, 2, 1, _V(-4, -0.8, -11), AIRCTRL_AXIS_XNEG, a.leftAileron},
        {nullptr, AIRCTRL_ELEVATORTRIM, 0.5, 1, _V(0, -0.8, -11), AIRCTRL_AXIS_XPOS, 0},
    };
    spaceplane::CreateControlSurfaces(vessel, surfaces);

    // Each element holds a pointer to a live variable, so drag follows gear, bay doors and speed
    // brake without further calls. The variables must therefore stay at the same address as long
    // as the vessel exists.
    const spaceplane::DragSpec drag[] = {
        {vessel.gear.DragVariable(), 0.8, _V(0, -1.5, 0)},
        {vessel.bay.DragVariable(), 3, _V(0, 0.325, 0)},
        {&speedBrake_, 25, _V(0, 0, -10)},
    };
    spaceplane::CreateDragElements(vessel, drag);
}

bool SkivraSurfaces::ParseScenarioLine(const char* line) {
    const char* p;
    double d;
    if (spaceplane::Keyword(line, "TRIM")) {
        p = line + 4;
        if (spaceplane::NextDouble(p, d)) vessel.SetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM, d);
        // The line is claimed even if its number cannot be read; the trim then stays as it was.
        return true;
    }
    if (spaceplane::Keyword(line, "COG")) {
        p = line + 3;
        // A lift reference outside the vessel is no trim: refused.
        if (spaceplane::NextDouble(p, d) && std::fabs(d) <= vessel.GetSize()) {
            // The size check is wider than the trim limits, so a loaded value may lie beyond them.
            // One above 3.75 can then only be trimmed aft, and one below -2.25 only forward.
            liftRefZ_ = d;
            MoveLiftReference();
        }
        return true;
    }
    return false;
}

void SkivraSurfaces::SaveState(FILEHANDLE scn) {
    double trim = vessel.GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM);
    if (trim != 0) kit::WriteScenarioFloat(scn, "TRIM", trim);
    kit::WriteScenarioFloat(scn, "COG", liftRefZ_);
}

void SkivraSurfaces::IncreaseSpeedBrake() { spaceplane::RaiseSpeedBrake(speedBrake_); }

void SkivraSurfaces::DecreaseSpeedBrake() { spaceplane::LowerSpeedBrake(speedBrake_); }

void SkivraSurfaces::MoveLiftReference() {
    // The flag selects the reference point alone, so the null function and the zeros are ignored
    // and chord, area and aspect ratio keep their values.
    vessel.EditAirfoil(bodyAirfoil_, spaceplane::kEditAirfoilReference, _V(0, 0, liftRefZ_), nullptr, 0, 0, 0);
}

void SkivraSurfaces::AeroTrimForward() {
    // The limit is tested before the step, so the result may pass it by less than one step: 3.745
    // still moves to 3.755.
    if (liftRefZ_ < kTrimForwardLimit) {
        liftRefZ_ += kTrimStep;
        MoveLiftReference();
    }
}

void SkivraSurfaces::AeroTrimAft() {
    if (liftRefZ_ > kTrimAftLimit) {
        liftRefZ_ -= kTrimStep;
        MoveLiftReference();
    }
}

void SkivraSurfaces::RemoveWing(bool left) {
    // A reference to the member itself, so clearing it below makes a second call for the same wing
    // do nothing.
    AIRFOILHANDLE& wing = left ? leftWingAirfoil_ : rightWingAirfoil_;
    if (wing) {
        vessel.DelAirfoil(wing);
        wing = nullptr;
    }
}

// The left wing sits at negative x, its surfaces at positive x.
bool SkivraSurfaces::RemoveElevonSurfaces(bool left) {
    CTRLSURFHANDLE& aileron = left ? rightAileron_ : leftAileron_;
    CTRLSURFHANDLE& elevator = left ? rightElevator_ : leftElevator_;
    // The aileron handle stands for the whole set: once it is null the surfaces are gone, and
    // false tells the caller that nothing was removed this time.
    if (!aileron) return false;
    // The surface goes before the animation it drives, so that it never refers to a deleted one.
    vessel.DelControlSurface(aileron);
    vessel.DelAnimation(left ? vessel.anim.rightAileron : vessel.anim.leftAileron);
    aileron = nullptr;
    if (elevator) {
        vessel.DelControlSurface(elevator);
        vessel.DelAnimation(left ? vessel.anim.rightElevator : vessel.anim.leftElevator);
        elevator = nullptr;
    }
    return true;
}

// The body's lift then comes from 1 m² at the given distance to the side
// of the centre line.
void SkivraSurfaces::DisturbBodyLift(double side) {
    // Both flags are needed: the area drops from 135.33 to 1 m² and the point moves sideways,
    // which leaves little lift and a rolling moment. The remaining zeros are ignored.
    vessel.EditAirfoil(bodyAirfoil_, spaceplane::kEditAirfoilReference | spaceplane::kEditAirfoilArea,
                       _V(side, 0, liftRefZ_), nullptr, 0, 1, 0);
}

bool SkivraSurfaces::VCMouseEvent(int id, int, VECTOR3&) {
    switch (id) {
    case kTrimUp:
        // One click of 0.05 moves the marker on the trim scale by 0.05 × 92 = 4.6 pixels.
        vessel.SetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM,
                                      vessel.GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM) + kTrimClickStep);
        return true;
    case kTrimDown:
        vessel.SetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM,
                                      vessel.GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM) - kTrimClickStep);
        return true;
    case kLiftRefForward: AeroTrimForward(); return true;
    case kLiftRefAft: AeroTrimAft(); return true;
    default: return false;
    }
}

// Trim -1 at the top, +1 at 184; lift reference -2.25 m to 3.75 m.
bool SkivraSurfaces::VCRedrawEvent(int id, int, SURFHANDLE surf) {
    // Both scales have their middle at 92: a trim of 0 and a lift reference of 0.75 m each give y
    // = 92. A lift reference of 0 gives (-0.25 + 1) × 92 = 69.
    int y;
    if (id == kTrimScale)
        y = SkivraInstruments::Pixels((vessel.GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM) + 1) * 92);
    else if (id == kLiftRefScale)
        y = SkivraInstruments::Pixels(((liftRefZ_ - 0.75) / 3 + 1) * 92);
    else
        return false;
    // The background is restored first, or the marker's earlier positions would stay visible.
    oapiBltPanelAreaBackground(id, surf);
    SkivraInstruments::VerticalMarker(surf, y);
    return true;
}

void SkivraSurfaces::UpdateSpeedBrakeSurfaces() {
    const SkivraAnimationIds& a = vessel.anim;
    // The surfaces follow the brake unless the vessel is on the ground with aerodynamic control
    // off; only then do they take the fixed pose below.
    if (!vessel.GroundContact() || vessel.GetADCtrlMode() != spaceplane::kAeroControlOff) {
        // The middle, 0.5, is the closed position. At a brake level of 0.5 the elevons and right
        // fin stand at 0.75 and the left fin, which runs the opposite way, at 0.25.
        double out = 0.5 + 0.5 * speedBrake_;
        vessel.SetAnimation(a.brakeRightElevon, out);
        vessel.SetAnimation(a.brakeLeftElevon, out);
        vessel.SetAnimation(a.brakeRightFin, out);
        vessel.SetAnimation(a.brakeLeftFin, 0.5 - 0.5 * speedBrake_);
    } else {
        // The elevons go to 0, which the brake formula gives only at a level of -1, while the fins
        // stand as they do at full brake, left at 0 and right at 1.
        vessel.SetAnimation(a.brakeRightElevon, 0);
        vessel.SetAnimation(a.brakeLeftElevon, 0);
        vessel.SetAnimation(a.brakeLeftFin, 0);
        vessel.SetAnimation(a.brakeRightFin, 1);
    }
}
