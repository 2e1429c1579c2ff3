// The reader and writer of the simulator's scenario format: the blocks of
// a file (description, environment, focus, HUD, camera, ships and those the
// host keeps as read), each vessel's block handed to its creation, and the
// file written back from the world.
#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "sim/io/scenario_internal.h"
#include "sim/recording.h"

namespace sim {
namespace {

// Description of the last scenario read, written back on save.
std::vector<std::string>& description() {
    static std::vector<std::string> d;
    return d;
}

// Blocks the host does not use (camera, MFD, VC, HYPERDESC, ...), as read,
// written back on save after the host's own blocks.
std::vector<std::vector<std::string>>& keptBlocks() {
    static std::vector<std::vector<std::string>> k;
    return k;
}

// Lines of the environment and HUD blocks the host does not read (Script,
// Help, Playback, Context, REF, NAV, ...), as read, written back after the
// host's own lines of the block.
std::vector<std::string>& environmentLines() {
    static std::vector<std::string> l;
    return l;
}
std::vector<std::string>& hudLines() {
    static std::vector<std::string> l;
    return l;
}

// Loads the file's lines: a path of this platform, or a host path under the
// installation root, with or without "Scenarios\" and ".scn".
bool readScenarioFile(const std::string& path, std::vector<std::string>& lines) {
    if (readFileLines(path, lines, kMaxLine)) return true;
    if (readFileLines(path + ".scn", lines, kMaxLine)) return true;
    const std::string candidates[] = {path, path + ".scn", "Scenarios\\" + path, "Scenarios\\" + path + ".scn"};
    for (const std::string& c : candidates)
        if (readLines(c, lines, kMaxLine)) return true;
    return false;
}

bool startsWith(const std::string& s, const char* p) { return s.compare(0, strlen(p), p) == 0; }

// A line ending a block: "END" or "END_<x>", in any case.
bool isBlockEnd(const std::string& s) {
    return strcasecmp(s.c_str(), "END") == 0 || strncasecmp(s.c_str(), "END_", 4) == 0;
}

// The blocks that stand at the top level of a scenario file: the BEGIN line
// of one of them ends a block left open before it.
bool isTopLevelBlock(const std::string& head) {
    static const char* const kTop[] = {"BEGIN_DESC",  "BEGIN_HYPERDESC", "BEGIN_ENVIRONMENT", "BEGIN_FOCUS",
                                       "BEGIN_CAMERA", "BEGIN_HUD",       "BEGIN_MFD",         "BEGIN_PANEL",
                                       "BEGIN_VC",     "BEGIN_SHIPS"};
    for (const char* t : kTop)
        if (strcasecmp(head.c_str(), t) == 0) return true;
    return false;
}

// One past the last line of the block whose BEGIN_<x> line is at `start`:
// the line after its own END_<x>. Blocks inside it nest, each ending at its
// own END_<y>; a plain END or an END_ that names no open block closes the
// innermost one. Without its end the block stops before the next top-level
// block or at the end of the file, and closed is false.
template <class Clean>
size_t blockEnd(const std::vector<std::string>& lines, size_t start, bool& closed, Clean clean) {
    std::vector<std::string> open = {splitWords(clean(start))[0].substr(6)};
    closed = false;
    for (size_t k = start + 1; k < lines.size(); k++) {
        std::string b = clean(k);
        if (b.empty()) continue;
        std::string word = splitWords(b)[0];
        if (strncasecmp(word.c_str(), "BEGIN_", 6) == 0) {
            if (isTopLevelBlock(word)) return k;
            open.push_back(word.substr(6));
            continue;
        }
        if (!isBlockEnd(word)) continue;
        std::string name = word.size() > 4 ? word.substr(4) : std::string();
        size_t depth = open.size();
        for (size_t d = open.size(); d-- > 0;)
            if (strcasecmp(open[d].c_str(), name.c_str()) == 0) {
                depth = d;
                break;
            }
        if (depth == open.size()) depth = open.size() - 1;  // the innermost
        open.resize(depth);
        if (open.empty()) {
            closed = true;
            return k + 1;
        }
    }
    return lines.size();
}

// The date with ten decimals, or as many more as it takes to read back as
// the same number: the turning Earth carries landed vessels 2 mm in the
// 5 microseconds ten decimals may lose.
std::string dateText(double mjd) {
    char buf[64];
    for (int d = 10; d <= 17; d++) {
        snprintf(buf, sizeof buf, "%.*f", d, mjd);
        if (strtod(buf, nullptr) == mjd) break;
    }
    return buf;
}

// The HUD modes by their names in the HUD block.
const struct {
    int mode;
    const char* name;
} kHudModes[] = {{HUD_NONE, "None"}, {HUD_ORBIT, "Orbit"}, {HUD_SURFACE, "Surface"}, {HUD_DOCKING, "Docking"}};

// The name of a HUD mode; any mode the block has no name for is written as
// the orbit HUD.
std::string hudName(int mode) {
    for (const auto& h : kHudModes)
        if (h.mode == mode) return h.name;
    return "Orbit";
}

// The mode a HUD type names, or -1.
int hudMode(const std::string& name) {
    for (const auto& h : kHudModes)
        if (iequals(name, h.name)) return h.mode;
    return -1;
}

// A line that opens a vessel's block: "Name:Class", one word, neither part
// empty. No line of a vessel's state has that form (a keyword stands before
// its values), so inside a block it is the next vessel whose END is missing.
bool startsVessel(const std::string& l) {
    size_t colon = l.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= l.size()) return false;
    if (l.find(':', colon + 1) != std::string::npos) return false;
    for (char c : l)
        if (isspace((unsigned char)c)) return false;
    return true;
}

// The lines of a block the host reads (environment, focus, HUD): each
// line's text without its comment and its file line, and the same line as
// written, comment kept.
struct BlockBody {
    std::vector<std::pair<std::string, int>> lines;
    std::vector<std::string> text;
};

// A scenario file being read: its lines, cut to the host's length, and
// what its blocks gave so far.
class ScenarioReader {
public:
    ScenarioReader(const std::vector<std::string>& rawLines, const std::string& file)
        : w_(world()), file_(file), raw_(rawLines), cut_(rawLines.size(), false) {
        lines_.reserve(rawLines.size());
        for (size_t i = 0; i < rawLines.size(); i++) {
            std::string l = rawLines[i];
            if (l.size() > kMaxLine) {
                cut_[i] = true;
                l.resize(kMaxLine);
            }
            lines_.push_back(l);
        }
        // A NUL byte cannot be part of a line's text: it is taken as a space.
        for (std::string& l : lines_)
            for (char& c : l)
                if (c == '\0') c = ' ';
    }

