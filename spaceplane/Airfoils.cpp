/*
 * Computes lift, moment and drag coefficients by interpolating linearly in tables over the flow
 * angle. Each function finds the table segment for the angle, blends its two ends by the fraction
 * f and then derives drag from the resulting lift, so cl has to be set before cd. The vertical
 * function also passes the Reynolds number on to the recorder, if it is given one.
 */
#include "spaceplane/Airfoils.h"

#include <array>
#include <cmath>

namespace {

constexpr size_t kVerticalPoints = 15;
constexpr size_t kHorizontalPoints = 8;

// Breakpoints in degrees; turned into radians on first use.
constexpr double kVerticalAoaDeg[kVerticalPoints] = {-60, -50, -40, -30, -20, -10, -5, 0,
                                                     5,   10,  20,  30,  40,  50,  60};
constexpr double kVerticalCl[kVerticalPoints] = {-0.004, -0.006, -0.011, -0.024, -0.073, -0.359, -0.41, 0,
                                                 0.41,   0.359,  0.073,  0.024,  0.011,  0.006,  0.004};
constexpr double kVerticalCm[kVerticalPoints] = {0.02,   0.025,  0.008,  0.006,  0.004,  0.002,  0.001, 0,
                                                 -0.001, -0.002, -0.004, -0.006, -0.008, -0.025, -0.02};

constexpr double kHorizontalBetaDeg[kHorizontalPoints] = {-180, -135, -90, -45, 45, 90, 135, 180};
constexpr double kHorizontalCl[kHorizontalPoints] = {0, 1, 0, -1, 1, 0, -1, 0};

template <size_t N>
std::array<double, N> ToRadians(const double (&deg)[N]) {
    std::array<double, N> rad{};
    for (size_t i = 0; i < N; i++) rad[i] = deg[i] * PI / 180.0;
    return rad;
}

// First segment i whose upper breakpoint is not below x; the outer segments
// extend beyond the table.
template <size_t N>
int Segment(const std::array<double, N>& bp, double x) {
    // At 7 degrees in the vertical table this stops at i = 8, the segment from 5 to 10.
    for (size_t i = 0; i + 2 < N; i++)
        if (x <= bp[i + 1]) return static_cast<int>(i);
    return static_cast<int>(N) - 2;
}

}  // namespace

void VerticalAirfoilCoeff(VESSEL*, double aoa, double M, double Re, void* context, double* cl, double* cm,
                          double* cd) {
    static const std::array<double, kVerticalPoints> bp = ToRadians(kVerticalAoaDeg);
    int i = Segment(bp, aoa);
    // At 7 degrees f is 0.4 and cl is 0.41 + 0.4 * (0.359 - 0.41) = 0.3896. Beyond the table f
    // leaves the range 0 to 1 and the end segment is extrapolated.
    double f = (aoa - bp[i]) / (bp[i + 1] - bp[i]);
    *cl = kVerticalCl[i] + f * (kVerticalCl[i + 1] - kVerticalCl[i]);
    *cm = kVerticalCm[i] + f * (kVerticalCm[i + 1] - kVerticalCm[i]);
    if (context) static_cast<spaceplane::ReynoldsRecorder*>(context)->RecordReynolds(Re);
    double s = std::sin(aoa);
    *cd = oapiGetInducedDrag(*cl, 1.34, 0.5) + 0.4 * s * s + 0.03 + oapiGetWaveDrag(M, 0.75, 1.0, 1.1, 0.04);
}

void HorizontalAirfoilCoeff(VESSEL*, double beta, double M, double, void*, double* cl, double* cm, double* cd) {
    static const std::array<double, kHorizontalPoints> bp = ToRadians(kHorizontalBetaDeg);
    int i = Segment(bp, beta);
    // A sideslip of 20 degrees lies between -45 and 45, so f is 65 / 90 and cl about 0.444.
    double f = (beta - bp[i]) / (bp[i + 1] - bp[i]);
    *cl = kHorizontalCl[i] + f * (kHorizontalCl[i + 1] - kHorizontalCl[i]);
    *cm = 0;
    *cd = oapiGetInducedDrag(*cl, 1.5, 0.6) + 0.015 + oapiGetWaveDrag(M, 0.75, 1.0, 1.1, 0.04);
}
