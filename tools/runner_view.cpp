// The runner's views of a vessel:
//
//   T view NAME [VESSEL] [AZIMUTH ELEVATION [DISTANCE]]
//   T view NAME [VESSEL] cockpit [AZIMUTH ELEVATION [FOV]]
//
// write NAME-view.png into --out. From outside: VESSEL (the focus vessel by
// default) and what stands near it, seen from AZIMUTH degrees around it (0
// in front of the nose, 90 on its right) and ELEVATION degrees above,
// DISTANCE metres away (by default far enough to take in the whole vessel).
// From the cockpit: the vessel's meshes shown in cockpit view, from its
// cockpit camera turned AZIMUTH degrees right and ELEVATION degrees up from
// the camera's default direction (default 0 0), FOV degrees high (10 to 90,
// default 60), with the cockpit textures as the vessel last painted them.
#include <string>
#include <vector>

#include "sim/host.h"
#include "tools/runner.h"
#include "tools/view.h"

namespace orlaq {
namespace {

bool allNumbers(const std::vector<std::string>& words, size_t from) {
    for (size_t i = from; i < words.size(); i++) {
        double d;
        if (!sim::parseNumber(words[i], d)) return false;
    }
    return true;
}

bool viewCommand(const ScriptEvent& e, bool check, std::string& error) {
    const std::vector<std::string>& a = e.args;
    const char* usage =
        "view needs NAME [VESSEL] [AZIMUTH ELEVATION [DISTANCE]] or NAME [VESSEL] cockpit [AZIMUTH ELEVATION [FOV]], "
        "NAME of letters, digits, '-', '_' or '.'";
    if (a.empty() || a.size() > 6 || !goodOutputName(a[0])) {
        error = usage;
        return false;
    }
    ViewSettings s;
    bool named = false;
    size_t n = 1;  // the first angle's word
    if (a.size() >= 3 && a[2] == "cockpit") {
        s.cockpit = named = true;
        n = 3;
    } else if (a.size() >= 2 && a[1] == "cockpit") {
        s.cockpit = true;
        n = 2;
    }
    if (s.cockpit) {
        s.azimuth = s.elevation = 0;
        if ((a.size() != n && a.size() != n + 2 && a.size() != n + 3) || !allNumbers(a, n)) {
            error = usage;
            return false;
        }
    } else {
        // A vessel name comes second when the count says so (2 or 5 words),
        // or with 4 words when the second word names a vessel or is no number.
        named = a.size() == 2 || a.size() == 5;
        if (a.size() == 4) named = (!check && sim::world().find(a[1])) || !allNumbers(a, 1);
        if (a.size() > 5 || !allNumbers(a, named ? 2 : 1)) {
            error = usage;
            return false;
        }
        n = named ? 2 : 1;
    }
    if (a.size() > n) {
        sim::parseNumber(a[n], s.azimuth);
        sim::parseNumber(a[n + 1], s.elevation);
        if (a.size() > n + 2) sim::parseNumber(a[n + 2], s.cockpit ? s.fieldOfView : s.distance);
    }
    if (s.cockpit && !(s.fieldOfView >= 10 && s.fieldOfView <= 90)) {
        error = "view field of view must be 10 to 90 degrees";
        return false;
    }
    if (s.distance < 0) {
        error = "view distance must not be negative";
        return false;
    }
    if (check) return true;
    sim::Vessel* v = named ? sim::world().find(a[1]) : sim::world().focus;
    if (!v) {
        error = named ? "no vessel " + a[1] : "no vessel has the focus";
        return false;
    }
    // The cockpit as the pilot would see it now, painted first when nobody
    // looked at it since.
    if (s.cockpit && v == sim::world().focus) lookIntoCockpit();
    std::string file = runContext().outDir + "/" + a[0] + "-view.png";
    if (!renderView(v, s, file, error)) {
        error = "view of " + v->name + ": " + error;
        return false;
    }
    notePicture(file);
    return true;
}

CommandRegistrar reg("view", viewCommand);

}  // namespace
}  // namespace orlaq
