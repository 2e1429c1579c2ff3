/*
 * Builds the worlds the benchmarks run in, times simulation steps in them and reduces painted
 * surfaces to checksums. A generated world goes from worldLines as scenario text through loadWorld
 * into the simulator, where worldStepSeconds steps it under a Meter. Each load first resets the
 * one world they all share, so a benchmark must finish with its world before another is loaded. A
 * fixed arithmetic kernel, timed apart from the simulator, gives a floor figure for the machine.
 */
#include "bench/bench_worlds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bench/bench_meter.h"
#include "sim/host.h"

namespace bench {

std::vector<std::string> worldLines(const char* cls, int n) {
    std::vector<std::string> l = {"BEGIN_ENVIRONMENT", "  System Sol", "  Date MJD 51982.6685767396",
                                  "END_ENVIRONMENT",   "BEGIN_FOCUS",  std::string("  Ship ") + cls + "-0",
                                  "END_FOCUS",         "BEGIN_HUD",    "  TYPE Orbit",
                                  "END_HUD",           "BEGIN_SHIPS"};
    static const char* const skivraLines[] = {"  PRPLEVEL 0:1.000000 1:1.000000 2:1.000000",
                                              "  GEAR 0 0.0000",
                                              "  BAY 0 0.0000",
                                              "  ENGINE 1",
                                              "  AIR 10.50000000",
                                              "  COG 0.75",
                                              "  AERO 0.0",
                                              "  UMMUCREW Capt-Oren_Vale-41-65-74"};
    const bool skivra = std::strcmp(cls, "Skivra") == 0;
    char b[128];
    for (int i = 0; i < n; i++) {
        l.push_back(std::string(cls) + "-" + std::to_string(i) + ":" + cls);
        l.push_back("  STATUS Orbiting Earth");
        // Ships stand 50 apart along the second axis, so ship 3 gets 150.000, and share the same
        // velocity and attitude.
        std::snprintf(b, sizeof b, "  RPOS 6671010.000 %.3f 0.000", 50.0 * i);
        l.push_back(b);
        l.push_back("  RVEL 0.0000 0.0000 7729.8900");
        l.push_back("  AROT 0.000 0.000 0.000");
        if (skivra) l.insert(l.end(), std::begin(skivraLines), std::end(skivraLines));
        l.push_back("END");
    }
    l.push_back("END_SHIPS");
    return l;
}

bool loadWorld(const char* cls, int n) {
    sim::resetWorld(ORLAQ_ROOT);
    // A load that leaves a different number of vessels counts as failed, since per-vessel figures
    // divide by the number asked for.
    return sim::loadScenarioLines(worldLines(cls, n), "bench.scn") && sim::world().vessels.size() == (size_t)n;
}

bool loadBundled(const std::string& file) {
    sim::resetWorld(ORLAQ_ROOT);
    return sim::loadScenario(std::string(ORLAQ_ROOT) + "/Scenarios/Orlaq/" + file);
}

double floorKernel(int n) {
    double x = 1.0;
    // Each root needs the one before it, so the steps cannot overlap; x climbs from 1 towards
    // about 1.366 and never overflows.
    for (int i = 0; i < n; i++) x = std::sqrt(x * 1.0000001 + 0.5);
    return x;
}

double floorSeconds() {
    static const double f = [] {
        // The least of seven means, each over 1000 calls, drops passes slowed by other work.
        double best = 1e9;
        for (int t = 0; t < 7; t++) {
            const double a = threadCpuSeconds();
            for (int r = 0; r < 1000; r++) benchmark::DoNotOptimize(floorKernel(256));
            best = std::min(best, (threadCpuSeconds() - a) / 1000);
        }
        return best;
    }();
    return f;
}

double worldStepSeconds(const char* cls, int steps) {
    if (!loadWorld(cls, 10)) return -1.0;
    // One simulated second runs unmetered, keeping first-step costs out of the figure.
    for (int i = 0; i < 50; i++) sim::step(0.02);
    Meter m;
    m.start();
    for (int i = 0; i < steps; i++) sim::step(0.02);
    m.stop();
    sim::resetWorld(ORLAQ_ROOT);
    // Per step and per vessel: 0.004 s over 40 steps of 10 vessels gives 0.00001 s.
    return m.cpu / steps / 10;
}

unsigned long long surfaceChecksum(SURFHANDLE s) {
    int w = 0, h = 0;
    unsigned long long sum = 1469598103934665603ull;
    if (!sim::surfaceSize(s, w, h)) return 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            DWORD rgb = 0;
            sim::surfacePixel(s, x, y, rgb);
            // Multiplying after each xor makes the sum depend on pixel order as well as values;
            // the unsigned product simply wraps.
            sum = (sum ^ rgb) * 1099511628211ull;
        }
    return sum;
}

unsigned long long cockpitChecksum() {
    std::vector<SURFHANDLE> seen;
    unsigned long long sum = 0;
    for (const sim::CockpitArea& a : sim::cockpit().areas) {
        // Areas may share a target surface, so each surface is summed once, at its first painted
        // area.
        if (!a.painted || !sim::isSurface(a.tgt) || std::find(seen.begin(), seen.end(), a.tgt) != seen.end())
            continue;
        seen.push_back(a.tgt);
        sum = sum * 31 + surfaceChecksum(a.tgt);
    }
    return sum;
}

double quorvaneStepSeconds(int steps) { return worldStepSeconds("Quorvane", steps); }

}  // namespace bench
