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

// A checksum of a surface's pixels, to tell whether a frame changed it.
unsigned long long pixelSum(SURFHANDLE s) {
    int w = 0, h = 0;
    unsigned long long sum = 1469598103934665603ull;
    if (!sim::surfaceSize(s, w, h)) return 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            DWORD rgb = 0;
            sim::surfacePixel(s, x, y, rgb);
            sum = (sum ^ rgb) * 1099511628211ull;
        }
    return sum;
}

// The HUD frame alone (the step between frames is not counted), on the hot
// entry: the standard HUD's altitude, speed and angles change every frame,
// so the HUD is drawn anew each time. `changed` is the share of sampled
// frames (one in 500, checked against the frame before, out of the measure)
// whose HUD pixels differ from the frame before. The scenario starts again
// every 1500 frames (30 s), out of the measure, before the entry ends it.
void BM_SkivraHudFrame(benchmark::State& state) {
    auto start = [] {
        if (!bench::loadBundled("SkivraHotEntry.scn") || !sim::world().focus) return false;
        sim::world().cockpitMode = COCKPIT_VIRTUAL;
        return true;
    };
    if (!start()) {
        state.SkipWithError("scenario did not load");
        return;
    }
    bench::Meter m;
    unsigned long long before = 0;
    long frames = 0, sampled = 0, changed = 0;
    for (auto _ : state) {
        if (frames > 0 && frames % 1500 == 0 && !start()) {
            state.SkipWithError("scenario did not load");
            return;
        }
        sim::step(0.02);
        sim::HudFrame hud;
        m.start();
        benchmark::DoNotOptimize(sim::drawHUD(sim::world().focus, &hud));
        state.SetIterationTime(m.stop());
        if (frames % 500 == 1) before = pixelSum(hud.surf);
        if (frames % 500 == 2) {
            sampled++;
            changed += pixelSum(hud.surf) != before;
        }
        frames++;
    }
    bench::report(state, "hud", m, (double)frames);
    state.counters["changed"] = sampled ? (double)changed / (double)sampled : 0;
    sim::resetWorld(ORLAQ_ROOT);
}
BENCHMARK(BM_SkivraHudFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
