/*
 * Builds the tanks, engines and attitude thrusters and lets one throttle lever drive whichever
 * engines the selector has chosen. SetClassCaps creates the thrusters, a scenario line may set the
 * mode, and PostCreation then forms the first main group from it. Later selector steps go through
 * SwitchEngines, which swaps the group and the default tank. The group list and the mode are
 * shared state: DragThrottle takes its engine count from the mode and its handles from the list.
 * The redraw code reads the tanks directly and keeps nothing of its own.
 */
#include "skivra/SkivraEngines.h"

#include "kit/HostCalls.h"
#include "skivra/Skivra.h"
#include "skivra/SkivraInstruments.h"
#include "spaceplane/StateLines.h"
#include "spaceplane/Text.h"
#include "spaceplane/VirtualCockpit.h"

namespace {

// Where along the throttle lever the grip was at the previous throttle
// event. One for the module: every Skivra's lever starts its drag from it.
double throttleDragY = 0;

using namespace SkivraAreas;

constexpr double kIsp = 7000;
constexpr double kPRef = 101400;
constexpr double kMainTankCapacity = 75000, kOmsTankCapacity = 5000, kRcsTankCapacity = 1500;  // kg

const VECTOR3 kMainEnginePos[3] = {{-1.1, 0, -11.27}, {0, 0, -11.27}, {1.1, 0, -11.27}};
const VECTOR3 kOmsEnginePos[2] = {{-2.06, 0, -11.27}, {2.06, 0, -11.27}};
const VECTOR3 kForward = {0, 0, 1};
const VECTOR3 kAft = {0, 0, -1};

struct RcsDesc {
    VECTOR3 pos, dir;
};

// The order matters, because kRcsGroups picks thrusters by their index here. The direction is the
// way the vessel is pushed: entry 8 sits under the nose and pushes it up.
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

// Rotations pair thrusters that push opposite ways at opposite ends or sides, while translations
// use ones that push the same way. Pitch up takes 8 and 9, which lift the nose, with 12 and 15,
// which press the tail down; up takes 8 and 9 with 16 and 19, which lift both ends. A thruster may
// serve several groups.
const RcsGroupDesc kRcsGroups[12] = {
    {THGROUP_ATT_PITCHUP, {8, 9, 12, 15}},    {THGROUP_ATT_PITCHDOWN, {0, 1, 16, 19}},
    {THGROUP_ATT_BANKLEFT, {11, 19, 6, 12}},  {THGROUP_ATT_BANKRIGHT, {7, 15, 10, 16}},
    {THGROUP_ATT_UP, {8, 9, 16, 19}},         {THGROUP_ATT_DOWN, {0, 1, 12, 15}},
    {THGROUP_ATT_YAWLEFT, {4, 5, 22, 23}},    {THGROUP_ATT_YAWRIGHT, {2, 3, 20, 21}},
    {THGROUP_ATT_LEFT, {4, 5, 20, 21}},       {THGROUP_ATT_RIGHT, {2, 3, 22, 23}},
    {THGROUP_ATT_FORWARD, {24, 25, 26, 27}},  {THGROUP_ATT_BACK, {28, 29, 30, 31}},
};

// Fills in what the main engines' two streams have in common. The logarithmic atmosphere map
// between amin and amax makes the particles fade as the air thins, so the engines leave no trail
// in vacuum.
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

// The three tanks' gauges: bar and digit areas, and capacity.
struct TankGauge {
    int bar, digits;
    double capacity;
};
const TankGauge kTankGauges[3] = {
    {kMainTankBar, kMainTankDigits, kMainTankCapacity},
    {kOmsTankBar, kOmsTankDigits, kOmsTankCapacity},
    {kRcsTankBar, kRcsTankDigits, kRcsTankCapacity},
};

}  // namespace

SkivraEngines::SkivraEngines(Skivra& v) : SubsystemOf(v) {}

