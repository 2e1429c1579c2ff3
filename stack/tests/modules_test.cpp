// The three modules' exports, and the bundled launch-stack scenario.
#include <dlfcn.h>

#include <fstream>

#include "stack_fixture.h"
#include "tests/support/temp_folder.h"

using namespace stacktest;

namespace {

using StackModuleTest = StackTest;

// Loads each module through the simulator, then looks its exports up by name with dlsym, so a
// symbol that is absent shows as a null pointer instead of a link error.
TEST_F(StackModuleTest, VersionAndBuildDateExports) {
    struct Row {
        const char* module;
        int version;             // interface date as yymmdd
        const char* moduleDate;  // null: not exported
    };
    // The version is a plain integer, so a year below 10 loses its leading zero: 060425 is written
    // 60425, since a leading 0 would make the literal octal.
    const Row rows[] = {
        {"Tarsel", 100606, "Jul 12 2010"},
        {"Pelmora", 100606, "Jul 12 2010"},
        {"Quorvane", 60425, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.module);
        std::string error;
        sim::Module* m = sim::loadModule(r.module, error);
        // Fatal on purpose: the handle is dereferenced below, so a failed load ends the whole test
        // and the remaining rows are not tried.
        ASSERT_TRUE(m && m->dl) << error;
        auto version = reinterpret_cast<int (*)()>(dlsym(m->dl, "GetModuleVersion"));
        ASSERT_TRUE(version);
        EXPECT_EQ(version(), r.version);
        EXPECT_EQ(version(), r.version) << "cached value";
        auto date = reinterpret_cast<const char* (*)()>(dlsym(m->dl, "ModuleDate"));
        if (r.moduleDate) {
            ASSERT_TRUE(date);
            EXPECT_STREQ(date(), r.moduleDate);
        } else {
            EXPECT_FALSE(date);
        }
        // Both pointers must be set before the call through ovcExit on the next line.
        ASSERT_TRUE(m->ovcInit && m->ovcExit);
        m->ovcExit(nullptr);  // ignored
    }
}

TEST_F(StackModuleTest, BundledScenarioLoadsTheStackAndSavesItBack) {
    const std::string root = std::getenv("ORLAQ_ROOT");
    ASSERT_TRUE(sim::loadScenario(root + "/Scenarios/Orlaq/LaunchStack.scn")) << Reports();
    const struct {
        const char* name;
        const char* cls;
    } expected[] = {{"TS-01", "Tarsel"}, {"PM-01", "Pelmora"}, {"QV-01", "Quorvane"}};
    ASSERT_EQ(sim::world().vessels.size(), 3u);
    for (const auto& e : expected) {
        sim::Vessel* v = sim::world().find(e.name);
        ASSERT_TRUE(v) << e.name;
        EXPECT_EQ(v->className, e.cls);
        EXPECT_TRUE(v->iface && v->module) << e.name;
        EXPECT_FALSE(v->landed);
        double r = length(v->rpos);
        EXPECT_NEAR(r - sim::kEarthRadius, 300e3, 1e3) << e.name;
        // Speed of a circular orbit, sqrt(GM / r), taken at each vessel's own measured radius, so
        // the height tolerance above does not widen this one. Only the magnitude is compared, not
        // the direction.
        EXPECT_NEAR(length(v->rvel), std::sqrt(sim::kEarthGM / r), 1.0) << e.name;
    }
    EXPECT_EQ(sim::world().focus, sim::world().find("PM-01"));
    const double apart = dist(sim::world().find("TS-01")->rpos, sim::world().find("QV-01")->rpos);
    EXPECT_GT(apart, 100);
    EXPECT_LT(apart, 2000);
    // No step has run since loading, so this is the state as read. Comparing the whole vector also
    // demands exactly one such line.
    EXPECT_EQ(LinesWith(sim::savedLines(sim::world().find("PM-01")), "SHELLS"),
              std::vector<std::string>{"SHELLS 0 0.0000"});

    // Saved and read again, every vessel writes the same lines.
    std::vector<std::vector<std::string>> before;
    // Taken as text before the world is reset, in the order of the expected rows, so that
    // before[i] belongs to expected[i] below.
    for (const auto& e : expected) before.push_back(sim::savedLines(sim::world().find(e.name)));
    TempFolder tmp("orlaq-stack");
    const std::string saved = tmp.file("saved.scn");
    ASSERT_TRUE(sim::saveScenario(saved));
    sim::resetWorld(root);
    ASSERT_TRUE(sim::loadScenario(saved)) << Reports();
    for (size_t i = 0; i < 3; ++i) {
        sim::Vessel* v = sim::world().find(expected[i].name);
        ASSERT_TRUE(v) << expected[i].name;
        // The vectors compare element by element, so the order of the lines counts as well as
        // their text.
        EXPECT_EQ(sim::savedLines(v), before[i]) << expected[i].name;
    }
}

}  // namespace
