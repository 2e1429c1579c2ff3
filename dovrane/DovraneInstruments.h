// The Dovrane's panel instruments that show through the module's bitmaps and
// fuel: the fuel scale and the fuel counter, and the payload lamp (no
// payload, payload secured, release armed). The panel images are made anew
// on each cockpit load and go with the vessel.
#pragma once

#include "dovrane/DovraneSubsystem.h"

class DovraneInstruments : public DovraneSubsystem {
public:
    explicit DovraneInstruments(Dovrane& v) : DovraneSubsystem(v) {}
    ~DovraneInstruments() override;

    // The panel images: the counter's digit strip, the blank lamp, PAYLOAD
    // SECURED and RELEASE PAYLOAD.
    enum Image { kDigitStrip, kBlankLamp, kSecuredLamp, kArmedLamp, kImageCount };

    void LoadVC(int id) override;
    bool VCRedrawEvent(int id, int event, SURFHANDLE surf) override;

    SURFHANDLE PanelImage(Image image) const { return images_[image]; }
    // The fuel mass the counter shows, whole kilograms.
    double ShownFuelMass() const { return shownFuelMass_; }

private:
    void PaintFuelScale(SURFHANDLE surf) const;
    bool PaintFuelCounter(SURFHANDLE surf);
    void PaintPayloadLamp(SURFHANDLE surf) const;

    SURFHANDLE images_[kImageCount] = {};
    double shownFuelMass_ = 0;
};
