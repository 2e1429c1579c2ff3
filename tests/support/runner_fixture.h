// Test fixture for tests that run scenarios through the runner as a person
// would: a folder of its own for each test, where the script is written and
// the scenario saved, the last run's output, errors and exit status, and
// short readers of the saved scenario.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

class RunnerFixture : public ::testing::Test {
protected:
    // The test's folder is "<prefix>-XXXXXX" under the temporary folder.
    explicit RunnerFixture(const std::string& prefix) : tmp(prefix) {}
    // The installation tree ($ORLAQ_ROOT) and the test's folder.
    void SetUp() override;

    // A bundled scenario's file: name ("SkivraRunway.scn") under the tree's
    // Scenarios/Orlaq/.
    std::string Bundled(const std::string& name) const;
    // Runs the scenario file with the script until `until` seconds and saves
    // it as saveAs in the test's folder; more options go after those. Keeps
    // the output, errors, exit status and saved file; gives the saved text.
    std::string RunScenario(const std::string& scenario, const std::string& script, const std::string& until,
                            const std::string& saveAs = "saved.scn", const std::vector<std::string>& more = {});
    // The same, and the run must end with status 0.
    std::string RunCleanly(const std::string& scenario, const std::string& script, const std::string& until,
                           const std::string& saveAs = "saved.scn", const std::vector<std::string>& more = {});

    // One vessel's block of a saved scenario, the lines that start with a
    // prefix, and whether there is one.
    static std::vector<std::string> Block(const std::string& scn, const std::string& vessel);
    static std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix);
    static bool Has(const std::vector<std::string>& lines, const std::string& prefix);
    // Whether the last run printed the line.
    bool Printed(const std::string& line) const;

    TempFolder tmp;
    std::string root, dir;  // the installation tree, the test's folder
    std::string output, errors, lastSaved;
    int status = -1;
};
