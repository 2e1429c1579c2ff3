// Airfoils, control surfaces, drag elements and the forces of one step:
// thrust (propulsion.cpp), aerodynamic lift, drag and moments, the forces
// modules add and ground friction, summed in the vessel frame; and the
// rotational drag of the air.
#include <algorithm>
#include <cmath>

#include "sim/flight/flightmodel.h"
#include "sim/host.h"

namespace sim {

namespace {

// Dynamic viscosity of air the host uses for Reynolds numbers (Pa s).
const double kAirViscosity = 1.7894e-5;

Vessel* self(const VESSEL* vs) { return vs ? world().fromHandle(vs->GetHandle()) : nullptr; }

template <class T>
bool eraseHandle(std::vector<std::unique_ptr<T>>& list, const void* h) {
    auto it = std::find_if(list.begin(), list.end(), [h](const std::unique_ptr<T>& p) { return p.get() == h; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Rotation axis of a control surface, AIRCTRL_AXIS_AUTO resolved by type
// (ailerons by the side they sit on).
int surfaceAxis(const ControlSurface& cs) {
    if (cs.axis >= AIRCTRL_AXIS_YPOS && cs.axis <= AIRCTRL_AXIS_XNEG) return cs.axis;
    switch (cs.type) {
        case AIRCTRL_RUDDER:
        case AIRCTRL_RUDDERTRIM:
            return AIRCTRL_AXIS_YPOS;
        case AIRCTRL_AILERON:
            return cs.ref.x < 0 ? AIRCTRL_AXIS_XNEG : AIRCTRL_AXIS_XPOS;
        default:
            return AIRCTRL_AXIS_XPOS;
    }
}

double clampLevel(double l) {
    if (!(l == l)) return 0;  // NaN
    return std::max(-1.0, std::min(1.0, l));
}

// The air the vessel meets in this step, from the flight quantities (so that
// pinned values drive the aerodynamics as well).
struct Air {
    VECTOR3 dir{0, 0, 1};  // airspeed direction in the vessel frame
    double speed = 0, rho = 0, q = 0, mach = 0, p = 0;
    double aoa = 0, slip = 0;
};

Air airOf(Vessel* v, VESSEL* vs) {
    Air a;
    VECTOR3 vel{};
    vs->GetShipAirspeedVector(vel);
    a.speed = vs->GetAirspeed();
    a.rho = vs->GetAtmDensity();
    a.q = vs->GetDynPressure();
    a.mach = vs->GetMachNumber();
    a.p = vs->GetAtmPressure();
    if (length(vel) > 0) a.dir = unit(vel);
    a.aoa = std::atan2(-a.dir.y, a.dir.z);
    a.slip = std::atan2(-a.dir.x, a.dir.z);
    bool pinAoa = v->pinned.count(FlightQty::AOA) != 0, pinSlip = v->pinned.count(FlightQty::SlipAngle) != 0;
    if (pinAoa || pinSlip) {
        if (pinAoa) a.aoa = v->pinned[FlightQty::AOA];
        if (pinSlip) a.slip = v->pinned[FlightQty::SlipAngle];
        double ca = std::cos(a.aoa), sa = std::sin(a.aoa), cb = std::cos(a.slip), sb = std::sin(a.slip);
        a.dir = unitOr(_V(-sb * ca, -sa * cb, ca * cb), _V(0, 0, 1));
    }
    return a;
}

VECTOR3 liftDirection(AIRFOIL_ORIENTATION align, const VECTOR3& d) {
    if (align == LIFT_VERTICAL) {
        double n = std::hypot(d.y, d.z);
        return n > 0 ? _V(0, d.z / n, -d.y / n) : _V(0, 1, 0);
    }
    double n = std::hypot(d.x, d.z);
    return n > 0 ? _V(d.z / n, 0, -d.x / n) : _V(1, 0, 0);
}

// Control surfaces follow their commands at one unit per second; surfaces
// with an animation show their level as state (level + 1) / 2.
void moveSurfaces(Vessel* v, VESSEL* vs, double dt) {
    if (dt > 0) {
        // In the first step of a run every surface takes its level at once,
        // so that levels loaded from a scenario hold from the start.
        const bool first = !world().started && world().simt > 0 && world().simt - world().simdt <= 0;
        for (int t = AIRCTRL_ELEVATOR; t <= AIRCTRL_RUDDERTRIM; t++) {
            double target = clampLevel(v->ctrlLevel[t]), &actual = v->ctrlActual[t];
            if (first)
                actual = target;
            else if (actual < target)
                actual = std::min(target, actual + dt);
            else if (actual > target)
                actual = std::max(target, actual - dt);
        }
    }
    for (auto& cs : v->ctrlSurfaces) {
        if (cs->anim == (UINT)-1) continue;
        int t = (int)cs->type;
        if (t < AIRCTRL_ELEVATOR || t > AIRCTRL_RUDDERTRIM) continue;
        double state = (v->ctrlActual[t] + 1) * 0.5;
        if (vs->GetAnimation(cs->anim) != state) vs->SetAnimation(cs->anim, state);
    }
}

void aerodynamics(Vessel* v, VESSEL* vs, const Air& a, VECTOR3& F, VECTOR3& M) {
    v->surfaceDrag = 0;
    if (!(a.rho > 0)) {
        for (auto& af : v->airfoils) {
            setChanged(af->lift, 0);
            setChanged(af->drag, 0);
            setChanged(af->moment, 0);
        }
        return;
    }
    VECTOR3 dragDir = -a.dir;
    for (auto& af : v->airfoils) {
        double angle = af->align == LIFT_VERTICAL ? a.aoa : a.slip;
        double Re = a.rho * a.speed * af->c / kAirViscosity;
        double cl = 0, cm = 0, cd = 0;
        if (af->cfEx)
            af->cfEx(vs, angle, a.mach, Re, af->context, &cl, &cm, &cd);
        else if (af->cf)
            af->cf(angle, a.mach, Re, &cl, &cm, &cd);
        af->lift = a.q * af->S * cl;
        af->drag = a.q * af->S * cd;
        af->moment = a.q * af->S * af->c * cm;
        addForce(F, M, liftDirection(af->align, a.dir) * af->lift + dragDir * af->drag, af->ref);
        // A positive moment turns the nose towards a larger angle: up (a
        // rotation about -x) for the angle of attack, right (about +y) for
        // the sideslip angle.
        if (af->align == LIFT_VERTICAL)
            M.x -= af->moment;
        else
            M.y += af->moment;
    }
    for (auto& cs : v->ctrlSurfaces) {
        int t = (int)cs->type;
        if (t < AIRCTRL_ELEVATOR || t > AIRCTRL_RUDDERTRIM) continue;
        double level = v->ctrlActual[t];
        int axis = surfaceAxis(*cs);
        double lift = -level * cs->dCl * cs->area * a.q;
        if (axis == AIRCTRL_AXIS_XNEG || axis == AIRCTRL_AXIS_YNEG) lift = -lift;
        VECTOR3 liftDir = (axis == AIRCTRL_AXIS_YPOS || axis == AIRCTRL_AXIS_YNEG) ? _V(1, 0, 0) : _V(0, 1, 0);
        double drag = std::fabs(level) * cs->area * a.q;
        v->surfaceDrag += drag;
        addForce(F, M, liftDir * lift + dragDir * drag, cs->ref);
    }
    for (auto& de : v->dragElements) {
        if (!de.drag) continue;
        double drag = *de.drag * de.factor * a.q;
        v->surfaceDrag += drag;
        addForce(F, M, dragDir * drag, de.ref);
    }
}

}  // namespace

VESSEL* vesselInterface(Vessel* v) {
    if (!v) return nullptr;
    return v->iface ? v->iface : v->plain.get();
}

VECTOR3 externalForce(Vessel* v, double dt, VECTOR3* torque) {
    VECTOR3 F{}, M{};
    VESSEL* vs = vesselInterface(v);
    if (vs) {
        moveSurfaces(v, vs, dt);
        Air a = airOf(v, vs);
        propulsion(v, a.p, dt, F, M);
        aerodynamics(v, vs, a, F, M);
    }
    if (v) {
        F += v->forceAccum;
        v->forceAccum = VECTOR3{};
    }
    if (torque) *torque = M;
    return F;
}

void rotationalStep(Vessel* v, const VECTOR3& I, double dt, const VECTOR3& dw, VECTOR3& w) {
    // S_y is the cross section along y; without one, the square of the
    // vessel's size.
    double q = flightQty(v, FlightQty::DynPressure);
    double sy = v->crossSections.y > 0 ? v->crossSections.y : v->size * v->size;
    const double rd[3] = {v->rotDrag.x, v->rotDrag.y, v->rotDrag.z}, in[3] = {I.x, I.y, I.z};
    const double acc[3] = {dw.x, dw.y, dw.z};
    double* wc[3] = {&w.x, &w.y, &w.z};
    for (int i = 0; i < 3; i++) {
        // dw/dt = a - k w solved over the step: the rate settles towards a/k
        // (the turn the moments and the air's damping balance at), so a
        // strong damping slows a turn without taking the controls' away.
        double k = q > 0 && rd[i] > 0 && in[i] > 0 ? q * sy * rd[i] / in[i] : 0;
        if (!(k * dt > 1e-12)) {
            *wc[i] += acc[i] * dt;
            continue;
        }
        double settled = acc[i] / k;
        *wc[i] = settled + (*wc[i] - settled) * std::exp(-k * dt);
    }
}

void pilotControl(Vessel* v, AIRCTRL_TYPE type, double level) {
    if (!v || type < AIRCTRL_ELEVATOR || type > AIRCTRL_RUDDERTRIM) return;
    DWORD bit = type == AIRCTRL_ELEVATOR ? 1 : type == AIRCTRL_RUDDER ? 2 : type == AIRCTRL_AILERON ? 4 : 0;
    if (bit && !(v->adCtrlMode & bit)) return;
    v->ctrlLevel[type] = clampLevel(level);
}

}  // namespace sim


// --- Airfoils ------------------------------------------------------------------

AIRFOILHANDLE VESSEL::CreateAirfoil3(AIRFOIL_ORIENTATION align, const VECTOR3& ref, AirfoilCoeffFuncEx cf,
                                     void* context, double c, double S, double A) const {
    sim::Vessel* v = sim::self(this);
    if (!v || (align != LIFT_VERTICAL && align != LIFT_HORIZONTAL)) return nullptr;
    auto af = std::make_unique<sim::Airfoil>();
    af->align = align;
    af->ref = ref;
    af->cfEx = cf;
    af->context = context;
    af->c = c;
    af->S = S;
    af->A = A;
    AIRFOILHANDLE h = af.get();
    v->airfoils.push_back(std::move(af));
    v->log("CreateAirfoil3");
    return h;
}

// The flag bits name the parameters to replace: 0x01 the force attack point,
// 0x02 the coefficient function, 0x04 the chord, 0x08 the area, 0x10 the
// aspect ratio. A handle that is not one of the vessel's airfoils is ignored.
void VESSEL::EditAirfoil(AIRFOILHANDLE hAirfoil, DWORD flag, const VECTOR3& ref, AirfoilCoeffFunc cf, double c,
                         double S, double A) const {
    sim::Vessel* v = sim::self(this);
    if (!v) return;
    for (auto& af : v->airfoils) {
        if (af.get() != hAirfoil) continue;
        if (flag & 0x01) af->ref = ref;
        if (flag & 0x02) {
            af->cf = cf;
            af->cfEx = nullptr;
            af->context = nullptr;
        }
        if (flag & 0x04) af->c = c;
        if (flag & 0x08) af->S = S;
        if (flag & 0x10) af->A = A;
        v->log("EditAirfoil", [&] { return std::to_string(flag); });
        return;
    }
}

bool VESSEL::DelAirfoil(AIRFOILHANDLE hAirfoil) const {
    sim::Vessel* v = sim::self(this);
    return v && hAirfoil && sim::eraseHandle(v->airfoils, hAirfoil);
}

void VESSEL::ClearAirfoilDefinitions() const {
    if (sim::Vessel* v = sim::self(this)) v->airfoils.clear();
}

// --- Control surfaces -------------------------------------------------------------

namespace {

// Both forms of control surface creation: the one without a handle is
// recorded the same way, only marked as having none.
sim::ControlSurface* addControlSurface(const VESSEL* vessel, AIRCTRL_TYPE type, double area, double dCl,
                                       const VECTOR3& ref, int axis, UINT anim, bool hasHandle, const char* op) {
    sim::Vessel* v = sim::self(vessel);
    if (!v || type < AIRCTRL_ELEVATOR || type > AIRCTRL_RUDDERTRIM) return nullptr;
    auto cs = std::make_unique<sim::ControlSurface>();
    cs->type = type;
    cs->area = area;
    cs->dCl = dCl;
    cs->ref = ref;
    cs->axis = (axis >= AIRCTRL_AXIS_AUTO && axis <= AIRCTRL_AXIS_XNEG) ? axis : AIRCTRL_AXIS_AUTO;
    cs->anim = anim;
    cs->hasHandle = hasHandle;
    sim::ControlSurface* h = cs.get();
    v->ctrlSurfaces.push_back(std::move(cs));
    v->log(op, [&] { return std::to_string((int)type); });
    return h;
}

}  // namespace

CTRLSURFHANDLE VESSEL::CreateControlSurface2(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3& ref, int axis,
                                             UINT anim) const {
    return addControlSurface(this, type, area, dCl, ref, axis, anim, true, "CreateControlSurface2");
}

void VESSEL::CreateControlSurface(AIRCTRL_TYPE type, double area, double dCl, const VECTOR3& ref, int axis,
                                  UINT anim) const {
    addControlSurface(this, type, area, dCl, ref, axis, anim, false, "CreateControlSurface");
}

bool VESSEL::DelControlSurface(CTRLSURFHANDLE hCtrlSurface) const {
    sim::Vessel* v = sim::self(this);
    if (!v || !hCtrlSurface) return false;
    for (auto& cs : v->ctrlSurfaces)
        if (cs.get() == hCtrlSurface && !cs->hasHandle) return false;  // never handed out
    return sim::eraseHandle(v->ctrlSurfaces, hCtrlSurface);
}

void VESSEL::ClearControlSurfaceDefinitions() const {
    if (sim::Vessel* v = sim::self(this)) v->ctrlSurfaces.clear();
}

void VESSEL::SetControlSurfaceLevel(AIRCTRL_TYPE type, double level) const {
    sim::Vessel* v = sim::self(this);
    if (!v || type < AIRCTRL_ELEVATOR || type > AIRCTRL_RUDDERTRIM) return;
    v->ctrlLevel[type] = sim::clampLevel(level);
    // A level a vessel sets while the host creates it, before the first
    // step, holds at once: the first step would take it at once anyway.
    if (!sim::world().started && (v->inCreation || v->inPostCreation)) v->ctrlActual[type] = v->ctrlLevel[type];
}

double VESSEL::GetControlSurfaceLevel(AIRCTRL_TYPE type) const {
    sim::Vessel* v = sim::self(this);
    if (!v || type < AIRCTRL_ELEVATOR || type > AIRCTRL_RUDDERTRIM) return 0;
    return v->ctrlActual[type];
}

// --- Drag elements -------------------------------------------------------------------

void VESSEL::CreateVariableDragElement(double* drag, double factor, const VECTOR3& ref) const {
    sim::Vessel* v = sim::self(this);
    if (!v || !drag) return;
    sim::DragElement de;
    de.drag = drag;
    de.factor = factor;
    de.ref = ref;
    v->dragElements.push_back(de);
    v->log("CreateVariableDragElement");
}

void VESSEL::ClearVariableDragElements() const {
    if (sim::Vessel* v = sim::self(this)) v->dragElements.clear();
}

// --- Lift and drag of the last step -----------------------------------------------------

double VESSEL::GetLift() const {
    sim::Vessel* v = sim::self(this);
    if (!v) return 0;
    auto pin = v->pinned.find(sim::FlightQty::Lift);
    if (pin != v->pinned.end()) return pin->second;
    double lift = 0;
    for (auto& af : v->airfoils) lift += af->lift;
    return lift;
}

double VESSEL::GetDrag() const {
    sim::Vessel* v = sim::self(this);
    if (!v) return 0;
    double drag = v->surfaceDrag;
    for (auto& af : v->airfoils) drag += af->drag;
    return drag;
}

// --- Helpers for coefficient functions ---------------------------------------------------

double oapiGetInducedDrag(double cl, double A, double e) {
    double d = PI * A * e;
    return d > 0 ? cl * cl / d : 0;
}

double oapiGetWaveDrag(double M, double M1, double M2, double M3, double cmax) {
    if (M < M1) return 0;
    if (M < M2) return M2 > M1 ? cmax * (M - M1) / (M2 - M1) : cmax;
    if (M < M3) return cmax;
    double num = M3 * M3 - 1, den = M * M - 1;
    if (!(num > 0) || !(den > 0)) return cmax;
    return cmax * std::sqrt(num / den);
}
