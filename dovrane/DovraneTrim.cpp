/*
 * Keeps no trim value of its own: loading, the buttons, saving and the scale all go through the
 * level the host holds, so they cannot disagree.
 */
#include "dovrane/DovraneTrim.h"

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "dovrane/DovraneScales.h"
#include "kit/HostCalls.h"
#include "spaceplane/StateLines.h"

namespace {

// Twenty clicks lead from the middle to either end.
constexpr double kClickStep = 0.05;

}  // namespace

// A level outside -1..1 leaves the trim as it is.
bool DovraneTrim::ParseScenarioLine(const char* line) {
    if (!spaceplane::Keyword(line, "TRIM")) return false;
    const char* p = line + 4;
    double d;
    // A value that is not a number fails both comparisons. The line still counts as handled, so no
    // other parser is offered it.
    if (spaceplane::NextDouble(p, d) && d >= -1 && d <= 1) vessel.SetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM, d);
    return true;
}

// Written only while the trim is off its middle.
void DovraneTrim::SaveState(FILEHANDLE scn) {
    const double trim = vessel.GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM);
    if (trim != 0) kit::WriteScenarioFloat(scn, "TRIM", trim);
}

// The host keeps the trim within its range.
bool DovraneTrim::VCMouseEvent(int id, int, VECTOR3&) {
    if (id != DovraneAreas::kTrimUp && id != DovraneAreas::kTrimDown) return false;
    const double step = id == DovraneAreas::kTrimUp ? kClickStep : -kClickStep;
    vessel.SetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM, vessel.GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM) + step);
    return true;
}

bool DovraneTrim::VCRedrawEvent(int id, int, SURFHANDLE surf) {
    if (id != DovraneAreas::kTrimScale) return false;
    oapiBltPanelAreaBackground(id, surf);
    // Level -1 gives row 0, the middle row 70 and +1 row 140, so a higher level puts the marker
    // lower on the scale.
    DovraneScales::VerticalMarker(surf,
                                  DovraneScales::Pixel((vessel.GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM) + 1) * 70));
    return true;
}
