#include "skivra/SkivraPayloadBay.h"

#include <cstdio>

#include "kit/HostCalls.h"
#include "skivra/Skivra.h"
#include "spaceplane/Jettison.h"
#include "spaceplane/StateLines.h"
#include "spaceplane/VirtualCockpit.h"

namespace {

constexpr double kBayRate = 0.015;  // per second: about 67 s full travel
// Separation speeds of the payload, m/s: the jettison throws it out of the
// bay, the release key lets it go gently.
constexpr double kJettisonSpeed = -20;
constexpr double kReleaseSpeed = 0.05;

// The lamp's panel images, in the order of the lamp's images.
constexpr int kLampBitmaps[SkivraPayloadBay::kLampImages] = {101, 102, 103};
enum LampImage : int { kLampBlank = 0, kLampSecured = 1, kLampRelease = 2 };

}  // namespace

SkivraPayloadBay::SkivraPayloadBay(Skivra& v) : SubsystemOf(v), doors_(kBayRate, spaceplane::kStoppedAt0, 0) {}

SkivraPayloadBay::~SkivraPayloadBay() { spaceplane::ReleasePanelSurfaces(lampImages_, kLampImages); }

void SkivraPayloadBay::SetBayDoors(int code) { doors_.Command(code); }

void SkivraPayloadBay::ToggleBayDoors() { doors_.Toggle(); }

void SkivraPayloadBay::JettisonPayload() {
    if (!vessel.GetAttachmentStatus(payloadAttachment_)) return;
    vessel.DetachChild(payloadAttachment_, kJettisonSpeed);
    vessel.SetEmptyMass(Skivra::kEmptyMass);
    vessel.cargo.ApplyCargoMass();
}

void SkivraPayloadBay::PressJettisonButton() {
    if (spaceplane::JettisonArming{jettisonArmed_, jettisonArmTime_}.Press(oapiGetSimTime())) JettisonPayload();
}

void SkivraPayloadBay::ReleasePayload() { vessel.DetachChild(payloadAttachment_, kReleaseSpeed); }

// The payload's point in the bay, then the point the vessel rides on a
// carrier by.
void SkivraPayloadBay::SetClassCaps() {
    payloadAttachment_ = vessel.CreateAttachment(false, _V(0, -0.82, -2.513), _V(0, 1, 0), _V(0, 0, 1), "X");
    parentAttachment_ = vessel.CreateAttachment(true, _V(0, 0, 0), _V(0, 1, 0), _V(0, 0, 1), "X");
}

bool SkivraPayloadBay::ParseScenarioLine(const char* line) { return spaceplane::ReadTwoPositionLine(line, "BAY", doors_); }

void SkivraPayloadBay::SaveState(FILEHANDLE scn) { spaceplane::WriteTwoPositionLine(scn, "BAY", doors_); }

void SkivraPayloadBay::PostCreation() { jettisonArmed_ = false; }

void SkivraPayloadBay::ShowPosition() {
    vessel.SetAnimation(vessel.anim.bayDoorLeft, doors_.Position());
    vessel.SetAnimation(vessel.anim.bayDoorRight, doors_.Position());
}

void SkivraPayloadBay::ShowLever() {
    doors_.Restore(doors_.Status(), doors_.Position());
    vessel.SetAnimation(vessel.anim.bayLever, doors_.Lever());
}

// The lamp images are made again on every load of the pilot position.
void SkivraPayloadBay::LoadVC(int id) {
    if (id != 0) return;
    spaceplane::ReleasePanelSurfaces(lampImages_, kLampImages);
    for (int i = 0; i < kLampImages; i++) lampImages_[i] = spaceplane::LoadPanelSurface(moduleInstance, kLampBitmaps[i]);
}

bool SkivraPayloadBay::VCMouseEvent(int id, int, VECTOR3&) {
    switch (id) {
    case SkivraAreas::kBayLever: ToggleBayDoors(); return true;
    case SkivraAreas::kJettisonButton: PressJettisonButton(); return true;
    default: return false;
    }
}

// Release-payload while armed with a payload aboard, secured with one, blank
// without. The image covers the whole area.
bool SkivraPayloadBay::VCRedrawEvent(int id, int, SURFHANDLE surf) {
    if (id != SkivraAreas::kPayloadLamp) return false;
    int image = kLampBlank;
    if (vessel.GetAttachmentStatus(payloadAttachment_)) image = jettisonArmed_ ? kLampRelease : kLampSecured;
    if (lampImages_[image]) oapiBlt(surf, lampImages_[image], 0, 0, 0, 0, 61, 31, SURF_NO_CK);
    return true;
}

void SkivraPayloadBay::ExpireJettisonArming(double simt) {
    spaceplane::JettisonArming{jettisonArmed_, jettisonArmTime_}.Expire(simt);
}

void SkivraPayloadBay::Move(double dt) {
    doors_.Advance(dt);
    ShowPosition();
    vessel.SetAnimation(vessel.anim.bayLever, doors_.Lever());
}

void SkivraPayloadBay::UpdatePayloadMass() {
    OBJHANDLE payload = vessel.GetAttachmentStatus(payloadAttachment_);
    vessel.SetEmptyMass(Skivra::kEmptyMass + (payload ? oapiGetMass(payload) : 0));
    vessel.cargo.ApplyCargoMass();
}
