// VESSEL propellant resources: their masses, efficiency and the default
// resource.
#include <algorithm>
#include <memory>
#include <string>

#include "sim/world/vessel_def_internal.h"

using namespace sim::def;

// ===================================================================================
// Propellant

PROPELLANT_HANDLE VESSEL::CreatePropellantResource(double maxmass, double mass, double efficiency) const {
    // A negative mass asks for a full tank. With maxmass 500, a mass of -1 gives 500, 800 is cut
    // to 500 and 200 stays 200.
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return nullptr;
    auto p = std::make_unique<sim::Propellant>();
    // Written as a test for greater than zero so that a NaN capacity also ends up as 0.
    p->maxMass = maxmass > 0 ? maxmass : 0;
    p->mass = mass < 0 ? p->maxMass : std::min(mass, p->maxMass);
    p->efficiency = efficiency;
    v->tanks.push_back(std::move(p));
    // The handle is the address of the tank object, which the unique_ptr in the list owns. It
    // therefore stays valid when the vector grows or other tanks are erased. The first tank made
    // becomes the default one.
    sim::Propellant* h = v->tanks.back().get();
    if (!v->defaultTank) v->defaultTank = h;
    v->log("CreatePropellantResource", [&] { return list({num(maxmass), num(mass), num(efficiency)}); });
    return h;
}

void VESSEL::DelPropellantResource(PROPELLANT_HANDLE& ph) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    int i = indexOf(v->tanks, ph);
    if (i < 0) return;
    sim::Propellant* p = v->tanks[i].get();
    // Thrusters hold plain pointers to their tank, so they must be disconnected before the erase
    // below frees it.
    for (auto& t : v->thrusters)
        if (t->tank == p) t->tank = nullptr;
    v->tanks.erase(v->tanks.begin() + i);
    // The tank is gone by now and p serves only as an address to compare. The first remaining tank
    // takes over as default, or none if the list is empty.
    if (v->defaultTank == p) v->defaultTank = v->tanks.empty() ? nullptr : v->tanks[0].get();
    v->log("DelPropellantResource", [&] { return std::to_string(i); });
    ph = nullptr;
}

void VESSEL::ClearPropellantResources() const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    // Same order as for a single tank: the pointers in the thrusters go first, then the tanks they
    // point to.
    for (auto& t : v->thrusters) t->tank = nullptr;
    v->tanks.clear();
    v->defaultTank = nullptr;
    v->log("ClearPropellantResources");
}

void VESSEL::SetDefaultPropellantResource(PROPELLANT_HANDLE ph) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return;
    // An unknown handle leaves the present default in place.
    int i = indexOf(v->tanks, ph);
    if (i < 0) return;
    v->defaultTank = v->tanks[i].get();
    v->log("SetDefaultPropellantResource", [&] { return std::to_string(i); });
}

DWORD VESSEL::GetPropellantCount() const {
    sim::Vessel* v = sim::selfOf(this);
    return v ? (UINT)v->tanks.size() : 0;
}

PROPELLANT_HANDLE VESSEL::GetPropellantHandleByIndex(DWORD idx) const {
    sim::Vessel* v = sim::selfOf(this);
    return v && idx < v->tanks.size() ? v->tanks[idx].get() : nullptr;
}

double VESSEL::GetPropellantMaxMass(PROPELLANT_HANDLE ph) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Propellant* p = v ? find(v->tanks, ph) : nullptr;
    return p ? p->maxMass : 0;
}

void VESSEL::SetPropellantMaxMass(PROPELLANT_HANDLE ph, double maxmass) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Propellant* p = v ? find(v->tanks, ph) : nullptr;
    if (!p) return;
    p->maxMass = maxmass > 0 ? maxmass : 0;
    // Shrinking a tank discards what no longer fits: 300 in a tank cut to 200 leaves 200.
    // Enlarging it adds nothing.
    p->mass = std::min(p->mass, p->maxMass);
    v->log("SetPropellantMaxMass", [&] { return list({std::to_string(indexOf(v->tanks, p)), num(maxmass)}); });
}

double VESSEL::GetPropellantMass(PROPELLANT_HANDLE ph) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Propellant* p = v ? find(v->tanks, ph) : nullptr;
    return p ? p->mass : 0;
}

void VESSEL::SetPropellantMass(PROPELLANT_HANDLE ph, double mass) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Propellant* p = v ? find(v->tanks, ph) : nullptr;
    if (!p) return;
    // Keeps the mass between 0 and maxMass. Unlike in CreatePropellantResource, a negative mass
    // here means empty, not full.
    p->mass = mass > 0 ? std::min(mass, p->maxMass) : 0;
    // Logs the mass asked for, which can differ from the one stored.
    v->log("SetPropellantMass", [&] { return list({std::to_string(indexOf(v->tanks, p)), num(mass)}); });
}

double VESSEL::GetPropellantEfficiency(PROPELLANT_HANDLE ph) const {
    sim::Vessel* v = sim::selfOf(this);
    sim::Propellant* p = v ? find(v->tanks, ph) : nullptr;
    return p ? p->efficiency : 0;
}

double VESSEL::GetTotalPropellantMass() const {
    sim::Vessel* v = sim::selfOf(this);
    double m = 0;
    if (v)
        for (auto& p : v->tanks) m += p->mass;
    return m;
}

