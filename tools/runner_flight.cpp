// Script commands that fly the focus vessel with the host's own controls:
// held keys, throttles, the stick and the navigation modes; and a save of
// the whole scenario in the middle of a run.
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "sim/flight/pilot.h"
#include "tools/runner.h"

namespace orlaq {
namespace {

VESSEL* focusVessel(std::string& error) {
    sim::Vessel* v = focusOrError(error);
    if (v && !v->iface) error = "no vessel has the focus";
    return v ? v->iface : nullptr;
}

// A number within lo..hi.
bool inRange(const std::string& s, double lo, double hi, double& d) {
    return sim::parseNumber(s, d) && d >= lo && d <= hi;
}

// T hold CODE SECONDS [shift] [ctrl] [alt]
bool holdCommand(const ScriptEvent& e, bool check, std::string& error) {
    int code = -1;
    double seconds = 0;
    if (e.args.size() < 2 || !toInt(e.args[0], code) || code < 0 || code > 255 ||
        !inRange(e.args[1], 0, 1e9, seconds) || !(seconds > 0)) {
        error = "hold needs a scan code 0..255 and the seconds to hold it (more than 0)";
        return false;
    }
    sim::KeyMods mods;
    if (!toKeyMods(e.args, 2, mods.shift, mods.ctrl, mods.alt, error)) return false;
    if (check) return true;
    if (!focusVessel(error)) return false;
    sim::holdKey((DWORD)code, seconds, mods);
    return true;
}

// Whether a thruster of the group can push: thrust at full level, and a
// tank with propellant to feed it.
bool groupCanPush(VESSEL* vs, THGROUP_TYPE group) {
    for (DWORD i = 0, n = vs->GetGroupThrusterCount(group); i < n; i++) {
        THRUSTER_HANDLE th = vs->GetGroupThruster(group, i);
        PROPELLANT_HANDLE tank = th ? vs->GetThrusterResource(th) : nullptr;
        if (th && vs->GetThrusterMax0(th) > 0 && tank && vs->GetPropellantMass(tank) > 0) return true;
    }
    return false;
}

// T throttle main|retro|hover LEVEL
bool throttleCommand(const ScriptEvent& e, bool check, std::string& error) {
    static const struct {
        const char* name;
        THGROUP_TYPE group;
    } groups[] = {{"main", THGROUP_MAIN}, {"retro", THGROUP_RETRO}, {"hover", THGROUP_HOVER}};
    double level = 0;
    const THGROUP_TYPE* group = nullptr;
    if (e.args.size() == 2)
        for (const auto& g : groups)
            if (!strcasecmp(e.args[0].c_str(), g.name)) group = &g.group;
    if (!group || !inRange(e.args[1], 0, 1, level)) {
        error = "throttle needs main, retro or hover and a level 0..1";
        return false;
    }
    if (check) return true;
    VESSEL* vs = focusVessel(error);
    if (!vs) return false;
    if (!vs->GetThrusterGroupHandle(*group)) {
        error = std::string(vs->GetName()) + " has no " + e.args[0] + " thruster group";
        return false;
    }
    vs->SetThrusterGroupLevel(*group, level);
    // The level is set as the host takes it, but nothing will push: the
    // Skivra's engine selector at off leaves only an idle thruster there.
    const RunContext& run = runContext();
    if (level > 0 && !groupCanPush(vs, *group) && run.out) {
        char line[160];
        snprintf(line, sizeof line, "%.3f: throttle %s: %.64s's %s group has no thrust available\n",
                 sim::world().simt, e.args[0].c_str(), vs->GetName(), e.args[0].c_str());
        *run.out << line;
    }
    return true;
}

// T stick PITCH YAW BANK
bool stickCommand(const ScriptEvent& e, bool check, std::string& error) {
    double a[3];
    if (e.args.size() != 3 || !inRange(e.args[0], -1, 1, a[0]) || !inRange(e.args[1], -1, 1, a[1]) ||
        !inRange(e.args[2], -1, 1, a[2])) {
        error = "stick needs PITCH YAW BANK, each -1..1";
        return false;
    }
    if (check) return true;
    sim::setStick(a[0], a[1], a[2]);
    return true;
}

// T navmode NAME on|off
bool navmodeCommand(const ScriptEvent& e, bool check, std::string& error) {
    int mode = e.args.size() == 2 ? sim::navmodeByName(e.args[0]) : 0;
    bool on = e.args.size() == 2 && !strcasecmp(e.args[1].c_str(), "on");
    bool off = e.args.size() == 2 && !strcasecmp(e.args[1].c_str(), "off");
    if (!mode || (!on && !off)) {
        error = "navmode needs killrot, hlevel, prograde, retrograde, normal, antinormal or holdalt, and on or off";
        return false;
    }
    if (check) return true;
    VESSEL* vs = focusVessel(error);
    if (!vs) return false;
    if (on)
        vs->ActivateNavmode(mode);
    else
        vs->DeactivateNavmode(mode);
    return true;
}

// T save FILE
bool saveCommand(const ScriptEvent& e, bool check, std::string& error) {
    if (e.args.size() != 1) {
        error = "save needs one file name";
        return false;
    }
    if (check) return true;
    if (!sim::saveScenario(e.args[0])) {
        error = "cannot write the scenario " + e.args[0];
        return false;
    }
    noteOutput("scenario", e.args[0]);
    return true;
}

CommandRegistrar regHold("hold", holdCommand);
CommandRegistrar regThrottle("throttle", throttleCommand);
CommandRegistrar regStick("stick", stickCommand);
CommandRegistrar regNavmode("navmode", navmodeCommand);
CommandRegistrar regSave("save", saveCommand);

}  // namespace
}  // namespace orlaq
