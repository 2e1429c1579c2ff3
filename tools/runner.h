// The runner's script commands and the run itself.
//
// A script line is "T command args...": at simulation time T the command's
// handler runs. Commands register themselves by name, so a file of its own
// can add commands without touching the dispatcher:
//
//     static orlaq::CommandRegistrar reg("hud", [](const orlaq::ScriptEvent& e, std::string& err) {
//         ...; return true;  // false with err set when the command fails
//     });
//
// Files named tools/runner_*.cpp are built into the runner (and into the
// runner's tests) automatically.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace sim {
struct Vessel;
}

namespace orlaq {

struct ScriptEvent {
    double t = 0;
    std::string command;
    std::vector<std::string> args;  // the words after the command
    std::string rest;               // the text after the command, spaces kept (blanks at either end dropped)
    std::string file;               // script file and line, for messages
    int line = 0;
    int section = 0;                // 0, or the wait before it: t counts from the moment that fired
};

// Runs the command; returns false and sets error when it fails. A handler
// may also check its arguments when the script is read: it is then called
// with check set and must not act.
typedef std::function<bool(const ScriptEvent& event, bool check, std::string& error)> CommandHandler;

// The vessel with the focus; null with error set when none has it.
sim::Vessel* focusOrError(std::string& error);

// A look at the focus vessel's cockpit wherever the camera is (a snapshot,
// a cockpit view): loaded when it is not, and painted when frames went by
// without a paint (runner_cockpit.cpp).
void lookIntoCockpit();

// A whole number in an int's range, for script arguments; else false and
// the value is left alone.
bool toInt(const std::string& s, int& i);
// Key modifiers among words[from...] ("shift", "ctrl", "alt", any case);
// false with error set for another word.
bool toKeyMods(const std::vector<std::string>& words, size_t from, bool& shift, bool& ctrl, bool& alt,
               std::string& error);

// A name for an output file in --out: letters, digits, '-', '_' and '.',
// not starting with '.', at most 64 characters.
bool goodOutputName(const std::string& name);

void registerCommand(const std::string& name, CommandHandler handler);
bool hasCommand(const std::string& name);
// Runs (or with check set, checks) a registered command; false with error
// set when it fails or is not there.
bool playCommand(const ScriptEvent& event, bool check, std::string& error);

struct CommandRegistrar {
    CommandRegistrar(const char* name, CommandHandler handler) { registerCommand(name, std::move(handler)); }
};

// Called once after the scenario is loaded and after every step, with the
// run's standard output (e.g. to paint the cockpit and print HUD lines).
typedef std::function<void(std::ostream& out)> FrameHook;
void registerFrameHook(FrameHook hook);

struct FrameHookRegistrar {
    explicit FrameHookRegistrar(FrameHook hook) { registerFrameHook(std::move(hook)); }
};

// Options a runner file adds to "run": "--name VALUE". The handler keeps
// the value, or returns false with error set when it is bad. Registered
// options start from their defaults in every run (a Reset hook).
typedef std::function<bool(const std::string& value, std::string& error)> OptionHandler;
void registerOption(const std::string& name, OptionHandler handler);

struct OptionRegistrar {
    OptionRegistrar(const char* name, OptionHandler handler) { registerOption(name, std::move(handler)); }
};

// Hooks at the phases of a run: Reset before the command line is read,
// Start once the scenario is loaded (before the first step), End after the
// final save, Done after the closing summary (the exit status known). A hook
// returns false when it reported a problem on err (the run then exits
// with 1).
enum class RunPhase { Reset, Start, End, Done };
typedef std::function<bool(std::ostream& out, std::ostream& err)> RunHook;
void registerRunHook(RunPhase phase, RunHook hook);

struct RunHookRegistrar {
    RunHookRegistrar(RunPhase phase, RunHook hook) { registerRunHook(phase, std::move(hook)); }
};

// A file the run wrote, for its closing summary ("scenario", path).
void noteOutput(const std::string& what, const std::string& path);

// A picture the run wrote (a view, a snapshot), kept with the simulation
// time in the order written, for what reads the run afterwards.
void notePicture(const std::string& path);

// Every whole line the run writes once its command line is read: on its
// standard output (problem false) and the problems on standard error
// (problem true), as they are written.
typedef std::function<void(const std::string& line, bool problem)> OutputObserver;
void registerOutputObserver(OutputObserver observer);

struct OutputObserverRegistrar {
    explicit OutputObserverRegistrar(OutputObserver o) { registerOutputObserver(std::move(o)); }
};

// Asks for a trace and its plot at these paths unless the command line
// named them (--trace, --plot); called from an option or a Reset hook.
void traceByDefault(const std::string& csv, const std::string& png);

// Draws the trace's rows from t0 to t1 seconds into png, titled, with the
// plotting script the build installs; false with error set when it fails.
bool drawTraceWindow(const std::string& csv, const std::string& png, double t0, double t1,
                     const std::string& title, std::string& error);

// Puts the values of --param NAME=VALUE into a script line: "$NAME" or
// "${NAME}" ("$$" for a '$'). False with error set for a name without a value or a '$'
// without a name (runner_params.cpp).
bool expandParams(std::string& line, std::string& error);

// Settings of the run in progress, for commands that need them.
struct Picture {
    double t = 0;  // simulation time when written
    std::string path;
};

struct RunContext {
    std::vector<std::string> args;  // the command line, "run" first
    std::string root;     // installation root
    std::string outDir;   // where snapshots and other outputs go (--out)
    double dt = 0.02;
    double until = 10;
    std::ostream* out = nullptr;  // the run's standard output
    std::vector<std::pair<std::string, std::string>> outputs;  // what was written where (noteOutput)
    std::vector<Picture> pictures;  // notePicture
    int status = 0;                 // the exit status, for the Done hooks
};
const RunContext& runContext();

// Reads a script: one event a line, '#' starts a comment; each command
// checks its arguments. Problems go to err with the file and line; the good
// lines are kept, in time order. False when anything was wrong.
bool readScript(const std::string& file, std::vector<ScriptEvent>& events, std::ostream& err);
// The same for the lines of a script already read.
bool readScriptLines(const std::vector<std::string>& lines, const std::string& file, std::vector<ScriptEvent>& events,
                     std::ostream& err);

// The whole command line ("run SCENARIO [options]") without the program
// name. Writes what a user sees to out and err; returns the exit status:
// 0 when everything went well, 1 when anything was reported, 2 for a bad
// command line, 3 when a vessel crashed.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orlaq
