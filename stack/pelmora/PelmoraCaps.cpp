// The Pelmora's physical definition.
#include "stack/pelmora/Pelmora.h"

namespace {

constexpr double kIsp = 4500;     // vacuum specific impulse, m/s
constexpr double kIspRef = 0;     // none at the reference pressure: thrust does not vary with it
constexpr double kPRef = 101400;  // reference pressure, Pa
constexpr double kRcsThrust = 2;  // N
constexpr double kRcsFuel = 10;   // kg, the tank's capacity and its mass at start
constexpr double kFuelEfficiency = 1;
constexpr double kRcsExhaustLength = 0.5, kRcsExhaustWidth = 0.1;

// The point by which the module hangs from a parent: "X", the carriers'
// payload point.
constexpr char kParentPointId[] = "X";

struct ThrusterDesc {
    VECTOR3 pos, dir;
};

// The attitude thrusters, in creation order: a fore ring (0-11) and an aft
// ring (12-23). 7, 8, 19 and 20 share the points of 2, 1, 14 and 13.
const ThrusterDesc kRcs[Pelmora::kRcsCount] = {
    {{0, 0.5, 0.757}, {0, 0, -1}},          // 0
    {{-0.075, 0.5, 0.682}, {1, 0, 0}},      // 1
    {{0.075, 0.5, 0.682}, {-1, 0, 0}},      // 2
    {{0.5, 0, 0.757}, {0, 0, -1}},          // 3
    {{0.5, 0.075, 0.682}, {0, -1, 0}},      // 4
    {{0.5, -0.075, 0.682}, {0, 1, 0}},      // 5
    {{0, -0.5, 0.757}, {0, 0, -1}},         // 6
    {{0.075, 0.5, 0.682}, {-1, 0, 0}},      // 7
    {{-0.075, 0.5, 0.682}, {1, 0, 0}},      // 8
    {{-0.5, 0, 0.757}, {0, 0, -1}},         // 9
    {{-0.5, -0.075, 0.682}, {0, 1, 0}},     // 10
    {{-0.5, 0.075, 0.682}, {0, -1, 0}},     // 11
    {{0, 0.5, -0.757}, {0, 0, 1}},          // 12
    {{-0.075, 0.5, -0.682}, {1, 0, 0}},     // 13
    {{0.075, 0.5, -0.682}, {-1, 0, 0}},     // 14
    {{0.5, 0, -0.757}, {0, 0, 1}},          // 15
    {{0.5, 0.075, -0.682}, {0, -1, 0}},     // 16
    {{0.5, -0.075, -0.682}, {0, 1, 0}},     // 17
    {{0, -0.5, -0.757}, {0, 0, 1}},         // 18
    {{0.075, 0.5, -0.682}, {-1, 0, 0}},     // 19
    {{-0.075, 0.5, -0.682}, {1, 0, 0}},     // 20
    {{-0.5, 0, -0.757}, {0, 0, 1}},         // 21
    {{-0.5, -0.075, -0.682}, {0, 1, 0}},    // 22
    {{-0.5, 0.075, -0.682}, {0, -1, 0}},    // 23
};

struct GroupDesc {
    THGROUP_TYPE type;
    int k[Pelmora::kRcsGroupSize];
};

// Attitude groups, in creation order; the eight axial thrusters belong to none.
const GroupDesc kGroups[] = {
    {THGROUP_ATT_PITCHUP, {10, 5, 16, 23}},  {THGROUP_ATT_PITCHDOWN, {4, 11, 17, 22}},
    {THGROUP_ATT_BANKRIGHT, {4, 10, 16, 22}}, {THGROUP_ATT_BANKLEFT, {5, 11, 17, 23}},
    {THGROUP_ATT_YAWRIGHT, {1, 8, 14, 19}},  {THGROUP_ATT_YAWLEFT, {2, 7, 13, 20}},
};

}  // namespace

void Pelmora::clbkSetClassCaps(FILEHANDLE) {
    SetSize(1.5);
    SetEmptyMass(100);
    SetGravityGradientDamping(100);
    SetRotDrag(_V(2.5, 2.5, 2.5));
    SetPMI(_V(0.15, 0.15, 0.12));
    SetCameraOffset(_V(0, 0, 0));
    SetCameraDefaultDirection(_V(0, 1, 0));
    DefineDockPort(spaceplane::kStoppedAt0);  // the port of the closed shells
    SetTouchdownPoints(_V(-1, 0, -0.56), _V(0, 1, -0.56), _V(0, -1, -0.56));

    PROPELLANT_HANDLE tank = CreatePropellantResource(kRcsFuel, kRcsFuel, kFuelEfficiency);
    for (int k = 0; k < kRcsCount; ++k) {
        rcsThrusters[k] = CreateThruster(kRcs[k].pos, kRcs[k].dir, kRcsThrust, tank, kIsp, kIspRef, kPRef);
        AddExhaust(rcsThrusters[k], kRcsExhaustLength, kRcsExhaustWidth);
    }
    for (const GroupDesc& g : kGroups) {
        for (int i = 0; i < kRcsGroupSize; ++i) rcsGroupList[i] = rcsThrusters[g.k[i]];
        CreateThrusterGroup(rcsGroupList, kRcsGroupSize, g.type);
    }

    AddMesh("Orlaq\\Pelmora");
    parentAttachment = CreateAttachment(true, _V(0, 0.25, 0.5), _V(0, 0, 1), _V(0, 1, 0), kParentPointId, false);
}
