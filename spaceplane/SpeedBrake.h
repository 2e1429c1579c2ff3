// The speed brake, deployed in tenths.
#pragma once

namespace spaceplane {

// A step up is taken only from below 1 and a step down only from above 0,
// each then held within 0..1.
void RaiseSpeedBrake(double& speedBrake);
void LowerSpeedBrake(double& speedBrake);

}  // namespace spaceplane
