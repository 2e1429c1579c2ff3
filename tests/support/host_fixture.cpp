/*
 * Drives the simulator host for a test through its single global world. SetUp and TearDown reset
 * that world, Make adds vessels to it, Run advances it, and the remaining helpers read back saved
 * lines, pixels and reports or call into a vessel's module.
 */
#include "tests/support/host_fixture.h"

#include <cmath>
#include <cstdlib>

void HostTest::SetUp() {
    const char* root = std::getenv("ORLAQ_ROOT");
    sim::resetWorld(root ? root : "");
}

void HostTest::TearDown() { sim::resetWorld(sim::world().root); }

sim::Vessel* HostTest::Make(const std::string& name, const std::string& cls, const std::vector<std::string>& lines) {
    sim::Vessel* v = sim::createVessel(name, cls, lines.empty() ? nullptr : &lines, nullptr, "test", 0);
    if (!v) return nullptr;
    if (!lines.empty()) sim::resolveScenarioLinks();
    sim::postCreate(v);
    // Looks the vessel up again after post-creation and gives null when the world no longer knows
    // it.
    v = sim::world().fromHandle(v);
    // Focus moves only when the current one names no vessel, so later vessels leave it alone.
    if (v && !sim::world().fromHandle(sim::world().focus)) sim::setFocus(v);
    return v;
}

void HostTest::Run(double seconds, double dt) {
    // Written as negations so that NaN is turned away too.
    if (!(dt > 0) || !(seconds > 0)) return;
    // Rounds to whole steps: 1 s at dt 0.3 runs 3 steps, 0.9 s in all.
    long n = std::lround(seconds / dt);
    for (long i = 0; i < n; i++) sim::step(dt);
}

std::vector<std::string> HostTest::Saved(sim::Vessel* v) { return sim::savedLines(v); }

std::string HostTest::SavedLine(sim::Vessel* v, const std::string& keyword) {
    // The keyword must end at a space or the line's end, so "FUEL" does not match "FUELCELL 1".
    for (const std::string& l : Saved(v))
        if (l.compare(0, keyword.size(), keyword) == 0 &&
            (l.size() == keyword.size() || l[keyword.size()] == ' '))
            return l;
    return std::string();
}

int HostTest::TestCommand(sim::Vessel* v, const std::string& command, const std::string& args) {
    if (!v || !v->module) {
        ADD_FAILURE() << "no vessel module to run \"" << command << "\" in";
        return kNoTestEntry;
    }
    // The module's file name without folder or extension names the entry.
    std::string base = sim::libraryFileName(v->module->name);
    // Without a separator, npos + 1 wraps to 0 and the whole name is kept.
    base = base.substr(base.find_last_of("\\/") + 1);
    base.resize(base.size() - 3);  // ".so"
    std::string symbol = base + "TestCommand";
    using Entry = int (*)(VESSEL*, const char*, const char*);
    auto entry = reinterpret_cast<Entry>(sim::moduleSymbol(v->module->name, symbol.c_str()));
    if (!entry) {
        ADD_FAILURE() << "module " << v->module->name << " exports no " << symbol;
        return kNoTestEntry;
    }
    return entry(v->iface, command.c_str(), args.c_str());
}

DWORD HostTest::AreaPixel(int area, int x, int y) {
    const sim::CockpitArea* a = sim::findArea(area);
    DWORD rgb = 0xDEADBEEF;
    if (!a || !a->painted) {
        ADD_FAILURE() << "no painted cockpit area " << area;
        return rgb;
    }
    if (!sim::surfacePixel(a->tgt, a->rect.left + x, a->rect.top + y, rgb)) {
        ADD_FAILURE() << "area " << area << ": no pixel at " << x << "," << y;
        // Restores the marker, whatever the failed read left in rgb.
        rgb = 0xDEADBEEF;
    }
    return rgb;
}

std::string HostTest::Reports() {
    std::string s;
    for (const sim::Report& r : sim::world().reports)
        s += r.file + ":" + std::to_string(r.line) + ": " + r.text + "\n";
    return s;
}
