// The simulator's utility interface: vector types, handles, the structures
// passed across the interface, constants and the oapi functions.
#pragma once

#include <cmath>
#include <cstdint>

#include "win32.h"

#define OAPIFUNC
// C linkage keeps the plain function name, so the host can look the export up by string, as
// GetProcAddress does. It also means such a function cannot be overloaded. The visibility
// attribute exports it even when a module is built with hidden symbols.
#define DLLCLBK extern "C" __attribute__((visibility("default")))

// Namespace-scope constants have internal linkage in C++, so each source file that includes this
// header gets its own copy without link conflicts.
const double PI = 3.14159265358979323846;
const double PI05 = 1.57079632679489661923;
// Twice PI, not its square; PI05 is half of PI.
const double PI2 = 6.28318530717958647693;
// Multiply by RAD to turn degrees into radians and by DEG for the reverse: 90 * RAD is about
// 1.5708.
const double RAD = PI / 180.0;
const double DEG = 180.0 / PI;
const double C0 = 299792458.0;
const double GGRAV = 6.67259e-11;
const double TAUA = 499.004783806;  // light time of one astronomical unit
// Speed of light times light time: 299792458 * 499.004783806 is about 1.496e11 metres.
const double AU = C0 * TAUA;
const double ATMP = 101.4e3;
const double ATMD = 1.293;

// ---------------------------------------------------------------------------
// Vectors and matrices

// An array and named elements over the same storage, as the simulator has them.
union VECTOR3 {
    // data[0], data[1] and data[2] are x, y and z, so writing through one name changes the other.
    // There is no constructor: a local vector holds garbage until each element is set.
    double data[3];
    struct {
        double x, y, z;
    };
};

union MATRIX3 {
    // Element mRC sits at data[3 * (R - 1) + (C - 1)]; m23, for example, is data[5].
    double data[9];  // row by row
    struct {
        double m11, m12, m13, m21, m22, m23, m31, m32, m33;
    };
};

