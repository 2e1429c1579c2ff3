// The Dovrane's physical definition, handed to the host in a fixed order that
// fixes the host's thruster, airfoil, beacon and mesh indices.
#include "dovrane/Dovrane.h"

namespace {

constexpr double kVacuumIsp = 80000;  // m/s
constexpr double kPRef = 101400;      // Pa
constexpr double kEngineZ = -18.053;
constexpr double kExhaustDrop = 0.851;  // m below the thrusters

const double kEngineX[Dovrane::kEngines] = {-3.33, -1.955, -0.674, 0.674, 1.955, 3.33};
const VECTOR3 kForward = {0, 0, 1};
const VECTOR3 kAft = {0, 0, -1};

struct AirfoilDesc {
    AIRFOILHANDLE Dovrane::*handle;
    AIRFOIL_ORIENTATION align;
    VECTOR3 ref;
    AirfoilCoeffFuncEx func;
    double c, S, A;
};

// The body and winglets stand at the height of the payload point.
const AirfoilDesc kAirfoils[7] = {
    {&Dovrane::leftMainWingAirfoil, LIFT_VERTICAL, {-8, 0, -2}, VerticalAirfoilCoeff, 36.85, 450, 1.5},
    {&Dovrane::rightMainWingAirfoil, LIFT_VERTICAL, {8, 0, -2}, VerticalAirfoilCoeff, 36.85, 450, 1.5},
    {&Dovrane::canardAirfoil, LIFT_VERTICAL, {0, 2.166, 22.731}, VerticalAirfoilCoeff, 4.33, 25, 0.46},
    {&Dovrane::bodyAirfoil, LIFT_VERTICAL, {0, 4.245, 0.139}, VerticalAirfoilCoeff, 28.5, 135.33, 0.45},
    {&Dovrane::leftWingletAirfoil, LIFT_VERTICAL, {-3.797, 4.245, -8.611}, VerticalAirfoilCoeff, 7.5, 5.625, 1.34},
    {&Dovrane::rightWingletAirfoil, LIFT_VERTICAL, {3.797, 4.245, -8.611}, VerticalAirfoilCoeff, 7.5, 5.625, 1.34},
    {&Dovrane::horizontalAirfoil, LIFT_HORIZONTAL, {0, 0, -4}, HorizontalAirfoilCoeff, 7, 50, 1.5},
};

struct ControlSurfaceDesc {
    CTRLSURFHANDLE Dovrane::*handle;  // null: made without a handle
    AIRCTRL_TYPE type;
    double area, dCl;
    VECTOR3 ref;
    int axis;
    UINT Dovrane::*anim;  // null: none
};

const ControlSurfaceDesc kControlSurfaces[7] = {
    {&Dovrane::rightElevator, AIRCTRL_ELEVATOR, 20, 1.5, {7.429, 0, -17.648}, AIRCTRL_AXIS_XPOS,
     &Dovrane::animRightElevator},
    {&Dovrane::leftElevator, AIRCTRL_ELEVATOR, 20, 1.5, {-7.429, 0, -17.648}, AIRCTRL_AXIS_XPOS,
     &Dovrane::animLeftElevator},
    {&Dovrane::leftRudder, AIRCTRL_RUDDER, 1, 1.5, {-9.416, 2.532, -19.759}, AIRCTRL_AXIS_YPOS,
     &Dovrane::animLeftRudder},
    {&Dovrane::rightRudder, AIRCTRL_RUDDER, 1, 1.5, {9.416, 2.532, -19.759}, AIRCTRL_AXIS_YPOS,
     &Dovrane::animRightRudder},
    {&Dovrane::rightAileron, AIRCTRL_AILERON, 20, 1.5, {7.429, 0, -17.648}, AIRCTRL_AXIS_XPOS,
     &Dovrane::animRightAileron},
    {&Dovrane::leftAileron, AIRCTRL_AILERON, 20, 1.5, {-7.429, 0, -17.648}, AIRCTRL_AXIS_XNEG,
     &Dovrane::animLeftAileron},
    {nullptr, AIRCTRL_ELEVATORTRIM, 5, 1.5, {0, 0, -17.648}, AIRCTRL_AXIS_XPOS, nullptr},
};

struct DragDesc {
    double Dovrane::*variable;
    double factor;
    VECTOR3 ref;
};

const DragDesc kDragElements[2] = {
    {&Dovrane::gearProc, 1.5, {0, -2.5, 0}},
    {&Dovrane::speedBrake, 50, {0, 0, -20}},
};

}  // namespace

void Dovrane::clbkSetClassCaps(FILEHANDLE) {
    // General parameters, docking port, touchdown points
    SetSize(30);
    SetEmptyMass(kEmptyMass);
    SetCrossSections(_V(184.83, 642.26, 35.1));
    SetRotDrag(_V(1.5, 1.5, 1));
    SetPMI(_V(198.32, 210.9, 17.34));
    SetTrimScale(0.05);
    SetCameraOffset(_V(-0.432, 2.062, 27.25));
    SetDockParams(_V(0, 0, 0), _V(0, 1, 0), _V(0, 0, -1));
    SetTouchdownPoints(_V(0, -4.646, 9.391), _V(-3.093, -4.646, -4.215), _V(3.093, -4.646, -4.215));

    // The payload rides on the back, tilted a little nose-up.
    payloadAttachment = CreateAttachment(false, _V(0, 4.245, -0.611), _V(0, -0.9962, 0.0874), _V(0, 0, 1), "X");

    DefineEngines();
    DefineAerodynamics();

    mainMesh = oapiLoadMeshGlobal("Orlaq\\dovrane");
    UINT mesh = AddMesh(mainMesh);
    SetMeshVisibilityMode(mesh, MESHVIS_EXTERNAL);
    vcMesh = oapiLoadMeshGlobal("Orlaq\\dovraneVC");
    mesh = AddMesh(vcMesh);
    SetMeshVisibilityMode(mesh, MESHVIS_VC);

    lights_.SetClassCaps();
    crew_.SetClassCaps();
}

void Dovrane::DefineEngines() {
    mainTank = CreatePropellantResource(kMainTankMass, -1, 1);
    SURFHANDLE exhaust = oapiRegisterExhaustTexture(const_cast<char*>("Orlaq\\DovraneExhaust"));
    for (int i = 0; i < kEngines; i++)
        mainThrusters[i] =
            CreateThruster(_V(kEngineX[i], 0, kEngineZ), kForward, kEngineThrust, mainTank, kVacuumIsp, 0, kPRef);
    mainGroup = CreateThrusterGroup(mainThrusters, kEngines, THGROUP_MAIN);
    for (int i = 0; i < kEngines; i++)
        AddExhaust(mainThrusters[i], 10, 0.4, _V(kEngineX[i], -kExhaustDrop, kEngineZ), kAft, exhaust);
}

void Dovrane::DefineAerodynamics() {
    // The coefficient functions get the vessel's Reynolds recorder as their context.
    void* recorder = static_cast<spaceplane::ReynoldsRecorder*>(this);
    for (const AirfoilDesc& a : kAirfoils) this->*a.handle = CreateAirfoil3(a.align, a.ref, a.func, recorder, a.c, a.S, a.A);
    for (const ControlSurfaceDesc& s : kControlSurfaces) {
        if (s.handle)
            this->*s.handle = CreateControlSurface2(s.type, s.area, s.dCl, s.ref, s.axis, this->*s.anim);
        else
            CreateControlSurface(s.type, s.area, s.dCl, s.ref, s.axis);
    }
    for (const DragDesc& d : kDragElements) CreateVariableDragElement(&(this->*d.variable), d.factor, d.ref);
}
