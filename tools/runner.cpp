// orlaq-sim run: loads a scenario, steps the world at a fixed step, plays a
// script of timed commands and of rules on the flight (script_rules.h),
// prints each change of the status line, stops at the time limit or on a
// stop condition and saves the scenario at the end.
#include "tools/runner.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tools/runner_output.h"
#include "tools/script_rules.h"

#ifndef ORLAQ_DEFAULT_ROOT
#define ORLAQ_DEFAULT_ROOT "root"
#endif

namespace orlaq {
namespace {

std::map<std::string, OptionHandler>& options() {
    static std::map<std::string, OptionHandler> o;
    return o;
}

std::vector<RunHook>& runHooks(RunPhase phase) {
    static std::vector<RunHook> h[4];
    return h[(int)phase];
}

bool runHooksOf(RunPhase phase, std::ostream& out, std::ostream& err) {
    bool ok = true;
    for (const RunHook& h : runHooks(phase))
        if (!h(out, err)) ok = false;
    return ok;
}

std::map<std::string, CommandHandler>& commands() {
    static std::map<std::string, CommandHandler> c;
    return c;
}

std::vector<FrameHook>& frameHooks() {
    static std::vector<FrameHook> h;
    return h;
}

std::vector<OutputObserver>& observers() {
    static std::vector<OutputObserver> o;
    return o;
}

// Hands each whole line to the output observers.
std::function<void(const std::string&)> tellObservers(bool problem) {
    if (observers().empty()) return nullptr;
    return [problem](const std::string& line) {
        for (const OutputObserver& o : observers()) o(line, problem);
    };
}

RunContext& context() {
    static RunContext c;
    return c;
}

const char kUsage[] =
    "usage: orlaq-sim run SCENARIO [--root DIR] [--dt S] [--until T|COND] [--stop-when COND] [--script FILE] "
    "[--save FILE] [--seed N] [--out DIR] [--call-log N] [--trace FILE.csv] [--trace-every S] [--trace-vessel NAME] "
    "[--trace-columns A,B,...] [--plot FILE.png] [--report DIR] [--param NAME=VALUE]...\n"
    "       orlaq-sim sweep [SWEEP OPTIONS] -- SCENARIO [RUN OPTIONS] (orlaq-sim sweep --help)\n";

// The time limit of a run that stops on a condition and names no time (at
// most 1e9 steps).
const double kConditionTimeLimit = 86400;

// The longest script line read, as the host reads scenario lines.
const size_t kMaxScriptLine = 255;

// The most calls --call-log keeps for each vessel.
const unsigned long long kMaxCallLog = 10000000;

bool toULong(const std::string& s, unsigned long long max, unsigned long long& v) {
    if (s.empty() || !isdigit((unsigned char)s[0])) return false;
    char* end = nullptr;
    errno = 0;
    v = strtoull(s.c_str(), &end, 10);
    return !*end && errno != ERANGE && v <= max;
}

std::string where(const std::string& file, int line) {
    std::string s = file.empty() ? std::string("orlaq-sim") : file;
    if (line > 0) s += ":" + std::to_string(line);
    return s;
}


std::string debugLine() {
    const char* d = sim::world().debugString;
    return std::string(d, strnlen(d, sizeof sim::world().debugString));
}

// Writes every vessel's call log, oldest call first, to calls.txt in the
// output folder: "NAME: op args" a line.
bool writeCallLog(const std::string& outDir, std::ostream& err) {
    const std::string path = outDir + "/calls.txt";
    sim::FileWrite out(path);
    FILE* f = out.file();
    if (!f) {
        err << "orlaq-sim: cannot write the call log " << path << ": " << out.error() << "\n";
        return false;
    }
    for (const auto& v : sim::world().vessels)
        for (const sim::Call& c : v->calls)
            fprintf(f, "%s: %s%s%s\n", v->name.c_str(), c.op.c_str(), c.args.empty() ? "" : " ", c.args.c_str());
    bool ok = out.commit();
    if (!ok) err << "orlaq-sim: cannot write the call log " << path << ": " << out.error() << "\n";
    return ok;
}

// Prints the reports made since the last call.
void printReports(size_t& shown, std::ostream& err) {
    const auto& r = sim::world().reports;
    for (; shown < r.size(); shown++) err << where(r[shown].file, r[shown].line) << ": " << r[shown].text << "\n";
}

// The closing summary on standard output.
void printSummary(std::ostream& out, long long steps, double dt, double simt, double wall, long problems,
                  const std::string& stopped) {
    const sim::World& w = sim::world();
    std::string names;
    size_t n = 0;
    for (const auto& v : w.vessels) {
        if (v->deleted) continue;
        if (n < 8) names += (n ? ", " : "") + v->name;
        n++;
    }
    if (n > 8) names += ", ...";
    char line[256];
    out << "summary: " << n << (n == 1 ? " vessel" : " vessels") << (n ? " (" + names + ")" : std::string()) << "\n";
    snprintf(line, sizeof line, "summary: %lld steps of %g s, %.3f s simulated in %.2f s (%.1f times real time)\n",
             steps, dt, simt, wall, wall > 0 ? simt / wall : 0.0);
    out << line;
    if (stopped.empty())
        snprintf(line, sizeof line, "summary: stopped at the time limit, %.3f s\n", simt);
    else
        snprintf(line, sizeof line, "summary: stopped at %.3f s: %.160s\n", simt, stopped.c_str());
    out << line;
    for (const auto& o : context().outputs) out << "summary: " << o.first << " saved in " << o.second << "\n";
    out << "summary: " << problems << (problems == 1 ? " problem" : " problems") << " reported\n";
}

// The tree named by $ORLAQ_ROOT, else the build's (as the host's own default).
std::string defaultRoot() {
    const char* env = getenv("ORLAQ_ROOT");
    return env && *env ? env : ORLAQ_DEFAULT_ROOT;
}

struct Options {
    std::string scenario, root = defaultRoot(), script, save, outDir = ".";
    double dt = 0.02, until = 10;
    bool untilGiven = false;  // a time limit on the command line
    bool seeded = false;
    unsigned long long seed = 0;
    unsigned long long callLog = 0;  // calls kept per vessel; 0: no call log
};

bool parseOptions(const std::vector<std::string>& args, Options& o, std::ostream& err) {
    if (args.empty() || args[0] != "run") {
        err << kUsage;
        return false;
    }
    for (size_t i = 1; i < args.size(); i++) {
        const std::string& a = args[i];
        if (a.compare(0, 2, "--") != 0) {
            if (!o.scenario.empty()) {
                err << "orlaq-sim: one scenario only (" << a << ")\n" << kUsage;
                return false;
            }
            o.scenario = a;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << "orlaq-sim: " << a << " needs a value\n" << kUsage;
            return false;
        }
        const std::string& v = args[++i];
        bool good = true;
        if (a == "--root")
            o.root = v;
        else if (a == "--script")
            o.script = v;
        else if (a == "--save")
            o.save = v;
        else if (a == "--out")
            o.outDir = v;
        else if (a == "--dt")
            good = sim::parseNumber(v, o.dt) && o.dt > 0;
        else if (a == "--until" && sim::parseNumber(v, o.until))
            good = o.untilGiven = o.until >= 0;
        else if (a == "--until") {
            std::string error;
            if (!addStopCondition(v, error)) {
                err << "orlaq-sim: bad value for --until: " << v << " (" << error << ")\n" << kUsage;
                return false;
            }
        }
        else if (a == "--seed")
            good = o.seeded = toULong(v, ~0ull, o.seed);
        else if (a == "--call-log")
            good = toULong(v, kMaxCallLog, o.callLog);
        else if (options().count(a)) {
            std::string error;
            if (!options()[a](v, error)) {
                err << "orlaq-sim: bad value for " << a << ": " << v << (error.empty() ? "" : " (" + error + ")")
                    << "\n" << kUsage;
                return false;
            }
        } else {
            err << "orlaq-sim: unknown option " << a << "\n" << kUsage;
            return false;
        }
        if (!good || v.empty()) {
            err << "orlaq-sim: bad value for " << a << ": " << v << "\n" << kUsage;
            return false;
        }
    }
    if (o.scenario.empty()) {
        err << "orlaq-sim: no scenario given\n" << kUsage;
        return false;
    }
    if (o.until / o.dt > 1e9) {
        err << "orlaq-sim: --until / --dt gives more than 1e9 steps\n";
        return false;
    }
    return true;
}

// The installation root must be a folder; the output folder is made when
// it is not there. False, with the problem on err, when either fails.
bool checkFolders(const Options& o, std::ostream& err) {
    struct stat st;
    if (stat(o.root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        err << "orlaq-sim: the installation root " << o.root << " is not a directory\n";
        return false;
    }
    if (stat(o.outDir.c_str(), &st) != 0) {
        if (mkdir(o.outDir.c_str(), 0777) != 0) {
            err << "orlaq-sim: cannot make the output directory " << o.outDir << "\n";
            return false;
        }
    } else if (!S_ISDIR(st.st_mode)) {
        err << "orlaq-sim: " << o.outDir << " is not a directory\n";
        return false;
    }
    return true;
}

// The run's settings for the commands, and a fresh world in the tree (its
// random numbers seeded when asked).
void startWorld(const Options& o, std::ostream& out) {
    RunContext& ctx = context();
    ctx.root = o.root;
    ctx.outDir = o.outDir;
    ctx.dt = o.dt;
    ctx.until = o.until;
    ctx.out = &out;
    sim::setCallLog((size_t)o.callLog);
    sim::resetWorld(o.root);
    if (o.seeded) {
        sim::seedRandom(o.seed);
        srand((unsigned)o.seed);
    }
}

// A run in progress: the script's events, those played, the reports shown,
// the status line last printed, and whether anything went wrong.
struct Run {
    Run(std::ostream& o, std::ostream& e, double dt) : out(o), err(e), eps(dt * 1e-6) {}
    std::ostream& out;
    std::ostream& err;
    std::vector<ScriptEvent> events;
    size_t next = 0, shown = 0;
    std::string last;
    const double eps;  // an event this close after a step's time plays in it
    bool ok = true;

    void reports() { printReports(shown, err); }
    // Plays the events due at time t.
    void play(double t) {
        while (next < events.size()) {
            const ScriptEvent& e = events[next];
            double start = sectionStart(e.section);
            if (start < 0 || start + e.t > t + eps) break;
            next++;
            std::string error;
            if (!playCommand(e, false, error)) {
                err << where(e.file, e.line) << ": " << error << "\n";
                ok = false;
            }
            reports();
        }
    }
    // Prints the status line, stamped with the time, when it changed.
    void showDebug() {
        std::string d = debugLine();
        if (d == last) return;
        char stamp[32];
        snprintf(stamp, sizeof stamp, "%.3f", sim::world().simt);
        out << stamp << ": " << d << "\n";
        last = d;
    }
    // The frame hooks, once the scenario is loaded and after every step.
    void frame() {
        for (const FrameHook& h : frameHooks()) h(out);
        reports();
    }
    // The script's rules after a step; true when one stops the run.
    bool watch() {
        int pending = next < events.size() ? events[next].section : INT_MAX;
        bool stop = watchRules(out, err, pending, ok, stopped);
        reports();
        return stop;
    }
    std::string stopped;  // the stop condition that ended the run
};

// Steps the world to the end of the run, playing the script's events as
// they come due; returns the number of steps.
long long stepRun(Run& run, const Options& o, Progress progress) {
    const sim::World& w = sim::world();
    long long steps = (long long)std::ceil(o.until / o.dt - 1e-9), k = 0;
    bool stop = run.watch();
    for (; k < steps && !stop; k++) {
        run.play(w.simt);
        run.showDebug();
        sim::step(o.dt);
        run.showDebug();
        run.frame();
        stop = run.watch();
        if ((k & 31) == 0) progress.show(w.simt);
    }
    progress.clear();
    if (stop) return k;  // what was still to come is not played
    run.play(w.simt);
    run.showDebug();
    for (; run.next < run.events.size(); run.next++) {
        const ScriptEvent& e = run.events[run.next];
        run.err << where(e.file, e.line) << ": after the end of the run, not played\n";
    }
    return k;
}

// Whether a vessel of the world crashed.
bool anyCrashed() {
    for (const auto& v : sim::world().vessels)
        if (!v->deleted && v->crashed) return true;
    return false;
}

// The end of a run: the scenario saved, the call log written, the End
// hooks run; any report makes the run one that went wrong.
void endRun(Run& run, const Options& o) {
    if (!o.save.empty()) {
        if (sim::saveScenario(o.save))
            noteOutput("scenario", o.save);
        else
            run.ok = false;
    }
    if (o.callLog && !writeCallLog(o.outDir, run.err)) run.ok = false;
    run.reports();
    if (!runHooksOf(RunPhase::End, run.out, run.err)) run.ok = false;
    run.reports();
    if (!sim::world().reports.empty()) run.ok = false;
}

}  // namespace

void registerCommand(const std::string& name, CommandHandler handler) { commands()[name] = std::move(handler); }

void registerFrameHook(FrameHook hook) { frameHooks().push_back(std::move(hook)); }

void registerOption(const std::string& name, OptionHandler handler) { options()[name] = std::move(handler); }

void registerRunHook(RunPhase phase, RunHook hook) { runHooks(phase).push_back(std::move(hook)); }

void noteOutput(const std::string& what, const std::string& path) { context().outputs.push_back({what, path}); }

void notePicture(const std::string& path) { context().pictures.push_back({sim::world().simt, path}); }

void registerOutputObserver(OutputObserver observer) { observers().push_back(std::move(observer)); }

bool toKeyMods(const std::vector<std::string>& words, size_t from, bool& shift, bool& ctrl, bool& alt,
               std::string& error) {
    for (size_t i = from; i < words.size(); i++) {
        const char* m = words[i].c_str();
        if (!strcasecmp(m, "shift"))
            shift = true;
        else if (!strcasecmp(m, "ctrl"))
            ctrl = true;
        else if (!strcasecmp(m, "alt"))
            alt = true;
        else {
            error = "unknown key modifier " + words[i] + " (shift, ctrl, alt)";
            return false;
        }
    }
    return true;
}

bool hasCommand(const std::string& name) { return commands().count(name) != 0; }

bool playCommand(const ScriptEvent& e, bool check, std::string& error) {
    auto it = commands().find(e.command);
    if (it == commands().end()) {
        error = "unknown command " + e.command;
        return false;
    }
    return it->second(e, check, error);
}

const RunContext& runContext() { return context(); }

bool readScript(const std::string& file, std::vector<ScriptEvent>& events, std::ostream& err) {
    std::vector<std::string> lines;
    if (!sim::readFileLines(file, lines, kMaxScriptLine)) {
        err << where(file, 0) << ": cannot read the script\n";
        return false;
    }
    return readScriptLines(lines, file, events, err);
}

bool readScriptLines(const std::vector<std::string>& lines, const std::string& file, std::vector<ScriptEvent>& events,
                     std::ostream& err) {
    bool ok = true;
    clearScriptRules();
    for (size_t i = 0; i < lines.size(); i++) {
        std::string l = lines[i];
        // As in a scenario: a line is read up to 255 characters, and a NUL
        // byte is taken as a space.
        if (l.size() > kMaxScriptLine) {
            err << where(file, (int)i + 1) << ": line longer than " << kMaxScriptLine << " characters cut\n";
            ok = false;
            l.resize(kMaxScriptLine);
        }
        std::replace(l.begin(), l.end(), '\0', ' ');
        size_t hash = l.find('#');
        if (hash != std::string::npos) l.resize(hash);
        std::string error;
        if (!expandParams(l, error) || l.size() > kMaxScriptLine) {
            if (error.empty()) error = "longer than " + std::to_string(kMaxScriptLine) + " characters with its parameters";
            err << where(file, (int)i + 1) << ": " << error << "\n";
            ok = false;
            continue;
        }
        std::vector<std::string> w = sim::splitWords(l);
        if (w.empty()) continue;
        ScriptEvent e;
        e.file = file;
        e.line = (int)i + 1;
        e.section = currentSection();
        if (isRuleWord(w[0])) {
            if (!readRuleLine(w, l, file, e.line, error)) {
                err << where(file, e.line) << ": " << error << "\n";
                ok = false;
            }
            continue;
        }
        if (!sim::parseNumber(w[0], e.t) || e.t < 0) {
            err << where(file, e.line)
                << ": a line starts with its time in seconds (T command ...) or is a rule (when, whenever, wait, "
                   "stop when, trace-columns)\n";
            ok = false;
            continue;
        }
        if (w.size() < 2) {
            err << where(file, e.line) << ": no command after the time\n";
            ok = false;
            continue;
        }
        e.command = w[1];
        e.args.assign(w.begin() + 2, w.end());
        size_t at = l.find(w[1], l.find(w[0]) + w[0].size()) + w[1].size();
        e.rest = sim::trimText(l.substr(at));
        auto it = commands().find(e.command);
        if (it == commands().end()) {
            err << where(file, e.line) << ": unknown command " << e.command << "\n";
            ok = false;
            continue;
        }
        if (!it->second(e, true, error)) {
            err << where(file, e.line) << ": " << error << "\n";
            ok = false;
            continue;
        }
        events.push_back(e);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) {
                         return a.section != b.section ? a.section < b.section : a.t < b.t;
                     });
    return ok;
}


int runCommandLine(const std::vector<std::string>& args, std::ostream& outStream, std::ostream& errStream) {
    context().outputs.clear();
    context().pictures.clear();
    context().args = args;
    runHooksOf(RunPhase::Reset, outStream, errStream);
    Options o;
    if (!parseOptions(args, o, errStream)) return 2;
    // Every line on standard error from here on is a problem reported; the
    // observers see each line of both.
    LineCounter counter(errStream.rdbuf(), tellObservers(true));
    std::ostream err(&counter);
    LineCounter outLines(outStream.rdbuf(), tellObservers(false));
    std::ostream out(&outLines);
    const auto wallStart = std::chrono::steady_clock::now();
    if (!checkFolders(o, err)) return 2;
    Run run(out, err, o.dt);
    startWorld(o, out);
    if (!o.script.empty() && !readScript(o.script, run.events, err)) run.ok = false;
    if (!o.untilGiven && haveStopConditions()) context().until = o.until = std::min(kConditionTimeLimit, 1e9 * o.dt);
    if (!sim::loadScenario(o.scenario)) run.ok = false;
    run.reports();
    run.showDebug();
    if (!runHooksOf(RunPhase::Start, out, err)) run.ok = false;
    run.frame();
    const long long steps = stepRun(run, o, Progress(errStream, wallStart, o.until));
    // The real-time factor is the flight's: the save and the plot after it
    // are not counted.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    endRun(run, o);
    err.flush();
    printSummary(out, steps, o.dt, sim::world().simt, wall, counter.lines, run.stopped);
    // A crash wins over the problems reported: the run's outcome is the crash.
    context().status = anyCrashed() ? 3 : run.ok ? 0 : 1;
    if (!runHooksOf(RunPhase::Done, out, err) && context().status == 0) context().status = 1;
    out.flush();
    err.flush();
    context().out = &outStream;  // the tap goes with this call
    return context().status;
}

bool goodOutputName(const std::string& n) {
    if (n.empty() || n.size() > 64 || n[0] == '.') return false;
    for (char c : n)
        if (!(std::isalnum((unsigned char)c) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}

sim::Vessel* focusOrError(std::string& error) {
    sim::Vessel* v = sim::world().fromHandle(sim::world().focus);
    if (!v) error = "no vessel has the focus";
    return v;
}

bool toInt(const std::string& s, int& i) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = strtoll(s.c_str(), &end, 10);
    if (*end || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    i = static_cast<int>(v);
    return true;
}

}  // namespace orlaq