inline VECTOR3 _V(double x, double y, double z) {
    // Braces initialise the first union member, so the three values land in data and are read back
    // as x, y and z.
    VECTOR3 v = {x, y, z};
    return v;
}
inline MATRIX3 _M(double m11, double m12, double m13, double m21, double m22, double m23, double m31, double m32,
                  double m33) {
    // The arguments are in the storage order of data: the first three are the top row.
    MATRIX3 m = {m11, m12, m13, m21, m22, m23, m31, m32, m33};
    return m;
}
// The operators fill the result element by element.
inline VECTOR3 operator+(const VECTOR3& a, const VECTOR3& b) {
    // The result starts uninitialised, so each of the three elements has to be assigned before it
    // is returned.
    VECTOR3 r;
    r.x = a.x + b.x;
    r.y = a.y + b.y;
    r.z = a.z + b.z;
    return r;
}
// The result points from b to a.
inline VECTOR3 operator-(const VECTOR3& a, const VECTOR3& b) {
    VECTOR3 r;
    r.x = a.x - b.x;
    r.y = a.y - b.y;
    r.z = a.z - b.z;
    return r;
}
inline VECTOR3 operator-(const VECTOR3& a) {
    VECTOR3 r;
    r.x = -a.x;
    r.y = -a.y;
    r.z = -a.z;
    return r;
}
// The factor goes on the right; this header has no overload for a number times a vector.
inline VECTOR3 operator*(const VECTOR3& a, double f) {
    VECTOR3 r;
    r.x = a.x * f;
    r.y = a.y * f;
    r.z = a.z * f;
    return r;
}
// A zero divisor is not caught: the elements become infinite or not a number.
inline VECTOR3 operator/(const VECTOR3& a, double f) {
    VECTOR3 r;
    r.x = a.x / f;
    r.y = a.y / f;
    r.z = a.z / f;
    return r;
}
// Changes a in place and returns it, so calls can be chained. Adding a vector to itself works,
// since each element uses only its own old value.
inline VECTOR3& operator+=(VECTOR3& a, const VECTOR3& b) {
    a.x += b.x;
    a.y += b.y;
    a.z += b.z;
    return a;
}
inline VECTOR3& operator-=(VECTOR3& a, const VECTOR3& b) {
    a.x -= b.x;
    a.y -= b.y;
    a.z -= b.z;
    return a;
}
// The factor is passed by value, so scaling a vector by one of its own elements still uses the old
// value for all three.
inline VECTOR3& operator*=(VECTOR3& a, double f) {
    a.x *= f;
    a.y *= f;
    a.z *= f;
    return a;
}
inline VECTOR3& operator/=(VECTOR3& a, double f) {
    a.x /= f;
    a.y /= f;
    a.z /= f;
    return a;
}
// Zero for perpendicular vectors and the squared length for a vector with itself, which is how
// length uses it.
inline double dotp(const VECTOR3& a, const VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The result is perpendicular to both, and swapping the arguments flips its sign: (1,0,0) with
// (0,1,0) gives (0,0,1). Parallel vectors give zero, so check the length before normalising the
// result.
inline VECTOR3 crossp(const VECTOR3& a, const VECTOR3& b) {
    return _V(a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y);
}
// For (3,4,0) the dot product is 25 and the length 5.
inline double length(const VECTOR3& a) { return std::sqrt(dotp(a, a)); }
inline double dist(const VECTOR3& a, const VECTOR3& b) { return length(a - b); }
// Neither guards against a zero vector, whose result is not a number: the
// caller checks the length first where it can be zero.
inline void normalise(VECTOR3& a) { a /= length(a); }
// Returns a scaled copy and leaves a alone, whereas normalise changes its argument: (0,3,4) gives
// (0,0.6,0.8).
inline VECTOR3 unit(const VECTOR3& a) { return a / length(a); }
// A copy of the one identity matrix kept for the purpose.
inline MATRIX3 identity() {
    static MATRIX3 m = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return m;
}
// Matrix times vector
inline VECTOR3 mul(const MATRIX3& A, const VECTOR3& b) {
    // Each element is the dot product of one row with b. With rows (0,-1,0), (1,0,0), (0,0,1), the
    // vector (1,0,0) becomes (0,1,0).
    return _V(A.m11 * b.x + A.m12 * b.y + A.m13 * b.z, A.m21 * b.x + A.m22 * b.y + A.m23 * b.z,
              A.m31 * b.x + A.m32 * b.y + A.m33 * b.z);
}
// Transposed matrix times vector
inline VECTOR3 tmul(const MATRIX3& A, const VECTOR3& b) {
    // Uses the columns in place of the rows. For a pure rotation the transpose is the inverse, so
    // this undoes mul: with the same matrix as above, (0,1,0) goes back to (1,0,0). With a scaling
    // matrix it does not.
    return _V(A.m11 * b.x + A.m21 * b.y + A.m31 * b.z, A.m12 * b.x + A.m22 * b.y + A.m32 * b.z,
              A.m13 * b.x + A.m23 * b.y + A.m33 * b.z);
}
// Applying the product to a vector applies B first and then A, so the order of the arguments
// matters.
inline MATRIX3 mul(const MATRIX3& A, const MATRIX3& B) {
    MATRIX3 m = {A.m11 * B.m11 + A.m12 * B.m21 + A.m13 * B.m31, A.m11 * B.m12 + A.m12 * B.m22 + A.m13 * B.m32,
              A.m11 * B.m13 + A.m12 * B.m23 + A.m13 * B.m33, A.m21 * B.m11 + A.m22 * B.m21 + A.m23 * B.m31,
              A.m21 * B.m12 + A.m22 * B.m22 + A.m23 * B.m32, A.m21 * B.m13 + A.m22 * B.m23 + A.m23 * B.m33,
              A.m31 * B.m11 + A.m32 * B.m21 + A.m33 * B.m31, A.m31 * B.m12 + A.m32 * B.m22 + A.m33 * B.m32,
              A.m31 * B.m13 + A.m32 * B.m23 + A.m33 * B.m33};
    return m;
}

// ---------------------------------------------------------------------------
// Handles handed out by the host

typedef void* OBJHANDLE;
// Most handle types here are plain aliases of void*, so the compiler does not notice when one kind
// is passed in place of another.
typedef void* THRUSTER_HANDLE;
typedef void* PROPELLANT_HANDLE;
typedef void* THGROUP_HANDLE;
typedef void* ATTACHMENTHANDLE;
typedef void* DOCKHANDLE;
typedef void* MESHHANDLE;
// The exception: as an int* it is a distinct type, so overloads can tell it from a MESHHANDLE, and
// a void* does not convert to it without a cast.
typedef int* DEVMESHHANDLE;
typedef void* SURFHANDLE;
typedef void* FILEHANDLE;
typedef void* AIRFOILHANDLE;
typedef void* CTRLSURFHANDLE;
typedef void* PSTREAM_HANDLE;
typedef void* VISHANDLE;
typedef void* ANIMATIONCOMPONENT_HANDLE;

// A forward declaration is enough here, because this header only handles pointers to the class.
class VESSEL;

// ---------------------------------------------------------------------------
// Thruster groups, airfoils and control surfaces

enum THGROUP_TYPE {
    THGROUP_MAIN,
    THGROUP_RETRO,
    THGROUP_HOVER,
    // The six rotation groups have the values 3 to 8, and the six translation groups follow as 9
    // to 14. Yaw and bank list left before right, but translation lists right before left, so the
    // two sets do not line up by offset.
    THGROUP_ATT_PITCHUP,
    THGROUP_ATT_PITCHDOWN,
    THGROUP_ATT_YAWLEFT,
    THGROUP_ATT_YAWRIGHT,
    THGROUP_ATT_BANKLEFT,
    THGROUP_ATT_BANKRIGHT,
    THGROUP_ATT_RIGHT,
    THGROUP_ATT_LEFT,
    THGROUP_ATT_UP,
    THGROUP_ATT_DOWN,
    THGROUP_ATT_FORWARD,
    THGROUP_ATT_BACK,
    // The named groups end at 14; user groups start at 64, which leaves a gap between them.
    THGROUP_USER = 0x40
};

enum AIRFOIL_ORIENTATION { LIFT_VERTICAL, LIFT_HORIZONTAL };

// Frames of reference of state queries
enum REFFRAME { FRAME_GLOBAL, FRAME_LOCAL, FRAME_REFLOCAL, FRAME_HORIZON };

enum AIRCTRL_TYPE {
    AIRCTRL_ELEVATOR,
    AIRCTRL_RUDDER,
    AIRCTRL_AILERON,
    AIRCTRL_FLAP,
    AIRCTRL_ELEVATORTRIM,
    AIRCTRL_RUDDERTRIM
};

#define AIRCTRL_AXIS_AUTO 0
#define AIRCTRL_AXIS_YPOS 1
#define AIRCTRL_AXIS_YNEG 2
#define AIRCTRL_AXIS_XPOS 3
#define AIRCTRL_AXIS_XNEG 4

typedef void (*AirfoilCoeffFunc)(double aoa, double M, double Re, double* cl, double* cm, double* cd);
// This form also receives the vessel and a context pointer, so one function can serve several
// airfoils with different data. Both forms return their coefficients through the last three
// pointers.
typedef void (*AirfoilCoeffFuncEx)(VESSEL* v, double aoa, double M, double Re, void* context, double* cl,
                                   double* cm, double* cd);

// Attitude and navigation modes
#define RCS_NONE 0
#define RCS_ROT 1
#define RCS_LIN 2
// These are consecutive numbers and not bits: 3 is prograde, not the combination of modes 1 and 2.
#define NAVMODE_KILLROT 1
#define NAVMODE_HLEVEL 2
#define NAVMODE_PROGRADE 3
#define NAVMODE_RETROGRADE 4
#define NAVMODE_NORMAL 5
#define NAVMODE_ANTINORMAL 6
#define NAVMODE_HOLDALT 7

// HUD and cockpit modes
#define HUD_NONE 0
#define HUD_ORBIT 1
#define HUD_SURFACE 2
#define HUD_DOCKING 3
#define COCKPIT_GENERIC 1
#define COCKPIT_PANELS 2
#define COCKPIT_VIRTUAL 3

// Mesh visibility
#define MESHVIS_NEVER 0x00
#define MESHVIS_EXTERNAL 0x01
#define MESHVIS_COCKPIT 0x02
// Both bits together, 0x03. The virtual cockpit bit 0x04 is not part of it, so a mask test for
// MESHVIS_VC on this value gives 0.
#define MESHVIS_ALWAYS (MESHVIS_EXTERNAL | MESHVIS_COCKPIT)
#define MESHVIS_VC 0x04

// Beacon shapes
#define BEACONSHAPE_COMPACT 0
#define BEACONSHAPE_DIFFUSE 1
#define BEACONSHAPE_STAR 2

// Cockpit area redraw, mouse and background flags
#define PANEL_REDRAW_NEVER 0x00
#define PANEL_REDRAW_ALWAYS 0x01
#define PANEL_REDRAW_MOUSE 0x02
// Numerically the same as ALWAYS and MOUSE combined, so compare redraw events for equality; a mask
// test for 0x01 would also match this one.
#define PANEL_REDRAW_INIT 0x03
#define PANEL_REDRAW_USER 0x04
#define PANEL_MOUSE_IGNORE 0x00
#define PANEL_MOUSE_LBDOWN 0x01
#define PANEL_MOUSE_RBDOWN 0x02
#define PANEL_MOUSE_LBUP 0x04
#define PANEL_MOUSE_RBUP 0x08
#define PANEL_MOUSE_LBPRESSED 0x10
#define PANEL_MOUSE_RBPRESSED 0x20
// DOWN, UP and PRESSED are masks covering both buttons: 0x01 | 0x02 = 0x03, 0x04 | 0x08 = 0x0C and
// 0x10 | 0x20 = 0x30.
#define PANEL_MOUSE_DOWN 0x03
#define PANEL_MOUSE_UP 0x0C
#define PANEL_MOUSE_PRESSED 0x30
#define PANEL_MOUSE_ONREPLAY 0x40
#define PANEL_MAP_NONE 0x00
#define PANEL_MAP_BACKGROUND 0x01
#define PANEL_MAP_CURRENT 0x02
// The background modes are plain numbers, so 3 is a mode of its own and not BACKGROUND combined
// with CURRENT.
#define PANEL_MAP_BGONREQUEST 0x03
#define PANEL_MAP_DIRECT 0x04

// The default colour key of oapiBlt: no source colour is treated as transparent.
#define SURF_NO_CK 0xFFFFFFFF

// Vessel status flags
#define VS_FUELRESET 0x0001
// These are separate bits for VESSELSTATUS2::flag. Each LIST bit goes with one count and array
// there: nfuel and fuel, nthruster and thruster, ndockinfo and dockinfo.
#define VS_FUELLIST 0x0002
#define VS_THRUSTRESET 0x0004
#define VS_THRUSTLIST 0x0008
#define VS_DOCKINFOLIST 0x0010

// ---------------------------------------------------------------------------
// Structures

struct BEACONLIGHTSPEC {
    DWORD shape;
    // Position and colour are held by pointer, so the vectors must live as long as the light that
    // uses them.
    VECTOR3* pos;
    VECTOR3* col;
    double size;
    double falloff;
    // For a flashing light, period is the full cycle in seconds, duration the lit part of it and
    // tofs a shift that keeps several lights out of step.
    double period;
    double duration;
    double tofs;
    // Switches the light without removing it, so the specification can stay registered while dark.
    bool active;
};

struct PARTICLESTREAMSPEC {
    DWORD flags;
    double srcsize;
    double srcrate;
    double v0;
    double srcspread;
    double lifetime;
    double growthrate;
    double atmslowdown;
    enum LTYPE { EMISSIVE, DIFFUSE } ltype;
    enum LEVELMAP { LVL_FLAT, LVL_LIN, LVL_SQRT, LVL_PLIN, LVL_PSQRT } levelmap;
    // Bounds for the P variants of the level map. With LVL_PLIN, limits of 0.2 and 0.6 map a level
    // of 0.4 to (0.4 - 0.2) / 0.4 = 0.5.
    double lmin, lmax;
    enum ATMSMAP { ATM_FLAT, ATM_PLIN, ATM_PLOG } atmsmap;
    // Bounds for the atmosphere map. ATM_PLOG takes logarithms of ratios to amin, so amin must be
    // above zero there.
    double amin, amax;
    SURFHANDLE tex;
};

struct HUDPAINTSPEC {
    int W, H;
    int CX, CY;
    // Pixels per degree: at a scale of 20, a 5 degree pitch step is 100 pixels.
    double Scale;
    int Markersize;
};

struct VCHUDSPEC {
    // ngroup counts within the mesh that nmesh selects, so the pair must be changed together when
    // meshes are reordered.
    DWORD nmesh;
    DWORD ngroup;
    VECTOR3 hudcnt;
    double size;
};

struct VCMFDSPEC {
    DWORD nmesh;
    DWORD ngroup;
};

struct ATMCONST {
    double p0;
    double rho0;
    double R;
    double gamma;
    double C;
    double O2pp;
    double altlimit;
    // Measured from the planet's centre, whereas altlimit is the same boundary measured from the
    // surface.
    double radlimit;
    double horizonalt;
    VECTOR3 color0;
};

struct VESSELSTATUS {
    VECTOR3 rpos;
    VECTOR3 rvel;
    VECTOR3 vrot;
    VECTOR3 arot;
    double fuel;
    double eng_main;
    double eng_hovr;
    OBJHANDLE rbody;
    OBJHANDLE base;
    int port;
    int status;
    VECTOR3 vdata[10];
    double fdata[10];
    DWORD flag[10];
};

struct VESSELSTATUS2 {
    // Set this before passing the structure on: oapiCreateVesselEx takes an untyped pointer, so
    // the version is what identifies the layout.
    DWORD version;
    DWORD flag;
    OBJHANDLE rbody;
    OBJHANDLE base;
    int port;
    int status;
    VECTOR3 rpos;
    VECTOR3 rvel;
    VECTOR3 vrot;
    VECTOR3 arot;
    double surf_lng;
    double surf_lat;
    double surf_hdg;
    DWORD nfuel;
    // Points to an array of nfuel entries, each naming a tank by index, so the list need not cover
    // every tank. The structure does not free it; the same holds for the two lists below.
    struct FUELSPEC {
        DWORD idx;
        double level;
    }* fuel;
    DWORD nthruster;
    struct THRUSTSPEC {
        DWORD idx;
        double level;
    }* thruster;
    DWORD ndockinfo;
    struct DOCKINFOSPEC {
        // idx is the docking port on this vessel and ridx the port on rvessel.
        DWORD idx;
        DWORD ridx;
        OBJHANDLE rvessel;
    }* dockinfo;
    DWORD xpdr;
};

// Mesh group transforms for animations. They have no virtual destructor, so
// a transform is deleted through its own type.
class MGROUP_TRANSFORM {
public:
    enum TYPE { NULLTRANSFORM, ROTATE, TRANSLATE, SCALE };
    MGROUP_TRANSFORM() : mesh(0), grp(nullptr), ngrp(0) {}
    // Only the pointer to the group list is stored. The array must outlive the transform, and no
    // destructor frees it.
    MGROUP_TRANSFORM(UINT _mesh, UINT* _grp, UINT _ngrp) : mesh(_mesh), grp(_grp), ngrp(_ngrp) {}
    // Transforms are handled through base pointers; the value returned here tells which derived
    // type a pointer may be cast to.
    virtual TYPE Type() const { return NULLTRANSFORM; }
    UINT mesh;
    UINT* grp;
    UINT ngrp;
};

class MGROUP_ROTATE : public MGROUP_TRANSFORM {
public:
    // The rotation goes about the line through ref along axis, by an angle in radians. The axis
    // should have unit length.
    MGROUP_ROTATE(UINT _mesh, UINT* _grp, UINT _ngrp, const VECTOR3& _ref, const VECTOR3& _axis, float _angle)
        : MGROUP_TRANSFORM(_mesh, _grp, _ngrp), ref(_ref), axis(_axis), angle(_angle) {}
    TYPE Type() const override { return ROTATE; }
    VECTOR3 ref;
    VECTOR3 axis;
    float angle;
};

class MGROUP_TRANSLATE : public MGROUP_TRANSFORM {
public:
    MGROUP_TRANSLATE(UINT _mesh, UINT* _grp, UINT _ngrp, const VECTOR3& _shift)
        : MGROUP_TRANSFORM(_mesh, _grp, _ngrp), shift(_shift) {}
    TYPE Type() const override { return TRANSLATE; }
    VECTOR3 shift;
};

class MGROUP_SCALE : public MGROUP_TRANSFORM {
public:
    // ref is the point that stays in place, and scale holds one factor per axis, with 1 leaving
    // that axis unchanged.
    MGROUP_SCALE(UINT _mesh, UINT* _grp, UINT _ngrp, const VECTOR3& _ref, const VECTOR3& _scale)
        : MGROUP_TRANSFORM(_mesh, _grp, _ngrp), ref(_ref), scale(_scale) {}
    TYPE Type() const override { return SCALE; }
    VECTOR3 ref;
    VECTOR3 scale;
};

// A direct mesh group transform on a visual (MeshgroupTransform), packed
// without padding as the simulator lays it out.
#pragma pack(push, 1)
struct MESHGROUP_TRANSFORM {
    // The three parameter sets share storage, so only the one named by transform may be read. The
    // largest, rotparam, takes 24 + 24 + 4 = 52 bytes when packed, which puts nmesh at offset 52
    // and the whole structure at 64 bytes; with normal alignment both would move.
    union {
        struct {
            VECTOR3 ref;
            VECTOR3 axis;
            float angle;
        } rotparam;
        struct {
            VECTOR3 shift;
        } transparam;
        struct {
            VECTOR3 scale;
        } scaleparam;
    } P;
    int nmesh;
    int ngrp;
    // The numbering differs from MGROUP_TRANSFORM::TYPE, where TRANSLATE is 2 and SCALE 3, against
    // 0 and 2 here. Convert by name, never by copying the number.
    enum { TRANSLATE, ROTATE, SCALE } transform;
};
#pragma pack(pop)

// A mesh group as the host stores it
struct NTVERTEX {
    // Position, normal and texture coordinates: eight floats, 32 bytes a vertex.
    float x, y, z;
    float nx, ny, nz;
    float tu, tv;
};

struct MESHGROUP {
    NTVERTEX* Vtx;
    // Three indices make a triangle. Being 16 bits wide, they can address at most 65536 vertices
    // in a group.
    WORD* Idx;
    DWORD nVtx;
    DWORD nIdx;
    DWORD MtrlIdx;
    DWORD TexIdx;
    DWORD UsrFlag;
    WORD zBias;
    WORD Flags;
};

// ---------------------------------------------------------------------------
// Keyboard: DirectInput scan codes and the key-state array

#define OAPI_KEY_ESCAPE 0x01
// Codes follow the key positions, not the characters. Digit n from 1 to 9 has code n + 1, but 0
// comes after 9 at 0x0B.
#define OAPI_KEY_1 0x02
#define OAPI_KEY_2 0x03
#define OAPI_KEY_3 0x04
#define OAPI_KEY_4 0x05
#define OAPI_KEY_5 0x06
#define OAPI_KEY_6 0x07
#define OAPI_KEY_7 0x08
#define OAPI_KEY_8 0x09
#define OAPI_KEY_9 0x0A
#define OAPI_KEY_0 0x0B
#define OAPI_KEY_MINUS 0x0C
#define OAPI_KEY_EQUALS 0x0D
#define OAPI_KEY_BACK 0x0E
#define OAPI_KEY_TAB 0x0F
#define OAPI_KEY_Q 0x10
#define OAPI_KEY_W 0x11
#define OAPI_KEY_E 0x12
#define OAPI_KEY_R 0x13
#define OAPI_KEY_T 0x14
#define OAPI_KEY_Y 0x15
#define OAPI_KEY_U 0x16
#define OAPI_KEY_I 0x17
#define OAPI_KEY_O 0x18
#define OAPI_KEY_P 0x19
#define OAPI_KEY_LBRACKET 0x1A
#define OAPI_KEY_RBRACKET 0x1B
#define OAPI_KEY_RETURN 0x1C
#define OAPI_KEY_LCONTROL 0x1D
#define OAPI_KEY_A 0x1E
#define OAPI_KEY_S 0x1F
#define OAPI_KEY_D 0x20
#define OAPI_KEY_F 0x21
#define OAPI_KEY_G 0x22
#define OAPI_KEY_H 0x23
#define OAPI_KEY_J 0x24
#define OAPI_KEY_K 0x25
#define OAPI_KEY_L 0x26
#define OAPI_KEY_SEMICOLON 0x27
#define OAPI_KEY_APOSTROPHE 0x28
#define OAPI_KEY_GRAVE 0x29
#define OAPI_KEY_LSHIFT 0x2A
#define OAPI_KEY_BACKSLASH 0x2B
#define OAPI_KEY_Z 0x2C
#define OAPI_KEY_X 0x2D
#define OAPI_KEY_C 0x2E
#define OAPI_KEY_V 0x2F
#define OAPI_KEY_B 0x30
#define OAPI_KEY_N 0x31
#define OAPI_KEY_M 0x32
#define OAPI_KEY_COMMA 0x33
#define OAPI_KEY_PERIOD 0x34
#define OAPI_KEY_SLASH 0x35
#define OAPI_KEY_RSHIFT 0x36
#define OAPI_KEY_MULTIPLY 0x37
#define OAPI_KEY_LALT 0x38
#define OAPI_KEY_SPACE 0x39
#define OAPI_KEY_CAPITAL 0x3A
#define OAPI_KEY_F1 0x3B
#define OAPI_KEY_F2 0x3C
#define OAPI_KEY_F3 0x3D
#define OAPI_KEY_F4 0x3E
#define OAPI_KEY_F5 0x3F
#define OAPI_KEY_F6 0x40
#define OAPI_KEY_F7 0x41
#define OAPI_KEY_F8 0x42
#define OAPI_KEY_F9 0x43
#define OAPI_KEY_F10 0x44
#define OAPI_KEY_NUMLOCK 0x45
#define OAPI_KEY_SCROLL 0x46
// The number pad is coded row by row from the top, with minus and plus in between, so a digit's
// code cannot be had by adding the digit to a base.
#define OAPI_KEY_NUMPAD7 0x47
#define OAPI_KEY_NUMPAD8 0x48
#define OAPI_KEY_NUMPAD9 0x49
#define OAPI_KEY_SUBTRACT 0x4A
#define OAPI_KEY_NUMPAD4 0x4B
#define OAPI_KEY_NUMPAD5 0x4C
#define OAPI_KEY_NUMPAD6 0x4D
#define OAPI_KEY_ADD 0x4E
#define OAPI_KEY_NUMPAD1 0x4F
#define OAPI_KEY_NUMPAD2 0x50
#define OAPI_KEY_NUMPAD3 0x51
#define OAPI_KEY_NUMPAD0 0x52
#define OAPI_KEY_DECIMAL 0x53
// F11 and F12 do not continue from F10 at 0x44, so a loop over the function keys must treat them
// separately.
#define OAPI_KEY_F11 0x57
#define OAPI_KEY_F12 0x58
// Several of the keys from here on are the extended twin of another key, with 0x80 added: 0x1C +
// 0x80 = 0x9C for Enter, and 0x47 + 0x80 = 0xC7 for Home.
#define OAPI_KEY_NUMPADENTER 0x9C
#define OAPI_KEY_RCONTROL 0x9D
#define OAPI_KEY_DIVIDE 0xB5
#define OAPI_KEY_RALT 0xB8
#define OAPI_KEY_HOME 0xC7
#define OAPI_KEY_UP 0xC8
// Page Up; NEXT is Page Down.
#define OAPI_KEY_PRIOR 0xC9
#define OAPI_KEY_LEFT 0xCB
#define OAPI_KEY_RIGHT 0xCD
#define OAPI_KEY_END 0xCF
#define OAPI_KEY_DOWN 0xD0
#define OAPI_KEY_NEXT 0xD1
#define OAPI_KEY_INSERT 0xD2
#define OAPI_KEY_DELETE 0xD3

// A held key has the top bit set, so the result is 0 or 0x80; test it for non-zero and not against
// 1. The array has to reach index 0xD3 for the highest code above.
#define KEYDOWN(buf, key) ((buf)[key] & 0x80)
// Clears the entry, so code that reads the same array later no longer sees the key as held.
#define RESETKEY(buf, key) ((buf)[key] = 0)
#define KEYMOD_LSHIFT(buf) (KEYDOWN(buf, OAPI_KEY_LSHIFT))
#define KEYMOD_RSHIFT(buf) (KEYDOWN(buf, OAPI_KEY_RSHIFT))
// True for either side's key. The array argument can be evaluated twice, so it must have no side
// effects.
#define KEYMOD_SHIFT(buf) (KEYMOD_LSHIFT(buf) || KEYMOD_RSHIFT(buf))
#define KEYMOD_LCONTROL(buf) (KEYDOWN(buf, OAPI_KEY_LCONTROL))
#define KEYMOD_RCONTROL(buf) (KEYDOWN(buf, OAPI_KEY_RCONTROL))
#define KEYMOD_CONTROL(buf) (KEYMOD_LCONTROL(buf) || KEYMOD_RCONTROL(buf))
#define KEYMOD_LALT(buf) (KEYDOWN(buf, OAPI_KEY_LALT))
#define KEYMOD_RALT(buf) (KEYDOWN(buf, OAPI_KEY_RALT))
#define KEYMOD_ALT(buf) (KEYMOD_LALT(buf) || KEYMOD_RALT(buf))

// ---------------------------------------------------------------------------
// oapi functions

// Log file
OAPIFUNC void oapiWriteLog(char* line);

// Time and random numbers
OAPIFUNC double oapiGetSimTime();
OAPIFUNC double oapiGetSimStep();
// The Sys pair counts real time, whereas the Sim pair runs with time acceleration.
OAPIFUNC double oapiGetSysTime();
OAPIFUNC double oapiGetSysStep();
OAPIFUNC double oapiGetSimMJD();
OAPIFUNC double oapiRand();

// Status line: a text buffer of 256 characters, shown on screen
OAPIFUNC char* oapiDebugString();

// Scenario files
OAPIFUNC bool oapiReadScenario_nextline(FILEHANDLE scn, char*& line);
// The text parameters are not const, so a string literal needs a cast or a writable buffer.
OAPIFUNC void oapiWriteScenario_string(FILEHANDLE scn, char* item, char* string);
OAPIFUNC void oapiWriteScenario_int(FILEHANDLE scn, char* item, int i);
OAPIFUNC void oapiWriteScenario_float(FILEHANDLE scn, char* item, double d);
OAPIFUNC void oapiWriteScenario_vec(FILEHANDLE scn, char* item, const VECTOR3& vec);
OAPIFUNC void oapiWriteLine(FILEHANDLE file, char* line);
// No buffer size is passed, so the caller must provide enough room for the longest value expected.
OAPIFUNC bool oapiReadItem_string(FILEHANDLE f, char* item, char* string);
OAPIFUNC bool oapiReadItem_float(FILEHANDLE f, char* item, double& d);
OAPIFUNC bool oapiReadItem_int(FILEHANDLE f, char* item, int& i);
OAPIFUNC bool oapiReadItem_bool(FILEHANDLE f, char* item, bool& b);

// Objects and vessels
OAPIFUNC OBJHANDLE oapiGetObjectByName(char* name);
OAPIFUNC OBJHANDLE oapiGetVesselByName(char* name);
OAPIFUNC OBJHANDLE oapiGetGbodyByName(char* name);
OAPIFUNC DWORD oapiGetVesselCount();
// Valid indices run from 0 to oapiGetVesselCount() - 1.
OAPIFUNC OBJHANDLE oapiGetVesselByIndex(int index);
OAPIFUNC bool oapiIsVessel(OBJHANDLE hVessel);
OAPIFUNC VESSEL* oapiGetVesselInterface(OBJHANDLE hVessel);
OAPIFUNC VESSEL* oapiGetFocusInterface();
// n is the size of the name buffer, which the caller owns.
OAPIFUNC void oapiGetObjectName(OBJHANDLE hObj, char* name, int n);
OAPIFUNC OBJHANDLE oapiGetFocusObject();
OAPIFUNC OBJHANDLE oapiSetFocusObject(OBJHANDLE hVessel);
OAPIFUNC void oapiGetGlobalPos(OBJHANDLE hObj, VECTOR3* pos);
OAPIFUNC void oapiGetGlobalVel(OBJHANDLE hObj, VECTOR3* vel);
// The difference of the two positions, along the global axes and not those of hRef.
OAPIFUNC void oapiGetRelativePos(OBJHANDLE hObj, OBJHANDLE hRef, VECTOR3* pos);
OAPIFUNC void oapiGetRelativeVel(OBJHANDLE hObj, OBJHANDLE hRef, VECTOR3* vel);
OAPIFUNC void oapiGetRotationMatrix(OBJHANDLE hObj, MATRIX3* mat);
OAPIFUNC double oapiGetSize(OBJHANDLE hObj);
OAPIFUNC double oapiGetMass(OBJHANDLE hObj);
OAPIFUNC double oapiGetEmptyMass(OBJHANDLE hVessel);
OAPIFUNC void oapiSetEmptyMass(OBJHANDLE hVessel, double mass);
OAPIFUNC OBJHANDLE oapiCreateVessel(const char* name, const char* classname, const VESSELSTATUS& status);
OAPIFUNC OBJHANDLE oapiCreateVesselEx(const char* name, const char* classname, const void* status);
OAPIFUNC bool oapiDeleteVessel(OBJHANDLE hVessel, OBJHANDLE hAlternativeCameraTarget = 0);
OAPIFUNC const ATMCONST* oapiGetPlanetAtmConstants(OBJHANDLE hPlanet);
OAPIFUNC double oapiGetPlanetPeriod(OBJHANDLE hPlanet);

// Aerodynamics helpers
OAPIFUNC double oapiGetInducedDrag(double cl, double A, double e);
// Zero below M1, rising linearly to cmax at M2, level up to M3 and falling beyond it. The three
// Mach numbers must therefore increase, with M3 above 1.
OAPIFUNC double oapiGetWaveDrag(double M, double M1, double M2, double M3, double cmax);

// Meshes and visuals
OAPIFUNC MESHHANDLE oapiLoadMesh(const char* fname);
// The published interface returns the handle const-qualified.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-qualifiers"
OAPIFUNC const MESHHANDLE oapiLoadMeshGlobal(const char* fname);
#pragma GCC diagnostic pop
// For meshes from oapiLoadMesh, which belong to the caller; those from oapiLoadMeshGlobal are
// managed by the host.
OAPIFUNC void oapiDeleteMesh(MESHHANDLE hMesh);
OAPIFUNC DWORD oapiMeshGroupCount(MESHHANDLE hMesh);
OAPIFUNC MESHGROUP* oapiMeshGroup(MESHHANDLE hMesh, DWORD idx);
OAPIFUNC DWORD oapiMeshTextureCount(MESHHANDLE hMesh);
OAPIFUNC SURFHANDLE oapiGetTextureHandle(MESHHANDLE hMesh, DWORD texidx);
OAPIFUNC VISHANDLE* oapiObjectVisualPtr(OBJHANDLE hObject);
OAPIFUNC SURFHANDLE oapiRegisterExhaustTexture(char* name);

// HUD, cockpit and MFDs
OAPIFUNC int oapiGetHUDMode();
OAPIFUNC bool oapiSetHUDMode(int mode);
OAPIFUNC int oapiCockpitMode();
OAPIFUNC void oapiToggleMFD_on(int mfd);
OAPIFUNC bool oapiProcessMFDButton(int mfd, int bt, int event);
OAPIFUNC int oapiSendMFDKey(int mfd, DWORD key);
OAPIFUNC void oapiVCRegisterHUD(const VCHUDSPEC* spec);
OAPIFUNC void oapiVCRegisterMFD(int mfd, const VCMFDSPEC* spec);
OAPIFUNC void oapiVCRegisterArea(int id, const RECT& tgtrect, int draw_event, int mouse_event, int bkmode,
                                 SURFHANDLE tgt);
// The short form has no texture rectangle, which suits areas that only take clicks or redraw
// without a background.
OAPIFUNC void oapiVCRegisterArea(int id, int draw_event, int mouse_event);
OAPIFUNC void oapiVCSetAreaClickmode_Spherical(int id, const VECTOR3& cnt, double rad);
OAPIFUNC void oapiVCSetAreaClickmode_Quadrilateral(int id, const VECTOR3& p1, const VECTOR3& p2, const VECTOR3& p3,
                                                   const VECTOR3& p4);
OAPIFUNC void oapiVCSetNeighbours(int left, int right, int top, int bottom);
OAPIFUNC void oapiVCTriggerRedrawArea(int vc_id, int area_id);
OAPIFUNC void oapiTriggerRedrawArea(int panel_id, int vc_id, int area_id);
// Goes with areas registered as PANEL_MAP_BGONREQUEST, whose background is copied only when asked
// for.
OAPIFUNC bool oapiBltPanelAreaBackground(int area_id, SURFHANDLE surf);

// Surfaces and drawing
OAPIFUNC SURFHANDLE oapiCreateSurface(HBITMAP hBmp, bool release_bmp = true);
OAPIFUNC SURFHANDLE oapiCreateSurface(int width, int height);
OAPIFUNC void oapiDestroySurface(SURFHANDLE surf);
OAPIFUNC HDC oapiGetDC(SURFHANDLE surf);
// Pair this with each oapiGetDC, and release before the surface is used in a blit.
OAPIFUNC void oapiReleaseDC(SURFHANDLE surf, HDC hDC);
// With the default rectangle of zeros, the whole surface is filled.
OAPIFUNC void oapiColourFill(SURFHANDLE tgt, DWORD fillcolor, int tgtx = 0, int tgty = 0, int w = 0, int h = 0);
OAPIFUNC void oapiBlt(SURFHANDLE tgt, SURFHANDLE src, int tgtx, int tgty, int srcx, int srcy, int w, int h,
                      DWORD ck = SURF_NO_CK);
// Builds a colour in the format the surfaces use, so take fill colours and colour keys from here
// instead of writing them as constants.
OAPIFUNC DWORD oapiGetColour(DWORD red, DWORD green, DWORD blue);

// Input box: the callback gets the entered text and the user data; it
// returns true to close the box.
OAPIFUNC void oapiOpenInputBox(char* title, bool (*Clbk)(void*, char*, void*), char* buf = 0, int vislen = 20,
                               void* usrdata = 0);
