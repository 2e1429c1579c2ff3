// Vessel modules as the runner meets them in an installation tree someone
// else assembled: a class file that names another class's module, and
// module files that are damaged or cut short.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sim/host.h"
#include "tests/support/temp_folder.h"
#include "tools/runner.h"

namespace {

namespace fs = std::filesystem;

const char kOneSkivra[] =
    "BEGIN_SHIPS\n"
    "SK-01:Skivra\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 0 7672.6\nEND\n"
    "END_SHIPS\n";

class RunnerModules : public ::testing::Test {
protected:
    void SetUp() override {
        const char* installed = std::getenv("ORLAQ_ROOT");
        ASSERT_NE(installed, nullptr);
        ASSERT_FALSE(tmp.path().empty());
        root = tmp.file("root");
        fs::copy(installed, root, fs::copy_options::recursive);
        std::ofstream(root + "/Scenarios/One.scn") << kOneSkivra;
    }

    // Runs the one-Skivra scenario for two seconds, with E (send a member
    // out) pressed at 1 s.
    int Run() {
        const std::string script = tmp.write("script.txt", "1 key 18\n");
        std::ostringstream o, e;
        int rc = orlaq::runCommandLine({"run", root + "/Scenarios/One.scn", "--root", root, "--script", script,
                                        "--until", "2", "--save", tmp.file("saved.scn"), "--out", tmp.path()},
                                       o, e);
        output = o.str();
        errors = e.str();
        return rc;
    }

    TempFolder tmp{"orlaq-modules"};
    std::string root, output, errors;
};

// A class file may name any module: the vessel is then the other module's
// object, and nothing of the Skivra's is read from it.
TEST_F(RunnerModules, AVesselOfAnotherModuleIsNotReadAsTheClassItIsCalled) {
    std::ofstream(root + "/Config/Vessels/Skivra.cfg") << "ClassName = Skivra\nModule = Quorvane\n";
    Run();
    EXPECT_EQ(output.find("SK-01 crew:"), std::string::npos) << output;
    EXPECT_EQ(output.find("SK-01 cargo:"), std::string::npos) << output;
}

// A module file that is not a whole library of this platform is reported
// and the vessel is made without it; the host goes on.
TEST_F(RunnerModules, ADamagedModuleFileIsReportedAndNotLoaded) {
    const std::string module = root + "/Modules/Skivra.so";
    std::string whole;
    {
        std::ifstream in(module, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(whole.size(), 4096u);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"cut to 1000 bytes", whole.substr(0, 1000), "cut short"},
        {"cut inside its header", whole.substr(0, 40), "not a shared library"},
        {"cut to half", whole.substr(0, whole.size() / 2), "cut short"},
        {"empty", "", "not a shared library"},
        {"text", "MZ this is no library\n", "not a shared library"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(module, std::ios::binary | std::ios::trunc) << c.bytes;
        Run();
        EXPECT_NE(errors.find("Could not load vessel module Skivra"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        sim::resetWorld(std::string());
    }
}

}  // namespace
