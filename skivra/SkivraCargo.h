// The Skivra's cargo: six slots in the payload bay whose doors follow the
// bay's, the selected slot, the catalogue, the grapple, release and
// catalogue requests with their messages, and the cockpit's cargo lists.
#pragma once

#include <cstddef>

#include "Orbitersdk.h"
#include "cargo/UcgoCargo.h"
#include "spaceplane/Subsystem.h"

class Skivra;

class SkivraCargo : public spaceplane::SubsystemOf<Skivra> {
public:
    static constexpr int kCargoSlots = 6;
    static constexpr size_t kCatalogueEntrySize = 100;

    explicit SkivraCargo(Skivra& v);

    const UcgoCargo& Hold() const { return cargo_; }
    int SelectedSlot() const { return selectedSlot_; }
    const char* ShownCatalogueEntry() const { return shownCatalogueEntry_; }

    // Commands
    void GrappleSelectedCargo();
    void ReleaseSelectedCargo();
    void AddSelectedCatalogueCargo();
    void NextCatalogueCargo();
    void SelectNextCargoSlot();
    void SelectPreviousCargoSlot();
    // The cargo's mass on the vessel, and its meshes on a new visual.
    void ApplyCargoMass();
    void OnVisualCreated(VISHANDLE vis);

    // The slots' set-up.
    void SetClassCaps() override;
    bool ParseScenarioLine(const char* line) override;
    void SaveState(FILEHANDLE scn) override;
    bool VCMouseEvent(int id, int event, VECTOR3& p) override;
    bool VCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    // Steps of the vessel's driver: cargo can only be grappled or released
    // through an open bay; the add-on's notice while it is missing.
    void FollowBay();
    void ShowAddOnNotice();

private:
    void PaintCargoList(SURFHANDLE surf);
    void PaintSlotBracket(SURFHANDLE surf) const;

    UcgoCargo cargo_;
    int selectedSlot_ = 0;
    char shownCatalogueEntry_[kCatalogueEntrySize] = "NONE";
};
