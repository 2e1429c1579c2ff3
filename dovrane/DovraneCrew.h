// The Dovrane's crew: the default members and the airlock under the nose,
// selection, EVA and transfer, the airlock door, the head count, the
// add-crew dialog, the messages for members coming aboard and the saved
// crew lines. Every outcome is a crew message, shown on the HUD.
#pragma once

#include <cstddef>

#include "crew/UmmuCrew.h"
#include "dovrane/DovraneSubsystem.h"
#include "spaceplane/CrewDialog.h"

class DovraneCrew : public DovraneSubsystem {
public:
    explicit DovraneCrew(Dovrane& v) : DovraneSubsystem(v) {}

    static constexpr size_t kMessageSize = 260;
    static constexpr double kMessageTime = 15.0;  // s the HUD shows a message

    void SetClassCaps() override;
    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    void PostStep(double simt, double simdt, double mjd) override;

    // The selection commands return false when they change nothing (the key
    // is then left to the host).
    bool SelectNextCrew();
    bool SelectPreviousCrew();
    void EvaSelectedCrew();
    void ToggleAirlock();
    void ReportSouls();
    // Starts the add-crew dialog afresh; each step moves it on.
    void AddCrewDialog();

    // Writes the crew message on the HUD at (x, y) while its time runs; the
    // time counts down with the frames drawn.
    void DrawMessage(HDC hDC, int x, int y);

    const UmmuCrew& Roster() const { return crew_; }
    int Selected() const { return selected_; }
    const char* Message() const { return message_; }
    double MessageTime() const { return messageTimer_; }

private:
    // The message buffer for writing in place (cut to its size), shown for
    // kMessageTime from this call.
    char* NewMessage();
    void Say(const char* text);
    void AnnounceSelection();
    void ReportArrivals();
    void PollDialog();

    UmmuCrew crew_;
    int selected_ = 0;
    spaceplane::CrewDialog dialog_;
    char message_[kMessageSize] = {};
    double messageTimer_ = kMessageTime;
};
