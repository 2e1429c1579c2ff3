/*
 * Words the crew message for an arrival from what the roster now holds about the last arrival; a
 * null function or name prints as empty text.
 */
#include "spaceplane/CrewArrivals.h"

#include <cstdio>

namespace spaceplane {

bool FormatArrival(int result, const UmmuCrew& crew, char* msg, size_t size) {
    if (result != 1 && result != 2) return false;
    const char* name = crew.LastArrivalName();
    const char* function = crew.FunctionOfMember(name);
    snprintf(msg, size,
             result == 1 ? "%s \"%s\" aged %i entered into our ship" : "%s \"%s\" aged %i was transfered to our ship",
             function ? function : "", name ? name : "", crew.AgeOfMember(name));
    return true;
}

}  // namespace spaceplane
