// The runner driving a Pelmora through a scripted key press: the saved
// scenario holds the open shells.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "stack_fixture.h"
#include "tests/support/scenario_text.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(StackRunnerTest, KeyKAtOneSecondOpensTheShellsByThirtySeconds) {
    const char* root = std::getenv("ORLAQ_ROOT");
    // A null root must stop the test here, because adding a null char pointer to a string below is
    // undefined.
    ASSERT_TRUE(root);
    TempFolder tmp("orlaq-stack-runner");
    ASSERT_FALSE(tmp.path().empty());
    const std::string scenario = tmp.file("pelmora.scn");
    const std::string script = tmp.file("open.txt");
    const std::string saved = tmp.file("saved.scn");
    {
        // The inner block closes the stream, so the whole scenario is on disk before the runner
        // opens it.
        std::ofstream f(scenario);
        f << "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD 51982.6685767396\nEND_ENVIRONMENT\n"
             "BEGIN_FOCUS\n  Ship PM-01\nEND_FOCUS\n"
             "BEGIN_SHIPS\nPM-01:Pelmora\n  STATUS Orbiting Earth\n  RPOS 6671010.000 0.000 0.000\n"
             "  RVEL 0.0000 0.0000 7729.8856\n  AROT 0.000 0.000 0.000\n  SHELLS 0 0.0000\nEND\nEND_SHIPS\n";
    }
    {
        // The script presses key 37 at second 1, which leaves 29 of the 30 simulated seconds for
        // the shells to open.
        std::ofstream f(script);
        f << "# open the shells\n1 key 37\n";
    }
    // Each path is quoted so that a space in it does not split the argument.
    const std::string cmd = std::string("\"") + ORLAQ_SIM_RUNNER + "\" run \"" + scenario + "\" --root \"" + root +
                            "\" --dt 1 --until 30 --script \"" + script + "\" --save \"" + saved + "\"";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<std::string> block = VesselBlock(FileText(saved), "PM-01");
    ASSERT_FALSE(block.empty()) << "no PM-01 in the saved scenario";
    // Comparing whole lists demands exactly one SHELLS line, changed from the starting "0 0.0000"
    // to "1 1.0000".
    EXPECT_EQ(stacktest::LinesWith(block, "SHELLS"), std::vector<std::string>{"SHELLS 1 1.0000"});
}

}  // namespace
