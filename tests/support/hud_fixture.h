// A vessel's head-up display as the host draws it, read in tests: an
// 800 x 600 HUD for the focus vessel in its virtual cockpit, the texts of a
// frame, and the gear symbol in it. Fixtures of a vessel's HUD tests derive
// from their vessel's fixture and from this.
#pragma once

#include <string>
#include <vector>

#include "sim/host.h"

class HudFixture {
protected:
    // Gives the vessel the focus and an 800 x 600 HUD in the mode, seen from
    // the virtual cockpit.
    void ShowHud(sim::Vessel* vessel, int mode);
    // The texts the vessel drew in one HUD frame; the frame's surface stays
    // in surf.
    std::vector<sim::DrawnText> Frame();
    static const sim::DrawnText* Find(const std::vector<sim::DrawnText>& texts, const std::string& text);

    // Whether the left edge of the gear symbol's nose-wheel box is lit in the
    // last frame (marker size 25, so e = 12 and q = 6 around the centre 400,
    // 300).
    bool NoseWheelLit();
    // The rest of the symbol against the nose wheel: its box dark inside, and
    // the main wheels, mirrored about the centre (the left box spans x
    // 364..375, the right one 424..435, both y 276..287), lit as it is and
    // dark inside and beyond.
    void ExpectMainWheelsLike(bool noseLit);

    sim::Vessel* hudVessel = nullptr;
    SURFHANDLE surf = nullptr;
};
