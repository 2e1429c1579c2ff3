#include "dovrane/DovraneEngines.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "dovrane/DovraneMeshGroups.h"
#include "kit/HostCalls.h"
#include "spaceplane/AnimationTable.h"
#include "spaceplane/VirtualCockpit.h"

namespace {

constexpr double kVacuumIsp = 80000;  // m/s
constexpr double kPRef = 101400;      // Pa
constexpr double kEngineZ = -18.053;
constexpr double kExhaustDrop = 0.851;  // m below the thrusters

const double kEngineX[DovraneEngines::kEngines] = {-3.33, -1.955, -0.674, 0.674, 1.955, 3.33};
const VECTOR3 kForward = {0, 0, 1};
const VECTOR3 kAft = {0, 0, -1};

constexpr UINT kCockpitMesh = 1;
const spaceplane::AnimComponentDesc kThrottleComponents[] = {
    {0, 1, kCockpitMesh, 1, {DovraneVCGroups::kThrottleLever, 0}, false, {0, 1.343, 27.833}, {1, 0, 0}, 90},
};

// Where along the throttle lever the grip was at the previous throttle
// event (0 back, 1 forward). One for the module: every Dovrane shares it.
double throttleDragY = 0;

}  // namespace

void DovraneEngines::DefineCockpitAnimations() {
    static spaceplane::AnimTransforms<std::size(kThrottleComponents)> transforms(kThrottleComponents);
    const spaceplane::AnimationEntry animations[] = {{&throttleAnim_, 0.5, 1}};
    transforms.Create(vessel, animations);
}

void DovraneEngines::SetClassCaps() {
    tank_ = vessel.CreatePropellantResource(kTankMass, -1, 1);
    SURFHANDLE exhaust = oapiRegisterExhaustTexture(const_cast<char*>("Orlaq\\DovraneExhaust"));
    for (int i = 0; i < kEngines; i++)
        engines_[i] =
            vessel.CreateThruster(_V(kEngineX[i], 0, kEngineZ), kForward, kThrust, tank_, kVacuumIsp, 0, kPRef);
    vessel.CreateThrusterGroup(engines_, kEngines, THGROUP_MAIN);
    for (int i = 0; i < kEngines; i++)
        vessel.AddExhaust(engines_[i], 10, 0.4, _V(kEngineX[i], -kExhaustDrop, kEngineZ), kAft, exhaust);
}

// The thrust law comes first in the step, so the host's next step uses this
// step's limits.
void DovraneEngines::PostStep(double, double, double) {
    UpdateThrust();
    vessel.SetAnimation(throttleAnim_, vessel.GetThrusterLevel(engines_[0]));
}

// The engines lose thrust with height and gain some with speed; above
// Mach 3.25 they fade out, to nothing at Mach 3.75.
void DovraneEngines::UpdateThrust() {
    const double h = vessel.GetAltitude() * 3.28 * 0.4;
    double fa = h > 50000 ? 0.25 * (1 - 0.0001 * (h - 50000)) : 3e-10 * h * h - 3e-5 * h + 0.9934;
    fa = std::max(0.0, fa);
    const double s = vessel.GetAirspeed() * 2.236;
    const double fs = std::min(3.0, 1.67e-6 * s * s - 0.00088789 * s + 0.9977);
    double thrust = fa * fs * kThrust;
    const double mach = vessel.GetMachNumber();
    if (mach > 3.25) thrust *= 1 - (2 * mach - 6.5);
    thrust = std::max(0.0, thrust);
    for (THRUSTER_HANDLE th : engines_) vessel.SetThrusterMax0(th, thrust);
}

// Quadrilaterals report the click from corner 1 towards corner 3 here.
bool DovraneEngines::VCMouseEvent(int id, int, VECTOR3& p) {
    if (id != DovraneAreas::kThrottleLever) return false;
    for (THRUSTER_HANDLE th : engines_)
        vessel.SetThrusterLevel(th, spaceplane::ThrottleDragLevel(vessel.GetThrusterLevel(th), p.y, throttleDragY));
    ShowThrottle();
    throttleDragY = p.y;
    return true;
}

// The lever and the host's debug line show the first engine's level.
void DovraneEngines::ShowThrottle() {
    const double level = vessel.GetThrusterLevel(engines_[0]);
    vessel.SetAnimation(throttleAnim_, level);
    snprintf(oapiDebugString(), kit::kStatusLineSize, "ActualThrust:  %f", level);
}
