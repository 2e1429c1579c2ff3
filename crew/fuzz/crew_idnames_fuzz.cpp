// Identity file names of any length and content parse within their buffers
// and give rows that keep the table's limits.
#include <cstdlib>
#include <cstring>
#include <string>

#include "UmmuCrew.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string name(reinterpret_cast<const char*>(data), size);
    CrewIdEntry row;
    if (!ParseIdFileName(name.c_str(), row)) return 0;
    size_t code = strnlen(row.code, sizeof(row.code));
    if (code < 2 || code > 4) std::abort();
    if (strnlen(row.description, sizeof(row.description)) > 24) std::abort();
    if (strnlen(row.meshName, sizeof(row.meshName)) > 23 || std::strncmp(row.meshName, "ummu/", 5) != 0) std::abort();
    return 0;
}
