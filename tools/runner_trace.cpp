// Flight traces: "--trace FILE.csv" writes one row per interval
// ("--trace-every S", 1 s by default) for each vessel, or only for the one
// "--trace-vessel NAME" names; "--plot FILE.png" draws altitude, airspeed,
// dynamic pressure and angle of attack against time from the trace with
// the plotting script the build installs (without --trace the trace is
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
#include "tools/runner.h"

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
    std::string file, vessel, plot;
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

const char kHeader[] =
    "time_s,vessel,altitude_m,latitude_deg,longitude_deg,airspeed_mps,mach,dynamic_pressure_pa,aoa_deg,"
    "sideslip_deg,pitch_deg,bank_deg,heading_deg,vertical_speed_mps,mass_kg,main,retro,hover,status\n";

// A CSV field: quoted, inner quotes doubled, when it holds a comma, a quote
// or a line break.
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

double deg(double rad) { return rad * DEG; }

void writeRow(FILE* f, double t, sim::Vessel* v) {
    VESSEL* vs = v->iface;
    double lng = 0, lat = 0, rad = 0;
    vs->GetEquPos(lng, lat, rad);
    VECTOR3 h{};
    vs->GetHorizonAirspeedVector(h);
    double heading = vs->GetYaw();
    if (heading < 0) heading += PI2;
    std::string status;
    const sim::World& w = sim::world();
    if (w.focus == v) status = std::string(w.debugString, strnlen(w.debugString, sizeof w.debugString));
    fprintf(f, "%.3f,%s,%.3f,%.7f,%.7f,%.3f,%.4f,%.2f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.2f,%.4f,%.4f,%.4f,%s\n", t,
            csvField(v->name).c_str(), vs->GetAltitude(), deg(lat), deg(lng), vs->GetAirspeed(), vs->GetMachNumber(),
            vs->GetDynPressure(), deg(vs->GetAOA()), deg(vs->GetSlipAngle()), deg(vs->GetPitch()),
            deg(vs->GetBank()), deg(heading), h.y, vs->GetMass(), vs->GetThrusterGroupLevel(THGROUP_MAIN),
            vs->GetThrusterGroupLevel(THGROUP_RETRO), vs->GetThrusterGroupLevel(THGROUP_HOVER),
            csvField(status).c_str());
}

void writeRows(bool closing = false) {
    Trace& tr = trace();
    if (!tr.f) return;
    const sim::World& w = sim::world();
    if (closing ? !(w.simt > tr.last + 1e-9) : w.simt + 1e-9 < tr.next) return;
    tr.last = w.simt;
    for (const auto& p : w.vessels) {
        sim::Vessel* v = p.get();
        if (v->deleted || !v->iface) continue;
        if (!tr.vessel.empty() && v->name != tr.vessel) continue;
        writeRow(tr.f, w.simt, v);
    }
    // The next row at the next multiple of the interval.
    tr.next = (std::floor(w.simt / tr.every + 1e-6) + 1) * tr.every;
}

// Runs the plotting script on the trace: no shell, the file names passed
// as they are.
bool drawPlot(const std::string& csv, const std::string& png, std::string& error) {
    std::vector<std::string> words = {ORLAQ_PYTHON, ORLAQ_PLOT_SCRIPT, csv, png};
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
    fputs(kHeader, tr.f);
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

void traceByDefault(const std::string& csv, const std::string& png) {
    trace().wantFile = csv;
    trace().wantPlot = png;
}

}  // namespace orlaq
