// Flight traces: "--trace FILE.csv" writes one row per interval
// ("--trace-every S", 1 s by default) for each vessel, or only for the one
// "--trace-vessel NAME" names, its columns the time, the vessel and the
// flight quantities "--trace-columns" (or the script's trace-columns line)
// chose; "--plot FILE.png" draws the columns of the trace against time
// with the plotting script the build installs (without --trace the trace is
// written beside the plot, as FILE.csv).
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tools/quantities.h"
#include "tools/runner.h"
#include "tools/script_rules.h"

#ifndef ORLAQ_PYTHON
#define ORLAQ_PYTHON "/usr/bin/python3"
#endif
#ifndef ORLAQ_PLOT_SCRIPT
#define ORLAQ_PLOT_SCRIPT "orlaq-plot.py"
#endif

extern char** environ;

namespace orlaq {
namespace {

struct Trace {
    std::string file, vessel, plot, columns;  // columns: as --trace-columns gave them
    std::vector<Named> chosen;
    std::string wantFile, wantPlot;  // traceByDefault: used where the command line named none
    double every = 1.0;
    std::unique_ptr<sim::FileWrite> out;  // the trace, written whole at the end
    FILE* f = nullptr;
    double next = 0, last = -1;  // time of the next row due, and of the last written
    std::string path() const {
        if (!file.empty()) return file;
        std::string p = plot;
        size_t dot = p.rfind('.');
        if (dot != std::string::npos && p.find('/', dot) == std::string::npos) p.resize(dot);
        return p + ".csv";
    }
    bool on() const { return !file.empty() || !plot.empty(); }
};

Trace& trace() {
    static Trace t;
    return t;
}

// The columns after the time and the vessel when none are chosen.
const char kDefaultColumns[] =
    "altitude,latitude,longitude,airspeed,mach,dynamic_pressure,aoa,sideslip,pitch,bank,heading,vertical_speed,mass,"
    "main,retro,hover,status";

// A CSV field: quoted, inner quotes doubled, when it holds a comma, a quote
// or a line break.
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

std::string statusLine(sim::Vessel* v) {
    const sim::World& w = sim::world();
    if (w.focus != v) return std::string();
    return std::string(w.debugString, strnlen(w.debugString, sizeof w.debugString));
}

void writeHeader(FILE* f, const std::vector<Named>& columns) {
    std::string h = "time_s,vessel";
    for (const Named& c : columns) h += "," + (c.quantity ? quantityColumn(*c.quantity, c.index) : "status");
    fprintf(f, "%s\n", h.c_str());
}

// A row: a quantity without a value (an apoapsis on an escape path) is an
// empty field.
void writeRow(FILE* f, double t, sim::Vessel* v, const std::vector<Named>& columns) {
    std::string row = csvField(v->name);
    for (const Named& c : columns)
        row += "," + (c.quantity ? formatQuantity(*c.quantity, v, c.index) : csvField(statusLine(v)));
    fprintf(f, "%.3f,%s\n", t, row.c_str());
}

void writeRows(bool closing = false) {
    Trace& tr = trace();
    if (!tr.f) return;
    const sim::World& w = sim::world();
    // A row is due from half a step before its time on: the sum of the
    // steps drifts from their count times the step by many ulps in a long
    // run, and a row must not slip to the step after its time.
    const double half = runContext().dt * 0.5;
    if (closing ? !(w.simt > tr.last + 1e-9) : w.simt < tr.next - half) return;
    tr.last = w.simt;
    for (const auto& p : w.vessels) {
        sim::Vessel* v = p.get();
        if (v->deleted || !v->iface) continue;
        if (!tr.vessel.empty() && v->name != tr.vessel) continue;
        writeRow(tr.f, w.simt, v, tr.chosen);
    }
    // The next row at the next multiple of the interval.
    tr.next = (std::floor((w.simt + half) / tr.every) + 1) * tr.every;
}

// Runs the plotting script on the trace: no shell, the file names passed
// as they are, then the script's options (--from T0 ...).
bool drawPlot(const std::string& csv, const std::string& png, std::string& error,
              const std::vector<std::string>& options = {}) {
    std::vector<std::string> words = {ORLAQ_PYTHON, ORLAQ_PLOT_SCRIPT, csv, png};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& s : words) argv.push_back(&s[0]);
    argv.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawn(&pid, ORLAQ_PYTHON, nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        error = std::string("cannot start ") + ORLAQ_PYTHON + ": " + strerror(rc);
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            error = std::string("lost the plotting script: ") + strerror(errno);
            return false;
        }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the plotting script failed (is python3-matplotlib installed? scripts/setup.sh installs it)";
        return false;
    }
    return true;
}

