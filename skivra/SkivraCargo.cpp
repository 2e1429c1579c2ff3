/*
 * Hands the payload bay's cargo work to one UcgoCargo object and shows its state on the cockpit's
 * cargo panel. SetClassCaps declares the slots first; the commands, the list and the bracket then
 * share their indices through selectedSlot_. Clicks and direct commands run the same methods, and
 * grapple and release leave their outcome as text in the vessel's cargo message buffer. The
 * painters read the cargo object afresh at each redraw, so a command needs no repaint call.
 */
#include "skivra/SkivraCargo.h"

#include "skivra/Skivra.h"
#include "skivra/SkivraInstruments.h"
#include "spaceplane/Text.h"
#include "spaceplane/VirtualCockpit.h"

namespace {

using namespace SkivraAreas;

constexpr int kAllSlots = -1;  // SetSlotsOpen: every slot

// The place in this table is the slot number: even slots lie at x = 0.718, odd ones at -0.718, and
// each pair sits further aft. Slot 3, for instance, is in the second row at (-0.718, -0.9,
// -2.902).
const VECTOR3 kSlotPos[SkivraCargo::kCargoSlots] = {
    {0.718, -0.9, -1.572}, {-0.718, -0.9, -1.572}, {0.718, -0.9, -2.902},
    {-0.718, -0.9, -2.902}, {0.718, -0.9, -4.252}, {-0.718, -0.9, -4.252},
};

// The message of each grapple result.
struct GrappleMessage {
    int result;
    const char* text;
};
const GrappleMessage kGrappleMessages[] = {
    {UcgoCargo::kCargoDone, "Cargo grappled"},
    {UcgoCargo::kCargoNone, "No cargo in range"},
    {UcgoCargo::kCargoTooHeavy, "cargo exceed maximum mass"},
    {UcgoCargo::kCargoBadConfig, "bad config, mesh not found or slot not declared"},
    {UcgoCargo::kCargoSlotFull, "Can't grapple cargo, slot not empty"},
    {UcgoCargo::kCargoDoorClosed, "Can't grapple cargo,doors closed "},
    {UcgoCargo::kCargoNoFreeSlot, "Can't grapple cargo,Ship full"},
};

}  // namespace

SkivraCargo::SkivraCargo(Skivra& v) : SubsystemOf(v) {}

void SkivraCargo::SetClassCaps() {
    cargo_.Init(vessel.GetHandle());
    // The table is sized by kCargoSlots, so a larger count without new positions still compiles
    // and puts the added slots at the origin.
    for (int i = 0; i < kCargoSlots; i++) cargo_.DeclareCargoSlot(i, kSlotPos[i], _V(0, 0, 0));
    cargo_.SetReleaseSpeed(0.01);
    cargo_.SetMaxTotalCargoMass(5000);
    cargo_.SetGrappleRange(50);
    cargo_.SetGroundReleasePosition(_V(-5, 0, 0));
}

// Only a return of exactly 1 counts as a line taken; other values tell the caller that the line is
// not cargo's.
bool SkivraCargo::ParseScenarioLine(const char* line) { return cargo_.LoadCargoFromScenarioLine(line) == 1; }

void SkivraCargo::SaveState(FILEHANDLE scn) { cargo_.SaveCargoToScenario(scn); }

void SkivraCargo::ApplyCargoMass() { cargo_.ApplyCargoMass(); }

void SkivraCargo::OnVisualCreated(VISHANDLE vis) { cargo_.OnVisualCreated(vis); }

// Copies the bay's present state instead of reacting to a change, so the slots are as current as
// the last call.
void SkivraCargo::FollowBay() { cargo_.SetSlotsOpen(vessel.bay.Open() ? 1 : 0, kAllSlots); }

void SkivraCargo::ShowAddOnNotice() { cargo_.ShowAddOnNotice("Orlaq Skivra"); }

void SkivraCargo::GrappleSelectedCargo() {
    int result = cargo_.GrappleCargo(selectedSlot_);
    // The first entry with this result supplies the text. A result without an entry leaves the
    // previous message standing.
    for (const GrappleMessage& m : kGrappleMessages) {
        if (m.result != result) continue;
        spaceplane::CopyText(vessel.CargoMessage(), Skivra::kCargoMessageSize, m.text);
        return;
    }
}

