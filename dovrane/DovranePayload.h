// The payload point on the Dovrane's back: the attachment, the carried
// vessel's mass, the airfoils it covers, and its release: at once with the
// J key, or with the cockpit's button pressed twice (the first press arms
// it for 5 s). The released vessel moves off upwards and takes the focus.
#pragma once

#include "dovrane/DovraneSubsystem.h"

class DovranePayload : public DovraneSubsystem {
public:
    explicit DovranePayload(Dovrane& v) : DovraneSubsystem(v) {}

    // m/s along the payload point's direction: up and off the back
    static constexpr double kSeparationSpeed = -5;

    void SetClassCaps() override;
    void PostCreation() override;
    void PostStep(double simt, double simdt, double mjd) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;

    // Releases the carried vessel, if any.
    void JettisonPayload();
    // The cockpit's release button: arms, or releases when armed.
    void PressJettisonButton();

    ATTACHMENTHANDLE Attachment() const { return attachment_; }
    bool Armed() const { return armed_; }

private:
    ATTACHMENTHANDLE attachment_ = nullptr;
    bool armed_ = false;
    double armTime_ = 0;
};
