// The run report's page: the run (command line, scenario, script, date),
// its summary and problems, the plots, the pictures in the order taken and
// the event log, grouped into the phases the script named ("T phase NAME").
// Every text is escaped; every picture is embedded as a data: URI and the
// style is inline, so the page needs nothing beside it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/runner_report.h"

namespace orlaq {
namespace {

// Turns one ReportData into a complete HTML string. reportPage is the entry point: it runs the
// section writers one after another on a single stream, so their order there is the order on the
// page. They read the data without changing it and keep nothing between calls, so a caller can
// render again after altering the data. Pictures are read from disk during rendering, and those
// that fail are both shown in place and added to errors. The links at the top and the event log
// count phases separately, and match because both use isPhaseLine over the same lines.
const char kStyle[] =
    "body{font-family:sans-serif;margin:1.5em auto;max-width:70em;color:#222;background:#fff}"
    "h1{font-size:1.5em}h2{border-bottom:1px solid #ccc;margin-top:1.6em}"
    "table{border-collapse:collapse}td,th{padding:.15em .6em;vertical-align:top;text-align:left}"
    "table.events td.t{text-align:right;color:#555;white-space:nowrap;font-family:monospace}"
    "table.events td.x{font-family:monospace;white-space:pre-wrap;word-break:break-word}"
    "tr.problem td{color:#a00;font-weight:bold}tr:nth-child(even){background:#f4f4f4}"
    ".ok{color:#070}.bad{color:#a00}pre{background:#f4f4f4;padding:.5em;overflow-x:auto}"
    "figure{display:inline-block;margin:.5em;vertical-align:top}figure img{max-width:32em;border:1px solid #ccc}"
    "img.plot{max-width:100%}figcaption{font-size:.9em;color:#444}";

// The most event rows a phase shows; the rest are counted.
const size_t kMaxRows = 20000;
// The biggest picture embedded.
const long kMaxPicture = 64L << 20;

std::string stamp(double t) {
    char b[32];
    snprintf(b, sizeof b, "%.3f", t);
    return b;
}

// Packs three bytes into 24 bits and emits them as four 6-bit characters, with '=' standing for
// missing bytes. The single byte 'M' (0x4D) gives v = 0x4D0000, indices 19 and 16, and so "TQ==".
std::string base64(const std::string& bytes) {
    static const char k[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and
        // would spoil the bits around it.
        unsigned v = (unsigned char)bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= (unsigned char)bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) v |= (unsigned char)bytes[i + 2];
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? k[v & 63] : '=';
    }
    return out;
}

// A PNG file as a data: URI; empty when it cannot be read.
std::string pngUri(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return "";
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    // A failed tellg gives -1, so this catches it together with an empty file. The size is checked
    // before reading, so an oversized file is not loaded into memory.
    if (size <= 0 || size > kMaxPicture) return "";
    f.seekg(0);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Eight bytes is the length of the PNG signature; only the letters at offsets 1 to 3 are
    // compared.
    if (bytes.size() < 8 || bytes.compare(1, 3, "PNG") != 0) return "";
    return "data:image/png;base64," + base64(bytes);
}

// Failure still returns markup, so the page keeps a visible note where the picture would be. cls
// goes in unescaped and must therefore be a plain literal, as the callers here pass.
std::string image(const std::string& path, const std::string& alt, const char* cls, std::vector<std::string>& errors) {
    const std::string uri = pngUri(path);
    if (uri.empty()) {
        errors.push_back("cannot embed the picture " + path);
        return "<p class=\"bad\">" + htmlEscape(path) + ": not readable</p>";
    }
    return std::string("<img class=\"") + cls + "\" src=\"" + uri + "\" alt=\"" + htmlEscape(alt) + "\">";
}

void runSection(const ReportData& d, std::ostream& o) {
    std::string scenario, script, options;
    // Starts after "run" and treats each "--" word as taking the next word as its value. "run
    // a.scn --script b.txt --param X=1" gives scenario "a.scn", script "b.txt" and options
    // "--script b.txt --param X=1".
    for (size_t i = 1; i < d.args.size(); i++) {
        const std::string& a = d.args[i];
        if (a.compare(0, 2, "--") != 0) {
            scenario = a;
            continue;
        }
        // The ++i consumes the value, which would otherwise be taken for the scenario; an option
        // at the very end gets an empty one.
        const std::string v = i + 1 < d.args.size() ? d.args[++i] : "";
        if (a == "--script") script = v;
        options += (options.empty() ? "" : " ") + a + " " + v;
    }
    o << "<h2 id=\"run\">Run</h2>\n<table>\n<tr><th>scenario</th><td>" << htmlEscape(scenario)
      << "</td></tr>\n<tr><th>script</th><td>" << htmlEscape(script.empty() ? "none" : script)
      << "</td></tr>\n<tr><th>options</th><td><code>" << htmlEscape(options) << "</code></td></tr>\n"
      << "<tr><th>started</th><td>" << htmlEscape(d.date) << "</td></tr>\n</table>\n";
    if (d.script.empty()) return;
    o << "<details><summary>the script</summary><pre>";
    for (const std::string& l : d.script) o << htmlEscape(l) << "\n";
    o << "</pre></details>\n";
}

void summarySection(const ReportData& d, std::ostream& o) {
    o << "<h2 id=\"summary\">Summary</h2>\n<p>exit status <b class=\"" << (d.status == 0 ? "ok" : "bad") << "\">"
      << d.status << "</b>: " << (d.status == 0 ? "everything went well" : "problems were reported") << "</p>\n<ul>\n";
    for (const std::string& s : d.summary) o << "<li>" << htmlEscape(s) << "</li>\n";
    o << "</ul>\n";
    std::vector<const ReportLine*> problems;
    for (const ReportLine& l : d.lines)
        if (l.problem) problems.push_back(&l);
    o << "<h3>Problems</h3>\n";
    if (problems.empty()) o << "<p class=\"ok\">none</p>\n";
    o << "<ul class=\"problems\">\n";
    for (const ReportLine* l : problems)
        o << "<li>at " << stamp(l->t) << " s: " << htmlEscape(l->text) << "</li>\n";
    o << "</ul>\n";
}

void pictureSections(const ReportData& d, std::ostream& o, std::vector<std::string>& errors) {
    o << "<h2 id=\"plots\">Plots</h2>\n";
    if (d.plots.empty()) o << "<p>no plot</p>\n";
    for (const std::string& p : d.plots) o << image(p, "plot of the trace", "plot", errors) << "\n";
    for (const ReportPlot& p : d.phasePlots)
        o << "<figure>" << image(p.path, "plot of " + p.phase, "plot", errors) << "<figcaption>" << htmlEscape(p.phase)
          << ": " << stamp(p.t0) << " to " << stamp(p.t1) << " s</figcaption></figure>\n";
    o << "<h2 id=\"pictures\">Pictures</h2>\n";
    if (d.pictures.empty()) o << "<p>no pictures taken</p>\n";
    for (const ReportPicture& p : d.pictures)
        o << "<figure>" << image(p.path, p.name, "picture", errors) << "<figcaption>" << stamp(p.t) << " s: "
          << htmlEscape(p.name) << "</figcaption></figure>\n";
}

// An event row: a line that comes again while it is one of the last few
// rows (a message rewritten every step, two taking turns) is counted in its
// row, which shows the first and the last time.
struct Row {
    // Points into ReportData::lines, which must outlive the row and not grow meanwhile.
    const ReportLine* first;
    double last;
    long count;
};

const size_t kRecentRows = 4;

// Looks back from the newest row and returns null when none of the last kRecentRows matches. The
// pointer is good only until the next push_back on rows.
Row* recentRow(std::vector<Row>& rows, const ReportLine& l) {
    // The sum on the left avoids subtracting from an unsigned size when there are fewer than four
    // rows. With 10 rows, i runs 10, 9, 8, 7, which are indices 9 down to 6.
    for (size_t i = rows.size(); i > 0 && i + kRecentRows > rows.size(); i--) {
        const ReportLine& r = *rows[i - 1].first;
        if (r.timed && r.problem == l.problem && r.text == l.text) return &rows[i - 1];
    }
    return nullptr;
}

// Writes the rows gathered so far and empties the list, so a repeat in the next phase starts a new
// row instead of adding to an old one.
void closePhase(std::vector<Row>& rows, std::ostream& o) {
    if (rows.empty()) {
        o << "<p>nothing printed</p>\n";
        return;
    }
    o << "<table class=\"events\">\n";
    for (size_t i = 0; i < rows.size() && i < kMaxRows; i++) {
        const Row& r = rows[i];
        // Parentheses mark a time that the line did not carry itself: the simulation time when it
        // was written.
        std::string t = r.first->timed ? stamp(r.first->t) : "(" + stamp(r.first->t) + ")";
        if (r.count > 1) t += " to " + stamp(r.last);
        o << "<tr" << (r.first->problem ? " class=\"problem\"" : "") << "><td class=\"t\">" << t
          << "</td><td class=\"x\">" << htmlEscape(r.first->text)
          << (r.count > 1 ? " <i>(" + std::to_string(r.count) + " times)</i>" : "") << "</td></tr>\n";
    }
    o << "</table>\n";
    if (rows.size() > kMaxRows) o << "<p>" << rows.size() - kMaxRows << " more rows not shown</p>\n";
    rows.clear();
}

void eventSection(const ReportData& d, std::ostream& o) {
    o << "<h2 id=\"events\">Events</h2>\n";
    std::vector<Row> rows;
    int phases = 0;
    for (const ReportLine& l : d.lines) {
        if (isPhaseLine(l)) {
            closePhase(rows, o);
            o << "<h3 class=\"phase\" id=\"phase-" << ++phases << "\">" << htmlEscape(l.text.substr(6)) << " <small>from "
              << stamp(l.t) << " s</small></h3>\n";
            continue;
        }
        // Lines without their own stamp are not merged; each gets its own row.
        Row* same = l.timed ? recentRow(rows, l) : nullptr;
        if (same) {
            same->last = l.t;
            same->count++;
            continue;
        }
        rows.push_back({&l, l.t, 1});
    }
    // No phase line follows the last phase, so its rows are written here, as is the whole log when
    // the script named no phase.
    closePhase(rows, o);
}

// Links to the sections and to each phase of the event log.
void contents(const ReportData& d, std::ostream& o) {
    o << "<p class=\"contents\"><a href=\"#run\">Run</a> &middot; <a href=\"#summary\">Summary</a> &middot; "
         "<a href=\"#plots\">Plots</a> &middot; <a href=\"#pictures\">Pictures</a> &middot; <a "
         "href=\"#events\">Events</a>";
    int phases = 0;
    for (const ReportLine& l : d.lines) {
        if (!isPhaseLine(l)) continue;
        o << (phases ? ", " : ": ");
        phases++;
        o << "<a href=\"#phase-" << phases << "\">" << htmlEscape(l.text.substr(6)) << "</a>";
    }
    o << "</p>\n";
}

}  // namespace

