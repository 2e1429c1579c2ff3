// The Tarsel's physical definition.
#include "stack/tarsel/Tarsel.h"

namespace {

constexpr double kIsp = 4500;         // vacuum specific impulse, m/s
constexpr double kIspRef = 0;         // none at the reference pressure: thrust does not vary with it
constexpr double kPRef = 101400;      // reference pressure, Pa
constexpr double kMainThrust = 5000;  // N
constexpr double kRcsThrust = 5;      // N
constexpr double kMainFuel = 400;     // kg, each tank's capacity and its mass at start
constexpr double kRcsFuel = 10;
constexpr double kFuelEfficiency = 1;
constexpr double kMainExhaustLength = 3, kMainExhaustWidth = 0.5;
constexpr double kRcsExhaustLength = 1, kRcsExhaustWidth = 0.1;

// The point by which the stage hangs from a parent: "X", the carriers'
// payload point.
constexpr char kParentPointId[] = "X";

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
    int k[Tarsel::kRcsGroupSize];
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

    PROPELLANT_HANDLE mainTank = CreatePropellantResource(kMainFuel, kMainFuel, kFuelEfficiency);
    PROPELLANT_HANDLE rcsTank = CreatePropellantResource(kRcsFuel, kRcsFuel, kFuelEfficiency);

    const VECTOR3 mainPos = _V(0, 0, -0.8);
    mainThruster = CreateThruster(mainPos, _V(0, 0, 1), kMainThrust, mainTank, kIsp, kIspRef, kPRef);
    AddExhaust(mainThruster, kMainExhaustLength, kMainExhaustWidth, mainPos, _V(0, 0, -1));
    CreateThrusterGroup(&mainThruster, 1, THGROUP_MAIN);

    for (int k = 0; k < kRcsCount; ++k) {
        rcsThrusters[k] = CreateThruster(kRcs[k].pos, kRcs[k].dir, kRcsThrust, rcsTank, kIsp, kIspRef, kPRef);
        AddExhaust(rcsThrusters[k], kRcsExhaustLength, kRcsExhaustWidth);
    }
    for (const GroupDesc& g : kGroups) {
        for (int i = 0; i < kRcsGroupSize; ++i) rcsGroupList[i] = rcsThrusters[g.k[i]];
        CreateThrusterGroup(rcsGroupList, kRcsGroupSize, g.type);
    }

    AddMesh("Orlaq/Tarsel");
    parentAttachment = CreateAttachment(true, _V(0, 0, -0.8), _V(0, 0, -1), _V(0, -1, 0), kParentPointId, false);
}
