/*
 * Turns the rudder level into a nose-wheel angle, limited by airspeed, and writes the matching yaw
 * rate over the vessel's own, leaving the other two rotation axes as read.
 */
#include "spaceplane/GroundSteering.h"

#include <algorithm>
#include <cmath>

namespace spaceplane {

double MaxWheelAngle(double v) {
    if (v < 10) return 15.0;
    // At 55 m/s this gives 7.5 degrees.
    return std::max(0.0, 15.0 - (v - 10.0) / 90.0 * 15.0);
}

double SteeringYawRate(double v, double wheelAngle, double wheelbase) {
    // The tangent of the complement is the cotangent, so this equals v * tan(wheelAngle) /
    // wheelbase.
    return v / (wheelbase * std::tan((90.0 - wheelAngle) * PI / 180.0));
}

bool ApplyGroundSteering(VESSEL* v, int gearStatus) {
    if (gearStatus != 1) return false;
    double airspeed = v->GetAirspeed();
    if (!(airspeed > 0)) return false;
    if (!(v->GetAltitude() < v->GetCOG_elev() + 0.001)) return false;

    VECTOR3 nose, left, right;
    v->GetTouchdownPoints(nose, left, right);
    double wheelbase = nose.z - (left.z + right.z) / 2.0;
    double angle = -(v->GetControlSurfaceLevel(AIRCTRL_RUDDER) * MaxWheelAngle(airspeed));

    VECTOR3 avel;
    v->GetAngularVel(avel);
    avel.y = SteeringYawRate(airspeed, angle, wheelbase);
    v->SetAngularVel(avel);
    return true;
}

}  // namespace spaceplane
