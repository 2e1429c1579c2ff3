/*
 * Reads the thread, process and wall clocks and a hardware instruction counter, and turns them
 * into per-unit benchmark figures. Meter::start and Meter::stop bracket a stretch; stop takes off
 * the cost of an empty stretch and adds the rest to the meter's sums, which report divides by the
 * units done. The counter and the empty-stretch cost are function statics, set up on first use and
 * shared by every meter.
 */
#include "bench/bench_meter.h"

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace bench {
namespace {

double clockSeconds(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// The instruction counter of the thread that first asks (the benchmark
// thread), opened once: -1 and the reason when the machine refuses it.
struct Counter {
    int fd = -1;
    std::string note;
    Counter() {
        perf_event_attr a;
        std::memset(&a, 0, sizeof a);
        a.size = sizeof a;
        a.type = PERF_TYPE_HARDWARE;
        a.config = PERF_COUNT_HW_INSTRUCTIONS;
        a.exclude_kernel = 1;
        a.exclude_hv = 1;
        // Pid 0 with cpu -1 follows the calling thread on whichever core it runs. The event is not
        // opened disabled, so it counts from here on and users take differences.
        fd = (int)syscall(SYS_perf_event_open, &a, 0, -1, -1, 0);
        if (fd >= 0) {
            note = "perf_event_open, user space of the benchmark thread";
            return;
        }
        note = std::string("not offered here (perf_event_open: ") + std::strerror(errno) +
               "); the figures are processor time only";
    }
};
Counter& counter() {
    static Counter c;
    return c;
}

// What an empty stretch of a meter reads: the least of many tries.
struct Overhead {
    double cpu = 1e9, instructions = 1e18;
    Overhead() {
        for (int i = 0; i < 2000; i++) {
            // The reads keep the order of start followed by stop, clock before counter. The time
            // thus includes one counter read and the instructions one clock read, as in a real
            // stretch; another order would subtract the wrong cost.
            double c = threadCpuSeconds();
            uint64_t n = threadInstructions();
            double c1 = threadCpuSeconds();
            uint64_t n1 = threadInstructions();
            cpu = std::min(cpu, c1 - c);
            instructions = std::min(instructions, (double)(n1 - n));
        }
    }
};
const Overhead& overhead() {
    static const Overhead o;
    return o;
}

}  // namespace

double threadCpuSeconds() { return clockSeconds(CLOCK_THREAD_CPUTIME_ID); }
double processCpuSeconds() { return clockSeconds(CLOCK_PROCESS_CPUTIME_ID); }
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint64_t threadInstructions() {
    const Counter& c = counter();
    uint64_t v = 0;
    if (c.fd < 0 || read(c.fd, &v, sizeof v) != (ssize_t)sizeof v) return 0;
    return v;
}
bool instructionsOffered() { return counter().fd >= 0; }
const std::string& instructionsNote() { return counter().note; }

double Meter::stop() {
    double c = threadCpuSeconds() - c0_;
    uint64_t n = threadInstructions();
    // Both readings are already taken, so the 2000 trial stretches of a first call stay out of
    // this one.
    const Overhead& o = overhead();
    c = std::max(0.0, c - o.cpu);
    cpu += c;
    instructions += std::max(0.0, (double)(n - i0_) - o.instructions);
    stretches++;
    return c;
}

void report(benchmark::State& state, const std::string& name, const Meter& m, double units) {
    if (units <= 0) return;
    // Seconds per unit times 1e6: 0.002 s over 1000 units gives 2 microseconds.
    state.counters[name + "_us"] = m.cpu / units * 1e6;
    if (instructionsOffered()) state.counters[name + "_instr"] = m.instructions / units;
}

void describeMeasures() {
    overhead();
    benchmark::AddCustomContext("orlaq_time", "processor time of the benchmark thread (CLOCK_THREAD_CPUTIME_ID); "
                                              "the runner's runs by the process's (CLOCK_PROCESS_CPUTIME_ID)");
    benchmark::AddCustomContext("orlaq_instructions", instructionsNote());
    benchmark::AddCustomContext("orlaq_meter_overhead_ns", std::to_string(overhead().cpu * 1e9));
}

}  // namespace bench
