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

namespace orlaq {

struct ScriptEvent {
    double t = 0;
    std::string command;
    std::vector<std::string> args;  // the words after the command
    std::string rest;               // the text after the command, spaces kept (blanks at either end dropped)
    std::string file;               // script file and line, for messages
    int line = 0;
};

// Runs the command; returns false and sets error when it fails. A handler
// may also check its arguments when the script is read: it is then called
// with check set and must not act.
typedef std::function<bool(const ScriptEvent& event, bool check, std::string& error)> CommandHandler;

// A whole number in an int's range, for script arguments; else false and
// the value is left alone.
bool toInt(const std::string& s, int& i);

void registerCommand(const std::string& name, CommandHandler handler);
bool hasCommand(const std::string& name);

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

// Settings of the run in progress, for commands that need them.
struct RunContext {
    std::string root;     // installation root
    std::string outDir;   // where snapshots and other outputs go (--out)
    double dt = 0.02;
    double until = 10;
    std::ostream* out = nullptr;  // the run's standard output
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
// command line.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orlaq
