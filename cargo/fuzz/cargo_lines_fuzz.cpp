// Fuzz target: "UCGO" scenario lines read into a vessel's cargo slots.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "UcgoCargo.h"
#include "sim/host.h"

namespace {
// Feeds arbitrary bytes to the scenario line reader and traps when a slot or the mass total breaks
// its limits. One owner vessel is built before the first input and reused, while each input gets
// its own cargo client.
sim::Vessel* owner = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sim::resetWorld(ORLAQ_ROOT);
    owner = sim::createVessel("Owner", "UCGO\\Cargos\\Crate", nullptr, nullptr);
    if (!owner) std::abort();
    sim::postCreate(owner);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UcgoCargo cargo;
    if (cargo.Init(owner->iface->GetHandle()) != 1) std::abort();
    for (int i = 0; i < UcgoCargo::kSlotCount; ++i)
        cargo.DeclareCargoSlot(i, _V(i * 0.5, 0, 0), _V(i % 3 == 0 ? 90 : 0, 0, i % 5 == 0 ? -45 : 0));

    std::string line = "UCGO @@" + std::string((const char*)data, strnlen((const char*)data, size));
    cargo.LoadCargoFromScenarioLine(line.c_str());

    for (int i = 0; i < UcgoCargo::kSlotCount; ++i) {
        const CargoSlot& s = cargo.slots[i];
        if (std::strlen(s.configName) > 98 || std::strlen(s.description) > 29 || std::strlen(s.forceName) > 7)
            __builtin_trap();
        if (s.full != 0 && s.full != 1) __builtin_trap();
        // The owner outlives this client, so the mesh of a full slot is taken off it before the
        // next input.
        if (s.full) owner->iface->DelMesh(UcgoCargo::kFirstCargoMesh + (UINT)i);
    }
    // Written as a negated range so that a NaN total, which fails both comparisons, traps too.
    if (!(cargo.cargoMass >= 0 && cargo.cargoMass <= 40 * 10000.0)) __builtin_trap();
    return 0;
}