// Zero covers all failures of a release, so one text has to name the likely causes, unlike the
// grapple's table.
void SkivraCargo::ReleaseSelectedCargo() {
    spaceplane::CopyText(vessel.CargoMessage(), Skivra::kCargoMessageSize,
                         cargo_.ReleaseCargo(selectedSlot_) != 0 ? "Cargo released"
                                                                 : "Cargo not released (empty slot, no cargo aboard?)");
}

void SkivraCargo::AddSelectedCatalogueCargo() { cargo_.AddCatalogueCargo(selectedSlot_); }

// The name is copied into a member so that the panel can repaint it at any time; until the first
// call it reads "NONE".
void SkivraCargo::NextCatalogueCargo() {
    spaceplane::CopyText(shownCatalogueEntry_, kCatalogueEntrySize, cargo_.SelectNextCatalogueCargo());
}

// Stops at the last slot, 5, without wrapping to 0. With its counterpart below it keeps
// selectedSlot_ a valid slot index.
void SkivraCargo::SelectNextCargoSlot() {
    if (selectedSlot_ < kCargoSlots - 1) selectedSlot_++;
}

void SkivraCargo::SelectPreviousCargoSlot() {
    if (selectedSlot_ > 0) selectedSlot_--;
}

// The event type is ignored, so a left and a right press do the same. False leaves the id to other
// handlers.
bool SkivraCargo::VCMouseEvent(int id, int, VECTOR3&) {
    switch (id) {
    case kCargoRelease: ReleaseSelectedCargo(); return true;
    case kCargoGrapple: GrappleSelectedCargo(); return true;
    case kCargoSlotNext: SelectNextCargoSlot(); return true;
    case kCargoSlotPrevious: SelectPreviousCargoSlot(); return true;
    case kCargoCatalogueAdd: AddSelectedCatalogueCargo(); return true;
    case kCargoCatalogueNext: NextCatalogueCargo(); return true;
    default: return false;
    }
}

bool SkivraCargo::VCRedrawEvent(int id, int, SURFHANDLE surf) {
    if (id != kCargoSlotList && id != kSelectedSlotBracket && id != kCargoCatalogueEntry) return false;
    // Restores the area's background first; otherwise the new text or bracket would be drawn over
    // the old one.
    oapiBltPanelAreaBackground(id, surf);
    if (id == kCargoSlotList) {
        PaintCargoList(surf);
    } else if (id == kSelectedSlotBracket) {
        PaintSlotBracket(surf);
    } else {
        char entry[48];
        SkivraInstruments::Cut(entry, shownCatalogueEntry_, 40);
        spaceplane::PanelText(surf, 12).Write(0, 0, entry, SkivraInstruments::kTextGrey);
    }
    return true;
}

// Rows are 27 pixels apart, so slot 5 starts at y = 135, inside the list's 150-pixel-high area.
void SkivraCargo::PaintCargoList(SURFHANDLE surf) {
    spaceplane::PanelText text(surf, 12);
    for (int i = 0; i < kCargoSlots; i++) {
        char row[24];
        SkivraInstruments::Cut(row, cargo_.GetSlotCargoDescription(i), 20);
        if (i == selectedSlot_)
            text.WriteHighlighted(0, 27 * i, row);
        else
            text.Write(0, 27 * i, row, SkivraInstruments::kTextGrey);
    }
}

// A tick at the selected row joined to a foot at y = 165; red for a loaded
// slot.
void SkivraCargo::PaintSlotBracket(SURFHANDLE surf) const {
    int s = selectedSlot_;
    DWORD r = 210, g = 210, b = 210;
    if (cargo_.IsSlotFull(s)) r = 255, g = 0, b = 0;
    // The foot stays put while the upright shrinks as the selection moves down. Slot 2 puts the
    // tick at y = 58 with an upright of 107 pixels; slot 5 puts it at 145 with 20.
    spaceplane::FillRGB(surf, r, g, b, 0, 165, 13, 2);
    spaceplane::FillRGB(surf, r, g, b, 0, 29 * s, 2, 165 - 29 * s);
    spaceplane::FillRGB(surf, r, g, b, 2, 29 * s, 10, 2);
}
