// Fuzz target: cargo configuration files and cargo names.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "CargoConfig.h"
#include "CargoText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0) {
        std::string text((const char*)data, size);
        FILE* f = fmemopen(&text[0], text.size(), "r");
        if (f) {
            ucgo::CargoConfig cfg;
            ucgo::ParseCargoConfig(f, cfg);
            if (std::strlen(cfg.description) > 29 || std::strlen(cfg.forceName) > 7 ||
                std::strlen(cfg.meshName) >= sizeof(cfg.meshName) || (cfg.bits & ~ucgo::kAllRequired))
                __builtin_trap();
            std::rewind(f);
            ucgo::CatalogueInfo info;
            ucgo::ParseCatalogueInfo(f, info);
            if (info.mass < 0 || info.mass > 10000 || std::strlen(info.description) > 29) __builtin_trap();
            std::fclose(f);
        }
    }

    // The same bytes as a cargo name: a path is made only for a name that
    // stays inside the cargo folder.
    std::string name((const char*)data, strnlen((const char*)data, size));
    char path[260];
    if (ucgo::CargoFilePath(name.c_str(), path, sizeof(path))) {
        std::string p(path);
        if (p.find("\\..\\") != std::string::npos || p.find("/../") != std::string::npos ||
            p.find(':') != std::string::npos || p.compare(0, std::strlen(ucgo::kCargoDir), ucgo::kCargoDir) != 0)
            __builtin_trap();
    }
    return 0;
}
