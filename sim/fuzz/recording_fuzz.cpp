// Fuzz target: any text as a recording's streams. Read as a position, an
// attitude and an event stream, whatever is kept is in time order and
// finite; then played: the text is a vessel's .pos, .att and .atc of a
// playback scenario, stepped for a few seconds, and the played state stays
// finite.
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/host.h"
#include "sim/recording.h"

namespace {

bool finite(const VECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void checkRead(const std::vector<std::string>& lines) {
    for (sim::StreamKind kind : {sim::StreamKind::Pos, sim::StreamKind::Att, sim::StreamKind::Events}) {
        sim::Track t;
        std::string error;
        int line = 0;
        if (!sim::readStream(kind, lines, t, error, line) && (error.empty() || line < 1)) __builtin_trap();
        for (size_t k = 0; k < t.pos.size(); k++)
            if (!finite(t.pos[k].p) || !finite(t.pos[k].v) || (k && t.pos[k].t < t.pos[k - 1].t)) __builtin_trap();
        for (size_t k = 0; k < t.att.size(); k++)
            if (!finite(t.att[k].e) || (k && t.att[k].t < t.att[k - 1].t)) __builtin_trap();
        for (size_t k = 1; k < t.events.size(); k++)
            if (t.events[k].t < t.events[k - 1].t) __builtin_trap();
    }
}

// An installation tree of its own: the recording F of the passive vessel P.
const std::string& tree() {
    static const std::string root = [] {
        char tmpl[] = "/tmp/orlaq-recording-fuzz-XXXXXX";
        if (!mkdtemp(tmpl)) __builtin_trap();
        std::string r = tmpl;
        for (const char* d : {"/Flights", "/Flights/F"})
            if (mkdir((r + d).c_str(), 0777) != 0) __builtin_trap();
        return r;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    std::vector<std::string> lines = sim::splitLines(reinterpret_cast<const char*>(data), size);
    checkRead(lines);
    const std::string& root = tree();
    for (const char* ext : {".pos", ".att", ".atc"}) {
        FILE* f = fopen((root + "/Flights/F/P" + ext).c_str(), "wb");
        if (!f) __builtin_trap();
        if (size) fwrite(data, 1, size, f);
        fclose(f);
    }
    static const std::vector<std::string> scenario = {
        "BEGIN_ENVIRONMENT",  "  System Sol",      "  Date MJD 51982.7", "  Playback F",
        "END_ENVIRONMENT",    "BEGIN_SHIPS",       "P:NoSuchClass",      "  STATUS Orbiting Earth",
        "  RPOS 6771000 0 0", "  RVEL 0 7672.6 0", "  FLIGHTDATA",       "END",
        "END_SHIPS"};
    sim::resetWorld(root);  // no module is loaded: a fresh world is cheap
    sim::loadScenarioLines(scenario, "fuzz.scn");
    for (int k = 0; k < 4; k++) {
        sim::step(1.0);
        for (const auto& v : sim::world().vessels)
            if (!v->deleted && (!finite(v->rpos) || !finite(v->rvel) || !std::isfinite(v->rot.m11))) __builtin_trap();
    }
    return 0;
}
