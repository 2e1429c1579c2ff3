// A small vessel carrying a cargo client, for the cargo tests: eight slots,
// its own empty mass of 1000 kg set every step, the cargo lines in its
// scenario block and the cargo meshes turned in its visual.
#include <cstdlib>
#include <string>

#include "Orbitersdk.h"
#include "UcgoCargo.h"

namespace {

const double kOwnMass = 1000;

struct SlotSpec {
    VECTOR3 position;
    VECTOR3 rotation;
};
const SlotSpec kSlots[] = {
    {{1, 0, 2}, {0, 0, 0}},   {{-1, 0, 2}, {0, 90, 0}}, {{1, 0, 0}, {90, 0, 30}}, {{-1, 0, 0}, {0, 0, 0}},
    {{1, 0, -2}, {0, 0, 0}},  {{-1, 0, -2}, {0, 0, 0}}, {{1, 0, -4}, {0, 0, 0}}, {{-1, 0, -4}, {0, 0, 0}},
};

class CargoTestVessel final : public VESSEL2 {
public:
    CargoTestVessel(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel) {}

    void clbkSetClassCaps(FILEHANDLE) override {
        SetSize(5);
        SetEmptyMass(kOwnMass);
        SetPMI(_V(4, 4, 2));
        SetTouchdownPoints(_V(0, -1, 3), _V(-2, -1, -2), _V(2, -1, -2));
        cargo.Init(GetHandle());
        for (int i = 0; i < (int)(sizeof(kSlots) / sizeof(kSlots[0])); ++i)
            cargo.DeclareCargoSlot(i, kSlots[i].position, kSlots[i].rotation);
    }

    void clbkLoadStateEx(FILEHANDLE scn, void* status) override {
        char* line = nullptr;
        while (oapiReadScenario_nextline(scn, line)) {
            if (!cargo.LoadCargoFromScenarioLine(line)) ParseScenarioLineEx(line, status);
        }
    }

    void clbkSaveState(FILEHANDLE scn) override {
        VESSEL2::clbkSaveState(scn);
        cargo.SaveCargoToScenario(scn);
    }

    void clbkPostStep(double, double, double) override {
        SetEmptyMass(kOwnMass);
        cargo.ApplyCargoMass();
        cargo.ShowAddOnNotice("Cargo test vessel");
    }

    void clbkVisualCreated(VISHANDLE vis, int) override { cargo.OnVisualCreated(vis); }

    UcgoCargo cargo;
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE h, int fmodel) { return new CargoTestVessel(h, fmodel); }
DLLCLBK void ovcExit(VESSEL* v) { delete static_cast<CargoTestVessel*>(v); }

// What has no key in this vessel, for the tests: "grapple", "release" and
// "add" take a slot (-1: the first that fits) and give the client's result;
// "load" takes "slot name"; "next" selects the next catalogue entry and
// gives its cursor. -100 for anything else.
DLLCLBK int CargoTestVesselTestCommand(VESSEL* v, const char* command, const char* args) {
    if (!v || !command) return -100;
    UcgoCargo& cargo = static_cast<CargoTestVessel*>(v)->cargo;
    const std::string cmd = command, arg = args ? args : "";
    const int slot = std::atoi(arg.c_str());
    if (cmd == "grapple") return cargo.GrappleCargo(slot);
    if (cmd == "release") return cargo.ReleaseCargo(slot);
    if (cmd == "add") return cargo.AddCatalogueCargo(slot);
    if (cmd == "load") {
        const size_t space = arg.find(' ');
        return space == std::string::npos ? -100 : cargo.LoadCargoInSlot(arg.c_str() + space + 1, slot);
    }
    if (cmd == "next") {
        cargo.SelectNextCatalogueCargo();
        return cargo.catalogueCursor;
    }
    return -100;
}

// The tests read the vessel's cargo object through this export.
DLLCLBK UcgoCargo* CargoTestVessel_Cargo(VESSEL* v) { return &static_cast<CargoTestVessel*>(v)->cargo; }
