// The Skivra's crew: the roster with its default members and saved lines,
// the selected seat, the add-crew dialog, EVA and transfer, the airlock that
// follows the vessel's situation, the crew action area that works the bay,
// arriving members, the captain rule and the cockpit's crew list.
#pragma once

#include "Orbitersdk.h"
#include "crew/UmmuCrew.h"
#include "spaceplane/CrewDialog.h"
#include "spaceplane/Subsystem.h"

class Skivra;

class SkivraCrew : public spaceplane::SubsystemOf<Skivra> {
public:
    static constexpr int kSeats = 4;

    explicit SkivraCrew(Skivra& v);

    UmmuCrew& Roster() { return roster_; }
    const UmmuCrew& Roster() const { return roster_; }
    int Selected() const { return selected_; }
    const spaceplane::CrewDialog& Dialog() const { return dialog_; }
    bool CaptainAboard() const { return captainAboard_; }

    // Commands
    void AddCrewDialog();
    void EvaSelectedCrew();
    void SelectNextCrew();
    void SelectPreviousCrew();
    void ToggleAirlock();

    // The roster's set-up, with the default crew.
    void SetClassCaps() override;
    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;
    bool VCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    // Steps of the vessel's driver.
    void PollActionArea();
    void UpdateAirlock();
    void AnnounceArrivals();
    // Without a living captain aboard no thruster keeps any thrust and the
    // attitude and aerodynamic controls stay off.
    void CheckCaptainAboard();
    void PollDialog();

private:
    void PaintCrewList(SURFHANDLE surf) const;

    UmmuCrew roster_;
    int selected_ = 0;
    spaceplane::CrewDialog dialog_;
    bool captainAboard_ = false;
};