void SkivraEngines::SetClassCaps() {
    // A mass of -1 creates the tank full. The tanks come before the engines because each thruster
    // is created with the handle of the tank that feeds it.
    mainTank_ = vessel.CreatePropellantResource(kMainTankCapacity, -1, 1);
    omsTank_ = vessel.CreatePropellantResource(kOmsTankCapacity, -1, 1);
    rcsTank_ = vessel.CreatePropellantResource(kRcsTankCapacity, -1, 1);
    DefineMainEngines();
    DefineAttitudeThrusters();
}

void SkivraEngines::DefineMainEngines() {
    for (int i = 0; i < kMainEngines; i++)
        mainThrusters_[i] = vessel.CreateThruster(kMainEnginePos[i], kForward, 666600, mainTank_, kIsp, 0, kPRef);
    for (int i = 0; i < kMainEngines; i++) vessel.AddExhaust(mainThrusters_[i], 8, 0.5, kMainEnginePos[i], kAft);
    // Static, so the addresses handed over below stay valid after this method returns; all three
    // engines use the same two specifications.
    static PARTICLESTREAMSPEC streamA = MainStream(5, 16, 0.15, 1, 5, 3, PARTICLESTREAMSPEC::DIFFUSE,
                                                   PARTICLESTREAMSPEC::LVL_PSQRT, 2, 0.0001, 1);
    static PARTICLESTREAMSPEC streamB = MainStream(2, 20, 0.05, 0.1, 8, 1, PARTICLESTREAMSPEC::EMISSIVE,
                                                   PARTICLESTREAMSPEC::LVL_SQRT, 1, 0.00001, 0.1);
    for (int i = 0; i < kMainEngines; i++) {
        vessel.AddExhaustStream(mainThrusters_[i], kMainEnginePos[i], &streamA);
        vessel.AddExhaustStream(mainThrusters_[i], kMainEnginePos[i], &streamB);
    }

    for (int i = 0; i < kOmsEngines; i++)
        omsThrusters_[i] = vessel.CreateThruster(kOmsEnginePos[i], kForward, 100000, omsTank_, kIsp, 0, kPRef);
    for (int i = 0; i < kOmsEngines; i++) vessel.AddExhaust(omsThrusters_[i], 4, 0.25, kOmsEnginePos[i], kAft);
    // A thruster with no thrust at the middle engine's place. It gives the off position a main
    // group to work with, so that the lever can have a level without pushing the vessel.
    idleThruster_ = vessel.CreateThruster(kMainEnginePos[1], kForward, 0, mainTank_, 0, 0, kPRef);
}

void SkivraEngines::DefineAttitudeThrusters() {
    for (int k = 0; k < kRcsThrusters; k++)
        rcsThrusters_[k] = vessel.CreateThruster(kRcs[k].pos, kRcs[k].dir, 1000, rcsTank_, kIsp, 0, kPRef);
    for (int k = 0; k < kRcsThrusters; k++) vessel.AddExhaust(rcsThrusters_[k], 0.5, 0.1);
    for (const RcsGroupDesc& g : kRcsGroups) {
        // Turns the table's indices into handles, four at a time, which is why all the attitude
        // thrusters must exist before the first group is formed.
        for (int j = 0; j < 4; j++) rcsGroupList_[j] = rcsThrusters_[g.thrusters[j]];
        vessel.CreateThrusterGroup(rcsGroupList_, 4, g.type);
    }
}

bool SkivraEngines::ParseScenarioLine(const char* line) {
    if (!spaceplane::Keyword(line, "ENGINE")) return false;
    const char* p = line + 6;
    int i;
    // Only the mode is stored; the group that goes with it is built in PostCreation. A line
    // without a number keeps the current mode but is still claimed, and the value is not
    // range-checked here.
    if (spaceplane::NextInt(p, i)) mode_ = static_cast<EngineMode>(i);
    return true;
}

void SkivraEngines::SaveState(FILEHANDLE scn) { kit::WriteScenarioInt(scn, "ENGINE", static_cast<int>(mode_)); }

