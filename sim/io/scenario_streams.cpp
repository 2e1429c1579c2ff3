// The line streams the vessels read and write through: a vessel's block
// handed to clbkLoadStateEx line by line, the lines clbkSaveState writes,
// and the host's scenario functions behind them.
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/io/scenario_internal.h"

namespace sim {

// Vessel callbacks read and write scenario text here through handles that stand for lines held in
// memory. Loading runs the load callback over a block's lines, then applies the modes and radio
// channels gathered meanwhile in the vessel's load record. Saving runs the save callback on a
// writing stream and returns what it collected. The host functions look a handle up in this shared
// set before using it, and a stream serves one direction: reads refuse a writing one, writes a
// reading one.
std::set<ScnStream*>& streams() {
    static std::set<ScnStream*> s;
    return s;
}

// Compares the handle by address without dereferencing it, so one that is not in the set gives
// null and the callers do nothing.
ScnStream* stream(FILEHANDLE h) {
    ScnStream* s = static_cast<ScnStream*>(h);
    return streams().count(s) ? s : nullptr;
}

BlockSource& blockSource() {
    static BlockSource b;
    return b;
}

std::string stripComment(const std::string& s) {
    size_t c = s.find(';');
    return c == std::string::npos ? s : s.substr(0, c);
}

// The whole text must be one decimal number within lo..hi; "12x" fails because end stops at the x.
// On failure out keeps its old value.
bool parseLong(const std::string& s, long lo, long hi, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = strtol(s.c_str(), &end, 10);
    if (*end || errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool iequals(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

void writeRaw(ScnStream* s, std::string line, bool asRead) {
    if (!s || !s->writing) return;
    bool bad = false;
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
            bad = true;
        }
    }
    const std::string who = s->vessel ? s->vessel->name : std::string("scenario");
    // Lines passed as read skip this test and go back out even with such a number in them.
    if (!asRead && hasNonFiniteNumber(line)) {
        // Such a number reads back as nothing: the line is left out, and the
        // vessel reads its own default or keeps what the host gave it.
        world().report(std::string(), 0, who + ": " + kNonFiniteLeftOut + ": " + trimText(line).substr(0, 60));
        return;
    }
    if (bad) world().report(std::string(), 0, who + ": line break in a saved line replaced by a space");
    if (line.size() > kMaxLine)
        world().report(std::string(), 0,
                       who + ": saved line longer than 255 characters will be cut on reading: " + line.substr(0, 40));
    s->out.push_back(line);
}

namespace {

void writeItem(FILEHANDLE scn, const char* item, const std::string& value) {
    ScnStream* s = stream(scn);
    if (!s) return;
    std::string line = "  ";
    line += item ? item : "";
    if (!value.empty()) line += " " + value;
    writeRaw(s, line);
}

}  // namespace

std::string formatFloat(double d) {
    // The largest double has 309 digits before the point, so 400 bytes hold any value with its
    // sign and six decimals.
    char buf[400];
    snprintf(buf, sizeof buf, "%.6f", d);
    std::string s = buf;
    size_t dot = s.find('.');
    if (dot == std::string::npos) return s;  // inf, nan
    // Trailing zeros go but one decimal stays: 1.500000 becomes 1.5 and 2.000000 becomes 2.0.
    size_t end = s.size();
    while (end > dot + 2 && s[end - 1] == '0') end--;
    return s.substr(0, end);
}

void loadStateLines(Vessel* v, const std::vector<std::string>& lines, VESSELSTATUS2* status) {
    if (!v) return;
    dropStale(v);
    LoadRecord& rec = records()[v];
    // The record outlives this call because the status may point into its fuel and thrust lists;
    // resetting it here drops what an earlier load left.
    rec = LoadRecord();
    v->unmadeDocks.clear();
    ScnStream s;
    s.vessel = v;
    s.lines = lines;
    BlockSource& src = blockSource();
    if (src.file && src.lineNos && src.count == lines.size()) {
        s.file = *src.file;
        s.lineNos = *src.lineNos;
    } else {
        s.file = v->name;
    }
    // Emptied before the callback, so a nested load cannot take this block's file and line
    // numbers.
    src = BlockSource();
    StreamGuard guard(&s);
    rec.reading = &s;
    if (VESSEL2* cb = vesselCallbacks(v)) cb->clbkLoadStateEx(&s, status);
    // The vessel may be gone or the records rebuilt by a nested load.
    auto it = records().find(v);
    if (it == records().end()) return;
    LoadRecord& r = it->second;
    // The stream s is local to this call, so the record must not keep pointing at it.
    r.reading = nullptr;
    if (!vesselAlive(v) || !v->iface) return;
    VESSEL* iface = v->iface;
    if (r.hasRcs) iface->SetAttitudeMode(r.rcs);
    if (r.hasAfc) iface->SetADCtrlMode(r.afc);
    if (r.hasNav) {
        DWORD n = iface->GetNavCount();
        if (r.nav.size() > n)
            world().report(s.file, 0,
                           v->name + ": NAVFREQ lists " + std::to_string(r.nav.size()) + " receivers, the vessel has " +
                               std::to_string(n));
        // With three channels listed and two receivers, the first two are set; receivers beyond
        // the list are left alone.
        for (DWORD i = 0; i < n && i < r.nav.size(); i++) iface->SetNavRecv(i, r.nav[i]);
    }
}

std::vector<std::string> savedLines(Vessel* v) {
    std::vector<std::string> lines;
    VESSEL2* cb = vesselCallbacks(v);
    if (!cb) return lines;
    ScnStream s;
    s.vessel = v;
    s.writing = true;
    {
        StreamGuard guard(&s);
        cb->clbkSaveState(&s);
    }
    for (const std::string& l : s.out) lines.push_back(trimText(l));
    return lines;
}

}  // namespace sim

// --- The host's scenario functions ------------------------------------------------

bool oapiReadScenario_nextline(FILEHANDLE scn, char*& line) {
    sim::ScnStream* s = sim::stream(scn);
    if (!s || s->writing || s->ended) return false;
    while (s->pos < s->lines.size()) {
        size_t i = s->pos++;
        std::string l = sim::trimText(sim::stripComment(s->lines[i]));
        if (l.empty()) continue;
        // Taken by the index in the full block, so skipped blank and comment lines do not shift
        // the reported line number.
        s->lastLine = i < s->lineNos.size() ? s->lineNos[i] : 0;
        if (strcasecmp(l.c_str(), "END") == 0) {
            s->ended = true;
            return false;
        }
        // The caller gets a pointer into the stream's own buffer: the next line read overwrites
        // it, and longer text is cut to fit.
        snprintf(s->buf, sizeof s->buf, "%s", l.c_str());
        line = s->buf;
        return true;
    }
    s->ended = true;
    return false;
}

void oapiWriteScenario_string(FILEHANDLE scn, char* item, char* string) {
    sim::writeItem(scn, item, string ? string : "");
}

void oapiWriteScenario_int(FILEHANDLE scn, char* item, int i) { sim::writeItem(scn, item, std::to_string(i)); }

void oapiWriteScenario_float(FILEHANDLE scn, char* item, double d) {
    sim::writeItem(scn, item, sim::formatFloat(d));
}

void oapiWriteScenario_vec(FILEHANDLE scn, char* item, const VECTOR3& vec) {
    sim::writeItem(scn, item, sim::formatFloat(vec.x) + " " + sim::formatFloat(vec.y) + " " + sim::formatFloat(vec.z));
}

void oapiWriteLine(FILEHANDLE file, char* line) {
    sim::ScnStream* s = sim::stream(file);
    if (s) sim::writeRaw(s, line ? line : "");
}

void VESSEL::ParseScenarioLineEx(char* line, void* status) const { sim::parseStandardLine(this, line, status); }

void VESSEL::SaveDefaultState(FILEHANDLE scn) const { sim::writeDefaultState(this, scn); }
