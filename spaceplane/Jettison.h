// Two-press payload jettison: the first press arms, a second press within
// 5 s fires.
#pragma once

namespace spaceplane {

struct JettisonArming {
    bool& armed;
    double& armTime;

    // Returns true when the press fires the jettison (it was armed); else
    // arms at simt.
    bool Press(double simt);
    // Disarms once simt is past the arming time by more than 5 s.
    void Expire(double simt);
};

}  // namespace spaceplane
