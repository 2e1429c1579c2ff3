// The Skivra's physical definition, handed to the host in a fixed order that
// fixes the host's beacon, thruster, group and mesh indices.
#include "skivra/Skivra.h"

namespace {

// Turns constant tables into the vessel's mass, docking, lighting, propulsion and aerodynamic
// definition. clbkSetClassCaps sets the general figures, runs the three Define methods, adds the
// meshes and then sets up crew, cargo and messages. The Define methods loop over the tables and
// keep the host's handles in vessel members, some of them reached through member pointers held in
// the rows. Tanks come before the thrusters that draw on them, thrusters before their exhausts and
// groups, and the animation ids must exist before the control surfaces that use them.
constexpr double kIsp = 7000;
// The thrusters pass 0 as their specific impulse at this pressure, which the host takes as no
// dependence on pressure, so their thrust is the same at sea level and in vacuum.
constexpr double kPRef = 101400;

// 0-2 navigation lights, 3-4 flashing beacons, 5-6 strobes.
const spaceplane::BeaconDesc kBeacons[spaceplane::kBeaconCount] = {
    {BEACONSHAPE_DIFFUSE, {-4.902, -1.168, -10.362}, {1, 0.5, 0.5}, 0.3, 0.4, 0, 0.1},
    {BEACONSHAPE_DIFFUSE, {4.902, -1.168, -10.362}, {0.5, 1, 0.5}, 0.3, 0.4, 0, 0.1},
    {BEACONSHAPE_DIFFUSE, {0, 0.54, -10.913}, {1, 1, 1}, 0.3, 0.4, 0, 0.1},
    {BEACONSHAPE_STAR, {0, 1.922, 1.161}, {1, 0.6, 0.6}, 0.55, 0.6, 2, 0.1},
    {BEACONSHAPE_STAR, {0, -1.22, 1.161}, {1, 0.6, 0.6}, 0.55, 0.6, 2, 0.1},
    {BEACONSHAPE_STAR, {-5.366, 2.872, -10.87}, {1, 1, 1}, 0.55, 0.6, 1.13, 0.05},
    {BEACONSHAPE_STAR, {5.336, 2.872, -10.87}, {1, 1, 1}, 0.55, 0.6, 1.13, 0.05},
};

const VECTOR3 kMainEnginePos[3] = {{-1.1, 0, -11.27}, {0, 0, -11.27}, {1.1, 0, -11.27}};
const VECTOR3 kOmsEnginePos[2] = {{-2.06, 0, -11.27}, {2.06, 0, -11.27}};
const VECTOR3 kForward = {0, 0, 1};
const VECTOR3 kAft = {0, 0, -1};

struct RcsDesc {
    VECTOR3 pos, dir;
};

// The row number is the thruster's index in rcsThrusters, and kRcsGroups refers to it, so rows
// cannot be reordered alone. The direction is that of the push, not of the flame. Rows 28 to 31
// sit at the positions of rows 4, 5, 2 and 3 but push aft.
const RcsDesc kRcs[32] = {
    {{0, 0.448, 11.06}, {0, -1, 0}},
    {{0, 0.473, 10.907}, {0, -1, 0}},
    {{-0.392, 0.07, 10.962}, {1, 0, 0}},
    {{-0.488, -0.07, 10.962}, {1, 0, 0}},
    {{0.392, 0.07, 10.962}, {-1, 0, 0}},
    {{0.488, -0.07, 10.962}, {-1, 0, 0}},
    {{-0.996, -0.718, 10.962}, {0, -1, 0}},
    {{0.996, -0.718, 10.962}, {0, -1, 0}},
    {{-0.076, -0.956, 10.962}, {0, 1, 0}},
    {{0.076, -0.956, 10.962}, {0, 1, 0}},
    {{-0.911, -0.956, 10.962}, {0, 1, 0}},
    {{0.911, -0.956, 10.962}, {0, 1, 0}},
    {{-2.048, 0.624, -10.806}, {0, -1, 0}},
    {{-1.902, 0.624, -10.806}, {0, -1, 0}},
    {{1.092, 0.624, -10.806}, {0, -1, 0}},
    {{2.048, 0.624, -10.806}, {0, -1, 0}},
    {{-2.048, -0.624, -10.806}, {0, 1, 0}},
    {{-1.902, -0.624, -10.806}, {0, 1, 0}},
    {{1.902, -0.624, -10.806}, {0, 1, 0}},
    {{2.048, -0.624, -10.806}, {0, 1, 0}},
    {{2.375, 0.077, -10.871}, {-1, 0, 0}},
    {{2.375, -0.077, -10.871}, {-1, 0, 0}},
    {{-2.375, 0.077, -10.871}, {1, 0, 0}},
    {{-2.375, -0.077, -10.871}, {1, 0, 0}},
    {{-2.273, 0.176, -10.949}, {0, 0, 1}},
    {{-2.273, -0.176, -10.949}, {0, 0, 1}},
    {{2.273, 0.176, -10.949}, {0, 0, 1}},
    {{2.273, -0.176, -10.949}, {0, 0, 1}},
    {{0.392, 0.07, 10.962}, {0, 0, -1}},
    {{0.488, -0.07, 10.962}, {0, 0, -1}},
    {{-0.392, 0.07, 10.962}, {0, 0, -1}},
    {{-0.488, -0.07, 10.962}, {0, 0, -1}},
};

struct RcsGroupDesc {
    THGROUP_TYPE type;
    int thrusters[4];
};

// A thruster may serve several groups. Pitch up fires 8 and 9, pushing the nose up, with 12 and
// 15, pushing the tail down: 2000 N each way, so the vessel turns without a net force. Moving up
// pairs 8 and 9 with 16 and 19 instead, and all 4000 N add up.
const RcsGroupDesc kRcsGroups[12] = {
    {THGROUP_ATT_PITCHUP, {8, 9, 12, 15}},    {THGROUP_ATT_PITCHDOWN, {0, 1, 16, 19}},
    {THGROUP_ATT_BANKLEFT, {11, 19, 6, 12}},  {THGROUP_ATT_BANKRIGHT, {7, 15, 10, 16}},
    {THGROUP_ATT_UP, {8, 9, 16, 19}},         {THGROUP_ATT_DOWN, {0, 1, 12, 15}},
    {THGROUP_ATT_YAWLEFT, {4, 5, 22, 23}},    {THGROUP_ATT_YAWRIGHT, {2, 3, 20, 21}},
    {THGROUP_ATT_LEFT, {4, 5, 20, 21}},       {THGROUP_ATT_RIGHT, {2, 3, 22, 23}},
    {THGROUP_ATT_FORWARD, {24, 25, 26, 27}},  {THGROUP_ATT_BACK, {28, 29, 30, 31}},
};

PARTICLESTREAMSPEC MainStream(double size, double rate, double spread, double lifetime, double growth,
                              double slowdown, PARTICLESTREAMSPEC::LTYPE light, PARTICLESTREAMSPEC::LEVELMAP lmap,
                              double lmax, double amin, double amax) {
    PARTICLESTREAMSPEC s{};
    s.flags = 0;
    s.srcsize = size;
    s.srcrate = rate;
    s.v0 = 200;
    s.srcspread = spread;
    s.lifetime = lifetime;
    s.growthrate = growth;
    s.atmslowdown = slowdown;
    s.ltype = light;
    s.levelmap = lmap;
    s.lmin = 0;
    s.lmax = lmax;
    s.atmsmap = PARTICLESTREAMSPEC::ATM_PLOG;
    s.amin = amin;
    s.amax = amax;
    s.tex = nullptr;
    return s;
}

struct AirfoilDesc {
    AIRFOILHANDLE Skivra::*handle;  // null: not kept
    AIRFOIL_ORIENTATION align;
    VECTOR3 ref;
    AirfoilCoeffFuncEx func;
    double c, S, A;
};

struct ControlSurfaceDesc {
    CTRLSURFHANDLE Skivra::*handle;  // null: made without a handle
    AIRCTRL_TYPE type;
    double area, dCl;
    VECTOR3 ref;
    int axis;
    UINT Skivra::*anim;  // null: none
};

// The elevator and rudder points repeat the hinge points of the animation table. The ailerons have
// opposite axes, so one input deflects them in opposite directions. A row with a handle must also
// name an animation, because DefineAerodynamics reads that pointer without a test.
const ControlSurfaceDesc kControlSurfaces[7] = {
    {&Skivra::rightElevator, AIRCTRL_ELEVATOR, 2, 1, {2.348, -0.476, -10.854}, AIRCTRL_AXIS_XPOS,
     &Skivra::animRightElevator},
    {&Skivra::leftElevator, AIRCTRL_ELEVATOR, 2, 1, {-2.348, -0.476, -10.854}, AIRCTRL_AXIS_XPOS,
     &Skivra::animLeftElevator},
    {&Skivra::leftRudder, AIRCTRL_RUDDER, 1, 1, {-2.583, 0.545, -10.374}, AIRCTRL_AXIS_YPOS, &Skivra::animLeftRudder},
    {&Skivra::rightRudder, AIRCTRL_RUDDER, 1, 1, {2.583, 0.545, -10.374}, AIRCTRL_AXIS_YPOS,
     &Skivra::animRightRudder},
    {&Skivra::rightAileron, AIRCTRL_AILERON, 2, 1, {4, -0.8, -11}, AIRCTRL_AXIS_XPOS, &Skivra::animRightAileron},
    {&Skivra::leftAileron, AIRCTRL_AILERON, 2, 1, {-4, -0.8, -11}, AIRCTRL_AXIS_XNEG, &Skivra::animLeftAileron},
    {nullptr, AIRCTRL_ELEVATORTRIM, 0.5, 1, {0, -0.8, -11}, AIRCTRL_AXIS_XPOS, nullptr},
};

struct DragDesc {
    double Skivra::*variable;
    double factor;
    VECTOR3 ref;
};

// The host multiplies the variable's current value by the factor, so bayProc at 0.5 counts as 1.5.
// The point is where the drag acts: below the centre for the gear, which pitches the nose down.
const DragDesc kDragElements[3] = {
    {&Skivra::gearProc, 0.8, {0, -1.5, 0}},
    {&Skivra::bayProc, 3, {0, 0.325, 0}},
    {&Skivra::speedBrake, 25, {0, 0, -10}},
};

}  // namespace

