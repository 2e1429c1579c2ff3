// The runner prints the spaceplanes' HUD message lines (crew and cargo) as
// they are written, like the status line: "12.340: SK-01 crew: EVA OK - ...".
// A line is printed when its text changes or its 15 s display restarts.
// What modules write to the simulator's log (oapiWriteLog) is printed the
// same way: "0.000: log: UCGO: cargo group ... skipped: ...".
//
// The host has no notion of these lines. A module that has them exports
// <Module>MessageLine (the Skivra: SkivraMessageLine), and the runner asks
// the module that made each vessel, so a vessel is only ever handed to its
// own module's code, whatever its class is called.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tools/runner.h"

namespace orlaq {
namespace {

// int <Module>MessageLine(VESSEL*, int line, char* text, int size, double* timer)
using MessageLineFunc = int (*)(VESSEL*, int, char*, int, double*);

// The message lines, by the numbers the export takes.
const char* const kLineLabels[] = {"crew", "cargo"};

struct Shown {
    std::string text;
    double timer = 0;
};
struct State {
    std::map<std::string, Shown> shown;                  // by vessel name and line label
    std::map<const sim::Module*, MessageLineFunc> entry;  // null: the module has no lines
    size_t logShown = 0;  // log lines printed
    double lastT = -1;
};
State& state() {
    static State s;
    return s;
}

// The message-line export of a module, looked up once per run.
MessageLineFunc entryOf(State& s, const sim::Module* m) {
    auto it = s.entry.find(m);
    if (it != s.entry.end()) return it->second;
    std::string base = sim::libraryFileName(m->name);
    base = base.substr(base.find_last_of("\\/") + 1);
    base.resize(base.size() - 3);  // ".so"
    void* sym = m->dl ? dlsym(m->dl, (base + "MessageLine").c_str()) : nullptr;
    MessageLineFunc f = reinterpret_cast<MessageLineFunc>(sym);
    s.entry[m] = f;
    return f;
}

void printMessages(std::ostream& out) {
    State& s = state();
    double now = sim::world().simt;
    if (now < s.lastT || (now == 0 && s.lastT > 0)) s = State();  // a new run in this process
    s.lastT = now;
    char stamp[32];
    snprintf(stamp, sizeof stamp, "%.3f", now);
    const std::vector<std::string>& log = sim::world().logLines;
    if (s.logShown > log.size()) s.logShown = 0;  // a fresh world
    for (; s.logShown < log.size(); ++s.logShown) out << stamp << ": log: " << log[s.logShown] << "\n";
    for (const auto& p : sim::world().vessels) {
        sim::Vessel* v = p.get();
        if (!v->iface || !v->module) continue;
        MessageLineFunc f = entryOf(s, v->module);
        if (!f) continue;
        for (int line = 0; line < static_cast<int>(sizeof kLineLabels / sizeof kLineLabels[0]); ++line) {
            char buf[512];
            double timer = 0;
            if (f(v->iface, line, buf, sizeof buf, &timer) != 1) continue;
            buf[sizeof buf - 1] = '\0';
            std::string text = buf;
            Shown& last = s.shown[v->name + "\n" + kLineLabels[line]];
            bool written = text != last.text || timer > last.timer;
            last.text = text;
            last.timer = timer;
            if (!written || text.empty()) continue;
            out << stamp << ": " << v->name << " " << kLineLabels[line] << ": " << text << "\n";
        }
    }
}

FrameHookRegistrar hook(printMessages);

}  // namespace
}  // namespace orlaq
