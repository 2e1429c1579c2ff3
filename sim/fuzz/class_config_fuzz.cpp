// Fuzz target: a vessel class file as the host reads it (key = value lines,
// comments, the Module key, the generic Size/Mass/MeshName items) and the
// module interface date text given to Date2Int.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/world/core.h"

namespace {

std::string root;

// The scratch installation tree goes when the run ends.
void removeRoot() {
    unlink((root + "/Config/Vessels/Fuzz.cfg").c_str());
    rmdir((root + "/Config/Vessels").c_str());
    rmdir((root + "/Config").c_str());
    rmdir((root + "/Modules").c_str());
    rmdir(root.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/orlaq-class-fuzz-XXXXXX";
    if (!mkdtemp(dir)) abort();
    root = dir;
    mkdir((root + "/Config").c_str(), 0700);
    mkdir((root + "/Config/Vessels").c_str(), 0700);
    mkdir((root + "/Modules").c_str(), 0700);
    sim::resetWorld(root);
    atexit(removeRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Date2Int(text.substr(0, text.find('\n')).c_str());

    FILE* f = fopen((root + "/Config/Vessels/Fuzz.cfg").c_str(), "wb");
    if (!f) abort();
    fwrite(data, 1, size, f);
    fclose(f);

    sim::ClassConfig cfg;
    if (sim::readClassConfig("Fuzz", cfg)) {
        FILEHANDLE h = sim::classFileHandle(&cfg, true);
        char buf[256];
        double d;
        int i;
        bool b;
        oapiReadItem_string(h, "MeshName", buf);
        oapiReadItem_float(h, "Size", d);
        oapiReadItem_int(h, "Count", i);
        oapiReadItem_bool(h, "Flag", b);
        sim::classFileHandle(&cfg, false);
    }
    if (sim::Vessel* v = sim::createVessel("V", "Fuzz", nullptr, nullptr)) {
        sim::postCreate(v);
        sim::step(0.1);
    }
    sim::resetWorld(root);
    return 0;
}
