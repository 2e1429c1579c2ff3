// The worlds the benchmarks step and the floor their figures are set
// against.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sim/host.h"

namespace bench {

// The lines of a scenario with n vessels of a class (Skivra or Quorvane) in
// a 300 km orbit, 50 m apart, the first one in focus. Skivras fly with gear
// up and bay closed and a captain aboard, so their engines live.
std::vector<std::string> worldLines(const char* cls, int n);
// A fresh world of those lines; false when it did not load all n.
bool loadWorld(const char* cls, int n);
// A bundled scenario (`Scenarios/Orlaq/FILE`) in a fresh world.
bool loadBundled(const std::string& file);

// The floor: the processor time of 256 dependent square roots, the best of
// several tries (seconds), so that figures of two machines can be compared.
double floorSeconds();
double floorKernel(int n);

// Processor time of one Quorvane's step in a world of ten, after 50 steps
// (seconds), over `steps` steps; negative when the world did not load.
// Leaves a fresh world behind.
double quorvaneStepSeconds(int steps);
// The same for a Skivra in a world of ten crewed Skivras.
double worldStepSeconds(const char* cls, int steps);

// A checksum of a surface's pixels, to tell whether a frame changed it
// (reading the pixels draws what a repaint collected, as any read does).
unsigned long long surfaceChecksum(SURFHANDLE s);
// The same over every texture the loaded cockpit paints into.
unsigned long long cockpitChecksum();

}  // namespace bench
