// A vessel without a module for the flight-model, drawing and cockpit tests:
// the host state is set directly and the vessel's callbacks can be replaced.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "sim/flight/flightmodel.h"
#include "sim/host.h"

namespace flighttest {

// A VESSEL2 whose HUD, cockpit and mouse callbacks are test functions.
class TestVessel : public VESSEL2 {
public:
    explicit TestVessel(OBJHANDLE h) : VESSEL2(h, 1) {}
    std::function<void(int, const HUDPAINTSPEC*, HDC)> hud;
    std::function<bool(int)> loadVC;
    std::function<bool(int, int, SURFHANDLE)> redraw;
    std::function<bool(int, int, VECTOR3&)> mouse;
    std::function<int(char*)> directKey;
    int clbkConsumeDirectKey(char* kstate) override { return directKey ? directKey(kstate) : 0; }
    void clbkDrawHUD(int mode, const HUDPAINTSPEC* hps, HDC hDC) override {
        if (hud) hud(mode, hps, hDC);
    }
    bool clbkLoadVC(int id) override { return loadVC ? loadVC(id) : false; }
    bool clbkVCRedrawEvent(int id, int event, SURFHANDLE surf) override {
        return redraw ? redraw(id, event, surf) : false;
    }
    bool clbkVCMouseEvent(int id, int event, VECTOR3& p) override { return mouse ? mouse(id, event, p) : false; }
};

// Adds a bare vessel to the world; its interface is a TestVessel.
inline sim::Vessel* addVessel(const char* name, TestVessel** iface = nullptr) {
    auto rec = std::make_unique<sim::Vessel>();
    rec->name = name;
    rec->className = name;
    sim::Vessel* v = rec.get();
    sim::world().vessels.add(std::move(rec));
    auto tv = std::make_unique<TestVessel>(static_cast<OBJHANDLE>(v));
    if (iface) *iface = tv.get();
    v->plain = std::move(tv);
    return v;
}

inline VESSEL* vi(sim::Vessel* v) { return v->iface ? v->iface : v->plain.get(); }

// Pins the air around a vessel so that the aerodynamics see exact values.
inline void pinAir(sim::Vessel* v, double speed, double rho, double mach, double aoa, double slip) {
    sim::pin(v, sim::FlightQty::Airspeed, speed);
    sim::pin(v, sim::FlightQty::AtmDensity, rho);
    sim::pin(v, sim::FlightQty::DynPressure, 0.5 * rho * speed * speed);
    sim::pin(v, sim::FlightQty::Mach, mach);
    sim::pin(v, sim::FlightQty::AOA, aoa);
    sim::pin(v, sim::FlightQty::SlipAngle, slip);
    sim::pin(v, sim::FlightQty::AtmPressure, 0);
}

}  // namespace flighttest
