// What the runner writes (the saved scenario, the trace, the call log) is
// written whole or not at all: on a disk that fills up, the run fails, says
// so, and the files of the last good run stay as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "sim/host.h"
#include "tests/support/temp_folder.h"
#include "tools/runner.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(RunnerWrite, AFullDiskKeepsTheFilesOfTheLastGoodRun) {
    TempFolder tmp("orlaq-runner-write");
    ASSERT_FALSE(tmp.path().empty());
    const std::string dir = tmp.path();
    tmp.write("Config/Vessels/Plain.cfg", "ClassName = Plain\n");
    tmp.write("one.scn",
              "BEGIN_SHIPS\nA:Plain\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 7672.6 0\nEND\nEND_SHIPS\n");
    std::filesystem::create_directories(dir + "/out");
    const struct {
        const char* option;
        std::string file;
    } outputs[] = {
        {"--save", dir + "/out/s.scn"},
        {"--trace", dir + "/out/t.csv"},
        {"--call-log", dir + "/out/calls.txt"},
    };
    for (const auto& o : outputs) {
        std::vector<std::string> args = {"run", dir + "/one.scn", "--root", dir, "--until", "1", "--out", dir + "/out"};
        args.push_back(o.option);
        args.push_back(std::string(o.option) == "--call-log" ? "50" : o.file);
        std::ostringstream out, err;
        ASSERT_EQ(0, orlaq::runCommandLine(args, out, err)) << o.option << "\n" << err.str();
        const std::string good = readAll(o.file);
        ASSERT_FALSE(good.empty()) << o.option;
        const std::set<std::string> before = [&] {
            std::set<std::string> n;
            for (const auto& e : std::filesystem::directory_iterator(dir + "/out")) n.insert(e.path().string());
            return n;
        }();
        for (long long room : {0LL, (long long)good.size() / 2}) {
            sim::setDiskSpace(room);
            std::ostringstream out2, err2;
            const int rc = orlaq::runCommandLine(args, out2, err2);
            sim::setDiskSpace(-1);
            EXPECT_EQ(1, rc) << o.option << " " << room;
            EXPECT_NE(std::string::npos, err2.str().find("cannot write")) << o.option << "\n" << err2.str();
            EXPECT_EQ(good, readAll(o.file)) << o.option << " " << room;
            std::set<std::string> after;
            for (const auto& e : std::filesystem::directory_iterator(dir + "/out")) after.insert(e.path().string());
            EXPECT_EQ(before, after) << o.option << " " << room;  // no temporary left behind
        }
    }
}

// Steps far longer than the vessels' own: the saves hold no number that is
// not finite, whatever the flight made of the vessels.
TEST(RunnerWrite, LongStepsSaveNoNumberThatIsNotFinite) {
    const char* root = std::getenv("ORLAQ_ROOT");
    ASSERT_TRUE(root);
    TempFolder tmp("orlaq-runner-steps");
    ASSERT_FALSE(tmp.path().empty());
    const struct {
        const char* scenario;
        const char* dt;
        const char* until;
    } runs[] = {
        {"Orlaq\\SkivraHotEntry", "1", "1500"},
        {"Orlaq\\SkivraHotEntry", "10", "1500"},
        {"Orlaq\\DovraneCarrierFlight", "300", "3000"},
        {"Orlaq\\DovraneRunway", "300", "3000"},
    };
    for (const auto& r : runs) {
        const std::string saved = tmp.file("saved.scn");
        std::ostringstream out, err;
        const int rc = orlaq::runCommandLine(
            {"run", r.scenario, "--root", root, "--dt", r.dt, "--until", r.until, "--save", saved}, out, err);
        // Steps this long may well fly a vessel into the ground (status 3).
        EXPECT_TRUE(rc == 0 || rc == 1 || rc == 3) << r.scenario << " " << r.dt << "\n" << err.str();
        const std::string text = readAll(saved);
        ASSERT_FALSE(text.empty()) << r.scenario << " " << r.dt;
        std::istringstream lines(text);
        std::string l;
        while (std::getline(lines, l)) EXPECT_FALSE(sim::hasNonFiniteNumber(l)) << r.scenario << " " << r.dt << ": " << l;
        EXPECT_EQ(std::string::npos, err.str().find(sim::kNonFiniteLeftOut)) << r.scenario << " " << r.dt << "\n"
                                                                            << err.str();
    }
}

}  // namespace