    // The top level of the file: blocks, each from its BEGIN_<x> line.
    void readBlocks() {
        size_t i = 0;
        while (i < lines_.size()) {
            std::string l = clean(i);
            size_t start = i++;
            if (l.empty()) continue;
            std::vector<std::string> t = splitWords(l.c_str());
            const std::string& head = t[0];
            if (!startsWith(head, "BEGIN_"))
                w_.report(file_, at(start), "line outside any block ignored: " + l.substr(0, 40));
            else if (head == "BEGIN_DESC")
                i = readDescription(start);
            else if (head == "BEGIN_SHIPS")
                i = readShips(start);
            else
                i = readOtherBlock(start, head);
        }
        if (!haveShips_) w_.report(file_, 0, "no BEGIN_SHIPS block: the scenario has no vessels");
    }

    // Once every vessel exists: their links and places, their creation
    // finished, and the focus.
    void finish() {
        resolveScenarioLinks();
        placeWithPeers(created_);
        reportUnplaced(created_, file_);
        startPlayback(created_, file_, environmentLines());
        for (Vessel* v : created_)
            if (vesselAlive(v)) postCreate(v);
        Vessel* focus = nullptr;
        if (haveFocus_) {
            focus = w_.find(focusName_);
            if (!focus) w_.report(file_, 0, "focus vessel " + focusName_ + " does not exist");
        }
        if (!focus) {
            for (Vessel* v : created_)
                if (vesselAlive(v) && v->enableFocus) {
                    focus = v;
                    break;
                }
        }
        if (focus) setFocus(focus);
    }

private:
    static int at(size_t i) { return (int)i + 1; }

