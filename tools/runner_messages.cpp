// The runner prints the spaceplanes' HUD message lines (crew and cargo) as
// they are written, like the status line: "12.340: SK-01 crew: EVA OK - ...".
// A line is printed when its text changes or its 15 s display restarts.
//
// The host has no notion of these lines; they are read from the vessel
// objects through the module's header (fields only, no module code).
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <string>

#include "sim/host.h"
#include "skivra/Skivra.h"
#include "tools/runner.h"

namespace orlaq {
namespace {

struct MessageLine {
    const char* label;
    std::string (*text)(VESSEL* v);
    double (*timer)(VESSEL* v);
};

std::string Text(const char* buf, size_t size) { return std::string(buf, strnlen(buf, size)); }

// Message lines of each class that has them.
struct ClassLines {
    const char* className;
    MessageLine lines[2];
};
const ClassLines kClasses[] = {
    {"Skivra",
     {{"crew", [](VESSEL* v) { return Text(static_cast<Skivra*>(v)->crewMessage, Skivra::kCrewMessageSize); },
       [](VESSEL* v) { return static_cast<Skivra*>(v)->crewMessageTimer; }},
      {"cargo", [](VESSEL* v) { return Text(static_cast<Skivra*>(v)->cargoMessage, Skivra::kCargoMessageSize); },
       [](VESSEL* v) { return static_cast<Skivra*>(v)->cargoMessageTimer; }}}},
};

struct Shown {
    std::string text;
    double timer = 0;
};
struct State {
    std::map<std::string, Shown> shown;  // by vessel name and line label
    double lastT = -1;
};
State& state() {
    static State s;
    return s;
}

void printMessages(std::ostream& out) {
    State& s = state();
    double now = sim::world().simt;
    if (now < s.lastT || (now == 0 && s.lastT > 0)) s = State();  // a new run in this process
    s.lastT = now;
    for (const auto& p : sim::world().vessels) {
        sim::Vessel* v = p.get();
        if (!v->iface) continue;
        for (const ClassLines& c : kClasses) {
            if (strcasecmp(v->className.c_str(), c.className) != 0) continue;
            for (const MessageLine& m : c.lines) {
                std::string text = m.text(v->iface);
                double timer = m.timer(v->iface);
                Shown& last = s.shown[v->name + "\n" + m.label];
                bool written = text != last.text || timer > last.timer;
                last.text = text;
                last.timer = timer;
                if (!written || text.empty()) continue;
                char stamp[32];
                snprintf(stamp, sizeof stamp, "%.3f", now);
                out << stamp << ": " << v->name << " " << m.label << ": " << text << "\n";
            }
        }
    }
}

FrameHookRegistrar hook(printMessages);

}  // namespace
}  // namespace orlaq
