// The runner's own script commands: key presses, the focus and placing a
// vessel beside another.
#include <cctype>
#include <cstring>
#include <string>

#include "sim/host.h"
#include "tools/runner.h"

namespace orlaq {
namespace {

// Supplies three script commands that act on vessels in the simulated world. Each function first
// parses its arguments and, when check is set, returns before looking at any vessel, so a script
// can be checked before its vessels exist. Only a real run resolves names, where a deleted vessel
// counts as missing, and then changes the world. Failures return false with the reason in error.
sim::Vessel* vesselNamed(const std::string& name, std::string& error) {
    sim::Vessel* v = sim::world().find(name);
    if (!v || v->deleted) error = "no vessel named " + name;
    return v && !v->deleted ? v : nullptr;
}

// T key CODE [shift] [ctrl] [alt]
bool keyCommand(const ScriptEvent& e, bool check, std::string& error) {
    int code = -1;
    // Testing the first character for a digit refuses an empty argument and any sign, so -5 fails
    // here and 256 fails the upper bound.
    if (e.args.empty() || !isdigit((unsigned char)e.args[0][0]) || !toInt(e.args[0], code) || code > 255) {
        error = "key needs a scan code 0..255";
        return false;
    }
    sim::KeyMods mods;
    if (!toKeyMods(e.args, 1, mods.shift, mods.ctrl, mods.alt, error)) return false;
    if (check) return true;
    if (!focusOrError(error)) return false;
    // A press, then its release, as the keyboard gives them.
    sim::pressKey((DWORD)code, mods, true);
    // The focus is read again because it may be gone after the press; the release is then skipped
    // and the command still succeeds.
    if (sim::world().focus) sim::pressKey((DWORD)code, mods, false);
    return true;
}

// T focus NAME
bool focusCommand(const ScriptEvent& e, bool check, std::string& error) {
    if (e.args.size() != 1) {
        error = "focus needs one vessel name";
        return false;
    }
    if (check) return true;
    sim::Vessel* v = vesselNamed(e.args[0], error);
    if (!v) return false;
    if (!v->enableFocus) {
        error = v->name + " cannot take the focus";
        return false;
    }
    sim::setFocus(v);
    return true;
}

// T place NAME REF X Y Z
bool placeCommand(const ScriptEvent& e, bool check, std::string& error) {
    VECTOR3 local;
    if (e.args.size() != 5 || !sim::parseNumber(e.args[2], local.x) || !sim::parseNumber(e.args[3], local.y) ||
        !sim::parseNumber(e.args[4], local.z)) {
        error = "place needs NAME REF X Y Z";
        return false;
    }
    if (!sim::positionHeld(local)) {
        error = "place beyond 1e15 m of the reference vessel";
        return false;
    }
    if (check) return true;
    sim::Vessel* v = vesselNamed(e.args[0], error);
    if (!v) return false;
    sim::Vessel* ref = vesselNamed(e.args[1], error);
    if (!ref) return false;
    if (v == ref) {
        error = "a vessel cannot be placed relative to itself";
        return false;
    }
    if (!v->iface || !ref->iface) {
        error = "vessel without an interface";
        return false;
    }
    if (sim::attachedParent(v)) {
        error = v->name + " is attached to a parent and moves with it";
        return false;
    }
    VESSELSTATUS2 refStatus, status;
    memset(&refStatus, 0, sizeof refStatus);
    memset(&status, 0, sizeof status);
    // GetStatusEx reads the version to know which structure layout to fill, so it must be set
    // before the calls.
    refStatus.version = status.version = 2;
    ref->iface->GetStatusEx(&refStatus);
    // Starting from the vessel's own status keeps what is not overwritten below, such as its
    // orientation.
    v->iface->GetStatusEx(&status);
    VECTOR3 rel;
    ref->iface->Local2Rel(local, rel);
    // The offset passed its own check, but rel also includes the reference vessel's distance from
    // its body, so the sum is checked too.
    if (!sim::positionHeld(rel)) {
        error = "place beyond 1e15 m of the reference body";
        return false;
    }
    status.flag = 0;
    status.nfuel = status.nthruster = status.ndockinfo = 0;
    status.fuel = nullptr;
    status.thruster = nullptr;
    status.dockinfo = nullptr;
    // Zero means free flight, so a landed vessel is lifted off its surface state.
    status.status = 0;
    // Body, position and velocity must come from the same vessel: with 0 0 50 the placed one
    // starts 50 m along the reference's z axis, at the same velocity.
    status.rbody = refStatus.rbody;
    status.rpos = rel;
    status.rvel = refStatus.rvel;
    v->iface->DefSetStateEx(&status);
    return true;
}

// These constructors run during static initialisation, which is how the functions above become
// reachable by name.
CommandRegistrar regKey("key", keyCommand);
CommandRegistrar regFocus("focus", focusCommand);
CommandRegistrar regPlace("place", placeCommand);

}  // namespace
}  // namespace orlaq
