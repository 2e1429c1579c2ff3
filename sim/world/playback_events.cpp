// The events of a recorded vessel's stream as playback meets them.
#include <strings.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "sim/host.h"
#include "sim/recording.h"
#include "sim/world/core.h"

namespace sim {
namespace {

// The thruster groups by the names an ENG event gives them.
const struct {
    // Compared without regard to case.
    const char* name;
    THGROUP_TYPE type;
} kGroups[] = {
    {"MAIN", THGROUP_MAIN},
    {"RETRO", THGROUP_RETRO},
    {"HOVER", THGROUP_HOVER},
    {"RCS_PITCHUP", THGROUP_ATT_PITCHUP},
    {"RCS_PITCHDOWN", THGROUP_ATT_PITCHDOWN},
    {"RCS_YAWLEFT", THGROUP_ATT_YAWLEFT},
    {"RCS_YAWRIGHT", THGROUP_ATT_YAWRIGHT},
    {"RCS_BANKLEFT", THGROUP_ATT_BANKLEFT},
    {"RCS_BANKRIGHT", THGROUP_ATT_BANKRIGHT},
    {"RCS_RIGHT", THGROUP_ATT_RIGHT},
    {"RCS_LEFT", THGROUP_ATT_LEFT},
    {"RCS_UP", THGROUP_ATT_UP},
    {"RCS_DOWN", THGROUP_ATT_DOWN},
    {"RCS_FORWARD", THGROUP_ATT_FORWARD},
    {"RCS_BACK", THGROUP_ATT_BACK},
};

void setLevel(Thruster* th, double level) {
    // A level outside 0 to 1 is moved to the nearer end: 1.2 is stored as 1. Clearing stepLevel as
    // well keeps a value set there earlier from outlasting the recorded level.
    th->level = level < 0 ? 0 : (level > 1 ? 1 : level);
    th->stepLevel = 0;
}

// "id:level": an engine index or a group name. False for an entry that is
// neither.
bool engineEntry(Vessel* v, const std::string& entry) {
    size_t colon = entry.find(':');
    double level;
    if (colon == std::string::npos || !parseNumber(entry.substr(colon + 1), level)) return false;
    const std::string id = entry.substr(0, colon);
    char* end = nullptr;
    unsigned long k = strtoul(id.c_str(), &end, 10);
    // The whole id must be digits to count as an index. Signs are refused because strtoul accepts
    // "-1" and wraps it to a huge number.
    if (!id.empty() && *end == '\0' && id[0] != '-' && id[0] != '+') {
        // An index past the last thruster is well formed but has no effect, so it is not reported.
        // "3:0.5" sets thruster 3 to half.
        if (k < v->thrusters.size()) setLevel(v->thrusters[k].get(), level);
        return true;
    }
    for (const auto& g : kGroups) {
        if (strcasecmp(id.c_str(), g.name) != 0) continue;
        for (const auto& grp : v->groups)
            if (grp->type == g.type)
                for (Thruster* th : grp->thrusters) setLevel(th, level);
        // Also true when the vessel has no group of this type, as the name itself is valid.
        return true;
    }
    return false;
}

// Accepts s only if all of it is a decimal number from lo to hi: with 0 to 7, "7" passes while "8"
// and "7a" fail. A number too large for long is clamped by strtol and so falls outside the ranges
// used here. n is written even on failure.
bool whole(const std::string& s, long lo, long hi, long& n) {
    char* end = nullptr;
    n = strtol(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && n >= lo && n <= hi;
}

// ATTACH child pidx cidx [LOOSE] and DETACH pidx [vel], in the parent's stream.
bool linkEvent(Vessel* v, const std::string& tag, const std::vector<std::string>& w) {
    VESSEL* vs = v->iface;
    long p, c;
    if (tag == "DETACH") {
        double vel = 0;
        // The size tests come first, so that no word is read that is not there. The speed is
        // optional and stays 0 when left out.
        if (w.empty() || w.size() > 2 || !whole(w[0], 0, 1 << 20, p) || (w.size() == 2 && !parseNumber(w[1], vel)))
            return false;
        if (ATTACHMENTHANDLE a = vs->GetAttachmentHandle(false, (DWORD)p)) vs->DetachChild(a, vel);
        return true;
    }
    if (w.size() < 3 || w.size() > 4 || !whole(w[1], 0, 1 << 20, p) || !whole(w[2], 0, 1 << 20, c)) return false;
    Vessel* child = world().find(w[0]);
    if (!child || !child->iface) return true;  // the child is not in this scenario
    ATTACHMENTHANDLE pa = vs->GetAttachmentHandle(false, (DWORD)p);
    ATTACHMENTHANDLE ca = child->iface->GetAttachmentHandle(true, (DWORD)c);
    // An attachment point that does not exist on either side leaves the event without effect,
    // though not malformed.
    if (pa && ca) vs->AttachChild(child, pa, ca);
    return true;
}

// The host's own events; false when the tag is none of them, bad set for
// one whose data is not of its form.
bool hostEvent(Vessel* v, const RecEvent& e, bool& bad) {
    std::vector<std::string> w = splitWords(e.data);
    VESSEL* vs = v->iface;
    long n;
    bad = false;
    if (e.tag == "ENG") {
        // The entry is applied before bad is looked at, so one wrong entry does not stop those
        // after it: "0:1 foo 1:0.5" sets engines 0 and 1 and is still reported.
        for (const std::string& entry : w) bad = !engineEntry(v, entry) || bad;
    } else if (e.tag == "RCSMODE") {
        // The test sets bad and guards the call together: n has a value only when there is exactly
        // one word, and a malformed event leaves the mode as it was.
        if (!(bad = w.size() != 1 || !whole(w[0], 0, 2, n))) vs->SetAttitudeMode((int)n);
    } else if (e.tag == "ADCMODE") {
        if (!(bad = w.size() != 1 || !whole(w[0], 0, 7, n))) vs->SetADCtrlMode((DWORD)n);
    } else if (e.tag == "NAVMODE" || e.tag == "NAVMODECLR") {
        if (!(bad = w.size() != 1 || !whole(w[0], 1, 7, n)))
            e.tag == "NAVMODE" ? vs->ActivateNavmode((int)n) : vs->DeactivateNavmode((int)n);
    } else if (e.tag == "UNDOCK") {
        if (!(bad = w.size() != 1 || !whole(w[0], 0, 1 << 20, n))) vs->Undock((UINT)n);
    } else if (e.tag == "ATTACH" || e.tag == "DETACH") {
        bad = !linkEvent(v, e.tag, w);
    } else if (e.tag == "TAKEOFF" || e.tag == "LANDED") {
        // Only the flag changes here. playbackFrame plays the due events before it calls place,
        // which works out longitude, latitude and heading while the flag is set.
        v->landed = e.tag == "LANDED";
    } else {
        return false;
    }
    return true;
}

}  // namespace

void playbackEvent(Vessel* v, const RecEvent& e, const std::string& file) {
    if (!v || !v->iface) return;
    // Held over the host's events and the module's callback alike. A vessel deleted meanwhile
    // stays in the list, and playbackFrame looks it up again before placing it.
    CallbackScope scope;
    bool bad = false;
    // A tag of the host's own never reaches the module, not even when its data is malformed.
    if (hostEvent(v, e, bad)) {
        if (bad) world().report(file, e.line, "malformed event ignored: " + (e.tag + " " + e.data).substr(0, 40));
        return;
    }
    // The module gets the current time and the event's recorded time, which can differ because an
    // event waits for the first frame that reaches it.
    if (VESSEL2* cb = vesselCallbacks(v)) cb->clbkPlaybackEvent(world().simt, e.t, e.tag.c_str(), e.data.c_str());
}

}  // namespace sim
