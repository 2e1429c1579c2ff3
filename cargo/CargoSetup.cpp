// Set-up of the cargo client: installation check, slot declarations, the
// setters and the slot queries.
#include <cstring>

#include "CargoText.h"
#include "UcgoCargo.h"
#include "kit/HostFiles.h"

namespace {
// File every installation of the cargo add-on has.
const char kInstallMarker[] = "Meshes\\UniversalCars\\bin\\ConfigDarkScreen.msh";
}  // namespace

// Until Init finds the marker file, installed stays 0, and the setters and DeclareCargoSlot return
// without doing anything.
UcgoCargo::UcgoCargo() {
    std::memset(slots, 0, sizeof(slots));
    for (int i = 0; i < kSlotCount; ++i) ResetSlot(i);
    installed = 0;
    grappleDistance = 50;
    releaseSpeed = 0.05;
    applyMass = 1;
    loadedCount = 0;
    ownMass = -1;
    cargoMass = 0;
    maxCargoMass = 1000000;
    vesselHandle = nullptr;
    vessel = nullptr;
    std::memset(catalogue, 0, sizeof(catalogue));
    ucgo::CopyText(catalogueText, sizeof(catalogueText), "none");
    ucgo::CopyText(slotText, sizeof(slotText), "none");
    catalogueCursor = -1;
    catalogueCount = 0;
    // ShowAddOnNotice shows its advertisement only while this is above 0, so -1 keeps it quiet.
    noticeEnd = -1;
    setupState = notSetUp;
}

void UcgoCargo::ResetSlot(int slot) {
    CargoSlot& s = slots[slot];
    s.declared = 0;
    s.full = 0;
    s.doorOpen = 1;
    s.position = _V(0, 0, 0);
    s.groundRelease = _V(0, 0, 0);
    s.rotation = _V(0, 0, 0);
    s.description[0] = 0;
    s.mass = 0;
    s.configName[0] = 0;
    s.forceName[0] = 0;
    s.meshVisibility = 1;
}

// Returns 1 only when the marker file opens and the handle yields a vessel. The defaults are
// written before the early returns, so they hold after a failed call too.
int UcgoCargo::Init(OBJHANDLE handle) {
    SlotsChange change(*this);
    for (int i = 0; i < kSlotCount; ++i) ResetSlot(i);
    FILE* marker = kit::OpenHostFile(kInstallMarker, "r");
    installed = marker ? 1 : 0;
    if (marker) std::fclose(marker);
    vesselHandle = handle;
    vessel = nullptr;
    applyMass = 1;
    grappleDistance = 50;
    releaseSpeed = 0.05;
    loadedCount = 0;
    catalogueCount = 0;
    cargoMass = 0;
    maxCargoMass = 1000000;
    ucgo::CopyText(catalogueText, sizeof(catalogueText), "none");
    ucgo::CopyText(slotText, sizeof(slotText), "none");
    catalogueCursor = -1;
    // This has to follow the assignment of installed, because the setter returns at once while
    // that is 0.
    SetGroundReleasePosition(_V(0, 0, 0));

    if (!handle) return 0;
    vessel = oapiGetVesselInterface(handle);
    if (!vessel) return 0;
    ownMass = -1;
    noticeEnd = -1;
    if (!installed) {
        // The advertisement runs for 30 s of system time: started at 100, it ends at 130.
        noticeEnd = oapiGetSysTime() + 30;
        return 0;
    }
    ListCatalogue();
    if (catalogueCount > 0) SelectNextCatalogueCargo();
    setupState = initialised;
    return 1;
}

void UcgoCargo::DeclareCargoSlot(int slot, VECTOR3 position, VECTOR3 rotation) {
    SlotsChange change(*this);
    if (slot < 0 || slot >= kSlotCount || !installed) return;
    // Reached with installed set when Init found the marker file but got no vessel. Clearing
    // installed makes the later calls that test it return early.
    if (setupState != initialised && setupState != slotsDeclared) {
        installed = 0;
        return;
    }
    CargoSlot& s = slots[slot];
    s.position = position;
    s.rotation = rotation;
    s.declared = 1;
    s.doorOpen = 1;
    s.meshVisibility = 1;
    s.full = 0;
    s.description[0] = 0;
    s.configName[0] = 0;
    s.forceName[0] = 0;
    setupState = slotsDeclared;
}

void UcgoCargo::SetGrappleRange(int metres) {
    if (!installed || metres < 3 || metres > 10000) return;
    grappleDistance = metres;
}

void UcgoCargo::SetMaxTotalCargoMass(double kg) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused and
    // the old limit stays.
    if (!installed || !(kg >= 0 && kg <= 10000000)) return;
    maxCargoMass = kg;
}

void UcgoCargo::SetReleaseSpeed(double value) {
    if (!installed || !(value >= 0 && value <= 5)) return;
    releaseSpeed = value;
}

void UcgoCargo::SetGroundReleasePosition(VECTOR3 p) {
    if (!installed) return;
    // A grid four drops wide, rows 1.4 m apart towards the rear.
    for (int i = 0; i < kSlotCount; ++i) {
        // Slot 5 gives c = 2 and r = 1, so it drops at x - 0.7 and z - 1.4. The four columns lie
        // at -2.1, -0.7, 0.7 and 2.1 about p.x.
        int c = i % 4 + 1;
        int r = i / 4;
        slots[i].groundRelease = _V(p.x + c * 1.4 - 3.5, p.y, p.z - r * 1.4);
    }
}

void UcgoCargo::SetSlotsOpen(int state, int slot) {
    if (!installed || (state != 0 && state != 1) || slot < kAnySlot || slot >= kSlotCount) return;
    if (slot >= 0) {
        slots[slot].doorOpen = state;
        // One door may now differ from the rest, so the next call for all slots has to go through
        // them again.
        doorsAll = -1;
        return;
    }
    if (doorsAll == state) return;  // every door stands so already
    for (int i = 0; i < kSlotCount; ++i)
        if (slots[i].doorOpen != state) slots[i].doorOpen = state;
    doorsAll = state;
}

// Makes the next SetSlotsOpen for all slots and the next ApplyCargoMass read the slots again
// instead of relying on what they kept.
void UcgoCargo::ForgetSlots() {
    doorsAll = -1;
    massCounted = false;
}

const char* UcgoCargo::GetSlotCargoDescription(int slot) {
    // The result points into a buffer of this object, so the next call overwrites the text an
    // earlier call returned.
    ucgo::CopyText(slotText, sizeof(slotText), "none");
    if (installed && slot >= 0 && slot < kSlotCount && slots[slot].declared && slots[slot].full)
        ucgo::CopyText(slotText, sizeof(slotText), slots[slot].description, 29);
    return slotText;
}

int UcgoCargo::IsSlotFull(int slot) const {
    if (!installed || slot < 0 || slot >= kSlotCount || !slots[slot].declared) return 0;
    return slots[slot].full;
}

// Slots are tried in ascending order, so the lowest suitable number wins. A slot with a closed
// door is passed over whether it is full or empty.
int UcgoCargo::FirstSlot(bool full) const {
    for (int i = 0; i < kSlotCount; ++i) {
        const CargoSlot& s = slots[i];
        if (s.declared && s.doorOpen == 1 && (s.full == 1) == full) return i;
    }
    return -1;
}
