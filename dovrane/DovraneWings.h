// The Dovrane's movable outer wings: folded down for high speed or spread
// out, their motion and the wing areas that follow it, the cockpit lever,
// the W key's toggle and the WING line.
#pragma once

#include "dovrane/DovraneSubsystem.h"
#include "spaceplane/TwoPosition.h"

class DovraneWings : public DovraneSubsystem {
public:
    explicit DovraneWings(Dovrane& v) : DovraneSubsystem(v) {}

    void DefineAnimations() override;
    void DefineCockpitAnimations() override;
    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    void PostCreation() override;
    void PostStep(double simt, double simdt, double mjd) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;

    // Folds or spreads the wings (they reverse from where they stand);
    // refused on the ground.
    void ToggleWings();

    const spaceplane::TwoPosition& Motion() const { return wings_; }
    int Status() const { return wings_.Status(); }
    double Position() const { return wings_.Position(); }
    UINT Animation() const { return anim_; }
    UINT LeverAnimation() const { return leverAnim_; }

private:
    void SetWingAreas();

    // Spread at the start (position 1): about 6.7 s from one end to the other.
    spaceplane::TwoPosition wings_{0.15, spaceplane::kStoppedAt1, 1};
    UINT anim_ = 0, leverAnim_ = 0;
};
