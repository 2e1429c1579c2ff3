// Runner command for the vessel requests that have no key or cockpit click
// yet (EVA of the selected member, crew and cargo selection, grapple,
// release, the add-crew dialog): they go through the module's test entry,
// <Module>TestCommand, by name.
//
//   T request NAME COMMAND [ARGS]   e.g. "12 request SK-01 eva-selected-crew"
#include <string>

#include "sim/host.h"
#include "tools/runner.h"

namespace orlaq {
namespace {

typedef int (*TestEntry)(VESSEL* v, const char* command, const char* args);
const int kUnknownCommand = -1;

CommandRegistrar request("request", [](const ScriptEvent& e, bool check, std::string& error) {
    if (e.args.size() < 2) {
        error = "request needs a vessel name and a command";
        return false;
    }
    if (check) return true;
    sim::Vessel* v = sim::world().find(e.args[0]);
    if (!v || !v->module || !v->iface) {
        error = "request: no vessel named " + e.args[0];
        return false;
    }
    std::string base = sim::libraryFileName(v->module->name);
    base = base.substr(base.find_last_of("\\/") + 1);
    if (base.size() > 3) base.resize(base.size() - 3);  // ".so"
    std::string symbol = base + "TestCommand";
    auto entry = reinterpret_cast<TestEntry>(sim::moduleSymbol(v->module->name, symbol.c_str()));
    if (!entry) {
        error = "request: vessel " + e.args[0] + " takes no requests";
        return false;
    }
    std::string args;
    for (size_t i = 2; i < e.args.size(); i++) args += (i > 2 ? " " : "") + e.args[i];
    if (entry(v->iface, e.args[1].c_str(), args.c_str()) == kUnknownCommand) {
        error = "request: vessel " + e.args[0] + " has no request " + e.args[1];
        return false;
    }
    return true;
});

}  // namespace
}  // namespace orlaq
