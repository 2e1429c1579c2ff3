// How the stand-in host and the modules scale: one step and the load of
// worlds of N Skivras or Quorvanes, the memory a vessel holds after 1000
// steps, a Skivra's HUD frame against its step, and the bundled runway
// scenario through the runner.
//
// Times depend on the machine, so every benchmark also gives its figure as a
// ratio to a floor measured at the start of the same run (`floors`): the
// time of a fixed piece of arithmetic, so that figures from two machines can
// be set side by side.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tools/runner.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The floor: 256 dependent multiply-adds and square roots, best of several
// tries of 1000 repeats.
double floorKernel(int n) {
    double x = 1.0;
    for (int i = 0; i < n; i++) x = std::sqrt(x * 1.0000001 + 0.5);
    return x;
}

double floorSeconds() {
    static const double f = [] {
        double best = 1e9;
        for (int t = 0; t < 7; t++) {
            auto a = Clock::now();
            for (int r = 0; r < 1000; r++) benchmark::DoNotOptimize(floorKernel(256));
            best = std::min(best, seconds(a, Clock::now()) / 1000);
        }
        return best;
    }();
    return f;
}

// The lines of a scenario with n vessels of a class in a 300 km orbit, 50 m
// apart, the first one in focus. Skivras fly with gear up and bay closed.
std::vector<std::string> worldLines(const char* cls, int n) {
    std::vector<std::string> l = {"BEGIN_ENVIRONMENT", "  System Sol", "  Date MJD 51982.6685767396",
                                  "END_ENVIRONMENT",   "BEGIN_FOCUS",  std::string("  Ship ") + cls + "-0",
                                  "END_FOCUS",         "BEGIN_HUD",    "  TYPE Orbit",
                                  "END_HUD",           "BEGIN_SHIPS"};
    const bool skivra = std::strcmp(cls, "Skivra") == 0;
    char b[128];
    for (int i = 0; i < n; i++) {
        l.push_back(std::string(cls) + "-" + std::to_string(i) + ":" + cls);
        l.push_back("  STATUS Orbiting Earth");
        std::snprintf(b, sizeof b, "  RPOS 6671010.000 %.3f 0.000", 50.0 * i);
        l.push_back(b);
        l.push_back("  RVEL 0.0000 0.0000 7729.8900");
        l.push_back("  AROT 0.000 0.000 0.000");
        if (skivra) {
            for (const char* s : {"  PRPLEVEL 0:1.000000 1:1.000000 2:1.000000", "  GEAR 0 0.0000", "  BAY 0 0.0000",
                                  "  ENGINE 1", "  AIR 10.50000000", "  COG 0.75", "  AERO 0.0"})
                l.push_back(s);
        }
        l.push_back("END");
    }
    l.push_back("END_SHIPS");
    return l;
}

bool loadWorld(const char* cls, int n) {
    sim::resetWorld(ORLAQ_ROOT);
    return sim::loadScenarioLines(worldLines(cls, n), "bench.scn") && sim::world().vessels.size() == (size_t)n;
}

void reportFloors(benchmark::State& state, double perVessel) {
    state.counters["us_per_vessel"] = perVessel * 1e6;
    state.counters["floors"] = perVessel / floorSeconds();
}

// One step of a world of N vessels; the figure is the time per vessel.
void BM_Step(benchmark::State& state, const char* cls) {
    const int n = (int)state.range(0);
    if (!loadWorld(cls, n)) {
        state.SkipWithError("the world did not load");
        return;
    }
    for (int i = 0; i < 50; i++) sim::step(0.02);  // past the first steps' settling
    double total = 0;
    for (auto _ : state) {
        auto a = Clock::now();
        sim::step(0.02);
        total += seconds(a, Clock::now());
    }
    reportFloors(state, total / (double)state.iterations() / n);
    sim::resetWorld(ORLAQ_ROOT);
}
BENCHMARK_CAPTURE(BM_Step, Skivra, "Skivra")->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Step, Quorvane, "Quorvane")->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Loading a world of N vessels from its scenario lines; time per vessel.
void BM_Load(benchmark::State& state, const char* cls) {
    const int n = (int)state.range(0);
    const std::vector<std::string> lines = worldLines(cls, n);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sim::resetWorld(ORLAQ_ROOT);
        state.ResumeTiming();
        auto a = Clock::now();
        bool ok = sim::loadScenarioLines(lines, "bench.scn");
        total += seconds(a, Clock::now());
        if (!ok || sim::world().vessels.size() != (size_t)n) {
            state.SkipWithError("the world did not load");
            break;
        }
    }
    reportFloors(state, total / (double)state.iterations() / n);
    sim::resetWorld(ORLAQ_ROOT);
}
BENCHMARK_CAPTURE(BM_Load, Skivra, "Skivra")->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, Quorvane, "Quorvane")
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

