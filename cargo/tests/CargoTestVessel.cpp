// A small vessel carrying a cargo client, for the cargo tests: eight slots,
// its own empty mass of 1000 kg set every step, the cargo lines in its
// scenario block and the cargo meshes turned in its visual.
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

// The tests reach the vessel's cargo object through this export.
DLLCLBK UcgoCargo* CargoTestVessel_Cargo(VESSEL* v) { return &static_cast<CargoTestVessel*>(v)->cargo; }
