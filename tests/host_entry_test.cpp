// The module entry as the host drives it: InitLib and InitModule on load,
// the exit function looked up on unload, the cached module version, and
// vessels whose module is missing.
#include <algorithm>

#include "tests/support/host_fixture.h"

namespace {

bool logged(const std::string& line) {
    const auto& l = sim::world().logLines;
    return std::find(l.begin(), l.end(), line) != l.end();
}

class HostEntryTest : public HostTest {};

TEST_F(HostEntryTest, LoadCallsInitLibThenInitModuleThenBuildsTheVessel) {
    sim::Vessel* v = Make("A", "Test\\EntryExit");
    ASSERT_NE(v, nullptr) << Reports();
    ASSERT_NE(v->module, nullptr);
    const sim::World& w = sim::world();
    ASSERT_EQ(w.initLibCalls.size(), 1u);
    EXPECT_EQ(w.initLibCalls[0], reinterpret_cast<HINSTANCE>(v->module));
    ASSERT_GE(w.logLines.size(), 3u);
    EXPECT_EQ(w.logLines[0], "InitModule");
    EXPECT_EQ(w.logLines[1], "ctor A");
    EXPECT_EQ(w.logLines[2], "clbkSetClassCaps A");
    EXPECT_DOUBLE_EQ(v->size, 3);  // read from the class file through its FILEHANDLE
    // A second vessel of the class loads nothing again.
    ASSERT_NE(Make("B", "Test\\EntryExit"), nullptr);
    EXPECT_EQ(w.initLibCalls.size(), 1u);
    EXPECT_EQ(std::count(w.logLines.begin(), w.logLines.end(), "InitModule"), 1);
}

TEST_F(HostEntryTest, ModuleVersionIsComputedOnceAndCached) {
    sim::Vessel* v = Make("A", "Test\\EntryExit");
    ASSERT_NE(v, nullptr) << Reports();
    typedef int (*VersionFunc)();
    auto version = reinterpret_cast<VersionFunc>(
        reinterpret_cast<void (*)()>(GetProcAddress(reinterpret_cast<HMODULE>(v->module), "GetModuleVersion")));
    ASSERT_NE(version, nullptr);
    int before = sim::world().date2IntCalls;
    EXPECT_EQ(version(), 100606);
    EXPECT_EQ(version(), 100606);
    EXPECT_EQ(sim::world().date2IntCalls, before + 1);
    typedef const char* (*DateFunc)();
    auto date = reinterpret_cast<DateFunc>(
        reinterpret_cast<void (*)()>(GetProcAddress(reinterpret_cast<HMODULE>(v->module), "ModuleDate")));
    ASSERT_NE(date, nullptr);
    EXPECT_STREQ(date(), "Dec 18 2026");
}

TEST_F(HostEntryTest, Date2IntTurnsTheInterfaceDateIntoYymmdd) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"Jun  6 2010", 100606}, {"Apr 25 2006", 60425}, {"Dec 31 2099", 991231},
                 {"Jun 6 2010", 100606},  {"June 6 2010", 0},     {"Xyz  6 2010", 0},
                 {"Jun 32 2010", 0},      {"", 0},                {"Jun  6 2010 x", 0}};
    for (const auto& c : cases) EXPECT_EQ(Date2Int(c.text), c.value) << c.text;
    EXPECT_EQ(Date2Int(nullptr), 0);
}

// Each module names a different exit function (or none); unloading calls
// the one it has, and of a module with both only ExitModule.
TEST_F(HostEntryTest, UnloadCallsTheExitFunctionTheModuleExports) {
    const struct {
        const char* cls;
        const char* exitLine;  // null: no exit function
    } cases[] = {{"Test\\EntryExit", "ExitModule"},
                 {"Test\\EntryDllExit", "opcDLLExit"},
                 {"Test\\EntryBothExits", "ExitModule"},  // and only that one
                 {"Test\\EntryNoExit", nullptr}};
    for (const auto& c : cases) {
        sim::resetWorld(sim::world().root);
        ASSERT_NE(Make("A", c.cls), nullptr) << c.cls << "\n" << Reports();
        sim::World& w = sim::world();
        size_t n = w.logLines.size();
        // resetWorld keeps nothing of the old world, so the log is read first.
        while (!w.vessels.empty()) sim::destroyVessel(w.vessels.back().get());
        sim::unloadModules();
        std::vector<std::string> tail(w.logLines.begin() + (long)n, w.logLines.end());
        ASSERT_GE(tail.size(), 2u) << c.cls;
        EXPECT_EQ(tail[0], "ovcExit") << c.cls;
        EXPECT_EQ(tail[1], "dtor") << c.cls;
        if (c.exitLine) {
            ASSERT_EQ(tail.size(), 3u) << c.cls;
            EXPECT_EQ(tail[2], c.exitLine) << c.cls;
        } else {
            EXPECT_EQ(tail.size(), 2u) << c.cls;
        }
        EXPECT_TRUE(w.modules.empty());
    }
}

