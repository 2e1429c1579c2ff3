// The Dovrane's landing gear: its motion, the legs, bogies, wheels and doors
// it moves, the touchdown points and friction on wheels or belly, nose-wheel
// steering on the ground and the nose wheel's turn, the cockpit lever, the
// G key's toggle and the GEAR line. The damage model decides when the gear
// is lost; the gear then leaves the vessel on its belly.
#pragma once

#include <optional>

#include "dovrane/DovraneSubsystem.h"
#include "spaceplane/TwoPosition.h"

class DovraneGear : public DovraneSubsystem {
public:
    explicit DovraneGear(Dovrane& v) : DovraneSubsystem(v) {}

    void DefineAnimations() override;
    void DefineCockpitAnimations() override;
    void SetClassCaps() override;
    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    void PostCreation() override;
    void PreStep(double simt, double simdt, double mjd) override;
    void PostStep(double simt, double simdt, double mjd) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;

    // Raises or lowers the gear (it reverses from where it stands); refused
    // on the ground and once the gear is lost.
    void ToggleGear();
    // The gear is lost to the air load: the vessel is on its belly, while
    // the code and the legs stay as they were.
    void BreakOff();
    // The gear collapses on a hard touchdown: the vessel is on its belly and
    // the legs fold up where they stand; the code stays.
    void Collapse();

    const spaceplane::TwoPosition& Motion() const { return gear_; }
    int Status() const { return gear_.Status(); }
    double Position() const { return gear_.Position(); }
    bool Lost() const { return lost_; }
    // The position's variable, for the host's drag element of the gear.
    double* DragVariable() { return gear_.PositionVariable(); }

    UINT Animation() const { return anim_; }
    UINT NoseWheelAnimation() const { return noseWheelAnim_; }
    UINT LeverAnimation() const { return leverAnim_; }
    // The rotations made for this vessel: the bogies and wheels, which hang
    // on a moving parent.
    static constexpr int kOwnTransforms = 4;
    const std::optional<MGROUP_ROTATE>& OwnTransform(int i) const { return ownTransforms_[i]; }

private:
    void SetTouchdown();
    void SetBellyTouchdown() const;

    // Down at the start: 20 s from one end to the other.
    spaceplane::TwoPosition gear_{0.05, spaceplane::kStoppedAt1, 1};
    bool lost_ = false;
    UINT anim_ = 0, noseWheelAnim_ = 0, leverAnim_ = 0;
    std::optional<MGROUP_ROTATE> ownTransforms_[kOwnTransforms];
};
