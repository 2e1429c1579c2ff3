/*
 * Runs scenarios through the command-line runner and keeps the latest run's results in members.
 * SetUp must succeed first, since it fills the root and folder that the runs and Bundled use; each
 * run then overwrites the results that Printed and the tests read.
 */
#include "tests/support/runner_fixture.h"

#include <cstdlib>

#include "tests/support/scenario_text.h"
#include "tests/support/script_run.h"

void RunnerFixture::SetUp() {
    const char* r = std::getenv("ORLAQ_ROOT");
    // Stops here on null, because a std::string cannot be built from a null pointer.
    ASSERT_NE(r, nullptr);
    root = r;
    // An empty path means the folder could not be made; the fatal failure keeps the test body from
    // running.
    ASSERT_FALSE(tmp.path().empty());
    dir = tmp.path();
}

std::string RunnerFixture::Bundled(const std::string& name) const { return root + "/Scenarios/Orlaq/" + name; }

std::string RunnerFixture::RunScenario(const std::string& scenario, const std::string& script,
                                       const std::string& until, const std::string& saveAs,
                                       const std::vector<std::string>& more) {
    ScriptRun run = RunScript(scenario, script, until, dir, saveAs, more);
    status = run.status;
    output = run.output;
    errors = run.errors;
    lastSaved = run.savedFile;
    return run.saved;
}

std::string RunnerFixture::RunCleanly(const std::string& scenario, const std::string& script,
                                      const std::string& until, const std::string& saveAs,
                                      const std::vector<std::string>& more) {
    std::string saved = RunScenario(scenario, script, until, saveAs, more);
    // Not fatal: the saved text is still returned, and the run's output and errors go into the
    // failure message.
    EXPECT_EQ(status, 0) << output << errors;
    return saved;
}

std::vector<std::string> RunnerFixture::Block(const std::string& scn, const std::string& vessel) {
    return VesselBlock(scn, vessel);
}

std::vector<std::string> RunnerFixture::Starting(const std::vector<std::string>& lines, const std::string& prefix) {
    return LinesStarting(lines, prefix);
}

bool RunnerFixture::Has(const std::vector<std::string>& lines, const std::string& prefix) {
    return !LinesStarting(lines, prefix).empty();
}

// The added newline ties the match to a line's end, so "t = 1" is not found in "t = 10".
bool RunnerFixture::Printed(const std::string& line) const { return output.find(line + "\n") != std::string::npos; }
