// The Skivra's cargo: six slots in the payload bay, their doors following
// the bay's, and the grapple, release and catalogue requests with their
// messages.
#include "skivra/Skivra.h"
#include "spaceplane/Text.h"
#include "spaceplane/TwoPosition.h"

namespace {

constexpr int kCargoSlots = 6;
constexpr int kAllSlots = -1;

const VECTOR3 kSlotPos[kCargoSlots] = {
    {0.718, -0.9, -1.572}, {-0.718, -0.9, -1.572}, {0.718, -0.9, -2.902},
    {-0.718, -0.9, -2.902}, {0.718, -0.9, -4.252}, {-0.718, -0.9, -4.252},
};

}  // namespace

void Skivra::SetUpCargo() {
    cargo.Init(GetHandle());
    for (int i = 0; i < kCargoSlots; i++) cargo.DeclareCargoSlot(i, kSlotPos[i], _V(0, 0, 0));
    cargo.SetReleaseSpeed(0.01);
    cargo.SetMaxTotalCargoMass(5000);
    cargo.SetGrappleRange(50);
    cargo.SetGroundReleasePosition(_V(-5, 0, 0));
}

void Skivra::clbkVisualCreated(VISHANDLE vis, int) { cargo.OnVisualCreated(vis); }

// Cargo can only be grappled or released through an open bay.
void Skivra::FollowBayWithCargoDoors() {
    cargo.SetSlotsOpen(bayStatus == spaceplane::kStoppedAt1 ? 1 : 0, kAllSlots);
}

void Skivra::GrappleSelectedCargo() {
    static const char* const kResults[7] = {
        "Cargo grappled",                                    // 1
        "No cargo in range",                                 // 0
        "cargo exceed maximum mass",                         // -1
        "bad config, mesh not found or slot not declared",   // -2
        "Can't grapple cargo, slot not empty",               // -3
        "Can't grapple cargo,doors closed ",                 // -4
        "Can't grapple cargo,Ship full",                     // -5
    };
    int result = cargo.GrappleCargo(selectedCargoSlot);
    if (result > 1 || result < -5) return;
    spaceplane::CopyText(CargoMessage(), kCargoMessageSize, kResults[1 - result]);
}

void Skivra::ReleaseSelectedCargo() {
    spaceplane::CopyText(CargoMessage(), kCargoMessageSize,
                         cargo.ReleaseCargo(selectedCargoSlot) != 0 ? "Cargo released"
                                                                     : "Cargo not released (empty slot, no cargo aboard?)");
}

void Skivra::AddSelectedCatalogueCargo() { cargo.AddCatalogueCargo(selectedCargoSlot); }

void Skivra::NextCatalogueCargo() {
    spaceplane::CopyText(shownCatalogueEntry, kCatalogueEntrySize, cargo.SelectNextCatalogueCargo());
}

void Skivra::SelectNextCargoSlot() {
    if (selectedCargoSlot < kCargoSlots - 1) selectedCargoSlot++;
}

void Skivra::SelectPreviousCargoSlot() {
    if (selectedCargoSlot > 0) selectedCargoSlot--;
}
