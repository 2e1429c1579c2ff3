#include "dovrane/DovraneThermal.h"

#include <cmath>

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "dovrane/DovraneScales.h"
#include "kit/HostCalls.h"
#include "spaceplane/Heating.h"
#include "spaceplane/StateLines.h"

namespace {

constexpr double kHullHeatCapacity = 2349;
constexpr double kEmissivity = 0.5;
constexpr double kScaleTemp = 650;  // K at 125 pixels of the scale
constexpr int kNoFluxX = 63;        // the heat flux scale's middle

}  // namespace

// A temperature the heat law cannot hold (not above 0 K or above 1e6 K)
// leaves the hull as it is.
bool DovraneThermal::ParseScenarioLine(const char* line) {
    if (!spaceplane::Keyword(line, "TEMP")) return false;
    const char* p = line + 4;
    double d;
    if (spaceplane::NextDouble(p, d) && spaceplane::TemperatureHeld(d)) hullTemp_ = d;
    return true;
}

void DovraneThermal::SaveState(FILEHANDLE scn) { kit::WriteScenarioFloat(scn, "TEMP", hullTemp_); }

// The damage model has seen the temperature the step began with.
void DovraneThermal::PostStep(double, double simdt, double) {
    const ATMCONST* atm = oapiGetPlanetAtmConstants(vessel.GetSurfaceRef());
    const double gamma = atm ? atm->gamma : 1.4;
    const double mach = vessel.GetMachNumber();
    const double ta = vessel.GetAtmTemperature();
    const double t0 = ta * (1 + (gamma - 1) / 2 * mach * mach);
    const double k = std::pow(lastReynolds_, 0.8) * 0.023 * 0.9 * 0.0261 / 15;
    heatFlux_ = spaceplane::HeatSurface(hullTemp_, t0, ta, k, kEmissivity, simdt, kHullHeatCapacity);
}

bool DovraneThermal::VCRedrawEvent(int id, int, SURFHANDLE surf) {
    using namespace DovraneScales;
    if (id == DovraneAreas::kHullTempScale) {
        oapiBltPanelAreaBackground(id, surf);
        const int x = Pixel(hullTemp_ / kScaleTemp * 125);
        HorizontalMarker(surf, x > kHorizontalMax ? kHorizontalMax : x);
        return true;
    }
    if (id == DovraneAreas::kHeatFluxScale) {
        oapiBltPanelAreaBackground(id, surf);
        int x = Pixel(heatFlux_ * 2 + kNoFluxX);
        if (x > kHorizontalMax) x = kHorizontalMax;
        if (x < 1) x = 1;
        HorizontalMarker(surf, x);
        return true;
    }
    return false;
}