void Skivra::clbkSetClassCaps(FILEHANDLE) {
    // General parameters, docking port, touchdown points, attachment points
    SetSize(18.5);
    SetEmptyMass(kEmptyMass);
    SetMaxWheelbrakeForce(200000);
    SetGravityGradientDamping(100);
    SetRotDrag(_V(2.5, 2.5, 2.5));
    SetPMI(_V(48.35, 50.51, 3.71));
    SetTrimScale(0.05);
    SetCameraOffset(_V(0, 1, 5.9));
    SetDockParams(_V(0, 1.63, 0), _V(0, 1, 0), _V(0, 0, -1));
    // Nose, left, right: the host derives the vessel's up direction from this order, and
    // exchanging the last two would turn it over.
    SetTouchdownPoints(_V(0, -2.663, 6.073), _V(-2.263, -2.663, -3.482), _V(2.263, -2.663, -3.482));
    payloadAttachment = CreateAttachment(false, _V(0, -0.82, -2.513), _V(0, 1, 0), _V(0, 0, 1), "X");
    parentAttachment = CreateAttachment(true, _V(0, 0, 0), _V(0, 1, 0), _V(0, 0, 1), "X");

    DefineBeacons();
    DefineThrusters();
    DefineAerodynamics();

    mainMesh = oapiLoadMeshGlobal("Orlaq\\Skivra");
    UINT mesh = AddMesh(mainMesh);
    SetMeshVisibilityMode(mesh, MESHVIS_EXTERNAL);
    vcMesh = oapiLoadMeshGlobal("Orlaq\\SkivraVC");
    mesh = AddMesh(vcMesh);
    SetMeshVisibilityMode(mesh, MESHVIS_VC);

    selectedCrew = 0;
    crewDialog.step = spaceplane::CrewDialog::kIdle;
    SetUpCrew();
    SetUpCargo();
    // Comes last because it writes the greeting over the crew line and empties the status and
    // cargo lines, which would wipe out text left by earlier steps.
    SetUpMessages();
}