TEST_F(HostEntryTest, OvcExitAcceptsANullInterface) {
    sim::Vessel* v = Make("A", "Test\\EntryExit");
    ASSERT_NE(v, nullptr) << Reports();
    ASSERT_NE(v->module->ovcExit, nullptr);
    v->module->ovcExit(nullptr);
    EXPECT_TRUE(logged("ovcExit null"));
    EXPECT_FALSE(logged("dtor"));
    EXPECT_EQ(oapiGetVesselInterface(v), v->iface);  // the vessel is untouched
}

TEST_F(HostEntryTest, MissingModuleGivesAPlainVesselAndMissingClassNone) {
    sim::Vessel* v = Make("M", "Test\\Missing");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->module, nullptr);
    ASSERT_NE(v->iface, nullptr);
    EXPECT_DOUBLE_EQ(v->emptyMass, 500);
    ASSERT_FALSE(sim::world().reports.empty());
    EXPECT_NE(sim::world().reports.back().text.find("Could not load vessel module"), std::string::npos);

    size_t before = sim::world().reports.size();
    EXPECT_EQ(Make("N", "Test\\NoSuchClass"), nullptr);
    EXPECT_GT(sim::world().reports.size(), before);
    EXPECT_EQ(oapiGetVesselByName(const_cast<char*>("N")), nullptr);

    // Keys are case-insensitive, ';' starts a comment.
    sim::Vessel* p = Make("P", "test\\plain");
    ASSERT_NE(p, nullptr) << Reports();
    EXPECT_DOUBLE_EQ(p->size, 2.5);
    EXPECT_DOUBLE_EQ(p->emptyMass, 1200);
}

TEST_F(HostEntryTest, LibraryLoadedByHostPathMapsDllToSharedObject) {
    HMODULE h = LoadLibraryA("Modules\\Test\\EntryNoExit.dll");
    ASSERT_NE(h, nullptr) << Reports();
    EXPECT_NE(GetProcAddress(h, "ovcInit"), nullptr);
    EXPECT_EQ(GetProcAddress(h, "ExitModule"), nullptr);
    EXPECT_EQ(LoadLibraryA("modules\\test\\ENTRYNOEXIT"), h);  // the same file, counted twice
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_NE(GetProcAddress(h, "ovcInit"), nullptr);
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_EQ(GetProcAddress(h, "ovcInit"), nullptr);  // closed: the handle answers nothing
    EXPECT_FALSE(FreeLibrary(h));
    EXPECT_EQ(LoadLibraryA("Modules\\Test\\NoSuch.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA("..\\..\\etc\\passwd"), nullptr);
}

TEST_F(HostEntryTest, VesselDeletingItselfInItsStepIsDestroyedAfterTheStep) {
    ASSERT_NE(Make("Keeper", "Test\\EntryExit"), nullptr);
    sim::Vessel* d = Make("Doomed", "Test\\EntryExit");
    ASSERT_NE(d, nullptr);
    OBJHANDLE h = d;
    sim::step(0.1);
    EXPECT_TRUE(logged("deleted itself "));
    EXPECT_EQ(oapiGetVesselByName(const_cast<char*>("Doomed")), nullptr);
    EXPECT_FALSE(oapiIsVessel(h));
    EXPECT_EQ(oapiGetVesselInterface(h), nullptr);
    EXPECT_EQ(oapiGetVesselCount(), 1u);
    EXPECT_EQ(sim::world().vessels.size(), 1u);
    EXPECT_TRUE(logged("dtor"));
    sim::step(0.1);  // and the next step runs without it
}

}  // namespace
