// Client side of the "Universal Cars & Cargo" add-on: up to 40 cargo slots in
// a vessel. Cargo items are vessels of the add-on's cargo classes; a grappled
// item becomes slot data shown as an extra mesh of the vessel, and a release
// creates a new cargo vessel again.
#pragma once

#include <cstdint>

#include "Orbitersdk.h"

struct CargoSlot {
    int32_t declared;
    int32_t full;
    int32_t doorOpen;
    VECTOR3 position;       // slot centre in the vessel frame; mesh offset of the cargo
    VECTOR3 groundRelease;  // drop point in the vessel frame when released on the ground
    VECTOR3 rotation;       // cargo orientation in the slot, degrees about x, y, z
    char description[30];
    double mass;
    char configName[99];
    char forceName[8];
    int32_t meshVisibility;
};

class UcgoCargo {
public:
    enum SetupState : int32_t { notSetUp = 0, initialised = 0x5C60, slotsDeclared = 0x5C61 };

    static const int kSlotCount = 40;
    static const int kCatalogueSize = 98;
    static const UINT kFirstCargoMesh = 24;  // a full slot shows its cargo as mesh slot + 24
    // A slot argument of -1: the first declared, open slot that suits.
    static constexpr int kAnySlot = -1;

    // Results of GrappleCargo; LoadCargoInSlot and AddCatalogueCargo give
    // the first four. The vessels turn them into cargo messages.
    enum CargoResult : int {
        kCargoDone = 1,        // grappled, or loaded
        kCargoNone = 0,        // no cargo in range, no such cargo file, nothing selected or no slot found
        kCargoTooHeavy = -1,   // mass out of 0..10000 kg, or over the total limit
        kCargoBadConfig = -2,  // not installed, slot out of range or not declared, configuration incomplete or no mesh
        kCargoSlotFull = -3,
        kCargoDoorClosed = -4,
        kCargoNoFreeSlot = -5,  // kAnySlot given and no declared, empty, open slot left
    };

    UcgoCargo();
    // Frees the cargo meshes it loaded; the vessel goes with it.
    ~UcgoCargo();
    UcgoCargo(const UcgoCargo&) = delete;
    UcgoCargo& operator=(const UcgoCargo&) = delete;

    int Init(OBJHANDLE vesselHandle);
    void DeclareCargoSlot(int slot, VECTOR3 position, VECTOR3 rotation);
    void SetGrappleRange(int metres);
    void SetMaxTotalCargoMass(double kg);
    void SetReleaseSpeed(double value);
    void SetGroundReleasePosition(VECTOR3 position);
    void SetSlotsOpen(int state, int slot);
    void ApplyCargoMass();
    void ShowAddOnNotice(const char* displayName);
    const char* GetSlotCargoDescription(int slot);
    int IsSlotFull(int slot) const;
    const char* SelectNextCatalogueCargo();
    int AddCatalogueCargo(int slot);
    int GrappleCargo(int slot);
    int ReleaseCargo(int slot);
    void SaveCargoToScenario(FILEHANDLE scn) const;
    int LoadCargoFromScenarioLine(const char* line);
    void OnVisualCreated(VISHANDLE vis);
    int LoadCargoInSlot(const char* name, int slot);

    CargoSlot slots[kSlotCount];
    int32_t installed;
    double grappleDistance;
    double releaseSpeed;
    int32_t applyMass;
    int32_t loadedCount;
    double ownMass;
    double cargoMass;
    double maxCargoMass;
    OBJHANDLE vesselHandle;
    VESSEL* vessel;
    char catalogue[kCatalogueSize][100];
    char catalogueText[100];
    char slotText[100];
    int32_t catalogueCursor;
    int32_t catalogueCount;
    double noticeEnd;
    int32_t setupState;

private:
    // Loads one "@@" group of a scenario line (p just after the "@@"): null
    // when done, else what was wrong with it.
    const char* LoadCargoGroup(const char* p);
    // LoadCargoInSlot, the slot taking adoptMass (kg) in place of the file's
    // mass when it is not negative; the total limit is checked with the mass
    // the slot will hold.
    int LoadCargoAs(const char* name, int slot, double adoptMass);
    void ResetSlot(int slot);
    void EmptySlot(int slot);
    void UnloadSlot(int slot);  // a full slot: its mesh removed, emptied, the mass sums counted afresh
    int FirstSlot(bool full) const;  // first declared, open slot that is full (or empty); -1 when none
    void RecountMass();
    double CountedMassExcept(int slot) const;
    void SetVesselMass() const;  // empty mass = ownMass + cargoMass when applyMass is 1
    void RederiveOwnMass();
    void TurnSlotMesh(int slot, VISHANDLE vis) const;
    void ListCatalogue();
    void ForgetSlots();  // the doors and the mass count below are no longer known
    bool FindNearestCargo(OBJHANDLE& found, char* className, int classSize, double& mass) const;
    void MakeReleaseName(int slot, char* name, int size) const;
    bool ReleaseOnGround(int slot, const char* name, const char* className);
    bool ReleaseInFlight(int slot, const char* name, const char* className);

    // Forgets what the per-step calls keep of the slots when a member that
    // writes the slots starts and again when it ends, so that a per-step call
    // made from within it, or after it, reads them afresh.
    class SlotsChange {
    public:
        explicit SlotsChange(UcgoCargo& c) : cargo(c) { cargo.ForgetSlots(); }
        ~SlotsChange() { cargo.ForgetSlots(); }
        SlotsChange(const SlotsChange&) = delete;
        SlotsChange& operator=(const SlotsChange&) = delete;

    private:
        UcgoCargo& cargo;
    };

    // What the calls of every step (SetSlotsOpen for all slots,
    // ApplyCargoMass) keep of the slots, so that they do not read all 40
    // again while nothing changed them: every door stands at doorsAll (-1:
    // not known), and cargoMass and loadedCount count the slots as they are
    // (massCounted). The slots are changed through the members above, and
    // each that writes them forgets both.
    int32_t doorsAll = -1;
    bool massCounted = false;

    // The mesh each slot's cargo was loaded as (oapiLoadMesh), which the
    // vessel shows as mesh slot + 24 and which is freed (oapiDeleteMesh) once
    // the vessel no longer shows it: unloaded, loaded over, or the vessel gone.
    MESHHANDLE slotMeshes[kSlotCount] = {};
    void FreeSlotMesh(int slot);
};
