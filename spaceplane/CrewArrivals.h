// The crew message for members coming aboard, shared by the spaceplanes.
#pragma once

#include <cstddef>

#include "crew/UmmuCrew.h"

namespace spaceplane {

// For a PollArrivals result of 1 (in through the airlock) or 2 (transferred
// from a docked vessel): the member's function, name and age, as the roster
// now has them. False, with msg untouched, for any other result.
bool FormatArrival(int result, const UmmuCrew& crew, char* msg, size_t size);

}  // namespace spaceplane
