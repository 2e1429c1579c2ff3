/*
 * Moves the outer wings between folded (0) and spread (1) and makes the airfoil areas follow. A
 * toggle only changes the motion's direction; PostStep then advances it, and passes new areas to
 * DovraneSurfaces while it reports movement. Both animations are set from the same motion object.
 */
#include "dovrane/DovraneWings.h"

#include <cstdio>
#include <iterator>

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "dovrane/DovraneMeshGroups.h"
#include "kit/HostCalls.h"
#include "spaceplane/AnimationTable.h"
#include "spaceplane/StateLines.h"

namespace {

using spaceplane::AnimComponentDesc;

constexpr UINT kExterior = 0, kCockpit = 1;  // the vessel's meshes

// The outer wings turn down about their hinges on either side.
const AnimComponentDesc kWingComponents[] = {
    {0, 1, kExterior, 1, {DovraneGroups::kLeftOuterWing, 0}, false, {-9.38, 0, 0}, {0, 0, 1}, -65},
    {0, 1, kExterior, 1, {DovraneGroups::kRightOuterWing, 0}, false, {9.38, 0, 0}, {0, 0, 1}, 65},
};
const AnimComponentDesc kLeverComponents[] = {
    {0, 1, kCockpit, 1, {DovraneVCGroups::kWingLever, 0}, false, {0, 1.505, 27.986}, {1, 0, 0}, -90},
};

// Main-wing and horizontal airfoil areas for a wing position.
double MainWingArea(double position) { return 300 + 150 * position; }
double HorizontalArea(double position) { return 145 - 150 * position; }

}  // namespace

void DovraneWings::DefineAnimations() {
    static spaceplane::AnimTransforms<std::size(kWingComponents)> transforms(kWingComponents);
    // Both wings share one animation whose initial state is 1, so the mesh is modelled spread. At
    // state 0 the left wing has turned +65 degrees about z, which swings its tip down.
    const spaceplane::AnimationEntry animations[] = {{&anim_, 1, 2}};
    transforms.Create(vessel, animations);
}

void DovraneWings::DefineCockpitAnimations() {
    static spaceplane::AnimTransforms<std::size(kLeverComponents)> transforms(kLeverComponents);
    // The lever starts at mid-travel, so its -90 degrees are 45 to each side.
    const spaceplane::AnimationEntry animations[] = {{&leverAnim_, 0.5, 1}};
    transforms.Create(vessel, animations);
}

// "WINGS" is read the same way: the keyword is compared over its own length.
bool DovraneWings::ParseScenarioLine(const char* line) { return spaceplane::ReadTwoPositionLine(line, "WING", wings_); }

void DovraneWings::SaveState(FILEHANDLE scn) { spaceplane::WriteTwoPositionLine(scn, "WING", wings_); }

// Needed after loading: wings saved at rest in the folded position report no movement, so PostStep
// alone would leave the airfoils with their creation areas.
void DovraneWings::PostCreation() {
    vessel.SetAnimation(anim_, wings_.Position());
    vessel.SetAnimation(leverAnim_, wings_.Lever());
    SetWingAreas();
}

void DovraneWings::PostStep(double, double simdt, double) {
    if (wings_.Advance(simdt)) SetWingAreas();
    vessel.SetAnimation(anim_, wings_.Position());
    vessel.SetAnimation(leverAnim_, wings_.Lever());
}

bool DovraneWings::VCMouseEvent(int id, int, VECTOR3&) {
    if (id != DovraneAreas::kWingLever) return false;
    ToggleWings();
    return true;
}

void DovraneWings::ToggleWings() {
    // Checked here so that it binds every caller. A motion already under way is not stopped by
    // touching down.
    if (vessel.GroundContact()) return;
    wings_.Toggle();
}

void DovraneWings::SetWingAreas() {
    // Two seconds into folding, the position is 1 - 2 x 0.15 = 0.7 and each main wing has 300 +
    // 150 x 0.7 = 405 m².
    vessel.Surfaces().SetWingAreas(MainWingArea(wings_.Position()), HorizontalArea(wings_.Position()));
}
