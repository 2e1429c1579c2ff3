// Test fixture for tests that drive vessels through the stand-in host: a
// fresh world on the installation tree for every test, and short helpers to
// create vessels, run the simulation and read what a vessel saves.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/host.h"

class HostTest : public ::testing::Test {
protected:
    // A fresh world on $ORLAQ_ROOT (the test program's temporary copy of the
    // build's installation tree, see test_main.cpp).
    void SetUp() override;
    // Closes the world: every vessel's ovcExit and the modules' exit run.
    void TearDown() override;

    // Creates a vessel as a scenario would (with its state lines, when
    // given) and calls clbkPostCreation. The first vessel made gets the focus.
    // Null, with the reason in sim::world().reports, when it cannot be made.
    sim::Vessel* Make(const std::string& name, const std::string& cls, const std::vector<std::string>& lines = {});
    // Steps the world for the given simulated time at steps of dt.
    void Run(double seconds, double dt = 0.02);
    // The lines the vessel writes through clbkSaveState.
    std::vector<std::string> Saved(sim::Vessel* v);
    // The first saved line that starts with the keyword, or "".
    std::string SavedLine(sim::Vessel* v, const std::string& keyword);
    // Runs a command through the exported test entry of the vessel's module
    // (<Module>TestCommand, e.g. SkivraTestCommand), with its arguments as
    // text, and gives the entry's result. A vessel without such an entry
    // fails the test and gives kNoTestEntry.
    static constexpr int kNoTestEntry = -1000000;
    static int TestCommand(sim::Vessel* v, const std::string& command, const std::string& args = "");
    // A pixel (0xRRGGBB) of the texture a painted cockpit area draws into,
    // relative to the area's top left; 0xDEADBEEF, with a failure, for an
    // area that is not painted or a point off the texture.
    static DWORD AreaPixel(int area, int x, int y);
    // Every report text so far, one a line, for failure messages.
    static std::string Reports();
};
