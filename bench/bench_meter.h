// Processor time and, where the machine counts them, retired instructions,
// for every benchmark figure. On a shared machine the wall clock also counts
// the time other processes held the core; the thread's processor clock does
// not. Instructions come from perf_event_open (user space of this thread);
// where the kernel or the virtual machine does not offer the counter the
// figures carry no instruction counter and the run's context says why.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace bench {

double threadCpuSeconds();   // CLOCK_THREAD_CPUTIME_ID
double processCpuSeconds();  // CLOCK_PROCESS_CPUTIME_ID (all threads)
double wallSeconds();        // steady clock

// Retired user-space instructions of this thread so far; 0 when not offered.
uint64_t threadInstructions();
bool instructionsOffered();
// "perf_event_open, user space of the benchmark thread" or why not offered.
const std::string& instructionsNote();

// A stretch of work measured again and again: the thread's processor time
// and instructions summed over the stretches. Each stretch costs two reads
// of each clock; what an empty stretch costs (the least of many, measured
// once) is taken off, so short stretches are not inflated by the reads.
struct Meter {
    double cpu = 0;
    double instructions = 0;
    long stretches = 0;

    void start() {
        c0_ = threadCpuSeconds();
        i0_ = threadInstructions();
    }
    // The processor time of this stretch (seconds), also added to the sums.
    double stop();

private:
    double c0_ = 0;
    uint64_t i0_ = 0;
};

// Sets NAME_us (processor time per unit, microseconds) and, when offered,
// NAME_instr (instructions per unit) from a meter's sums over `units`.
void report(benchmark::State& state, const std::string& name, const Meter& m, double units);

// Records how the figures are measured in the run's context (printed at the
// top of the output and kept in its JSON).
void describeMeasures();

}  // namespace bench