    // A line's text without its comment. A line the host reads and had to
    // cut is reported; the lines of a block it skips (quiet) are not.
    std::string clean(size_t i) {
        if (cut_[i]) {
            w_.report(file_, at(i), "line longer than 255 characters cut");
            cut_[i] = false;
        }
        return quiet(i);
    }
    std::string quiet(size_t i) const { return trimText(stripComment(lines_[i])); }

    // BEGIN_DESC: its lines as written, up to END_DESC. Returns the line
    // after the block.
    size_t readDescription(size_t start) {
        description().clear();
        size_t i = start + 1;
        for (; i < lines_.size(); i++) {
            if (cut_[i]) clean(i);  // reported: the description is kept
            std::string d = trimText(lines_[i]);
            if (d == "END_DESC") return i + 1;
            description().push_back(d);
        }
        w_.report(file_, at(start), "BEGIN_DESC without END_DESC");
        return i;
    }

    // BEGIN_SHIPS: one block per vessel, up to END_SHIPS. Returns the line
    // after the block.
    size_t readShips(size_t start) {
        haveShips_ = true;
        size_t i = start + 1;
        while (i < lines_.size()) {
            std::string vl = clean(i);
            size_t vstart = i++;
            if (vl.empty()) continue;
            if (vl == "END_SHIPS") return i;
            if (strcasecmp(vl.c_str(), "END") == 0) {
                w_.report(file_, at(vstart), "END without a vessel ignored");
                continue;
            }
            std::vector<std::string> block;
            std::vector<int> blockLines;
            i = readVesselBlock(i, vl, vstart, block, blockLines);
            createFromBlock(vl, vstart, block, blockLines);
        }
        w_.report(file_, at(start), "BEGIN_SHIPS without END_SHIPS");
        return i;
    }

    // The vessel's block after its Name:Class line vl: its lines up to END.
    // Returns the line after it.
    size_t readVesselBlock(size_t i, const std::string& vl, size_t vstart, std::vector<std::string>& block,
                           std::vector<int>& blockLines) {
        bool ended = false;
        while (i < lines_.size()) {
            std::string bl = clean(i);
            if (bl == "END_SHIPS") break;
            if (startsVessel(bl)) {
                w_.report(file_, at(vstart),
                          "vessel block without END, ended by the next vessel's line: " + vl.substr(0, 40));
                ended = true;
                break;
            }
            i++;
            if (bl.empty()) continue;
            if (strcasecmp(bl.c_str(), "END") == 0) {
                ended = true;
                break;
            }
            block.push_back(bl);
            blockLines.push_back(at(i - 1));
        }
        if (!ended) w_.report(file_, at(vstart), "vessel block without END: " + vl.substr(0, 40));
        return i;
    }

    // Creates the vessel its Name:Class line vl names from its block.
    void createFromBlock(const std::string& vl, size_t vstart, const std::vector<std::string>& block,
                         const std::vector<int>& blockLines) {
        size_t colon = vl.find(':');
        std::string name = trimText(vl.substr(0, colon));
        std::string cls = colon == std::string::npos ? name : trimText(vl.substr(colon + 1));
        bool spaces = false;
        for (char c : vl)
            if (isspace((unsigned char)c)) spaces = true;
        if (name.empty() || cls.empty() || spaces) {
            w_.report(file_, at(vstart), "not a vessel line (Name:Class): " + vl.substr(0, 40));
            return;
        }
        if (w_.find(name)) {
            w_.report(file_, at(vstart), "a vessel named " + name + " exists already, this one skipped");
            return;
        }
        size_t before = w_.reports.size();
        BlockSource& src = blockSource();
        src.file = &file_;
        src.lineNos = &blockLines;
        src.count = block.size();
        Vessel* v = createVessel(name, cls, &block, nullptr, file_, at(vstart), true);
        blockSource() = BlockSource();
        if (v)
            created_.push_back(v);
        else if (w_.reports.size() == before)
            w_.report(file_, at(vstart), "vessel " + name + " of class " + cls + " could not be created");
    }