// Heap in use per vessel after loading N vessels and stepping 1000 times.
void BM_MemoryPerVessel(benchmark::State& state, const char* cls) {
    const int n = (int)state.range(0);
    for (auto _ : state) {
        sim::resetWorld(ORLAQ_ROOT);
        malloc_trim(0);
        size_t before = mallinfo2().uordblks;
        if (!loadWorld(cls, n)) {
            state.SkipWithError("the world did not load");
            return;
        }
        size_t loaded = mallinfo2().uordblks;
        for (int i = 0; i < 1000; i++) sim::step(0.02);
        size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_vessel"] = (double)(after - before) / n;
        state.counters["growth_per_vessel"] = ((double)after - (double)loaded) / n;
        sim::resetWorld(ORLAQ_ROOT);
    }
}
BENCHMARK_CAPTURE(BM_MemoryPerVessel, Skivra, "Skivra")->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryPerVessel, Quorvane, "Quorvane")->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

// A Skivra's step against a Quorvane's, each in a world of its own kind of
// ten, measured in turn within one benchmark.
void BM_SkivraOverQuorvane(benchmark::State& state) {
    auto perStep = [](const char* cls) {
        if (!loadWorld(cls, 10)) return -1.0;
        for (int i = 0; i < 50; i++) sim::step(0.02);
        auto a = Clock::now();
        for (int i = 0; i < 500; i++) sim::step(0.02);
        double t = seconds(a, Clock::now()) / 500 / 10;
        sim::resetWorld(ORLAQ_ROOT);
        return t;
    };
    double s = 0, q = 0;
    for (auto _ : state) {
        s = perStep("Skivra");
        q = perStep("Quorvane");
        if (s < 0 || q < 0) {
            state.SkipWithError("the world did not load");
            return;
        }
    }
    state.counters["skivra_floors"] = s / floorSeconds();
    state.counters["quorvane_floors"] = q / floorSeconds();
    state.counters["ratio"] = s / q;
}
BENCHMARK(BM_SkivraOverQuorvane)->Iterations(3)->Unit(benchmark::kMillisecond);

// A Skivra's HUD frame (the runner's: the focus vessel's HUD on an 800 x 600
// surface) against its step: on the runway (the same HUD every frame) and on
// a hot entry (its numbers change as it falls).
void BM_SkivraHudOverStep(benchmark::State& state, const char* scenario) {
    sim::resetWorld(ORLAQ_ROOT);
    if (!sim::loadScenario(std::string(ORLAQ_ROOT) + "/Scenarios/Orlaq/" + scenario + ".scn") ||
        !sim::world().focus) {
        state.SkipWithError("scenario did not load");
        return;
    }
    sim::world().cockpitMode = COCKPIT_VIRTUAL;
    double step = 0, hud = 0;
    long frames = 0;
    for (auto _ : state) {
        auto a = Clock::now();
        sim::step(0.02);
        auto b = Clock::now();
        benchmark::DoNotOptimize(sim::drawHUD(sim::world().focus));
        auto c = Clock::now();
        step += seconds(a, b);
        hud += seconds(b, c);
        frames++;
    }
    state.counters["step_us"] = step / frames * 1e6;
    state.counters["hud_us"] = hud / frames * 1e6;
    state.counters["hud_floors"] = hud / frames / floorSeconds();
    state.counters["ratio"] = hud / step;
    sim::resetWorld(ORLAQ_ROOT);
}
BENCHMARK_CAPTURE(BM_SkivraHudOverStep, runway, "SkivraRunway")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SkivraHudOverStep, hot_entry, "SkivraHotEntry")->Unit(benchmark::kMicrosecond);