OptionRegistrar optTrace("--trace", [](const std::string& v, std::string&) {
    trace().file = v;
    return true;
});
OptionRegistrar optEvery("--trace-every", [](const std::string& v, std::string& error) {
    double s = 0;
    if (!sim::parseNumber(v, s) || !(s > 0)) {
        error = "seconds, more than 0";
        return false;
    }
    trace().every = s;
    return true;
});
OptionRegistrar optVessel("--trace-vessel", [](const std::string& v, std::string&) {
    trace().vessel = v;
    return true;
});
OptionRegistrar optColumns("--trace-columns", [](const std::string& v, std::string& error) {
    std::vector<Named> named;
    if (!parseQuantityList(v, named, error)) return false;
    trace().columns = v;
    return true;
});
OptionRegistrar optPlot("--plot", [](const std::string& v, std::string&) {
    trace().plot = v;
    return true;
});

RunHookRegistrar reset(RunPhase::Reset, [](std::ostream&, std::ostream&) {
    trace() = Trace();  // an unfinished trace is dropped, the old file kept
    return true;
});

RunHookRegistrar start(RunPhase::Start, [](std::ostream&, std::ostream& err) {
    Trace& tr = trace();
    if (!tr.wantPlot.empty()) {
        if (tr.file.empty() && tr.plot.empty()) tr.file = tr.wantFile;
        if (tr.plot.empty()) tr.plot = tr.wantPlot;
    }
    if (!tr.on()) return true;
    if (!tr.vessel.empty() && !sim::world().find(tr.vessel)) {
        err << "orlaq-sim: --trace-vessel: no vessel named " << tr.vessel << "\n";
        return false;
    }
    tr.out.reset(new sim::FileWrite(tr.path()));
    tr.f = tr.out->file();
    if (!tr.f) {
        err << "orlaq-sim: cannot write the trace " << tr.path() << ": " << tr.out->error() << "\n";
        tr.out.reset();
        return false;
    }
    // The command line's columns, else the script's, else the usual ones.
    std::string columns = !tr.columns.empty() ? tr.columns : scriptTraceColumns();
    std::string error;
    if (columns.empty() || !parseQuantityList(columns, tr.chosen, error)) parseQuantityList(kDefaultColumns, tr.chosen, error);
    writeHeader(tr.f, tr.chosen);
    writeRows();
    return true;
});

FrameHookRegistrar frame([](std::ostream&) { writeRows(); });

RunHookRegistrar end(RunPhase::End, [](std::ostream&, std::ostream& err) {
    Trace& tr = trace();
    if (!tr.f) return !tr.on();
    writeRows(true);  // the state the run ended in
    tr.f = nullptr;
    bool ok = tr.out->commit();
    std::string why = tr.out->error();
    tr.out.reset();
    if (!ok) {
        err << "orlaq-sim: cannot write the trace " << tr.path() << ", the old file is kept: " << why << "\n";
        return false;
    }
    noteOutput("trace", tr.path());
    if (tr.plot.empty()) return true;
    std::string error;
    sim::FileWrite plot(tr.plot);
    plot.release();
    if (plot.tempPath().empty()) {
        err << "orlaq-sim: --plot " << tr.plot << ": " << plot.error() << "\n";
        return false;
    }
    if (!drawPlot(tr.path(), plot.tempPath(), error) || !plot.commit()) {
        err << "orlaq-sim: --plot " << tr.plot << ": " << (error.empty() ? plot.error() : error) << "\n";
        return false;
    }
    noteOutput("plot", tr.plot);
    return true;
});

}  // namespace

bool drawTraceWindow(const std::string& csv, const std::string& png, double t0, double t1,
                     const std::string& title, std::string& error) {
    char from[40], to[40];
    snprintf(from, sizeof from, "%.3f", t0);
    snprintf(to, sizeof to, "%.3f", t1);
    return drawPlot(csv, png, error, {"--from", from, "--to", to, "--title", title});
}

void traceByDefault(const std::string& csv, const std::string& png) {
    trace().wantFile = csv;
    trace().wantPlot = png;
}

}  // namespace orlaq
