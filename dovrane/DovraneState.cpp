// The Dovrane's scenario lines, and bringing the vessel into line with them
// once every vessel of the scenario exists.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dovrane/Dovrane.h"
#include "kit/HostCalls.h"
#include "spaceplane/StateLines.h"
#include "spaceplane/TwoPosition.h"

using spaceplane::Keyword;
using spaceplane::NextDouble;

void Dovrane::clbkSaveState(FILEHANDLE scn) {
    VESSEL2::clbkSaveState(scn);
    // Codes and positions are within their ranges (the reader takes no
    // others), so the fixed formats hold them whole.
    gear_.SaveState(scn);
    wings_.SaveState(scn);
    trim_.SaveState(scn);
    kit::WriteScenarioFloat(scn, "TEMP", hullTemp);
    lights_.SaveState(scn);
    liftReference_.SaveState(scn);
    crew_.SaveState(scn);
}

// A line whose numbers cannot be read, or are out of range (a state code
// outside 0..3, a position outside 0..1, a trim level outside -1..1, a
// temperature not above 0 K or above 1e6 K, a lift reference outside the
// vessel's size), leaves the values it names as they were.
void Dovrane::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    char* line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) {
        if (!line) continue;
        const char* p;
        double d;
        if (trim_.ParseScenarioLine(line) || liftReference_.ParseScenarioLine(line)) {
        } else if (Keyword(line, "TEMP")) {
            p = line + 4;
            if (NextDouble(p, d) && spaceplane::TemperatureHeld(d)) hullTemp = d;
        } else if (gear_.ParseScenarioLine(line) || wings_.ParseScenarioLine(line)) {
        } else if (lights_.ParseScenarioLine(line)) {
        } else if (!crew_.ParseScenarioLine(line)) {
            ParseScenarioLineEx(line, status);
        }
    }
}

void Dovrane::clbkPostCreation() {
    gear_.PostCreation();
    payload_.PostCreation();
    wings_.PostCreation();
    lights_.PostCreation();
}
