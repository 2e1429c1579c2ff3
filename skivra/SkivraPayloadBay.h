// The Skivra's payload bay: the bay doors and their lever, the payload's
// attachment point with its two-press jettison and the release key, the
// payload's mass and the cockpit's payload lamp.
#pragma once

#include "Orbitersdk.h"
#include "spaceplane/Subsystem.h"
#include "spaceplane/TwoPosition.h"

class Skivra;

class SkivraPayloadBay : public spaceplane::SubsystemOf<Skivra> {
public:
    explicit SkivraPayloadBay(Skivra& v);
    // Releases the payload lamp's images.
    ~SkivraPayloadBay() override;

    int Status() const { return doors_.Status(); }
    double Position() const { return doors_.Position(); }
    double Lever() const { return doors_.Lever(); }
    bool Open() const { return doors_.StoppedAt(spaceplane::kStoppedAt1); }
    bool JettisonArmed() const { return jettisonArmed_; }
    ATTACHMENTHANDLE PayloadAttachment() const { return payloadAttachment_; }
    // The lamp's images: blank, payload secured, release payload.
    SURFHANDLE LampImage(int i) const { return lampImages_[i]; }
    static constexpr int kLampImages = 3;
    // The doors' position variable, the drag element's factor.
    double* DragVariable() { return doors_.PositionVariable(); }
    // Gives the doors a state code, at its end at once for a stopped code;
    // the lever is not touched (a test's set-up).
    void Place(int code) { doors_.Place(code); }
    void ArmJettison(bool armed) { jettisonArmed_ = armed; }

    // Commands
    void SetBayDoors(int code);
    void ToggleBayDoors();
    // The first press arms, a second within 5 s jettisons the payload.
    void PressJettisonButton();
    void JettisonPayload();
    void ReleasePayload();

    void SetClassCaps() override;
    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    void PostCreation() override;
    void LoadVC(int id) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;
    bool VCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    void ShowPosition();
    void ShowLever();

    // Steps of the vessel's driver.
    void ExpireJettisonArming(double simt);
    void Move(double dt);
    // The carried payload and the cargo add their masses to the empty mass.
    void UpdatePayloadMass();

private:
    spaceplane::TwoPosition doors_;
    ATTACHMENTHANDLE payloadAttachment_ = nullptr;
    ATTACHMENTHANDLE parentAttachment_ = nullptr;
    bool jettisonArmed_ = false;
    double jettisonArmTime_ = 0;
    SURFHANDLE lampImages_[kLampImages] = {};
};
