// The run report: "--report DIR" writes DIR/report.html once the run is
// over (runner_report_page.cpp draws it), with the trace and its plot in
// DIR unless --trace or --plot put them elsewhere. The script command
//
//   T phase NAME
//
// prints "T: phase NAME", which starts a new section of the report's
// event log.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tools/runner.h"
#include "tools/runner_report.h"

namespace orlaq {
namespace {

// The most lines a report keeps; the lines after it are counted.
const size_t kMaxLines = 200000;
// The most phases drawn each in a plot of its own.
const size_t kMaxPhasePlots = 24;

struct Report {
    std::string dir;
    ReportData data;
    size_t dropped = 0;
};

Report& report() {
    static Report r;
    return r;
}

// "12.340: text" gives 12.34 and "text".
bool splitStamp(const std::string& line, double& t, std::string& text) {
    if (line.empty() || !(isdigit((unsigned char)line[0]))) return false;
    size_t colon = line.find(": ");
    if (colon == std::string::npos || colon > 24) return false;
    if (!sim::parseNumber(line.substr(0, colon), t)) return false;
    text = line.substr(colon + 2);
    return true;
}

void keepLine(const std::string& line, bool problem) {
    Report& r = report();
    if (r.dir.empty()) return;
    if (!problem && line.compare(0, 9, "summary: ") == 0) {
        r.data.summary.push_back(line.substr(9));
        return;
    }
    if (r.data.lines.size() >= kMaxLines) {
        r.dropped++;
        return;
    }
    ReportLine l;
    l.problem = problem;
    l.t = sim::world().simt;
    l.timed = !problem && splitStamp(line, l.t, l.text);
    if (!l.timed) l.text = line;
    r.data.lines.push_back(l);
}

OutputObserverRegistrar observer(keepLine);

std::string utcNow() {
    time_t now = time(nullptr);
    struct tm tm;
    char b[64] = "";
    if (gmtime_r(&now, &tm)) strftime(b, sizeof b, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return b;
}

OptionRegistrar optReport("--report", [](const std::string& v, std::string& error) {
    struct stat st;
    if (stat(v.c_str(), &st) != 0 && mkdir(v.c_str(), 0777) != 0) {
        error = std::string("cannot make the folder: ") + strerror(errno);
        return false;
    }
    if (stat(v.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "not a folder";
        return false;
    }
    report().dir = v;
    traceByDefault(v + "/trace.csv", v + "/plot.png");
    return true;
});

// T phase NAME
bool phaseCommand(const ScriptEvent& e, bool check, std::string& error) {
    if (e.rest.empty() || e.rest.size() > 80) {
        error = "phase needs a NAME (up to 80 characters)";
        return false;
    }
    if (check) return true;
    char stamp[32];
    snprintf(stamp, sizeof stamp, "%.3f", sim::world().simt);
    *runContext().out << stamp << ": phase " << e.rest << "\n";
    return true;
}

CommandRegistrar regPhase("phase", phaseCommand);

RunHookRegistrar reset(RunPhase::Reset, [](std::ostream&, std::ostream&) {
    report() = Report();
    return true;
});

RunHookRegistrar start(RunPhase::Start, [](std::ostream&, std::ostream&) {
    Report& r = report();
    if (r.dir.empty()) return true;
    r.data.date = utcNow();
    r.data.args = runContext().args;
    for (size_t i = 1; i + 1 < r.data.args.size(); i++)
        if (r.data.args[i] == "--script") sim::readFileLines(r.data.args[i + 1], r.data.script, 255);
    return true;
});

// The pictures, named by their file.
void collectPictures(ReportData& d) {
    for (const Picture& p : runContext().pictures) {
        ReportPicture rp;
        rp.t = p.t;
        rp.path = p.path;
        rp.name = p.path.substr(p.path.find_last_of('/') + 1);
        d.pictures.push_back(rp);
    }
    for (const auto& o : runContext().outputs)
        if (o.first == "plot") d.plots.push_back(o.second);
}

// A plot of each phase (from its "phase NAME" line to the next one's, the
// last to the end of the run) when the script named two or more and the
// run wrote a trace: the whole run's plot squeezes a short phase beside a
// long one. False with errors set when a plot cannot be drawn.
bool drawPhasePlots(const std::string& dir, ReportData& d, std::vector<std::string>& errors) {
    std::string csv;
    for (const auto& o : runContext().outputs)
        if (o.first == "trace") csv = o.second;
    std::vector<ReportPlot> phases;
    for (const ReportLine& l : d.lines)
        if (isPhaseLine(l)) {
            if (!phases.empty()) phases.back().t1 = l.t;
            ReportPlot p;
            p.phase = l.text;
            p.t0 = p.t1 = l.t;
            phases.push_back(p);
        }
    if (csv.empty() || phases.size() < 2) return true;
    phases.back().t1 = std::max(phases.back().t0, sim::world().simt);
    if (phases.size() > kMaxPhasePlots) {
        d.summary.push_back(std::to_string(phases.size() - kMaxPhasePlots) + " phases after the " +
                            std::to_string(kMaxPhasePlots) + "th not drawn in plots of their own");
        phases.resize(kMaxPhasePlots);
    }
    for (size_t i = 0; i < phases.size(); i++) {
        ReportPlot& p = phases[i];
        if (!(p.t1 > p.t0)) continue;  // a phase that ended as it began
        char name[32];
        snprintf(name, sizeof name, "/phase-%02zu.png", i + 1);
        p.path = dir + name;
        std::string error;
        if (!drawTraceWindow(csv, p.path, p.t0, p.t1, p.phase, error)) {
            errors.push_back("the plot of " + p.phase + ": " + error);
            continue;
        }
        d.phasePlots.push_back(p);
    }
    return errors.empty();
}

RunHookRegistrar done(RunPhase::Done, [](std::ostream& out, std::ostream& err) {
    Report& r = report();
    if (r.dir.empty()) return true;
    ReportData& d = r.data;
    d.status = runContext().status;
    collectPictures(d);
    std::vector<std::string> plotErrors;
    if (!drawPhasePlots(r.dir, d, plotErrors)) {
        for (const std::string& e : plotErrors) err << "orlaq-sim: --report: " << e << "\n";
        d.status = 1;
    }
    if (r.dropped) d.summary.push_back(std::to_string(r.dropped) + " more output lines not kept in the report");
    std::vector<std::string> errors;
    std::string page = reportPage(d, errors);
    const std::string path = r.dir + "/report.html";
    const bool ok = errors.empty();
    if (!ok) {
        // The page names its own problems too: the lines reach it as every
        // problem line does.
        for (const std::string& e : errors) err << "orlaq-sim: --report: " << e << "\n";
        errors.clear();
        d.status = 1;
        page = reportPage(d, errors);
    }
    sim::FileWrite f(path);
    if (!f.file() || fwrite(page.data(), 1, page.size(), f.file()) != page.size() || !f.commit()) {
        err << "orlaq-sim: cannot write the report " << path << ": " << f.error() << "\n";
        r.dir.clear();
        return false;
    }
    r.dir.clear();  // what follows is not the run's
    out << "summary: report saved in " << path << "\n";
    return ok;
});

}  // namespace
}  // namespace orlaq
