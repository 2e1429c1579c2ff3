// A fresh stand-in world with helpers for making Dovranes and looking at the
// module's side of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dovrane/Dovrane.h"
#include "dovrane/DovraneCockpitAreas.h"
#include "sim/host.h"
#include "spaceplane/TestCommands.h"
#include "tests/support/host_fixture.h"

class DovraneTest : public HostTest {
protected:
    // A Dovrane made as the host makes one from a scenario block, with
    // clbkPostCreation run. Without lines it keeps its default crew and
    // stands landed.
    sim::Vessel* MakeDovrane(const std::string& name, const std::vector<std::string>& lines = {}) {
        sim::Vessel* v = Make(name, "Dovrane", lines);
        EXPECT_NE(v, nullptr) << "no Dovrane " << name << "\n" << Reports();
        return v;
    }
    // One in flight at the given height above the surface (m), moving
    // forward at the given speed (m/s) and down at the given rate (m/s),
    // level; the extra lines follow.
    sim::Vessel* MakeFlying(const std::string& name, double height, double speed, double sink = 0,
                            const std::vector<std::string>& more = {}) {
        // speed and sink through the air, which turns with the Earth
        VECTOR3 air = sim::surfaceVelocity(sim::earthBody(), sim::world().mjd, _V(sim::kEarthRadius + height, 0, 0));
        std::vector<std::string> lines = {
            "STATUS Orbiting Earth",
            "RPOS " + std::to_string(sim::kEarthRadius + height) + " 0 0",
            "RVEL " + std::to_string(air.x - sink) + " " + std::to_string(air.y) + " " + std::to_string(air.z + speed),
            "AROT 0 0 90",
        };
        lines.insert(lines.end(), more.begin(), more.end());
        return MakeDovrane(name, lines);
    }

    // The module's object behind a host vessel (for the host's own vessel
    // calls), and its subsystems, reached through their virtual accessors.
    static Dovrane* D(sim::Vessel* v) { return static_cast<Dovrane*>(v->iface); }
    static DovraneSubsystems* S(sim::Vessel* v) { return D(v); }

    static double Anim(sim::Vessel* v, UINT id) { return v->animations.at(id)->state; }

    // Holds the vessel on the ground or in the air.
    static void OnGround(sim::Vessel* v, bool ground) { sim::pin(v, sim::FlightQty::GroundContact, ground ? 1 : 0); }

    static std::string DebugLine() { return sim::world().debugString; }

    // A mouse event on a cockpit area of the vessel, as the host sends it:
    // its virtual cockpit is brought up first (left seat) when another one
    // is shown; y is the relative coordinate a quadrilateral reports from
    // corner 1 towards corner 3. Gives what the vessel returned.
    static bool Click(sim::Vessel* v, int area, int event = PANEL_MOUSE_LBDOWN, double y = 0) {
        if (sim::cockpit().vessel != v || sim::cockpit().mode != COCKPIT_VIRTUAL) {
            EXPECT_TRUE(sim::loadCockpit(v, COCKPIT_VIRTUAL, 0));
        }
        return sim::cockpitMouse(area, event, _V(0, y, 0));
    }

    // The value text of the saved line with this keyword, or "<none>".
    std::string Value(sim::Vessel* v, const std::string& key) {
        for (const std::string& l : Saved(v))
            if (l.compare(0, key.size() + 1, key + " ") == 0) return l.substr(key.size() + 1);
        return "<none>";
    }
};
