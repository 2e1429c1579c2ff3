/*
 * Draws a vessel's head-up display on request and probes single pixels of it. ShowHud comes first,
 * as it sets the vessel Frame draws; Frame then sets the surface that both wheel checks read.
 */
#include "tests/support/hud_fixture.h"

#include <gtest/gtest.h>

void HudFixture::ShowHud(sim::Vessel* vessel, int mode) {
    hudVessel = vessel;
    sim::setFocus(vessel);
    sim::setHudSize(800, 600);
    oapiSetHUDMode(mode);
    sim::world().cockpitMode = COCKPIT_VIRTUAL;
}

std::vector<sim::DrawnText> HudFixture::Frame() {
    sim::HudFrame frame;
    EXPECT_TRUE(sim::drawHUD(hudVessel, &frame));
    surf = frame.surf;
    return frame.texts;
}

const sim::DrawnText* HudFixture::Find(const std::vector<sim::DrawnText>& texts, const std::string& text) {
    // The result points into texts, so the caller must keep that vector alive while using it.
    for (const sim::DrawnText& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

bool HudFixture::NoseWheelLit() {
    DWORD edge = 0;
    EXPECT_TRUE(sim::surfacePixel(surf, 394, 245, edge));
    return edge != 0;
}

void HudFixture::ExpectMainWheelsLike(bool noseLit) {
    DWORD inside = 0;
    EXPECT_TRUE(sim::surfacePixel(surf, 400, 246, inside));
    EXPECT_EQ(inside, 0u);
    DWORD leftWheel = 0, rightWheel = 0, rightInside = 0, beyondRight = 0;
    EXPECT_TRUE(sim::surfacePixel(surf, 364, 280, leftWheel));
    EXPECT_TRUE(sim::surfacePixel(surf, 424, 280, rightWheel));
    EXPECT_TRUE(sim::surfacePixel(surf, 430, 282, rightInside));
    EXPECT_TRUE(sim::surfacePixel(surf, 437, 280, beyondRight));
    // Compares lit or dark only, so the wheels need not share a colour.
    EXPECT_EQ(noseLit, leftWheel != 0);
    EXPECT_EQ(noseLit, rightWheel != 0);
    // x 430 lies within the right box, 437 two pixels past its last column, 435.
    EXPECT_EQ(rightInside, 0u);
    EXPECT_EQ(beyondRight, 0u);
}
