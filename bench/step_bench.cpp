// Cost of one simulation step of each bundled scenario, and of one HUD frame
// of a Skivra in the virtual cockpit on a hot entry, whose HUD numbers
// change every frame. Processor time (see bench_meter.h).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_meter.h"
#include "bench/bench_worlds.h"
#include "sim/host.h"

namespace {

void BM_Step(benchmark::State& state, const char* file) {
    if (!bench::loadBundled(file)) {
        state.SkipWithError("scenario did not load");
        return;
    }
    const double vessels = (double)sim::world().vessels.size();
    bench::Meter m;
    m.start();
    for (auto _ : state) sim::step(0.02);
    m.stop();
    bench::report(state, "per_vessel", m, (double)state.iterations() * vessels);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vessels));
    sim::resetWorld(ORLAQ_ROOT);
}
BENCHMARK_CAPTURE(BM_Step, LaunchStack, "LaunchStack.scn");
BENCHMARK_CAPTURE(BM_Step, SkivraRunway, "SkivraRunway.scn");
BENCHMARK_CAPTURE(BM_Step, SkivraQuorvane, "SkivraQuorvane.scn");
BENCHMARK_CAPTURE(BM_Step, SkivraPelmora, "SkivraPelmora.scn");

bool startHotEntry() {
    if (!bench::loadBundled("SkivraHotEntry.scn") || !sim::world().focus) return false;
    sim::world().cockpitMode = COCKPIT_VIRTUAL;
    return true;
}

// The share of ten frames of the hot entry whose HUD pixels differ from the
// frame before (checked before the measure, on a world of its own).
double hudChangedShare() {
    if (!startHotEntry()) return 0;
    sim::HudFrame hud;
    sim::drawHUD(sim::world().focus, &hud);
    unsigned long long last = bench::surfaceChecksum(hud.surf);
    int changed = 0;
    for (int i = 0; i < 10; i++) {
        sim::step(0.02);
        sim::drawHUD(sim::world().focus, &hud);
        const unsigned long long now = bench::surfaceChecksum(hud.surf);
        changed += now != last;
        last = now;
    }
    return changed / 10.0;
}

// The HUD frame alone (the step between frames is not counted), on the hot
// entry: the standard HUD's altitude, speed and angles change every frame,
// so the HUD is drawn anew each time (`changed`: the share of frames whose
// HUD pixels differ from the frame before). The scenario starts again every
// 1500 frames (30 s), out of the measure, before the entry ends it.
void BM_SkivraHudFrame(benchmark::State& state) {
    const double changed = hudChangedShare();
    if (!startHotEntry()) {
        state.SkipWithError("scenario did not load");
        return;
    }
    bench::Meter m;
    long frames = 0;
    for (auto _ : state) {
        if (frames > 0 && frames % 1500 == 0 && !startHotEntry()) {
            state.SkipWithError("scenario did not load");
            return;
        }
        sim::step(0.02);
        m.start();
        benchmark::DoNotOptimize(sim::drawHUD(sim::world().focus));
        state.SetIterationTime(m.stop());
        frames++;
    }
    bench::report(state, "hud", m, (double)frames);
    state.counters["changed"] = changed;
    sim::resetWorld(ORLAQ_ROOT);
}
BENCHMARK(BM_SkivraHudFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
