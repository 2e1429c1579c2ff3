// Running a scenario through the runner with a script, as a person would,
// in tests: the script is written into the test's folder, the scenario is
// saved there at the end, and the run's output, errors and exit status are
// kept.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scenario_text.h"
#include "tools/runner.h"

struct ScriptRun {
    int status = -1;
    std::string output, errors;
    std::string savedFile, saved;  // the saved scenario's file and text
};

// Runs the scenario file with the script until `until` seconds, in folder
// (its script.txt, the saved scenario saveAs, and --out); more options go
// after those.
inline ScriptRun RunScript(const std::string& scenario, const std::string& script, const std::string& until,
                           const std::string& folder, const std::string& saveAs = "saved.scn",
                           const std::vector<std::string>& more = {}) {
    const std::string scriptFile = folder + "/script.txt";
    std::ofstream(scriptFile) << script;
    ScriptRun run;
    run.savedFile = folder + "/" + saveAs;
    std::vector<std::string> args = {"run",  scenario,      "--script", scriptFile, "--until",
                                     until,  "--save", run.savedFile, "--out",    folder};
    args.insert(args.end(), more.begin(), more.end());
    std::ostringstream out, err;
    run.status = orlaq::runCommandLine(args, out, err);
    run.output = out.str();
    run.errors = err.str();
    run.saved = FileText(run.savedFile);
    return run;
}
