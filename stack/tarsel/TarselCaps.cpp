// The Tarsel's physical definition.
#include "stack/tarsel/Tarsel.h"

namespace {

constexpr double kIsp = 4500;       // vacuum specific impulse, m/s
constexpr double kPRef = 101400;    // reference pressure, Pa
constexpr double kMainThrust = 5000;
constexpr double kRcsThrust = 5;

struct ThrusterDesc {
    VECTOR3 pos, dir;
};

// The attitude thrusters, in creation order. 13 and 15 sit aft of the ring
// (z = -0.075) on the stage's horizontal plane.
const ThrusterDesc kRcs[Tarsel::kRcsCount] = {
    {{0, 0.467, 0}, {0, 0, 1}},          // 0
    {{-0.075, 0.467, 0}, {1, 0, 0}},     // 1
    {{0, 0.467, 0}, {0, 0, -1}},         // 2
    {{0.075, 0.467, 0}, {-1, 0, 0}},     // 3
    {{0.467, 0.075, 0}, {0, -1, 0}},     // 4
    {{0.467, 0, 0}, {0, 0, -1}},         // 5
    {{0.467, -0.075, 0}, {0, 1, 0}},     // 6
    {{0.467, 0, 0}, {0, 0, 1}},          // 7
    {{0, -0.467, 0}, {0, 0, -1}},        // 8
    {{-0.075, -0.467, 0}, {1, 0, 0}},    // 9
    {{0, -0.467, 0}, {0, 0, 1}},         // 10
    {{0.075, -0.467, 0}, {-1, 0, 0}},    // 11
    {{-0.467, 0.075, 0}, {0, -1, 0}},    // 12
    {{-0.467, 0, -0.075}, {0, 0, 1}},    // 13
    {{-0.467, -0.075, 0}, {0, 1, 0}},    // 14
    {{-0.467, 0, -0.075}, {0, 0, -1}},   // 15
};

struct GroupDesc {
    THGROUP_TYPE type;
    int k[2];
};

// Attitude groups, in creation order; 4, 6, 12 and 14 belong to none.
const GroupDesc kGroups[] = {
    {THGROUP_ATT_PITCHUP, {2, 10}},  {THGROUP_ATT_PITCHDOWN, {0, 8}}, {THGROUP_ATT_BANKLEFT, {3, 9}},
    {THGROUP_ATT_BANKRIGHT, {1, 11}}, {THGROUP_ATT_YAWLEFT, {7, 15}}, {THGROUP_ATT_YAWRIGHT, {5, 13}},
};

}  // namespace

void Tarsel::clbkSetClassCaps(FILEHANDLE) {
    SetSize(1.5);
    SetEmptyMass(200);
    SetGravityGradientDamping(100);
    SetRotDrag(_V(2.5, 2.5, 2.5));
    SetPMI(_V(0.15, 0.15, 0.12));
    SetCameraOffset(_V(0, 0, 0));
    SetDockParams(_V(0, 0, 0.25), _V(0, 0, 1), _V(0, -1, 0));
    SetTouchdownPoints(_V(-1, 0, -0.56), _V(0, 1, -0.56), _V(0, -1, -0.56));

    PROPELLANT_HANDLE mainTank = CreatePropellantResource(400, 400, 1);
    PROPELLANT_HANDLE rcsTank = CreatePropellantResource(10, 10, 1);

    const VECTOR3 mainPos = _V(0, 0, -0.8);
    mainThruster = CreateThruster(mainPos, _V(0, 0, 1), kMainThrust, mainTank, kIsp, 0, kPRef);
    AddExhaust(mainThruster, 3, 0.5, mainPos, _V(0, 0, -1));
    CreateThrusterGroup(&mainThruster, 1, THGROUP_MAIN);

    for (int k = 0; k < kRcsCount; ++k) {
        rcsThrusters[k] = CreateThruster(kRcs[k].pos, kRcs[k].dir, kRcsThrust, rcsTank, kIsp, 0, kPRef);
        AddExhaust(rcsThrusters[k], 1, 0.1);
    }
    for (const GroupDesc& g : kGroups) {
        rcsGroupList[0] = rcsThrusters[g.k[0]];
        rcsGroupList[1] = rcsThrusters[g.k[1]];
        CreateThrusterGroup(rcsGroupList, 2, g.type);
    }

    AddMesh("Orlaq/Tarsel");
    parentAttachment = CreateAttachment(true, _V(0, 0, -0.8), _V(0, 0, -1), _V(0, -1, 0), "X", false);
}
