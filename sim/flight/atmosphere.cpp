// The atmospheres of the host's bodies.
//
// Earth: the 1976 standard atmosphere. Up to 86 km its layers of linear
// molecular-scale temperature in geopotential altitude; from 86 to 1000 km
// the standard's kinetic temperature (isothermal, elliptical, linear, then
// the exponential approach to the exospheric 1000 K) with its tabulated
// mean molecular weights and densities, the pressure between table points
// following hydrostatic balance. No air above 1000 km.
//
// Mars: a simple fit to measured profiles: temperature falling linearly with
// height (not below 150 K), pressure falling off exponentially, density from
// the gas law for carbon dioxide.
#include <cmath>
#include <cstring>

#include "sim/host.h"

namespace sim {
namespace {

const double kAtmLimit = kEarthAtmosphereTop;
const double kR0 = kEarthGeopotentialRadius;
const double kGasR = kEarthAirGasConstant;
const double kRstar = 8314.32;  // universal gas constant of the standard (J/(kmol K))
const double kG0 = kEarthStandardGravity;

// Layers of the 1976 standard atmosphere: base geopotential altitude (m),
// base temperature (K), lapse rate (K/m).
const struct {
    double h, T, lapse;
} kLayers[] = {
    {0, 288.15, -0.0065}, {11000, 216.65, 0.0},    {20000, 216.65, 0.001}, {32000, 228.65, 0.0028},
    {47000, 270.65, 0.0}, {51000, 270.65, -0.0028}, {71000, 214.65, -0.002},
};
const size_t kLayerCount = sizeof kLayers / sizeof kLayers[0];
const double kTopZ = 86000.0;  // geometric top of the layers
const double kTopH = kR0 * kTopZ / (kR0 + kTopZ);

// From 80 to 86 km the kinetic temperature is the molecular-scale one times
// the ratio of the mean molecular weight to its sea-level value.
const double kMolRatio[] = {1.000000, 0.999996, 0.999988, 0.999969, 0.999938, 0.999904, 0.999864,
                            0.999822, 0.999778, 0.999731, 0.999681, 0.999631, 0.999579};  // 80..86 km by 0.5 km

double layerPressure(size_t i, double pb, double h) {
    double dh = h - kLayers[i].h;
    double L = kLayers[i].lapse, Tb = kLayers[i].T;
    if (L == 0) return pb * std::exp(-kG0 * dh / (kGasR * Tb));
    return pb * std::pow(Tb / (Tb + L * dh), kG0 / (kGasR * L));
}

// Molecular-scale temperature and pressure of the layers at geopotential h.
void lowerAir(double h, double& Tm, double& p) {
    static const struct Bases {
        double p[kLayerCount + 1];
        Bases() {
            p[0] = kEarthSeaLevelPressure;
            for (size_t i = 0; i < kLayerCount; i++)
                p[i + 1] = layerPressure(i, p[i], i + 1 < kLayerCount ? kLayers[i + 1].h : kTopH);
        }
    } bases;
    size_t i = 0;
    while (i + 1 < kLayerCount && h >= kLayers[i + 1].h) i++;
    Tm = kLayers[i].T + kLayers[i].lapse * (h - kLayers[i].h);
    p = layerPressure(i, bases.p[i], h);
}

// Kinetic temperature of the standard above 86 km (z in km).
double upperTemperature(double z) {
    if (z < 91) return 186.8673;
    if (z < 110) {
        double x = (z - 91) / -19.9429;
        return 263.1905 - 76.3232 * std::sqrt(std::max(0.0, 1 - x * x));
    }
    if (z < 120) return 240 + 12 * (z - 110);
    double xi = (z - 120) * (kR0 / 1000 + 120) / (kR0 / 1000 + z);
    return 1000 - 640 * std::exp(-0.01875 * xi);
}

// The standard's tables above 86 km: altitude (km), density (kg/m^3), mean
// molecular weight (kg/kmol).
const struct {
    double z, rho, M;
} kUpper[] = {
    {86, 6.958e-6, 28.9522},  {90, 3.416e-6, 28.91},   {100, 5.604e-7, 28.40},  {110, 9.708e-8, 27.27},
    {120, 2.222e-8, 26.20},   {150, 2.076e-9, 24.10},  {200, 2.541e-10, 21.30}, {300, 1.916e-11, 17.73},
    {400, 2.803e-12, 15.98},  {500, 5.215e-13, 14.33}, {600, 1.137e-13, 11.51}, {700, 3.070e-14, 8.00},
    {800, 1.136e-14, 5.54},   {900, 5.759e-15, 4.40},  {1000, 3.561e-15, 3.94},
};
const size_t kUpperCount = sizeof kUpper / sizeof kUpper[0];

double upperWeight(double z) {
    size_t i = 0;
    while (i + 2 < kUpperCount && z > kUpper[i + 1].z) i++;
    double f = (z - kUpper[i].z) / (kUpper[i + 1].z - kUpper[i].z);
    return kUpper[i].M + f * (kUpper[i + 1].M - kUpper[i].M);
}

// ln p at every kilometre from 86 to 1000 km. Between table points the
// pressure follows hydrostatic balance, scaled so that each table point's
// density holds exactly; at 86 km it starts from the layers' pressure, so
// the air is continuous there.
struct UpperTable {
    static const int kSteps = 914;  // 86..1000 km
    double lnp[kSteps + 1];
    UpperTable() {
        auto slope = [](double z) {  // d ln p / dz, per km
            double r = kR0 / 1000;
            double g = kG0 * (r / (r + z)) * (r / (r + z));
            return -upperWeight(z) * g * 1000 / (kRstar * upperTemperature(z));
        };
        double Tm, p86;
        lowerAir(kTopH, Tm, p86);
        // The table's points as pressures (p = rho R T / M), the first from the layers.
        double lnTable[kUpperCount];
        lnTable[0] = std::log(p86);
        for (size_t k = 1; k < kUpperCount; k++)
            lnTable[k] = std::log(kUpper[k].rho * kRstar * upperTemperature(kUpper[k].z) / kUpper[k].M);
        for (size_t k = 0; k + 1 < kUpperCount; k++) {
            int a = (int)kUpper[k].z - 86, b = (int)kUpper[k + 1].z - 86;
            // Hydrostatic increments by Simpson's rule over each kilometre.
            std::vector<double> acc(b - a + 1, 0.0);
            for (int j = a; j < b; j++) {
                double z = 86 + j;
                acc[j - a + 1] = acc[j - a] + (slope(z) + 4 * slope(z + 0.5) + slope(z + 1)) / 6;
            }
            double scale = acc[b - a] != 0 ? (lnTable[k + 1] - lnTable[k]) / acc[b - a] : 1;
            for (int j = a; j <= b; j++) lnp[j] = lnTable[k] + acc[j - a] * scale;
        }
    }
};

AtmState earthAir(double alt) {
    AtmState s;
    if (!(alt < kAtmLimit)) return s;  // also for NaN
    if (alt < 0) alt = 0;              // below the surface: sea-level air
    if (alt <= kTopZ) {
        double h = kR0 * alt / (kR0 + alt), Tm;
        lowerAir(h, Tm, s.p);
        s.rho = s.p / (kGasR * Tm);
        double ratio = 1;
        if (alt > 80e3) {
            double x = (alt - 80e3) / 500.0;
            size_t i = std::min((size_t)x, sizeof kMolRatio / sizeof kMolRatio[0] - 2);
            ratio = kMolRatio[i] + (x - (double)i) * (kMolRatio[i + 1] - kMolRatio[i]);
        }
        s.T = Tm * ratio;
        return s;
    }
    static const UpperTable table;
    double z = alt / 1000, x = z - 86;
    int i = std::min((int)x, UpperTable::kSteps - 1);
    double lnp = table.lnp[i] + (x - i) * (table.lnp[i + 1] - table.lnp[i]);
    s.T = upperTemperature(z);
    s.p = std::exp(lnp);
    s.rho = s.p * upperWeight(z) / (kRstar * s.T);
    return s;
}

const double kMarsR = 188.92;  // carbon dioxide (J/(kg K))

AtmState marsAir(double alt) {
    AtmState s;
    if (!(alt < 200e3)) return s;
    if (alt < 0) alt = 0;
    s.T = std::max(150.0, alt < 7000 ? 242.15 - 0.000998 * alt : 249.75 - 0.00222 * alt);
    s.p = 699.0 * std::exp(-0.00009 * alt);
    s.rho = s.p / (kMarsR * s.T);
    return s;
}

}  // namespace

AtmState atmosphere(double alt) { return earthAir(alt); }

AtmState atmosphereOf(const Body* b, double alt) {
    // A vessel's flight quantities ask for the air at one altitude several
    // times in a row: the last answer is kept (the air depends on nothing
    // else).
    static struct {
        Atmosphere kind = Atmosphere::None;
        double alt = 0;
        AtmState air;
        bool kept = false;
    } last;
    const Atmosphere kind = b ? b->atmosphere : Atmosphere::None;
    if (last.kept && last.kind == kind && std::memcmp(&last.alt, &alt, sizeof alt) == 0) return last.air;
    AtmState air;
    switch (kind) {
    case Atmosphere::Earth: air = earthAir(alt); break;
    case Atmosphere::Mars: air = marsAir(alt); break;
    case Atmosphere::None: break;
    }
    last.kind = kind;
    last.alt = alt;
    last.air = air;
    last.kept = true;
    return air;
}

const ATMCONST* atmosphereConstants(const Body* b) {
    static const ATMCONST earth = {kEarthSeaLevelPressure,
                                   kEarthSeaLevelDensity,
                                   kEarthAirGasConstantReported,
                                   kEarthAirGamma,
                                   0.0,
                                   kEarthOxygenFraction * kEarthSeaLevelPressure,
                                   kAtmLimit,
                                   kEarthRadius + kAtmLimit,
                                   kEarthHorizonAltitude,
                                   {0.5, 0.6, 0.8}};
    static const ATMCONST mars = {699.0, 699.0 / (kMarsR * 242.15), kMarsR, 1.2941, 0.0, 0.0,
                                  200e3, 3.3895e6 + 200e3, 11.1e3, {0.8, 0.5, 0.3}};
    switch (b ? b->atmosphere : Atmosphere::None) {
    case Atmosphere::Earth: return &earth;
    case Atmosphere::Mars: return &mars;
    case Atmosphere::None: break;
    }
    return nullptr;
}

}  // namespace sim