// A selector value other than OMS and main counts as off.
void SkivraEngines::PostCreation() {
    // Builds the group directly instead of going through SwitchEngines, as there is no earlier
    // main group to remove.
    switch (mode_) {
    case EngineMode::kOms:
        MakeMainGroup(EngineMode::kOms);
        vessel.SetAnimation(vessel.anim.engineSelector, 0);
        break;
    case EngineMode::kMain:
        MakeMainGroup(EngineMode::kMain);
        vessel.SetAnimation(vessel.anim.engineSelector, 1);
        break;
    default:
        MakeMainGroup(EngineMode::kOff);
        vessel.SetAnimation(vessel.anim.engineSelector, 0.5);
        break;
    }
}

void SkivraEngines::ShowThrottle() {
    // Reads the first main engine whatever the selector says, unlike UpdateThrottleLever, which
    // follows the first entry of the group list.
    vessel.SetAnimation(vessel.anim.throttleLever, vessel.GetThrusterLevel(mainThrusters_[0]));
}

// Main group of the OMS pair, the idle thruster (off) or the three main
// engines.
void SkivraEngines::MakeMainGroup(EngineMode engines) {
    // One is the count for the off position. Only the first n entries are written, so later ones
    // can still hold handles from an earlier choice: after going from main to OMS, entry 2 is
    // still a main engine.
    int n = 1;
    if (engines == EngineMode::kOms) {
        mainGroupList_[0] = omsThrusters_[0];
        mainGroupList_[1] = omsThrusters_[1];
        n = kOmsEngines;
    } else if (engines == EngineMode::kMain) {
        for (int i = 0; i < kMainEngines; i++) mainGroupList_[i] = mainThrusters_[i];
        n = kMainEngines;
    } else {
        mainGroupList_[0] = idleThruster_;
    }
    vessel.CreateThrusterGroup(mainGroupList_, n, THGROUP_MAIN);
}

// Going to OMS or main replaces the main group; going to off only removes it.
void SkivraEngines::SwitchEngines(EngineMode newMode) {
    // False keeps the thrusters themselves. Their handles stay in this class and are needed again
    // when the selector comes back to them.
    vessel.DelThrusterGroup(THGROUP_MAIN, false);
    if (newMode == EngineMode::kOms) {
        MakeMainGroup(EngineMode::kOms);
        vessel.SetDefaultPropellantResource(omsTank_);
    } else if (newMode == EngineMode::kMain) {
        MakeMainGroup(EngineMode::kMain);
        vessel.SetDefaultPropellantResource(mainTank_);
    } else {
        vessel.SetDefaultPropellantResource(rcsTank_);
    }
    mode_ = newMode;
}

// A selector value other than OMS and main (only a scenario can give one)
// counts as off, which is what clbkPostCreation made of it.
bool SkivraEngines::EngineModeDown() {
    if (mode_ == EngineMode::kOms) return false;
    // From main the first step down gives off and the second OMS, where the method then returns
    // false.
    SwitchEngines(mode_ == EngineMode::kMain ? EngineMode::kOff : EngineMode::kOms);
    return true;
}

bool SkivraEngines::EngineModeUp() {
    if (mode_ == EngineMode::kMain) return false;
    // The mirror of the step down: OMS goes to off, and anything else that is not main goes to
    // main.
    SwitchEngines(mode_ == EngineMode::kOms ? EngineMode::kOff : EngineMode::kMain);
    return true;
}

void SkivraEngines::CutAllThrust() {
    // Every thruster is set one by one, not through the groups, so engines outside the current
    // main group are stopped too.
    for (THRUSTER_HANDLE th : mainThrusters_) vessel.SetThrusterLevel(th, 0);
    for (THRUSTER_HANDLE th : omsThrusters_) vessel.SetThrusterLevel(th, 0);
    vessel.SetThrusterLevel(idleThruster_, 0);
    for (THRUSTER_HANDLE th : rcsThrusters_) vessel.SetThrusterLevel(th, 0);
    // The selector is not moved here; it shows off when UpdateSelector next runs.
    mode_ = EngineMode::kOff;
}

