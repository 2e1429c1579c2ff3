// Reading the cargo add-on's configuration files.
#pragma once

#include <cstddef>
#include <cstdio>

namespace ucgo {

// Bits of the required keys found in a configuration file.
enum ConfigBits { kHasMeshName = 2, kHasDescription = 4, kHasMass = 8, kHasGrabPoint = 16, kAllRequired = 30 };

struct CargoConfig {
    char meshName[255];
    char description[30];
    double mass;
    char forceName[8];
    int bits;
};

// What the catalogue shows of a configuration file.
struct CatalogueInfo {
    char description[30];
    int mass;
};

// Reads a cargo configuration from an open file (lines of up to 254
// characters; ";" lines are comments).
void ParseCargoConfig(FILE* f, CargoConfig& cfg);
// Reads the description and mass shown in the catalogue (lines of up to 149
// characters).
void ParseCatalogueInfo(FILE* f, CatalogueInfo& info);
// Host path of a cargo's configuration file: the cargo folder, the name and
// ".cfg" unless the name has it. False when the name would leave the folder.
bool CargoFilePath(const char* name, char* path, size_t size);

}  // namespace ucgo