    // The other blocks: their lines up to their own END_<x>; blocks inside
    // them nest. The environment, focus and HUD blocks are read; camera,
    // panel, VC, MFD and any other blocks are kept as read, the camera's
    // mode and the cockpit mode a VC or panel block names read from them. Returns the line
    // after the block.
    size_t readOtherBlock(size_t start, const std::string& head) {
        const bool used = head == "BEGIN_ENVIRONMENT" || head == "BEGIN_FOCUS" || head == "BEGIN_HUD";
        BlockBody body;
        bool closed = false;
        size_t end = blockEnd(lines_, start, closed, [&](size_t k) { return quiet(k); });
        for (size_t k = start + 1; k < end; k++) {
            std::string b = used ? clean(k) : quiet(k);
            if (!b.empty() && (closed ? k + 1 < end : true)) {
                body.lines.push_back({b, at(k)});
                body.text.push_back(trimText(lines_[k]));
            }
        }
        if (!closed) w_.report(file_, at(start), head + " without its END line");
        if (!used) keptBlocks().push_back(std::vector<std::string>(raw_.begin() + (long)start, raw_.begin() + (long)end));
        if (head == "BEGIN_ENVIRONMENT") readEnvironment(body);
        else if (head == "BEGIN_FOCUS") readFocus(body);
        else if (head == "BEGIN_HUD") readHud(body);
        else if (head == "BEGIN_CAMERA") readCamera(body);
        else if (head == "BEGIN_VC") w_.cockpitMode = COCKPIT_VIRTUAL;
        else if (head == "BEGIN_PANEL") w_.cockpitMode = COCKPIT_PANELS;
        return end;
    }

    // MODE Extern or Cockpit: the camera outside or in the focus vessel's
    // cockpit. The block's other lines (target, position, presets) are kept
    // with it as read.
    void readCamera(const BlockBody& body) {
        int depth = 0;  // inside a preset block
        for (const auto& b : body.lines) {
            std::vector<std::string> bt = splitWords(b.first.c_str());
            if (strncasecmp(bt[0].c_str(), "BEGIN_", 6) == 0) depth++;
            else if (depth > 0 && isBlockEnd(bt[0])) depth--;
            if (depth > 0 || !iequals(bt[0], "MODE")) continue;
            if (bt.size() == 2 && iequals(bt[1], "Extern"))
                w_.camera.internal = false;
            else if (bt.size() == 2 && iequals(bt[1], "Cockpit"))
                w_.camera.internal = true;
            else
                w_.report(file_, b.second, "unknown camera mode ignored: " + b.first.substr(0, 40));
        }
    }

    // System (Sol only) and Date (MJD, JD or JE); other lines are kept.
    void readEnvironment(const BlockBody& body) {
        for (size_t n = 0; n < body.lines.size(); n++) {
            const auto& b = body.lines[n];
            std::vector<std::string> bt = splitWords(b.first.c_str());
            if (iequals(bt[0], "System")) {
                if (bt.size() != 2 || !iequals(bt[1], "Sol"))
                    w_.report(file_, b.second, "only the Sol system is available: " + b.first.substr(0, 40));
            } else if (iequals(bt[0], "Date")) {
                readDate(b.first, b.second, bt);
            } else {
                environmentLines().push_back(body.text[n]);
            }
        }
    }

