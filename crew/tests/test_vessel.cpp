// A small crewed vessel for the crew client's tests: a docking port at the
// nose, an airlock box of 4 m around the origin, an EVA exit point 10 m
// ahead, four seats and a default crew of two. Its crew lines join its
// scenario state, arrivals and its action area (id 4, 2 m around a point
// 6 m behind the origin) are polled every step, and keys drive the crew:
//   E  sends the member in slot 0 out (EVA, or across to the docked vessel)
//   O  opens or closes the airlock
// Each crew request writes "<request> <result> <name>" to the status line.
// A state line "EXIT x y z [rx ry rz]" moves the EVA exit point (vessel
// frame, m) and sets the figure's turn (radians). The
// exported CrewTestVesselTestCommand reaches what has no key:
//   "add"  "name|age|pulse|weight|code"  AddMember's result
//   "eva"  "name"                        SendMemberOut's result
//   "codeok" "code"                      1 when the code is stored as typed
#include <cstdio>
#include <cstring>

#include "Orbitersdk.h"
#include "UmmuCrew.h"
#include "kit/HostCalls.h"

namespace {

class CrewTestVessel final : public VESSEL2 {
public:
    CrewTestVessel(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel) {}

    void clbkSetClassCaps(FILEHANDLE) override {
        SetSize(10);
        SetEmptyMass(1000);
        SetPMI(_V(5, 5, 5));
        CreateDock(_V(0, 0, 5), _V(0, 0, 1), _V(0, 1, 0));

        crew.Init(GetHandle());
        crew.SetAirlockBox(1, -2, 2, -2, 2, -2, 2);
        crew.SetEvaExitPoint(exitPoint, _V(0, 0, 0));
        crew.SetMaxSeats(4);
        crew.AddMember("Oren Vale", 41, 65, 74, "Capt");
        crew.AddMember("Mira Calloway", 27, 67, 55, "Eng");
        crew.AddActionArea(4, _V(0, 0, -6), 2.0, 1, "action.wav", "Tail hatch");
    }

    void clbkLoadStateEx(FILEHANDLE scn, void* status) override {
        char* line;
        while (oapiReadScenario_nextline(scn, line)) {
            VECTOR3 p, r = {0, 0, 0};
            if (!std::strncmp(line, "EXIT", 4) &&
                std::sscanf(line + 4, "%lf %lf %lf %lf %lf %lf", &p.x, &p.y, &p.z, &r.x, &r.y, &r.z) >= 3) {
                exitPoint = p;
                exitTurn = r;
                crew.SetEvaExitPoint(exitPoint, exitTurn);
            } else if (crew.LoadCrewFromScenarioLine(line) != 1) {
                ParseScenarioLineEx(line, status);
            }
        }
    }

    void clbkSaveState(FILEHANDLE scn) override {
        VESSEL2::clbkSaveState(scn);
        if (exitPoint.x != 0 || exitPoint.y != 0 || exitPoint.z != 10 || exitTurn.x != 0 || exitTurn.y != 0 ||
            exitTurn.z != 0) {
            char value[160];
            std::snprintf(value, sizeof(value), "%g %g %g %g %g %g", exitPoint.x, exitPoint.y, exitPoint.z, exitTurn.x,
                          exitTurn.y, exitTurn.z);
            kit::WriteScenarioString(scn, "EXIT", value);
        }
        crew.SaveCrewToScenario(scn);
    }

    int Command(const char* command, const char* args) {
        if (!std::strcmp(command, "add")) {
            char name[64] = "", code[64] = "";
            int age = 0, pulse = 0, weight = 0;
            // Empty fields are kept: "name|age|pulse|weight|code".
            const char* bar = std::strchr(args, '|');
            if (!bar || std::sscanf(bar + 1, "%d|%d|%d|", &age, &pulse, &weight) != 3) return -100;
            std::snprintf(name, sizeof(name), "%.*s", static_cast<int>(bar - args), args);
            const char* c = bar;
            for (int i = 0; i < 3 && c; ++i) c = std::strchr(c + 1, '|');
            if (c) std::snprintf(code, sizeof(code), "%s", c + 1);
            return crew.AddMember(name, age, pulse, weight, c ? code : nullptr);
        }
        if (!std::strcmp(command, "eva")) return crew.SendMemberOut(args);
        if (!std::strcmp(command, "codeok")) return FunctionCodeStoredAsTyped(args) ? 1 : 0;
        return -100;
    }

    void clbkPostStep(double, double, double) override {
        int r = crew.PollArrivals();
        if (r > 0) Report("arrival", r, crew.LastArrivalName());
        int area = crew.PollActionArea();
        if (area >= 0) Report("action", area, "");
    }

    int clbkConsumeBufferedKey(DWORD key, bool down, char*) override {
        if (!down) return 0;
        if (key == OAPI_KEY_E) {
            int r = crew.SendMemberOut(crew.MemberName(0));
            Report("eva", r, crew.LastDepartureName());
            return 1;
        }
        if (key == OAPI_KEY_O) {
            int r = crew.SetAirlockOpen(crew.IsAirlockOpen() == 1 ? 0 : 1);
            Report("airlock", r, crew.IsAirlockOpen() == 1 ? "open" : "closed");
            return 1;
        }
        return 0;
    }

private:
    void Report(const char* what, int result, const char* name) {
        std::snprintf(oapiDebugString(), kit::kStatusLineSize, "%s %d %s", what, result, name ? name : "");
    }

    UmmuCrew crew;
    VECTOR3 exitPoint = {0, 0, 10};
    VECTOR3 exitTurn = {0, 0, 0};  // radians about x, y, z
};

}  // namespace

DLLCLBK int CrewTestVesselTestCommand(VESSEL* v, const char* command, const char* args) {
    if (!v || !command) return -100;
    return static_cast<CrewTestVessel*>(v)->Command(command, args ? args : "");
}

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) { return new CrewTestVessel(hvessel, flightmodel); }
DLLCLBK void ovcExit(VESSEL* vessel) { delete static_cast<CrewTestVessel*>(vessel); }
