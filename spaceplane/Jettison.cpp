/*
 * Keeps the arming state in the caller's variables; Press checks no time, so the window closes
 * only through Expire.
 */
#include "spaceplane/Jettison.h"

namespace spaceplane {

bool JettisonArming::Press(double simt) {
    if (armed) {
        armed = false;
        return true;
    }
    armTime = simt;
    armed = true;
    return false;
}

void JettisonArming::Expire(double simt) {
    if (armed && simt > armTime + 5.0) armed = false;
}

}  // namespace spaceplane
