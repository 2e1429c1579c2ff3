// The interface date of a module ("Mmm dd yyyy", the compiler's date form)
// as the number yymmdd the simulator compares; 0 for any other text.
#pragma once

#include <stdio.h>
#include <string.h>

namespace sim {

inline int dateCode(const char* date) {
    if (!date) return 0;
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char mon[4] = {0};
    int day = 0, year = 0;
    char extra = 0;
    if (sscanf(date, "%3s %d %d %c", mon, &day, &year, &extra) != 3) return 0;
    int m = 0;
    for (int i = 0; i < 12; i++)
        if (strcmp(mon, months[i]) == 0) m = i + 1;
    if (!m || day < 1 || day > 31 || year < 2000 || year > 2099) return 0;
    return (year % 100) * 10000 + m * 100 + day;
}

}  // namespace sim