void SkivraEngines::UpdateThrottleLever() {
    // The entry is null until a main group has been made, and the lever is then left as it is.
    if (mainGroupList_[0]) vessel.SetAnimation(vessel.anim.throttleLever, vessel.GetThrusterLevel(mainGroupList_[0]));
}

void SkivraEngines::UpdateSelector() {
    vessel.SetAnimation(vessel.anim.engineSelector,
                        mode_ == EngineMode::kOms ? 0 : (mode_ == EngineMode::kOff ? 0.5 : 1));
}

// The throttle lever drives the engines the selector chose: the three main
// engines, the OMS pair, or the one thruster of the off position.
void SkivraEngines::DragThrottle(double v) {
    // The count has to match what MakeMainGroup wrote for the mode. A larger one would move
    // engines left in the list from an earlier selection.
    int count = mode_ == EngineMode::kMain ? kMainEngines : (mode_ == EngineMode::kOms ? kOmsEngines : 1);
    for (int i = 0; i < count; i++) {
        THRUSTER_HANDLE th = mainGroupList_[i];
        if (!th) continue;
        // The new level comes from the engine's own level and the grip's movement since the last
        // event, so the lever moves from where it stands instead of jumping to the mouse.
        vessel.SetThrusterLevel(th, spaceplane::ThrottleDragLevel(vessel.GetThrusterLevel(th), v, throttleDragY));
        UpdateThrottleLever();
    }
    // Stored after the loop, so that the engines are all moved from the same previous position.
    // Storing it inside would leave the second engine no movement to follow.
    throttleDragY = v;
}

// The left button turns the selector down, the right one up.
bool SkivraEngines::VCMouseEvent(int id, int event, VECTOR3& p) {
    switch (id) {
    // Any mouse event on the lever counts as a drag, with p.y as the grip's place along it.
    case kThrottleLever: DragThrottle(p.y); return true;
    case kEngineSelector:
        // The event is a set of bits, so the buttons are tested with a mask. A selector already at
        // its end gives false.
        if (event & PANEL_MOUSE_LBDOWN) return EngineModeDown();
        if (event & PANEL_MOUSE_RBDOWN) return EngineModeUp();
        return false;
    default: return false;
    }
}

// w = mass / capacity × 260 + 1 pixels, yellow while under 52; the digits
// give the mass in kg.
bool SkivraEngines::VCRedrawEvent(int id, int, SURFHANDLE surf) {
    // Must stay in the order of kTankGauges, as one index picks both the gauge and its tank.
    const PROPELLANT_HANDLE tanks[3] = {mainTank_, omsTank_, rcsTank_};
    for (int i = 0; i < 3; i++) {
        const TankGauge& g = kTankGauges[i];
        if (id != g.bar && id != g.digits) continue;
        // Restores the background first; a bar that has become shorter would otherwise leave its
        // old end visible.
        oapiBltPanelAreaBackground(id, surf);
        double mass = vessel.GetPropellantMass(tanks[i]);
        if (id == g.bar) {
            // An empty tank still shows 1 pixel and a full one 261. The colour changes when about
            // a fifth is left, which for the main tank is near 14,700 kg.
            int w = SkivraInstruments::Pixels(mass / g.capacity * 260 + 1);
            if (w >= 52)
                spaceplane::FillRGB(surf, 2, 165, 2, 0, 0, w, 17);
            else
                spaceplane::FillRGB(surf, 255, 255, 0, 0, 0, w, 17);
        } else {
            char text[16];
            spaceplane::FormatPadded(text, sizeof text, SkivraInstruments::Pixels(mass + 0.5), 5);
            spaceplane::PanelText(surf, 20).Write(20, 0, text, SkivraInstruments::kTextGreen);
        }
        return true;
    }
    return false;
}