// Also decides where drawPhasePlots cuts its plots, so a change here moves plots, links and
// headings together. A match guarantees the six characters that the substr(6) calls skip.
bool isPhaseLine(const ReportLine& l) { return l.timed && !l.problem && l.text.compare(0, 6, "phase ") == 0; }

std::string htmlEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                // A newline becomes U+FFFD too, while a tab stays. The cast keeps UTF-8 bytes from
                // 0x80 up from counting as negative and being replaced.
                if ((unsigned char)c < 0x20 && c != '\t')
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
    return out;
}

std::string reportPage(const ReportData& d, std::vector<std::string>& errors) {
    std::ostringstream o;
    std::string scenario;
    // Must skip option values the same way runSection does, or title and table would name
    // different scenarios.
    for (size_t i = 1; i < d.args.size(); i++) {
        if (d.args[i].compare(0, 2, "--") == 0) {
            i++;
            continue;
        }
        scenario = d.args[i];
    }
    o << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Orlaq run: "
      << htmlEscape(scenario) << "</title>\n<style>" << kStyle << "</style>\n</head>\n<body>\n<h1>Orlaq run: "
      << htmlEscape(scenario) << "</h1>\n";
    contents(d, o);
    runSection(d, o);
    summarySection(d, o);
    // Picture errors appear only after the summary is already written, so this page's problem list
    // cannot hold them; the caller reports them and renders a second time.
    pictureSections(d, o, errors);
    eventSection(d, o);
    o << "</body>\n</html>\n";
    return o.str();
}

}  // namespace orlaq