void Skivra::DefineBeacons() { spaceplane::AddBeacons(*this, kBeacons, beacons, beaconPos, beaconCol); }

// Creation order gives the host's thruster numbers: main engines 0 to 2, OMS 3 and 4, the idle
// thruster 5 and the attitude thrusters 6 to 37.
void Skivra::DefineThrusters() {
    // A mass of -1 starts the tank full. Three engines at 666600 N and 7000 m/s burn about 286
    // kg/s, so 75000 kg last some 262 s at full thrust.
    mainTank = CreatePropellantResource(75000, -1, 1);
    omsTank = CreatePropellantResource(5000, -1, 1);
    rcsTank = CreatePropellantResource(1500, -1, 1);

    for (int i = 0; i < 3; i++)
        mainThrusters[i] = CreateThruster(kMainEnginePos[i], kForward, 666600, mainTank, kIsp, 0, kPRef);
    for (int i = 0; i < 3; i++) AddExhaust(mainThrusters[i], 8, 0.5, kMainEnginePos[i], kAft);
    // Static, as nothing in the streams depends on the vessel. With an upper level of 2, full
    // throttle gives this one an opacity of about 0.71, the square root of 1/2.
    static PARTICLESTREAMSPEC streamA = MainStream(5, 16, 0.15, 1, 5, 3, PARTICLESTREAMSPEC::DIFFUSE,
                                                   PARTICLESTREAMSPEC::LVL_PSQRT, 2, 0.0001, 1);
    static PARTICLESTREAMSPEC streamB = MainStream(2, 20, 0.05, 0.1, 8, 1, PARTICLESTREAMSPEC::EMISSIVE,
                                                   PARTICLESTREAMSPEC::LVL_SQRT, 1, 0.00001, 0.1);
    for (int i = 0; i < 3; i++) {
        AddExhaustStream(mainThrusters[i], kMainEnginePos[i], &streamA);
        AddExhaustStream(mainThrusters[i], kMainEnginePos[i], &streamB);
    }

    for (int i = 0; i < 2; i++)
        omsThrusters[i] = CreateThruster(kOmsEnginePos[i], kForward, 100000, omsTank, kIsp, 0, kPRef);
    for (int i = 0; i < 2; i++) AddExhaust(omsThrusters[i], 4, 0.25, kOmsEnginePos[i], kAft);
    idleThruster = CreateThruster(kMainEnginePos[1], kForward, 0, mainTank, 0, 0, kPRef);

    for (int k = 0; k < 32; k++) rcsThrusters[k] = CreateThruster(kRcs[k].pos, kRcs[k].dir, 1000, rcsTank, kIsp, 0, kPRef);
    for (int k = 0; k < 32; k++) AddExhaust(rcsThrusters[k], 0.5, 0.1);
    for (const RcsGroupDesc& g : kRcsGroups) {
        // The list is refilled for each group, since the host takes the handles during the call.
        for (int j = 0; j < 4; j++) rcsGroupList[j] = rcsThrusters[g.thrusters[j]];
        CreateThrusterGroup(rcsGroupList, 4, g.type);
    }
}

