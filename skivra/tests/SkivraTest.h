// A fresh stand-in world with helpers for making Skivras and looking at the
// module's side of them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/host.h"
#include "skivra/Skivra.h"
#include "tests/support/HostTest.h"

class SkivraTest : public HostTest {
protected:
    // A Skivra made as the host makes one from a scenario block; with
    // post, clbkPostCreation has run as well.
    sim::Vessel* Make(const std::string& name, const std::vector<std::string>& lines = {}, bool post = true) {
        sim::Vessel* v = sim::createVessel(name, "Skivra", lines.empty() ? nullptr : &lines, nullptr);
        EXPECT_NE(v, nullptr) << "no Skivra " << name;
        if (v && post) sim::postCreate(v);
        return v;
    }

    // The module's object behind a host vessel.
    static Skivra* S(sim::Vessel* v) { return static_cast<Skivra*>(v->iface); }
    static VESSEL2* V2(sim::Vessel* v) { return static_cast<VESSEL2*>(v->iface); }

    static double Anim(sim::Vessel* v, UINT id) { return v->animations.at(id)->state; }

    // Holds the vessel on the ground or in the air.
    static void OnGround(sim::Vessel* v, bool ground) { sim::pin(v, sim::FlightQty::GroundContact, ground ? 1 : 0); }

    static void Run(double seconds, double dt) {
        int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; i++) sim::step(dt);
    }

    // The value text of a saved line with this keyword, or "<none>".
    static std::string Saved(sim::Vessel* v, const std::string& key) {
        for (const std::string& l : sim::savedLines(v))
            if (l.compare(0, key.size() + 1, key + " ") == 0) return l.substr(key.size() + 1);
        return "<none>";
    }
};
