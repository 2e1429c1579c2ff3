// How the stand-in host and the modules scale: one step and the load of
// worlds of N Skivras (crewed, engines live) or Quorvanes, the memory a
// vessel holds after 1000 steps, and a Skivra's step against a Quorvane's.
//
// Every figure is processor time (see bench_meter.h), with instruction
// counts beside it where the machine offers them, and also a ratio to a
// floor measured at the start of the same run (`floors`).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_meter.h"
#include "bench/bench_worlds.h"
#include "sim/host.h"

namespace {

void reportPerVessel(benchmark::State& state, const bench::Meter& m, double vessels) {
    bench::report(state, "per_vessel", m, vessels);
    state.counters["floors"] = m.cpu / vessels / bench::floorSeconds();
}

// One step of a world of N vessels; the figure is the time per vessel.
void BM_Step(benchmark::State& state, const char* cls) {
    const int n = (int)state.range(0);
    if (!bench::loadWorld(cls, n)) {
        state.SkipWithError("the world did not load");
        return;
    }
    for (int i = 0; i < 50; i++) sim::step(0.02);  // past the first steps' settling
    bench::Meter m;
    m.start();
    for (auto _ : state) sim::step(0.02);
    m.stop();
    reportPerVessel(state, m, (double)state.iterations() * n);
    sim::resetWorld(ORLAQ_ROOT);
}
BENCHMARK_CAPTURE(BM_Step, Skivra, "Skivra")->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Step, Quorvane, "Quorvane")->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Loading a world of N vessels from its scenario lines; time per vessel.
void BM_Load(benchmark::State& state, const char* cls) {
    const int n = (int)state.range(0);
    const std::vector<std::string> lines = bench::worldLines(cls, n);
    bench::Meter m;
    for (auto _ : state) {
        state.PauseTiming();
        sim::resetWorld(ORLAQ_ROOT);
        state.ResumeTiming();
        m.start();
        bool ok = sim::loadScenarioLines(lines, "bench.scn");
        m.stop();
        if (!ok || sim::world().vessels.size() != (size_t)n) {
            state.SkipWithError("the world did not load");
            break;
        }
    }
    reportPerVessel(state, m, (double)state.iterations() * n);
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
        if (!bench::loadWorld(cls, n)) {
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
    double s = 0, q = 0;
    for (auto _ : state) {
        s = bench::worldStepSeconds("Skivra", 500);
        q = bench::quorvaneStepSeconds(500);
        if (s < 0 || q < 0) {
            state.SkipWithError("the world did not load");
            return;
        }
    }
    state.counters["skivra_us"] = s * 1e6;
    state.counters["quorvane_us"] = q * 1e6;
    state.counters["skivra_floors"] = s / bench::floorSeconds();
    state.counters["quorvane_floors"] = q / bench::floorSeconds();
    state.counters["ratio"] = s / q;
}
BENCHMARK(BM_SkivraOverQuorvane)->Iterations(3)->Unit(benchmark::kMillisecond);

// A crewed Skivra's step in a world of 1000 against one in a world of ten,
// measured in turn within one benchmark (each world fresh, 200 steps before
// the measure: the large world's heap settles into huge pages over its first
// steps), so that both see the machine as it is at the time.
void BM_SkivraThousandOverTen(benchmark::State& state) {
    auto perVessel = [](int n, int steps) {
        if (!bench::loadWorld("Skivra", n)) return -1.0;
        for (int i = 0; i < 200; i++) sim::step(0.02);
        bench::Meter m;
        m.start();
        for (int i = 0; i < steps; i++) sim::step(0.02);
        m.stop();
        sim::resetWorld(ORLAQ_ROOT);
        return m.cpu / steps / n;
    };
    double ten = 0, thousand = 0;
    for (auto _ : state) {
        ten = perVessel(10, 2000);
        thousand = perVessel(1000, 300);
        if (ten < 0 || thousand < 0) {
            state.SkipWithError("the world did not load");
            return;
        }
    }
    state.counters["ten_us"] = ten * 1e6;
    state.counters["thousand_us"] = thousand * 1e6;
    state.counters["ratio"] = thousand / ten;
}
BENCHMARK(BM_SkivraThousandOverTen)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor itself, for the record.
void BM_Floor(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(bench::floorKernel(256));
    state.counters["floor_us"] = bench::floorSeconds() * 1e6;
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

bool knownClass(const char* cls) { return std::strcmp(cls, "Skivra") == 0 || std::strcmp(cls, "Quorvane") == 0; }

// `orlaq_bench run CLASS N SECONDS [DT]`: loads a world of N vessels, steps
// it for SECONDS of simulated time at DT (0.02 s), call log off, and reports
// the load time, the step time per vessel (processor time, and the wall
// clock beside it) and the process's peak resident memory (getrusage), for
// long runs the benchmarks above are too short for.
int runWorld(int argc, char** argv) {
    const int n = argc >= 5 ? std::atoi(argv[3]) : 0;
    const double simulated = argc >= 5 ? std::atof(argv[4]) : 0;
    const double dt = argc >= 6 ? std::atof(argv[5]) : 0.02;
    if (n <= 0 || !(simulated > 0) || !(dt > 0) || !knownClass(argv[2])) {
        std::fprintf(stderr, "usage: orlaq_bench run Skivra|Quorvane N SECONDS [DT]\n");
        return 2;
    }
    sim::setCallLog(0);
    const double c0 = bench::processCpuSeconds();
    if (!bench::loadWorld(argv[2], n)) {
        std::fprintf(stderr, "the world did not load\n");
        return 1;
    }
    const double c1 = bench::processCpuSeconds(), w1 = bench::wallSeconds();
    const long steps = std::lround(simulated / dt);
    for (long i = 0; i < steps; i++) sim::step(dt);
    const double c2 = bench::processCpuSeconds(), w2 = bench::wallSeconds();
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("%d %s, %ld steps of %g s: load %.3f s, step %.2f us per vessel (processor time; "
                "wall clock %.2f us), %.1f x real time, peak resident %.1f MB\n",
                n, argv[2], steps, dt, c1 - c0, (c2 - c1) / (double)steps / n * 1e6,
                (w2 - w1) / (double)steps / n * 1e6, simulated / (c2 - c1), ru.ru_maxrss / 1024.0);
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
        if (n <= 0 || !knownClass(argv[2])) {
            std::fprintf(stderr, "usage: orlaq_bench world Skivra|Quorvane N FILE\n");
            return 2;
        }
        std::ofstream f(argv[4]);
        for (const std::string& l : bench::worldLines(argv[2], n)) f << l << "\n";
        return f.good() ? 0 : 1;
    }
    bench::floorSeconds();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::describeMeasures();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
