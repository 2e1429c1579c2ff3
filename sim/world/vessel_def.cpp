// VESSEL definition operations: the vessel's physical definition and its
// camera, and the pieces the other definition files share. Everything is
// kept as state in the vessel's record, and every defining call goes into
// the vessel's call log. The other definitions are beside this file:
// docking ports and attachments (vessel_links), propellant, thrusters and
// groups, meshes with beacons and exhausts, modes and radios.
#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/world/vessel_def_internal.h"

namespace sim {
namespace def {

// The vessel's callbacks: the module's object, or the plain one of a vessel
// without a module (null for an interface that is not a VESSEL2).
VESSEL2* callbacks(sim::Vessel* v) {
    if (!v) return nullptr;
    if (v->iface) return sim::callbacksOf(v->iface);
    return v->plain.get();
}

std::string num(double d) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", d);
    return b;
}

std::string vec(const VECTOR3& v) {
    char b[100];
    std::snprintf(b, sizeof b, "(%g,%g,%g)", v.x, v.y, v.z);
    return b;
}

std::string list(std::initializer_list<std::string> items) {
    std::string s;
    for (const std::string& i : items) {
        if (!s.empty()) s += ',';
        s += i;
    }
    return s;
}

double clamp01(double x) {
    if (!(x > 0)) return 0;  // also NaN
    return x > 1 ? 1 : x;
}

namespace {

size_t hintSlot(const void* h) { return ((uintptr_t)h >> 3) & 127; }

}  // namespace

// Modules set thruster levels many times a step, so the index where a
// handle was last found is tried first (checked against the list), before
// the whole list.
int thrusterIndex(sim::Vessel* v, const void* h) {
    if (!h) return -1;
    unsigned char& hint = v->thrusterHint.at[hintSlot(h)];
    if (hint < v->thrusters.size() && v->thrusters[hint].get() == h) return hint;
    int i = indexOf(v->thrusters, h);
    if (i >= 0 && i < 0xFF) hint = (unsigned char)i;
    return i;
}

sim::Thruster* findThruster(sim::Vessel* v, const void* h) {
    int i = v ? thrusterIndex(v, h) : -1;
    return i < 0 ? nullptr : v->thrusters[(size_t)i].get();
}

}  // namespace def
}  // namespace sim

using namespace sim::def;

// ===================================================================================
// General parameters

void VESSEL::SetSize(double size) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->size = size;
        v->log("SetSize", [&] { return num(size); });
    }
}

double VESSEL::GetSize() const {
    sim::Vessel* v = sim::selfOf(this);
    return v ? v->size : 0;
}

void VESSEL::SetEmptyMass(double m) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->emptyMass = m;
        v->log("SetEmptyMass", [&] { return num(m); });
    }
}

double VESSEL::GetEmptyMass() const {
    sim::Vessel* v = sim::selfOf(this);
    return v ? v->emptyMass : 0;
}

// Kept and logged as the vessel's definition: the ground's brakes act
// through the friction coefficients of the main wheels (contact.cpp).
void VESSEL::SetMaxWheelbrakeForce(double f) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->maxWheelbrake = f;
        v->log("SetMaxWheelbrakeForce", [&] { return num(f); });
    }
}

bool VESSEL::SetGravityGradientDamping(double damp) const {
    sim::Vessel* v = sim::selfOf(this);
    if (!v) return false;
    v->ggDamping = damp;
    v->log("SetGravityGradientDamping", [&] { return num(damp); });
    return true;
}

void VESSEL::SetRotDrag(const VECTOR3& rd) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->rotDrag = rd;
        v->log("SetRotDrag", [&] { return vec(rd); });
    }
}

void VESSEL::SetPMI(const VECTOR3& pmi) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->pmi = pmi;
        v->log("SetPMI", [&] { return vec(pmi); });
    }
}

void VESSEL::GetPMI(VECTOR3& pmi) const {
    sim::Vessel* v = sim::selfOf(this);
    pmi = v ? v->pmi : VECTOR3{};
}

void VESSEL::SetTrimScale(double scale) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->trimScale = scale;
        v->log("SetTrimScale", [&] { return num(scale); });
    }
}

void VESSEL::SetCW(double cw_z_pos, double cw_z_neg, double cw_x, double cw_y) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->cw[0] = cw_z_pos;
        v->cw[1] = cw_z_neg;
        v->cw[2] = cw_x;
        v->cw[3] = cw_y;
        v->log("SetCW", [&] { return list({num(cw_z_pos), num(cw_z_neg), num(cw_x), num(cw_y)}); });
    }
}

void VESSEL::SetWingAspect(double aspect) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->wingAspect = aspect;
        v->log("SetWingAspect", [&] { return num(aspect); });
    }
}

void VESSEL::SetWingEffectiveness(double eff) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->wingEffectiveness = eff;
        v->log("SetWingEffectiveness", [&] { return num(eff); });
    }
}

void VESSEL::SetCrossSections(const VECTOR3& cs) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->crossSections = cs;
        v->log("SetCrossSections", [&] { return vec(cs); });
    }
}

void VESSEL::SetEnableFocus(bool enable) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->enableFocus = enable;
        v->log("SetEnableFocus", enable ? "1" : "0");
    }
}

// ===================================================================================
// Camera

void VESSEL::SetCameraOffset(const VECTOR3& co) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->cameraOffset = co;
        v->log("SetCameraOffset", [&] { return vec(co); });
    }
}

void VESSEL::SetCameraDefaultDirection(const VECTOR3& cd) const { SetCameraDefaultDirection(cd, 0.0); }

void VESSEL::SetCameraDefaultDirection(const VECTOR3& cd, double tilt) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->cameraDir = cd;
        v->cameraTilt = tilt;
        v->log("SetCameraDefaultDirection", [&] { return list({vec(cd), num(tilt)}); });
    }
}

void VESSEL::SetCameraRotationRange(double left, double right, double up, double down) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->cameraRange[0] = left;
        v->cameraRange[1] = right;
        v->cameraRange[2] = up;
        v->cameraRange[3] = down;
        v->log("SetCameraRotationRange", [&] { return list({num(left), num(right), num(up), num(down)}); });
    }
}

void VESSEL::SetCameraShiftRange(const VECTOR3& fwd, const VECTOR3& lean_left, const VECTOR3& lean_right) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->cameraShift[0] = fwd;
        v->cameraShift[1] = lean_left;
        v->cameraShift[2] = lean_right;
        v->log("SetCameraShiftRange", [&] { return list({vec(fwd), vec(lean_left), vec(lean_right)}); });
    }
}

void VESSEL::SetCameraMovement(const VECTOR3& fwdpos, double fwdphi, double fwdtht, const VECTOR3& lpos, double lphi,
                               double ltht, const VECTOR3& rpos, double rphi, double rtht) const {
    if (sim::Vessel* v = sim::selfOf(this)) {
        v->cameraMove[0] = {fwdpos, fwdphi, fwdtht};
        v->cameraMove[1] = {lpos, lphi, ltht};
        v->cameraMove[2] = {rpos, rphi, rtht};
        v->log("SetCameraMovement", [&] { return list({vec(fwdpos), vec(lpos), vec(rpos)}); });
    }
}