// The process's own processor time: on a shared machine the wall clock also
// counts the time other processes held the core.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + t.tv_nsec * 1e-9;
}

// The bundled runway scenario through the runner at dt 0.02 for 120 s of
// simulated time, HUD drawn each frame: how many times faster than real time.

void BM_RunwayThroughRunner(benchmark::State& state) {
    const double simulated = 120;
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        const double c0 = cpuSeconds();
        auto a = Clock::now();
        int rc = orlaq::runCommandLine({"run", "Orlaq\\SkivraRunway", "--root", ORLAQ_ROOT, "--dt", "0.02",
                                        "--until", std::to_string(simulated), "--out", "/tmp"},
                                       out, err);
        wall += seconds(a, Clock::now());
        cpu += cpuSeconds() - c0;
        if (rc != 0) {
            state.SkipWithError(("the run failed: " + err.str()).c_str());
            return;
        }
    }
    state.counters["times_real_time"] = simulated * (double)state.iterations() / wall;
    state.counters["times_real_time_cpu"] = simulated * (double)state.iterations() / cpu;
    sim::resetWorld(ORLAQ_ROOT);
}
BENCHMARK(BM_RunwayThroughRunner)->Iterations(2)->Unit(benchmark::kMillisecond);

// The floor itself, for the record.
void BM_Floor(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(floorKernel(256));
    state.counters["floor_us"] = floorSeconds() * 1e6;
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// `orlaq_bench run CLASS N SECONDS [DT]`: loads a world of N vessels, steps
// it for SECONDS of simulated time at DT (0.02 s), call log off, and reports
// the load time, the step time per vessel and the process's peak resident
// memory (getrusage), for long runs the benchmarks above are too short for.
int runWorld(int argc, char** argv) {
    const int n = argc >= 5 ? std::atoi(argv[3]) : 0;
    const double simulated = argc >= 5 ? std::atof(argv[4]) : 0;
    const double dt = argc >= 6 ? std::atof(argv[5]) : 0.02;
    if (n <= 0 || !(simulated > 0) || !(dt > 0) ||
        (std::strcmp(argv[2], "Skivra") != 0 && std::strcmp(argv[2], "Quorvane") != 0)) {
        std::fprintf(stderr, "usage: orlaq_bench run Skivra|Quorvane N SECONDS [DT]\n");
        return 2;
    }
    sim::setCallLog(0);
    auto a = Clock::now();
    if (!loadWorld(argv[2], n)) {
        std::fprintf(stderr, "the world did not load\n");
        return 1;
    }
    auto b = Clock::now();
    const long steps = std::lround(simulated / dt);
    for (long i = 0; i < steps; i++) sim::step(dt);
    auto c = Clock::now();
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("%d %s, %ld steps of %g s: load %.3f s, step %.2f us per vessel, %.1f x real time, "
                "peak resident %.1f MB\n",
                n, argv[2], steps, dt, seconds(a, b), seconds(b, c) / (double)steps / n * 1e6,
                simulated / seconds(b, c), ru.ru_maxrss / 1024.0);
    return 0;
}

}  // namespace

// `orlaq_bench world CLASS N FILE` writes the scenario of a benchmark world
// (for running it through orlaq-sim); `orlaq_bench run ...` steps one (see
// runWorld); anything else runs the benchmarks.
int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return runWorld(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "world") == 0) {
        int n = argc == 5 ? std::atoi(argv[3]) : 0;
        if (n <= 0 || (std::strcmp(argv[2], "Skivra") != 0 && std::strcmp(argv[2], "Quorvane") != 0)) {
            std::fprintf(stderr, "usage: orlaq_bench world Skivra|Quorvane N FILE\n");
            return 2;
        }
        std::ofstream f(argv[4]);
        for (const std::string& l : worldLines(argv[2], n)) f << l << "\n";
        return f.good() ? 0 : 1;
    }
    floorSeconds();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
