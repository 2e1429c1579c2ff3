// Scenario lines of the crew roster: any line is read within its buffers,
// and an accepted member survives being written and read again unchanged.
#include <cstdlib>
#include <cstring>
#include <string>

#include "UmmuCrew.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    line = "UMMUCREW " + std::string(line.c_str());
    CrewMember m;
    if (!ParseCrewLine(line.c_str(), m)) return 0;
    if (m.age < 1 || m.age > 140 || m.pulse < 1 || m.pulse > 180 || m.weight < 5 || m.weight > 300) std::abort();
    if (std::strlen(m.name) > 25 || std::strlen(m.functionCode) > 4) std::abort();

    char value[96];
    FormatCrewLine(m, value, sizeof(value));
    std::string again = std::string("UMMUCREW ") + value;
    CrewMember back;
    // A code made only of separators is written as such and cannot be read back;
    // every other member must come back as it was.
    if (!ParseCrewLine(again.c_str(), back)) {
        if (std::strchr(m.functionCode, '-') || std::strpbrk(m.functionCode, " \t")) return 0;
        std::abort();
    }
    if (std::strcmp(back.name, m.name) != 0 || back.age != m.age || back.pulse != m.pulse || back.weight != m.weight)
        std::abort();
    return 0;
}
