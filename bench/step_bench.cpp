// Cost of one simulation step of each bundled scenario, and of one HUD frame
// of a Skivra in the virtual cockpit.
#include <benchmark/benchmark.h>

#include <string>

#include "sim/host.h"

namespace {

bool LoadBundled(const std::string& file) {
    sim::resetWorld(ORLAQ_ROOT);
    return sim::loadScenario(std::string(ORLAQ_ROOT) + "/Scenarios/Orlaq/" + file);
}

void BM_Step(benchmark::State& state, const char* file) {
    if (!LoadBundled(file)) {
        state.SkipWithError("scenario did not load");
        return;
    }
    for (auto _ : state) sim::step(0.02);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sim::world().vessels.size()));
    sim::resetWorld(ORLAQ_ROOT);
}
BENCHMARK_CAPTURE(BM_Step, LaunchStack, "LaunchStack.scn");
BENCHMARK_CAPTURE(BM_Step, SkivraRunway, "SkivraRunway.scn");
BENCHMARK_CAPTURE(BM_Step, SkivraQuorvane, "SkivraQuorvane.scn");
BENCHMARK_CAPTURE(BM_Step, SkivraPelmora, "SkivraPelmora.scn");

void BM_SkivraHudFrame(benchmark::State& state) {
    if (!LoadBundled("SkivraRunway.scn") || !sim::world().focus) {
        state.SkipWithError("scenario did not load");
        return;
    }
    sim::world().cockpitMode = COCKPIT_VIRTUAL;
    for (auto _ : state) benchmark::DoNotOptimize(sim::drawHUD(sim::world().focus));
    sim::resetWorld(ORLAQ_ROOT);
}
BENCHMARK(BM_SkivraHudFrame);

}  // namespace
