// Fuzz target: any text as a mesh file. A mesh that parses must hold only
// indices inside its groups' vertex lists.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    std::vector<std::string> lines = sim::splitLines(reinterpret_cast<const char*>(data), size);
    sim::Mesh mesh;
    std::string error;
    if (!sim::parseMesh(lines, mesh, error)) return 0;
    for (const MESHGROUP& g : mesh.groups) {
        if (!g.Vtx || !g.Idx || g.nIdx % 3) __builtin_trap();
        for (DWORD i = 0; i < g.nIdx; i++)
            if (g.Idx[i] >= g.nVtx) __builtin_trap();
        if (g.TexIdx != (DWORD)-1 && g.TexIdx >= mesh.textures.size()) __builtin_trap();
        if (g.MtrlIdx != (DWORD)-1 && g.MtrlIdx >= mesh.materials.size()) __builtin_trap();
    }
    return 0;
}