void Skivra::DefineAerodynamics() {
    // Built inside the method because the body's row needs the vessel's own liftRefZ.
    const AirfoilDesc airfoils[4] = {
        {&Skivra::bodyAirfoil, LIFT_VERTICAL, _V(0, 0, liftRefZ), VerticalAirfoilCoeff, 28.5, 135.33, 0.45},
        {&Skivra::leftWingAirfoil, LIFT_VERTICAL, _V(-3.797, 0, -8), VerticalAirfoilCoeff, 7.5, 5.625, 1.34},
        {&Skivra::rightWingAirfoil, LIFT_VERTICAL, _V(3.797, 0, -8), VerticalAirfoilCoeff, 7.5, 5.625, 1.34},
        {nullptr, LIFT_HORIZONTAL, _V(0, 0, -4), HorizontalAirfoilCoeff, 5, 30, 1.5},
    };
    // The coefficient functions get the vessel's Reynolds recorder as their context.
    void* recorder = static_cast<spaceplane::ReynoldsRecorder*>(this);
    for (const AirfoilDesc& a : airfoils) {
        // The recorder travels as a bare pointer, so the coefficient functions must cast it back
        // to exactly ReynoldsRecorder; that base need not share the address of the Skivra object.
        AIRFOILHANDLE h = CreateAirfoil3(a.align, a.ref, a.func, recorder, a.c, a.S, a.A);
        if (a.handle) this->*a.handle = h;
    }
    for (const ControlSurfaceDesc& s : kControlSurfaces) {
        if (s.handle)
            this->*s.handle = CreateControlSurface2(s.type, s.area, s.dCl, s.ref, s.axis, this->*s.anim);
        else
            CreateControlSurface(s.type, s.area, s.dCl, s.ref, s.axis);
    }
    // The host keeps the variable's address and reads it as the flight goes on, so it must point
    // into the vessel, not to a local copy.
    for (const DragDesc& d : kDragElements) CreateVariableDragElement(&(this->*d.variable), d.factor, d.ref);
}
