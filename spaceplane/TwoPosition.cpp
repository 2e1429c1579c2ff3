/*
 * Commands only choose a code; motion happens in AdvanceTwoPosition, which changes a moving code
 * to its stopped one on the call after the end is reached.
 */
#include "spaceplane/TwoPosition.h"

#include <algorithm>

namespace spaceplane {

int ToggleTarget(int status) {
    return (status == kStoppedAt1 || status == kMovingTo1) ? kMovingTo0 : kMovingTo1;
}

double LeverFor(int code) { return code == kMovingTo0 ? 1.0 : 0.0; }

double LeverForStatus(int status) { return (status == kStoppedAt0 || status == kMovingTo0) ? 1.0 : 0.0; }

bool AdvanceTwoPosition(int& status, double& proc, double rate, double dt) {
    if (status == kMovingTo1) {
        if (proc >= 1) {
            status = kStoppedAt1;
            return false;
        }
        // From 0.98, a step of 0.05 is held at 1.0 and still returns true.
        proc = std::min(1.0, proc + rate * dt);
        return true;
    }
    if (status == kMovingTo0) {
        if (proc <= 0) {
            status = kStoppedAt0;
            return false;
        }
        proc = std::max(0.0, proc - rate * dt);
        return true;
    }
    return false;
}

}  // namespace spaceplane
