// The run report (--report DIR): what a run collects for its page, and the
// page made from it (runner_report_page.cpp), one HTML file with its
// pictures embedded so that it opens from disk with nothing else.
#pragma once

#include <string>
#include <vector>

namespace orlaq {

struct ReportLine {
    double t = 0;        // the line's time stamp, else the simulation time when written
    bool timed = false;  // the line began with its time stamp
    bool problem = false;
    std::string text;  // without the time stamp
};

struct ReportPicture {
    double t = 0;
    std::string name, path;
};

// A plot of one phase of the run: the trace's rows from t0 to t1.
struct ReportPlot {
    std::string path, phase;
    double t0 = 0, t1 = 0;
};

struct ReportData {
    std::vector<std::string> args;  // the command line, "run" first
    std::string date;               // when the run started, UTC
    std::vector<std::string> script;  // the script's lines as read
    std::vector<ReportLine> lines;    // the run's output in order, problems among it
    std::vector<std::string> summary;  // the "summary: " lines, without the prefix
    std::vector<std::string> plots;    // PNG files
    std::vector<ReportPlot> phasePlots;
    std::vector<ReportPicture> pictures;
    int status = 0;
};

// "T: phase NAME", the start of a phase of the run.
bool isPhaseLine(const ReportLine& l);

// The page; problems (a picture that cannot be read) are added to errors.
std::string reportPage(const ReportData& d, std::vector<std::string>& errors);

// Text made safe for the page: & < > " ' written as entities, control
// characters as U+FFFD.
std::string htmlEscape(const std::string& s);

}  // namespace orlaq
