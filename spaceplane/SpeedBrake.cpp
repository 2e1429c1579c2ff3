/*
 * Moves the deployment by 0.1 a call; the clamp takes 0.95 to 1.0, not 1.05.
 */
#include "spaceplane/SpeedBrake.h"

#include <algorithm>

namespace spaceplane {

void RaiseSpeedBrake(double& speedBrake) {
    if (speedBrake < 1) speedBrake = std::min(1.0, speedBrake + 0.1);
}

void LowerSpeedBrake(double& speedBrake) {
    if (speedBrake > 0) speedBrake = std::max(0.0, speedBrake - 0.1);
}

}  // namespace spaceplane
