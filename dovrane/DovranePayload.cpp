#include "dovrane/DovranePayload.h"

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "spaceplane/Jettison.h"

// The payload rides on the back, tilted a little nose-up.
void DovranePayload::SetClassCaps() {
    attachment_ = vessel.CreateAttachment(false, _V(0, 4.245, -0.611), _V(0, -0.9962, 0.0874), _V(0, 0, 1), "X");
}

void DovranePayload::PostCreation() { armed_ = false; }

// The body and winglets sit where a payload rides: once one is carried they
// go for good. The carried vessel adds its mass to the empty mass.
void DovranePayload::PostStep(double simt, double, double) {
    if (vessel.GetAttachmentStatus(attachment_)) vessel.Surfaces().DropPayloadAirfoils();
    spaceplane::JettisonArming{armed_, armTime_}.Expire(simt);
    OBJHANDLE payload = vessel.GetAttachmentStatus(attachment_);
    vessel.SetEmptyMass(Dovrane::kEmptyMass + (payload ? oapiGetMass(payload) : 0));
}

bool DovranePayload::VCMouseEvent(int id, int, VECTOR3&) {
    if (id != DovraneAreas::kJettisonButton) return false;
    PressJettisonButton();
    return true;
}

void DovranePayload::JettisonPayload() {
    OBJHANDLE payload = vessel.GetAttachmentStatus(attachment_);
    if (!payload) return;
    vessel.DetachChild(attachment_, kSeparationSpeed);
    vessel.SetEmptyMass(Dovrane::kEmptyMass);
    oapiSetFocusObject(payload);
}

void DovranePayload::PressJettisonButton() {
    if (spaceplane::JettisonArming{armed_, armTime_}.Press(oapiGetSimTime())) JettisonPayload();
}
