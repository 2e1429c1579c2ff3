// The Skivra's landing gear: legs and doors, the nose wheel, the touchdown
// points that go with them, the cockpit lever, ground steering and the loads
// that collapse it.
#pragma once

#include "Orbitersdk.h"
#include "spaceplane/Subsystem.h"
#include "spaceplane/TwoPosition.h"

class Skivra;

class SkivraGear : public spaceplane::SubsystemOf<Skivra> {
public:
    explicit SkivraGear(Skivra& v);

    int Status() const { return gear_.Status(); }
    double Position() const { return gear_.Position(); }
    double Lever() const { return gear_.Lever(); }
    bool Collapsed() const { return collapsed_; }
    bool Down() const { return gear_.StoppedAt(spaceplane::kStoppedAt1); }
    // The gear position's variable, the drag element's factor.
    double* DragVariable() { return gear_.PositionVariable(); }
    // Gives the gear a state code, at its end at once for a stopped code;
    // the lever is not touched (a test's set-up).
    void Place(int code) { gear_.Place(code); }

    // Commands: refused on the ground and once the gear has collapsed.
    void SetGear(int code);
    void ToggleGear();

    void SetClassCaps() override;
    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    void PreStep(double simt, double simdt, double mjd) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;

    // Bringing the vessel into line with the scenario: the touchdown points,
    // then the legs, then the lever.
    void PlaceTouchdownPoints();
    void ShowPosition();
    void ShowLever();

    // Steps of the vessel's driver.
    void UpdateNoseWheelIndicator();
    void Move(double dt);
    // The dynamic pressure tears out a lowered gear; a hard touchdown
    // collapses it. Either latches the gear-speed warning.
    void CheckOverload();
    void CheckCollapse();

private:
    void SetTouchdown(double position);
    void Collapse();

    spaceplane::TwoPosition gear_;
    bool collapsed_ = false;
};
