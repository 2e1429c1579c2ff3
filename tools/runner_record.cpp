// Flight recordings: "--record NAME" records the whole run, the script's
// "T record start NAME" and "T record stop" a part of it, in the
// simulator's own format under the installation root: Flights\NAME\ and
// Scenarios\Playback\NAME.scn (sim/recording.h). A recording still running
// when the run ends is stopped and written then.
#include <ostream>
#include <string>

#include "sim/host.h"
#include "sim/recording.h"
#include "tools/runner.h"

namespace orlaq {
namespace {

std::string& wholeRun() {
    static std::string n;
    return n;
}

// Notes the files of the recording that stopped.
bool stopAndNote(std::string& error) {
    size_t before = sim::recordingFiles().size();
    bool ok = sim::stopRecording(error);
    const auto& files = sim::recordingFiles();
    for (size_t k = 0; k < files.size(); k++)
        if (k == 0 || k >= before) noteOutput(k == 0 ? "playback scenario" : "recording", files[k]);
    return ok;
}

OptionRegistrar optRecord("--record", [](const std::string& v, std::string& error) {
    if (!sim::goodRecordingName(v)) {
        error = "not a name for a recording (a file name: no path separators, no leading dot, at most 64 characters)";
        return false;
    }
    wholeRun() = v;
    return true;
});

RunHookRegistrar reset(RunPhase::Reset, [](std::ostream&, std::ostream&) {
    wholeRun().clear();
    return true;
});

RunHookRegistrar start(RunPhase::Start, [](std::ostream&, std::ostream& err) {
    if (wholeRun().empty()) return true;
    std::string error;
    if (sim::startRecording(wholeRun(), error)) return true;
    err << "orlaq-sim: --record: " << error << "\n";
    return false;
});

RunHookRegistrar end(RunPhase::End, [](std::ostream&, std::ostream& err) {
    std::string error;
    if (!sim::recordingOn() || stopAndNote(error)) return true;
    err << "orlaq-sim: the recording was not written whole: " << error << "\n";
    return false;
});

CommandRegistrar cmdRecord("record", [](const ScriptEvent& e, bool check, std::string& error) {
    const bool start = !e.args.empty() && e.args[0] == "start", stop = !e.args.empty() && e.args[0] == "stop";
    std::string name = start ? sim::trimText(e.rest.substr(5)) : std::string();
    if (!(start || stop) || (stop && e.args.size() != 1)) {
        error = "record takes start NAME or stop";
        return false;
    }
    if (start && !sim::goodRecordingName(name)) {
        error = "not a name for a recording: " + name.substr(0, 64);
        return false;
    }
    if (check) return true;
    if (start) return sim::startRecording(name, error);
    if (!sim::recordingOn()) {
        error = "no recording is running";
        return false;
    }
    return stopAndNote(error);
});

}  // namespace
}  // namespace orlaq
