/*
 * Turns the "key = value" lines of a cargo file into fixed-size structs, skipping lines that start
 * with ";". One parser takes the full configuration and notes in a bit mask which keys it met; the
 * other takes just what the catalogue displays, with fallbacks for what is absent. Both read to
 * the end of a file the caller opened and must close.
 */
#include "CargoConfig.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CargoText.h"

namespace ucgo {

namespace {
bool StartsWith(const char* line, const char* key) { return std::strncmp(line, key, std::strlen(key)) == 0; }
}  // namespace

// Zeroing first means a missing key leaves empty text or zero mass, and its bit stays clear. All
// four bits give 2 + 4 + 8 + 16 = 30, kAllRequired; ucForceName sets none, so it is optional.
void ParseCargoConfig(FILE* f, CargoConfig& cfg) {
    std::memset(&cfg, 0, sizeof(cfg));
    char line[255];
    while (ReadLine(f, line, sizeof(line))) {
        if (line[0] == ';') continue;
        if (StartsWith(line, "MeshName")) {
            CopyFirstWord(cfg.meshName, sizeof(cfg.meshName), ValueOf(line), sizeof(cfg.meshName) - 1);
            cfg.bits |= kHasMeshName;
        } else if (StartsWith(line, "UcDescription")) {
            CopyDescription(cfg.description, sizeof(cfg.description), ValueOf(line));
            cfg.bits |= kHasDescription;
        } else if (StartsWith(line, "Mass")) {
            cfg.mass = std::strtod(ValueOf(line), nullptr);
            cfg.bits |= kHasMass;
        } else if (StartsWith(line, "ucForceName")) {
            CopyFirstWord(cfg.forceName, sizeof(cfg.forceName), ValueOf(line), 7);
        }
        if (line[0] == 'P' && std::strstr(line, "UCGOCG")) cfg.bits |= kHasGrabPoint;
    }
}

void ParseCatalogueInfo(FILE* f, CatalogueInfo& info) {
    CopyText(info.description, sizeof(info.description), "unknow");
    info.mass = 0;
    char line[150];
    while (ReadLine(f, line, sizeof(line))) {
        if (line[0] == ';') continue;
        if (StartsWith(line, "UcDescription")) {
            CopyDescription(info.description, sizeof(info.description), ValueOf(line));
        } else if (FindNoCase(line, "mass")) {
            const char* eq = std::strchr(line, '=');
            if (!eq) continue;
            int m = ParseInt(eq + 1);
            // Keeps the mass within 0 to 10000: 12000 becomes 10000.
            info.mass = m < 0 ? 0 : (m > 10000 ? 10000 : m);
        }
    }
}

bool CargoFilePath(const char* name, char* path, size_t size) {
    if (!IsSafeCargoName(name)) return false;
    // ".cfg" counts at the end of the name only, as saving strips it there:
    // "Box.cfgx" is the file Box.cfgx.cfg.
    const size_t n0 = std::strlen(name);
    const bool hasExtension = n0 >= 4 && FindNoCase(name + n0 - 4, ".cfg");
    int n = std::snprintf(path, size, hasExtension ? "%s%s" : "%s%s.cfg", kCargoDir, name);
    // snprintf returns the full length needed, so a result equal to size already means the path
    // was cut.
    return n > 0 && (size_t)n < size;
}

}  // namespace ucgo