    void readDate(const std::string& text, int line, const std::vector<std::string>& bt) {
        double d;
        if (bt.size() != 3 || !parseNumber(bt[2], d)) {
            w_.report(file_, line, "malformed date ignored: " + text.substr(0, 40));
        } else if (std::fabs(d) > 1e7 + (iequals(bt[1], "JD") ? 2400000.5 : 0)) {
            // Beyond 27000 years either way the date is no time the
            // bodies' positions hold, and its text would not read
            // back as the same date.
            w_.report(file_, line, "date beyond 1e7 days from 1858 refused: " + text.substr(0, 40));
        } else if (iequals(bt[1], "MJD")) {
            w_.mjd = d;
        } else if (iequals(bt[1], "JD")) {
            w_.mjd = d - 2400000.5;
        } else if (iequals(bt[1], "JE")) {
            w_.mjd = (d - 2000.0) * 365.25 + 51544.5;
        } else {
            w_.report(file_, line, "malformed date ignored: " + text.substr(0, 40));
        }
    }

    // Ship name: the vessel that gets the focus.
    void readFocus(const BlockBody& body) {
        for (const auto& b : body.lines) {
            std::vector<std::string> bt = splitWords(b.first.c_str());
            if (!iequals(bt[0], "Ship")) continue;
            if (bt.size() != 2) {
                w_.report(file_, b.second, "malformed focus line ignored: " + b.first.substr(0, 40));
            } else {
                focusName_ = bt[1];
                haveFocus_ = true;
            }
        }
    }

    // TYPE mode: the HUD mode; other lines are kept.
    void readHud(const BlockBody& body) {
        for (size_t n = 0; n < body.lines.size(); n++) {
            const auto& b = body.lines[n];
            std::vector<std::string> bt = splitWords(b.first.c_str());
            if (!iequals(bt[0], "TYPE")) {
                hudLines().push_back(body.text[n]);
                continue;
            }
            int mode = bt.size() == 2 ? hudMode(bt[1]) : -1;
            if (mode < 0)
                w_.report(file_, b.second, "unknown HUD type ignored: " + b.first.substr(0, 40));
            else
                w_.hudMode = mode;
        }
    }

    World& w_;
    const std::string& file_;
    const std::vector<std::string>& raw_;
    std::vector<std::string> lines_;
    std::vector<bool> cut_;
    std::string focusName_;
    bool haveFocus_ = false, haveShips_ = false;
    std::vector<Vessel*> created_;
};

// The first word of a kept block's line, upper case: BEGIN_CAMERA, MODE, ...
std::string headWord(const std::string& line) {
    std::string t = trimText(stripComment(line));
    std::string w = t.substr(0, t.find_first_of(" \t"));
    for (char& c : w) c = (char)toupper((unsigned char)c);
    return w;
}

// A kept camera block, its MODE line saying where the camera is now when
// it moved since the load.
void writeCameraBlock(FILE* f, const std::vector<std::string>& block) {
    const Camera& cam = world().camera;
    int depth = 0;  // inside a preset block
    for (size_t i = 0; i < block.size(); i++) {
        std::string w = headWord(block[i]);
        if (i > 0 && w.compare(0, 6, "BEGIN_") == 0) depth++;
        else if (depth > 0 && w.compare(0, 3, "END") == 0) depth--;
        if (depth == 0 && w == "MODE" && cam.internal != cam.loadedInternal)
            fprintf(f, "  MODE %s\n", cam.internal ? "Cockpit" : "Extern");
        else
            fprintf(f, "%s\n", block[i].c_str());
    }
}

// The blocks kept as read. The camera and cockpit blocks say where the
// camera is: written as read while it is where the scenario put it; else
// the camera block's mode is the camera's (a block of its own when the
// scenario had none) and the VC or panel block the cockpit mode's (none for
// the generic cockpit), as the simulator writes them.
void writeKeptBlocks(FILE* f) {
    const World& w = world();
    const Camera& cam = w.camera;
    const bool modeMoved = w.cockpitMode != cam.loadedCockpitMode;
    bool haveCamera = false;
    for (const auto& block : keptBlocks()) {
        std::string head = block.empty() ? std::string() : headWord(block[0]);
        if (head == "BEGIN_CAMERA") {
            haveCamera = true;
            writeCameraBlock(f, block);
        } else if (modeMoved && (head == "BEGIN_VC" || head == "BEGIN_PANEL")) {
            continue;
        } else {
            for (const std::string& l : block) fprintf(f, "%s\n", l.c_str());
        }
        fprintf(f, "\n");
    }
    if (!haveCamera && cam.internal != cam.loadedInternal) {
        fprintf(f, "BEGIN_CAMERA\n");
        if (w.focus && vesselAlive(w.focus)) fprintf(f, "  TARGET %s\n", w.focus->name.c_str());
        fprintf(f, "  MODE %s\n  FOV 50.00\nEND_CAMERA\n\n", cam.internal ? "Cockpit" : "Extern");
    }
    if (modeMoved && w.cockpitMode == COCKPIT_VIRTUAL) fprintf(f, "BEGIN_VC\nEND_VC\n\n");
    if (modeMoved && w.cockpitMode == COCKPIT_PANELS) fprintf(f, "BEGIN_PANEL\nEND_PANEL\n\n");
}

}  // namespace

