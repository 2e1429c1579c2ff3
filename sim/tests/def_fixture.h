// Bare vessels for the definition tests: records added to a fresh world,
// each with a plain VESSEL2 that notes the mode and dock callbacks it gets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/host.h"

namespace deftest {

class Probe : public VESSEL2 {
public:
    explicit Probe(OBJHANDLE h) : VESSEL2(h, 1) {}
    std::vector<std::string> events;
    void clbkRCSMode(int mode) override { events.push_back("rcs " + std::to_string(mode)); }
    void clbkADCtrlMode(DWORD mode) override { events.push_back("adc " + std::to_string(mode)); }
    void clbkNavMode(int mode, bool active) override {
        events.push_back("nav " + std::to_string(mode) + (active ? " on" : " off"));
    }
    void clbkDockEvent(int dock, OBJHANDLE mate) override {
        sim::Vessel* m = sim::world().fromHandle(mate);
        events.push_back("dock " + std::to_string(dock) + " " + (m ? m->name : std::string("-")));
    }
};

class Def : public ::testing::Test {
protected:
    void SetUp() override { sim::resetWorld(std::string()); }
    void TearDown() override { sim::resetWorld(std::string()); }

    // A vessel in the world; its interface is a Probe.
    sim::Vessel* add(const char* name) {
        auto rec = std::make_unique<sim::Vessel>();
        rec->name = name;
        rec->className = name;
        sim::Vessel* v = rec.get();
        sim::world().vessels.add(std::move(rec));
        v->plain = std::make_unique<Probe>(static_cast<OBJHANDLE>(v));
        return v;
    }
    static VESSEL* vi(sim::Vessel* v) { return v->iface ? v->iface : v->plain.get(); }
    static Probe* probe(sim::Vessel* v) { return static_cast<Probe*>(v->plain.get()); }

    // A mesh template in the world's store with n groups.
    static sim::Mesh* mesh(const char* name, int groups) {
        auto m = std::make_unique<sim::Mesh>();
        m->name = name;
        m->groups.resize((size_t)groups, MESHGROUP{});
        sim::Mesh* p = m.get();
        sim::world().meshes.push_back(std::move(m));
        return p;
    }
};

inline void expectNear(const VECTOR3& a, const VECTOR3& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace deftest
