// kit, the small helpers the modules share around the host's interface:
// rotations about the vessel axes, as the host builds them, in the SDK's
// MATRIX3: by an angle a (rad), rows (1,0,0), (0,c,s), (0,-s,c) about x, and
// likewise about y and z. SDK calls only.
#pragma once

#include <cmath>

#include "Orbitersdk.h"

namespace kit {

inline MATRIX3 RotationX(double a) {
    double c = std::cos(a), s = std::sin(a);
    return _M(1, 0, 0, 0, c, s, 0, -s, c);
}
inline MATRIX3 RotationY(double a) {
    double c = std::cos(a), s = std::sin(a);
    return _M(c, 0, s, 0, 1, 0, -s, 0, c);
}
inline MATRIX3 RotationZ(double a) {
    double c = std::cos(a), s = std::sin(a);
    return _M(c, s, 0, -s, c, 0, 0, 0, 1);
}

}  // namespace kit
