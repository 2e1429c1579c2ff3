// The runner's main job, the carrier launch (120 s simulated at 0.02 s with
// its trace), as a user runs it: simulated seconds per wall second
// ("sim_s_per_s").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>

#include "sim/host.h"
#include "tools/runner.h"

namespace {

void BM_MainJobCarrierLaunch(benchmark::State& state) {
    char dir[] = "/tmp/orlaq-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string trace = std::string(dir) + "/trace.csv", saved = std::string(dir) + "/saved.scn";
    const double simulated = 120;
    for (auto _ : state) {
        std::ostringstream out, err;
        int rc = orlaq::runCommandLine({"run", "Orlaq\\DovraneCarrierLaunch", "--root", ORLAQ_ROOT, "--until", "120",
                                        "--script", ORLAQ_SOURCE_DIR "/tools/examples/carrier_launch.txt", "--save",
                                        saved, "--trace", trace},
                                       out, err);
        if (rc != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
    }
    state.counters["sim_s_per_s"] =
        benchmark::Counter(simulated * (double)state.iterations(), benchmark::Counter::kIsRate);
    sim::resetWorld(ORLAQ_ROOT);
    std::remove(trace.c_str());
    std::remove(saved.c_str());
    rmdir(dir);
}
BENCHMARK(BM_MainJobCarrierLaunch)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
