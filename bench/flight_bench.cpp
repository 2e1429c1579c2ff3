// Frames in flight, by processor time (see bench_meter.h):
// - the whole frame of a Skivra on a hot entry as the runner draws it (the
//   step, the virtual cockpit painted, the HUD drawn), against a Quorvane's
//   step and against a 60 Hz frame;
// - a Skivra's HUD frame against its step, on the runway (the same HUD
//   every frame) and on the hot entry (a HUD that changes every frame);
// - runs through the runner: the main job, the carrier launch (120 s at
//   0.02 s with its trace), a long run of it (600 s), and the runway
//   scenario, in simulated seconds per second of the process's processor
//   time, the wall clock beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_meter.h"
#include "bench/bench_worlds.h"
#include "sim/host.h"
#include "tools/runner.h"

namespace {

// The hot entry with the focus vessel's virtual cockpit loaded as the
// runner's `T cockpit vc` loads it, the pilot looking at it.
bool startHotEntryInCockpit() {
    if (!bench::loadBundled("SkivraHotEntry.scn") || !sim::world().focus) return false;
    return sim::loadCockpit(sim::world().focus, COCKPIT_VIRTUAL, 0);
}

int paintedAreas() {
    int n = 0;
    if (sim::cockpit().vessel == sim::world().focus)
        for (const sim::CockpitArea& a : sim::cockpit().areas) n += a.painted;
    return n;
}

// One frame as the runner draws it in flight.
void frame() {
    sim::step(0.02);
    sim::cockpitFrame();
    sim::HudFrame h;
    sim::drawHUD(sim::world().focus, &h);
}

// The share of 50 frames whose cockpit textures differ from the frame
// before (checked before the measure, on a world of its own): 0 when the
// frame painted nothing the pilot sees.
double cockpitChangedShare() {
    if (!startHotEntryInCockpit()) return 0;
    frame();
    unsigned long long last = bench::cockpitChecksum();
    int changed = 0;
    for (int i = 0; i < 50; i++) {
        frame();
        const unsigned long long now = bench::cockpitChecksum();
        changed += now != last;
        last = now;
    }
    return changed / 50.0;
}

// One frame of the runner in flight, each part measured: the step, the
// cockpit's frame (held buttons, then every area due painted) and the HUD.
// The scenario starts again every 1500 frames (30 s), out of the measure,
// before the entry ends it. `frame_us` against `quorvane_us` is `ratio`;
// `of_60hz_percent` is the frame's share of 1/60 s; `areas` the cockpit
// areas the vessel registered to be painted; `cockpit_changed` the share of
// frames that changed the cockpit's textures.
void BM_SkivraFrameInFlight(benchmark::State& state) {
    const double cockpitChanged = cockpitChangedShare();
    if (!startHotEntryInCockpit()) {
        state.SkipWithError("the hot entry or its virtual cockpit did not load");
        return;
    }
    const int areas = paintedAreas();
    bench::Meter step, cockpit, hud;
    long frames = 0;
    for (auto _ : state) {
        if (frames > 0 && frames % 1500 == 0 && !startHotEntryInCockpit()) {
            state.SkipWithError("the hot entry or its virtual cockpit did not load");
            return;
        }
        sim::HudFrame h;
        step.start();
        sim::step(0.02);
        double t = step.stop();
        cockpit.start();
        sim::cockpitFrame();
        t += cockpit.stop();
        hud.start();
        benchmark::DoNotOptimize(sim::drawHUD(sim::world().focus, &h));
        t += hud.stop();
        state.SetIterationTime(t);
        frames++;
    }
    bench::Meter frame;
    frame.cpu = step.cpu + cockpit.cpu + hud.cpu;
    frame.instructions = step.instructions + cockpit.instructions + hud.instructions;
    const double q = bench::quorvaneStepSeconds(2000);
    if (q <= 0 || frames == 0) {
        state.SkipWithError("the Quorvane world did not load");
        return;
    }
    bench::report(state, "frame", frame, (double)frames);
    bench::report(state, "step", step, (double)frames);
    bench::report(state, "cockpit", cockpit, (double)frames);
    bench::report(state, "hud", hud, (double)frames);
    state.counters["quorvane_us"] = q * 1e6;
    state.counters["ratio"] = frame.cpu / (double)frames / q;
    state.counters["of_60hz_percent"] = frame.cpu / (double)frames * 60 * 100;
    state.counters["areas"] = areas;
    state.counters["cockpit_changed"] = cockpitChanged;
}
BENCHMARK(BM_SkivraFrameInFlight)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A Skivra's HUD frame (the runner's: the focus vessel's HUD on an 800 x 600
// surface) against its step: on the runway the HUD is the same every frame
// (its repaint finds nothing to draw), on the hot entry its numbers change
// as it falls. The time is the step and the HUD together.
void BM_SkivraHudOverStep(benchmark::State& state, const char* scenario) {
    if (!bench::loadBundled(std::string(scenario) + ".scn") || !sim::world().focus) {
        state.SkipWithError("scenario did not load");
        return;
    }
    sim::world().cockpitMode = COCKPIT_VIRTUAL;
    bench::Meter step, hud;
    for (auto _ : state) {
        step.start();
        sim::step(0.02);
        double t = step.stop();
        hud.start();
        benchmark::DoNotOptimize(sim::drawHUD(sim::world().focus));
        state.SetIterationTime(t + hud.stop());
    }
    const double frames = (double)state.iterations();
    bench::report(state, "step", step, frames);
    bench::report(state, "hud", hud, frames);
    state.counters["hud_floors"] = hud.cpu / frames / bench::floorSeconds();
    state.counters["ratio"] = step.cpu > 0 ? hud.cpu / step.cpu : 0;
    sim::resetWorld(ORLAQ_ROOT);
}
// Few enough frames that the entry is still in flight at the end.
BENCHMARK_CAPTURE(BM_SkivraHudOverStep, runway, "SkivraRunway")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SkivraHudOverStep, hot_entry, "SkivraHotEntry")
    ->UseManualTime()
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);