bool loadScenarioLines(const std::vector<std::string>& rawLines, const std::string& file) {
    World& w = world();
    size_t reportsBefore = w.reports.size();
    description().clear();
    keptBlocks().clear();
    environmentLines().clear();
    hudLines().clear();
    // Without a camera block the camera starts in the focus vessel's
    // cockpit; without a VC or panel block in the cockpit mode it had.
    w.camera.internal = true;
    ScenarioReader reader(rawLines, file);
    reader.readBlocks();
    reader.finish();
    w.camera.loadedInternal = w.camera.internal;
    w.camera.loadedCockpitMode = w.cockpitMode;
    return w.reports.size() == reportsBefore;
}

bool loadScenario(const std::string& path) {
    std::vector<std::string> lines;
    if (!readScenarioFile(path, lines)) {
        world().report(path, 0, "cannot read the scenario file");
        return false;
    }
    return loadScenarioLines(lines, path);
}

bool saveScenario(const std::string& path) {
    FileWrite out(path);
    FILE* f = out.file();
    if (!f) {
        world().report(path, 0, "cannot write the scenario file: " + out.error());
        return false;
    }
    World& w = world();
    if (!description().empty()) {
        fprintf(f, "BEGIN_DESC\n");
        for (const std::string& d : description()) fprintf(f, "%s\n", d.c_str());
        fprintf(f, "END_DESC\n\n");
    }
    fprintf(f, "BEGIN_ENVIRONMENT\n  System Sol\n  Date MJD %s\n", dateText(w.mjd).c_str());
    for (const std::string& l : environmentLines()) fprintf(f, "  %s\n", l.c_str());
    fprintf(f, "END_ENVIRONMENT\n\n");
    if (w.focus && vesselAlive(w.focus)) fprintf(f, "BEGIN_FOCUS\n  Ship %s\nEND_FOCUS\n\n", w.focus->name.c_str());
    fprintf(f, "BEGIN_HUD\n  TYPE %s\n", hudName(w.hudMode).c_str());
    for (const std::string& l : hudLines()) fprintf(f, "  %s\n", l.c_str());
    fprintf(f, "END_HUD\n\n");
    writeKeptBlocks(f);
    fprintf(f, "BEGIN_SHIPS\n");
    for (const auto& p : w.vessels) {
        Vessel* v = p.get();
        if (v->deleted) continue;
        if (v->name == v->className)
            fprintf(f, "%s\n", v->name.c_str());
        else
            fprintf(f, "%s:%s\n", v->name.c_str(), v->className.c_str());
        VESSEL2* cb = vesselCallbacks(v);
        ScnStream s;
        s.vessel = v;
        s.writing = true;
        if (cb) {
            StreamGuard guard(&s);
            cb->clbkSaveState(&s);
        }
        for (const std::string& l : s.out) fprintf(f, "%s\n", l.c_str());
        fprintf(f, "END\n");
    }
    fprintf(f, "END_SHIPS\n");
    if (!out.commit()) {
        world().report(path, 0, "cannot write the scenario file, the old one is kept: " + out.error());
        return false;
    }
    return true;
}

}  // namespace sim
