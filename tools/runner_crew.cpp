// Runner command for the crew add-on stand-in: activates an action area of
// a vessel as a member on EVA would.
//
//   T action NAME ID   area ID declared by vessel NAME
//
// A member on EVA can do the same from the keyboard: give the figure the
// focus, walk it into the area (numpad 8/2/4/6/9/3) and press A (key 30).
#include <cstdlib>
#include <string>

#include "sim/host.h"
#include "tools/runner.h"

namespace orlaq {
namespace {

typedef int (*ActivateAreaFunc)(OBJHANDLE owner, int id);

CommandRegistrar action("action", [](const ScriptEvent& e, bool check, std::string& error) {
    int id = 0;
    if (e.args.size() != 2 || !toInt(e.args[1], id)) {
        error = "action needs a vessel name and an area id";
        return false;
    }
    if (check) return true;
    sim::Vessel* v = sim::world().find(e.args[0]);
    if (!v) {
        error = "action: no vessel named " + e.args[0];
        return false;
    }
    HMODULE addOn = LoadLibraryA("Modules\\Ummu.dll");
    FARPROC f = addOn ? GetProcAddress(addOn, "UMmuActivateArea") : nullptr;
    if (!f) {
        error = "action: the crew add-on is not installed";
        return false;
    }
    if (!reinterpret_cast<ActivateAreaFunc>(reinterpret_cast<void (*)()>(f))(static_cast<OBJHANDLE>(v), id)) {
        error = "action: vessel " + e.args[0] + " declared no area " + e.args[1];
        return false;
    }
    return true;
});

}  // namespace
}  // namespace orlaq
