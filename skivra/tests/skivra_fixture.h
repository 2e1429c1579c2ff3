// A fresh stand-in world with helpers for making Skivras and looking at the
// module's side of them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/host.h"
#include "skivra/Skivra.h"
#include "spaceplane/TestCommands.h"
#include "tests/support/host_fixture.h"

class SkivraTest : public HostTest {
protected:
    // A Skivra made as the host makes one from a scenario block, with
    // clbkPostCreation run.
    sim::Vessel* MakeSkivra(const std::string& name, const std::vector<std::string>& lines = {}) {
        sim::Vessel* v = Make(name, "Skivra", lines);
        EXPECT_NE(v, nullptr) << "no Skivra " << name << "\n" << Reports();
        return v;
    }
    // One the host has defined but not yet brought into line.
    sim::Vessel* MakeBeforePostCreation(const std::string& name) {
        sim::Vessel* v = sim::createVessel(name, "Skivra", nullptr, nullptr);
        EXPECT_NE(v, nullptr) << "no Skivra " << name << "\n" << Reports();
        return v;
    }

    // A Skivra in free flight at 300 km along +z (the default crew aboard
    // unless the lines bring their own).
    sim::Vessel* InOrbit(const std::string& name, const std::vector<std::string>& lines = {}) {
        sim::Vessel* v = MakeSkivra(name, lines);
        if (!v) return nullptr;
        v->landed = false;
        v->rpos = _V(6671010, 0, 0);
        v->rvel = _V(0, 0, 7729.89);
        OnGround(v, false);
        return v;
    }

    // The module's object behind a host vessel.
    static Skivra* S(sim::Vessel* v) { return static_cast<Skivra*>(v->iface); }
    static VESSEL2* V2(sim::Vessel* v) { return static_cast<VESSEL2*>(v->iface); }

    static double Anim(sim::Vessel* v, UINT id) { return v->animations.at(id)->state; }

    // Holds the vessel on the ground or in the air.
    static void OnGround(sim::Vessel* v, bool ground) { sim::pin(v, sim::FlightQty::GroundContact, ground ? 1 : 0); }

    // The vessel's virtual cockpit at a position, loaded as the host loads
    // it when the pilot looks out of that seat.
    static bool LoadVC(sim::Vessel* v, int position = 0) { return sim::loadCockpit(v, COCKPIT_VIRTUAL, position); }
    // A mouse event on a cockpit area of the vessel, as the host delivers it
    // (the pilot position is loaded first when the vessel's cockpit is not
    // the one up). Gives what the vessel's handler returned.
    static bool Click(sim::Vessel* v, int area, int event = PANEL_MOUSE_LBDOWN, VECTOR3 p = {0, 0, 0}) {
        const sim::Cockpit& c = sim::cockpit();
        if (c.vessel != v || c.mode != COCKPIT_VIRTUAL) {
            EXPECT_TRUE(LoadVC(v));
        }
        return sim::cockpitMouse(area, event, p);
    }

    // The value text of the saved line with this keyword, or "<none>".
    std::string Value(sim::Vessel* v, const std::string& key) {
        for (const std::string& l : Saved(v))
            if (l.compare(0, key.size() + 1, key + " ") == 0) return l.substr(key.size() + 1);
        return "<none>";
    }
};