// Runs the runner's command line `simulated` seconds long, again and again:
// the benchmark's time is the process's processor time of each run;
// `sim_s_per_cpu_s` and `sim_s_per_wall_s` are simulated seconds per second
// of it and of the wall clock.
void runnerRuns(benchmark::State& state, const std::vector<std::string>& args, double simulated) {
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        const double c0 = bench::processCpuSeconds(), w0 = bench::wallSeconds();
        const int rc = orlaq::runCommandLine(args, out, err);
        const double c = bench::processCpuSeconds() - c0;
        wall += bench::wallSeconds() - w0;
        cpu += c;
        state.SetIterationTime(c);
        if (rc != 0) {
            state.SkipWithError(("the run failed: " + err.str()).c_str());
            break;
        }
    }
    const double runs = (double)state.iterations();
    if (cpu > 0) state.counters["sim_s_per_cpu_s"] = simulated * runs / cpu;
    if (wall > 0) state.counters["sim_s_per_wall_s"] = simulated * runs / wall;
    sim::resetWorld(ORLAQ_ROOT);
}

// Runs the runner's command line, the words from makeArgs(dir) with dir a
// temporary folder of its own for what the run writes, removed afterwards.
template <typename MakeArgs>
void runnerRunsInTempDir(benchmark::State& state, MakeArgs makeArgs, double simulated) {
    char dir[] = "/tmp/orlaq-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    runnerRuns(state, makeArgs(std::string(dir)), simulated);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

// The main job as a user runs it (the README's command): the carrier
// launch, 120 s at 0.02 s with its script, trace and saved scenario.
void BM_MainJobCarrierLaunch(benchmark::State& state) {
    runnerRunsInTempDir(
        state,
        [](const std::string& dir) -> std::vector<std::string> {
            return {"run", "Orlaq\\DovraneCarrierLaunch", "--root", ORLAQ_ROOT, "--until", "120", "--script",
                    ORLAQ_SOURCE_DIR "/tools/examples/carrier_launch.txt", "--save", dir + "/saved.scn", "--trace",
                    dir + "/trace.csv"};
        },
        120);
}
BENCHMARK(BM_MainJobCarrierLaunch)->UseManualTime()->Unit(benchmark::kMillisecond);

// A long run: the carrier launch for 600 s (its script, the trace), the
// Skivra climbing on long after the release.
void BM_LongCarrierLaunch(benchmark::State& state) {
    runnerRunsInTempDir(
        state,
        [](const std::string& dir) -> std::vector<std::string> {
            return {"run", "Orlaq\\DovraneCarrierLaunch", "--root", ORLAQ_ROOT, "--until", "600", "--script",
                    ORLAQ_SOURCE_DIR "/tools/examples/carrier_launch.txt", "--trace", dir + "/trace.csv"};
        },
        600);
}
BENCHMARK(BM_LongCarrierLaunch)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole mission as the README runs it: the carrier launch, the
// carrier's way home, the ascent, the day in orbit and the way home to
// runway 15, 87000 s with its script, its five views and a trace every
// 10 s. One run, some 80 s.
void BM_WholeMission(benchmark::State& state) {
    runnerRunsInTempDir(
        state,
        [](const std::string& dir) -> std::vector<std::string> {
            return {"run", "Orlaq\\Mission", "--root", ORLAQ_ROOT, "--until", "87000", "--script",
                    ORLAQ_SOURCE_DIR "/tools/examples/mission.txt", "--trace", dir + "/trace.csv", "--trace-every",
                    "10", "--trace-vessel", "SK-01", "--out", dir};
        },
        87000);
}
BENCHMARK(BM_WholeMission)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The bundled runway scenario through the runner at dt 0.02 for 120 s of
// simulated time, the frame drawn as the runner draws it.
void BM_RunwayThroughRunner(benchmark::State& state) {
    runnerRunsInTempDir(
        state,
        [](const std::string& dir) -> std::vector<std::string> {
            return {"run", "Orlaq\\SkivraRunway", "--root", ORLAQ_ROOT, "--dt", "0.02", "--until", "120", "--out", dir};
        },
        120);
}
BENCHMARK(BM_RunwayThroughRunner)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
