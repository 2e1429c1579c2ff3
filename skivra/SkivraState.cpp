// The Skivra's scenario lines, and bringing the vessel into line with them
// once every vessel of the scenario exists.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "skivra/Skivra.h"
#include "kit/HostCalls.h"
#include "spaceplane/StateLines.h"
#include "spaceplane/TwoPosition.h"

using spaceplane::Keyword;
using spaceplane::NextDouble;
using spaceplane::NextInt;
using spaceplane::ReadTwoPosition;

// The base class writes its standard state first, then the vessel adds its own. Each key written
// here needs its match in clbkLoadStateEx, or the value is lost on the next load.
void Skivra::clbkSaveState(FILEHANDLE scn) {
    VESSEL2::clbkSaveState(scn);
    char value[64];
    // Status and position share one line, so a status of 2 at half travel is written as "2
    // 0.5000". A door or gear leg caught in mid-travel can thus resume from there.
    snprintf(value, sizeof(value), "%d %0.4f", gearStatus, gearProc);
    kit::WriteScenarioString(scn, "GEAR", value);
    snprintf(value, sizeof(value), "%d %0.4f", bayStatus, bayProc);
    kit::WriteScenarioString(scn, "BAY", value);
    kit::WriteScenarioInt(scn, "ENGINE", engineMode);
    spaceplane::FormatFixed(value, sizeof(value), cabinAir, 8);
    kit::WriteScenarioString(scn, "AIR", value);
    spaceplane::WriteLightsLine(scn, beacons);
    double trim = GetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM);
    // A neutral trim writes no line, and loading then leaves the trim level as it was.
    if (trim != 0) kit::WriteScenarioFloat(scn, "TRIM", trim);
    kit::WriteScenarioFloat(scn, "COG", liftRefZ);
    kit::WriteScenarioFloat(scn, "TEMP", fuselageTemp);
    kit::WriteScenarioFloat(scn, "BTEMP", heatShieldTemp);
    kit::WriteScenarioFloat(scn, "TTEMP", topTemp);
    kit::WriteScenarioFloat(scn, "WTEMP", wingTemp);
    kit::WriteScenarioFloat(scn, "AERO", static_cast<double>(GetADCtrlMode()));
    crew.SaveCrewToScenario(scn);
    cargo.SaveCargoToScenario(scn);
}

// Offers each line to the vessel's own keys, then the temperatures, then crew and cargo, then the
// lights; what is left goes to the base parser. A value that cannot be read leaves its field
// unchanged, but the line still counts as handled.
void Skivra::clbkLoadStateEx(FILEHANDLE scn, void* status) {
    struct TempLine {
        const char* key;
        double Skivra::*temp;
    };
    // Pairs each key with the member it fills, so a new temperature needs one row here and one
    // line in clbkSaveState.
    static const TempLine kTemps[] = {{"TEMP", &Skivra::fuselageTemp},
                                      {"BTEMP", &Skivra::heatShieldTemp},
                                      {"TTEMP", &Skivra::topTemp},
                                      {"WTEMP", &Skivra::wingTemp}};
    char* line = nullptr;
    while (oapiReadScenario_nextline(scn, line)) {
        if (!line) continue;
        const char* p;
        double d;
        int i;
        if (Keyword(line, "GEAR")) {
            ReadTwoPosition(line + 4, gearStatus, gearProc);
        } else if (Keyword(line, "TRIM")) {
            p = line + 4;
            if (NextDouble(p, d)) SetControlSurfaceLevel(AIRCTRL_ELEVATORTRIM, d);
        } else if (Keyword(line, "COG")) {
            p = line + 3;
            // A lift reference outside the vessel is no trim: refused.
            if (NextDouble(p, d) && std::fabs(d) <= GetSize()) {
                liftRefZ = d;
                // The airfoil has its own copy of the reference point, so changing liftRefZ alone
                // would not move the lift.
                MoveLiftReference();
            }
        } else if (Keyword(line, "AERO")) {
            p = line + 4;
            if (NextInt(p, i)) SetADCtrlMode(static_cast<DWORD>(i));
        } else if (Keyword(line, "BAY")) {
            ReadTwoPosition(line + 3, bayStatus, bayProc);
        } else if (Keyword(line, "ENGINE")) {
            p = line + 6;
            if (NextInt(p, i)) engineMode = i;
        } else if (Keyword(line, "AIR")) {
            p = line + 3;
            if (NextDouble(p, d)) cabinAir = d;
        } else {
            bool taken = false;
            for (const TempLine& t : kTemps) {
                if (!Keyword(line, t.key)) continue;
                p = line + strlen(t.key);
                if (NextDouble(p, d) && spaceplane::TemperatureHeld(d)) this->*t.temp = d;
                // Set even when the temperature is refused, so that a bad value does not travel on
                // to the crew, cargo and base parsers.
                taken = true;
                break;
            }
            if (taken) continue;
            // Lines the crew and cargo objects own are taken by them here,
            // before the lights.
            if (crew.LoadCrewFromScenarioLine(line) == 1 || cargo.LoadCargoFromScenarioLine(line) == 1) continue;
            if (Keyword(line, "LIGHTS")) {
                spaceplane::ReadLightsLine(line + 6, beacons);
            } else {
                // The base class's own lines, such as position and fuel, come through here;
                // without this call they would be dropped.
                ParseScenarioLineEx(line, status);
            }
        }
    }
}

// Runs after the scenario has been read, so touchdown points, levers, switches and the thruster
// group can all be derived from the loaded values.
void Skivra::clbkPostCreation() {
    SetGearTouchdown(gearProc);
    // The arming is not saved, so a loaded vessel needs both presses again.
    jettisonArmed = false;
    SetAnimation(animGear, gearProc);
    SetAnimation(animBayDoorLeft, bayProc);
    SetAnimation(animBayDoorRight, bayProc);
    SetAnimation(animNavLightSwitch, beacons[kNavLights.first].active ? 1 : 0);
    SetAnimation(animBeaconSwitch, beacons[kBeaconLights.first].active ? 1 : 0);
    SetAnimation(animStrobeSwitch, beacons[kStrobeLights.first].active ? 1 : 0);
    SetAnimation(animSpareSwitch, spareSwitch == 1 ? 1 : 0);
    // Levers are not saved either; their positions follow from the status codes just loaded.
    bayLever = spaceplane::LeverForStatus(bayStatus);
    SetAnimation(animBayLever, bayLever);
    gearLever = spaceplane::LeverForStatus(gearStatus);
    SetAnimation(animGearLever, gearLever);
    SetAnimation(animThrottleLever, GetThrusterLevel(mainThrusters[0]));
    // Attitude modes 0, 1 and 2 (off, rotation, linear) give selector positions 0, 0.5 and 1.
    SetAnimation(animRcsSelector, GetAttitudeMode() * 0.5);
    DWORD aero = GetADCtrlMode();
    // Modes above 2 share the last position: mode 1 gives 0.5, while 2 and 3 both give 1.
    SetAnimation(animAeroSelector, (aero >= 2 ? 2 : aero) * 0.5);
    switch (engineMode) {
    case kEngineOms:
        MakeMainGroup(kEngineOms);
        SetAnimation(animEngineSelector, 0);
        break;
    case kEngineMain:
        MakeMainGroup(kEngineMain);
        SetAnimation(animEngineSelector, 1);
        break;
    // The ENGINE line accepts any integer, so an unknown number ends here with the engines off and
    // the selector in the middle.
    default:
        MakeMainGroup(kEngineOff);
        SetAnimation(animEngineSelector, 0.5);
        break;
    }
}
