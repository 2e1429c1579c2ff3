/*
 * Sets up the two virtual cockpit positions, answers the MFD, radio, autopilot and HUD mode
 * buttons, and draws the radio frequencies and the HUD's extra lines. LoadVC registers the HUD and
 * MFDs for either position, but the click and painted areas for the pilot's alone. Area ids tie
 * the layout tables to the handlers, which return false for ids they do not own, such as the
 * levers and cargo buttons laid out here. Mode buttons only change the mode; UpdateModeLights
 * reads it back, so the lights also follow changes made elsewhere.
 */
#include "skivra/SkivraCockpit.h"

#include <cstring>

#include "skivra/Skivra.h"
#include "skivra/SkivraInstruments.h"
#include "skivra/SkivraMeshGroups.h"
#include "spaceplane/HudMarks.h"
#include "spaceplane/Lights.h"
#include "spaceplane/Text.h"
#include "spaceplane/VirtualCockpit.h"

namespace {

using namespace SkivraAreas;
using spaceplane::VcButtonRow;
using spaceplane::VcClickArea;
using spaceplane::VcPaintedArea;

// Host flag values of the areas below.
constexpr int kNoRedraw = PANEL_REDRAW_NEVER;
constexpr int kRedrawAlways = PANEL_REDRAW_ALWAYS;
// The area is repainted when the program asks for it, not each frame.
constexpr int kRedrawOnRequest = PANEL_REDRAW_USER;
constexpr int kLeftPress = PANEL_MOUSE_LBDOWN;
// Both buttons raise an event, so the handler must look at the event to tell them apart.
constexpr int kEitherPress = PANEL_MOUSE_LBDOWN | PANEL_MOUSE_RBDOWN;
// The held flag repeats the event while the button stays down, which a dragged lever needs.
constexpr int kLeftPressHeld = PANEL_MOUSE_LBDOWN | PANEL_MOUSE_LBPRESSED;
// Holding the left button repeats the event, while the right one gives a single event per press.
constexpr int kEitherPressLeftHeld = kEitherPress | PANEL_MOUSE_LBPRESSED;
// The replay flag lets the press also work while a recorded flight is played back.
constexpr int kLeftPressReplay = PANEL_MOUSE_LBDOWN | PANEL_MOUSE_ONREPLAY;

// The textures painted into, in the order of the painted areas' targets
// (their places in the cockpit mesh's texture list are the mesh's).
enum PaintTarget : int { kInstruments = 0, kCrewCargo = 1 };

// The button columns and the buttons below the MFDs lie in this one plane, so a changed panel
// position is entered once.
constexpr double kMfdZ = 6.676;
constexpr double kMfdTop = 0.774, kMfdBottom = 0.589;

// Corners run top left, top right, bottom left, bottom right as the arguments are named, so a
// click's p.y grows from kMfdTop down to kMfdBottom. VCMouseEvent uses p.y to find the button and
// ignores p.x.
constexpr VcClickArea Column(int id, double x1, double x2) {
    return {id, kNoRedraw, kLeftPressReplay, true, {{x1, kMfdTop, kMfdZ}, {x2, kMfdTop, kMfdZ}, {x1, kMfdBottom, kMfdZ}, {x2, kMfdBottom, kMfdZ}}, 0};
}
// The corner order sets the direction of the click coordinates: p.y grows from the edge p1-p2 to
// the edge p3-p4. Swapping the two edges would reverse a lever.
constexpr VcClickArea Quad(int id, int redraw, int mouse, VECTOR3 p1, VECTOR3 p2, VECTOR3 p3, VECTOR3 p4) {
    return {id, redraw, mouse, true, {p1, p2, p3, p4}, 0};
}
// The false flag selects the centre and radius form; only the first point is given and the other
// three stay zero.
constexpr VcClickArea Sphere(int id, int redraw, int mouse, VECTOR3 centre, double radius) {
    return {id, redraw, mouse, false, {centre}, radius};
}

// MFD button columns and the buttons below each MFD.
const VcClickArea kMfdAreas[] = {
    Column(kMfdLeftButtonsLeft, -0.325, -0.297),
    Column(kMfdLeftButtonsRight, -0.04, -0.012),
    Column(kMfdRightButtonsLeft, 0.04, 0.012),
    Column(kMfdRightButtonsRight, 0.325, 0.297),
    Sphere(kMfdLeftPower, kNoRedraw, kLeftPressReplay, {-0.22, 0.536, kMfdZ}, 0.01),
    Sphere(kMfdLeftSelect, kNoRedraw, kLeftPressReplay, {-0.169, 0.536, kMfdZ}, 0.01),
    Sphere(kMfdLeftMenu, kNoRedraw, kLeftPressReplay, {-0.116, 0.536, kMfdZ}, 0.01),
    Sphere(kMfdRightPower, kNoRedraw, kLeftPressReplay, {0.116, 0.536, kMfdZ}, 0.01),
    Sphere(kMfdRightSelect, kNoRedraw, kLeftPressReplay, {0.169, 0.536, kMfdZ}, 0.01),
    Sphere(kMfdRightMenu, kNoRedraw, kLeftPressReplay, {0.22, 0.536, kMfdZ}, 0.01),
};

// Levers, selectors and switches. The throttle's forward end is corner 3.
const VcClickArea kLeverAreas[] = {
    Quad(kThrottleLever, kNoRedraw, kLeftPressHeld, {-0.329, 0.537, 6.272}, {-0.286, 0.537, 6.272},
         {-0.329, 0.613, 6.421}, {-0.286, 0.613, 6.421}),
    Quad(kBayLever, kNoRedraw, kLeftPressReplay, {-0.364, 0.739, 6.647}, {-0.339, 0.739, 6.647},
         {-0.364, 0.647, 6.596}, {-0.339, 0.647, 6.596}),
    Quad(kGearLever, kNoRedraw, kLeftPressReplay, {-0.402, 0.738, 6.647}, {-0.377, 0.738, 6.647},
         {-0.402, 0.647, 6.596}, {-0.377, 0.647, 6.596}),
    Sphere(kRcsSelector, kRedrawOnRequest, kEitherPress, {-0.49, 0.687, 6.607}, 0.02),
    Sphere(kAeroSelector, kRedrawOnRequest, kEitherPress, {-0.445, 0.687, 6.607}, 0.02),
    Sphere(kEngineSelector, kRedrawOnRequest, kEitherPress, {-0.49, 0.697, 6.624}, 0.02),
    Sphere(kTrimUp, kRedrawAlways, kEitherPressLeftHeld, {0.487, 0.59, 6.569}, 0.01),
    Sphere(kTrimDown, kRedrawAlways, kEitherPressLeftHeld, {0.487, 0.647, 6.6}, 0.01),
    Sphere(kLiftRefForward, kRedrawAlways, kEitherPressLeftHeld, {0.451, 0.59, 6.569}, 0.01),
    Sphere(kLiftRefAft, kRedrawAlways, kEitherPressLeftHeld, {0.451, 0.647, 6.6}, 0.01),
    Sphere(kNavLightSwitch, kRedrawAlways, kEitherPress, {0.366, 0.5, 6.458}, 0.02),
    Sphere(kBeaconSwitch, kRedrawAlways, kEitherPress, {0.366, 0.5, 6.489}, 0.02),
    Sphere(kStrobeSwitch, kRedrawAlways, kEitherPress, {0.409, 0.5, 6.489}, 0.02),
    Sphere(kSpareSwitch, kRedrawAlways, kEitherPress, {0.495, 0.5, 6.489}, 0.02),
    Sphere(kJettisonButton, kRedrawAlways, kEitherPress, {0.382, 0.638, 6.597}, 0.015),
    Sphere(kMasterAlarmReset, kRedrawAlways, kEitherPress, {-0.396, 0.768, 6.664}, 0.015),
};

// Navigation radio tuning (receiver 0 above receiver 1), then the crew and
// cargo buttons.
constexpr double kNav0Y = 0.752, kNav0Z = 6.645, kNav1Y = 0.723, kNav1Z = 6.63;
// The crew and cargo buttons share this height and differ only in x and z, as on a level console.
constexpr double kCrewCargoY = 0.498;
// This class answers only the radio entries. The cargo ids go to SkivraCargo::VCMouseEvent, so a
// button added here also needs a case in the handler that owns it.
const VcClickArea kRadioCrewCargoAreas[] = {
    Sphere(kNav0ChannelUp20, kRedrawAlways, kEitherPress, {0.355, kNav0Y, kNav0Z}, 0.01),
    Sphere(kNav0ChannelDown20, kRedrawAlways, kEitherPress, {0.371, kNav0Y, kNav0Z}, 0.01),
    Sphere(kNav0ChannelUp1, kRedrawAlways, kEitherPress, {0.4, kNav0Y, kNav0Z}, 0.01),
    Sphere(kNav0ChannelDown1, kRedrawAlways, kEitherPress, {0.419, kNav0Y, kNav0Z}, 0.01),
    Sphere(kNav1ChannelUp20, kRedrawAlways, kEitherPress, {0.355, kNav1Y, kNav1Z}, 0.01),
    Sphere(kNav1ChannelDown20, kRedrawAlways, kEitherPress, {0.371, kNav1Y, kNav1Z}, 0.01),
    Sphere(kNav1ChannelUp1, kRedrawAlways, kEitherPress, {0.4, kNav1Y, kNav1Z}, 0.01),
    Sphere(kNav1ChannelDown1, kRedrawAlways, kEitherPress, {0.419, kNav1Y, kNav1Z}, 0.01),
    Sphere(kCrewEva, kRedrawAlways, kEitherPress, {-0.427, kCrewCargoY, 6.338}, 0.01),
    Sphere(kCrewAdd, kRedrawAlways, kEitherPress, {-0.447, kCrewCargoY, 6.338}, 0.01),
    Sphere(kCrewPrevious, kRedrawAlways, kEitherPress, {-0.447, kCrewCargoY, 6.3}, 0.01),
    Sphere(kCrewNext, kRedrawAlways, kEitherPress, {-0.427, kCrewCargoY, 6.3}, 0.01),
    Sphere(kCargoGrapple, kRedrawAlways, kEitherPress, {-0.422, kCrewCargoY, 6.429}, 0.01),
    Sphere(kCargoRelease, kRedrawAlways, kEitherPress, {-0.404, kCrewCargoY, 6.429}, 0.01),
    Sphere(kCargoSlotPrevious, kRedrawAlways, kEitherPress, {-0.422, kCrewCargoY, 6.396}, 0.01),
    Sphere(kCargoSlotNext, kRedrawAlways, kEitherPress, {-0.404, kCrewCargoY, 6.396}, 0.01),
    Sphere(kCargoCatalogueNext, kRedrawAlways, kEitherPress, {-0.422, kCrewCargoY, 6.462}, 0.01),
    Sphere(kCargoCatalogueAdd, kRedrawAlways, kEitherPress, {-0.404, kCrewCargoY, 6.462}, 0.01),
};

// Autopilot navigation modes 1-6 and HUD modes 0-3.
const VcButtonRow kButtonRows[] = {
    {kNavModeFirst, kNavModeLast - kNavModeFirst + 1, {0.362, 0.55, 6.544}, {0.025, 0, 0}, 0.01, kNoRedraw, kLeftPress},
    {kHudModeFirst, kHudModeLast - kHudModeFirst + 1, {0.37, 0.514, 6.524}, {0.037, 0, 0}, 0.01, kNoRedraw, kLeftPress},
};

// The instruments, painted every frame over the texture content as loaded.
const VcPaintedArea kPaintedAreas[] = {
    {kMainTankBar, kInstruments, {98, 58, 359, 75}},
    {kOmsTankBar, kInstruments, {98, 88, 359, 105}},
    {kRcsTankBar, kInstruments, {98, 118, 359, 135}},
    {kMainTankDigits, kInstruments, {372, 58, 461, 75}},
    {kOmsTankDigits, kInstruments, {372, 88, 461, 105}},
    {kRcsTankDigits, kInstruments, {372, 118, 461, 135}},
    {kDynPressureScale, kInstruments, {111, 173, 281, 189}},
    {kPayloadLamp, kInstruments, {89, 222, 150, 253}},
    {kTrimScale, kInstruments, {420, 220, 470, 455}},
    {kLiftRefScale, kInstruments, {325, 220, 375, 455}},
    {kFuselageTempScale, kInstruments, {111, 344, 281, 360}},
    {kHeatShieldTempScale, kInstruments, {111, 372, 281, 388}},
    {kWingTempScale, kInstruments, {111, 399, 281, 415}},
    {kTopTempScale, kInstruments, {111, 427, 281, 443}},
    {kTempReadouts, kInstruments, {105, 265, 305, 340}},
    {kNav0Frequency, kInstruments, {266, 466, 474, 506}},
    {kNav1Frequency, kInstruments, {40, 466, 249, 506}},
    {kCrewList, kCrewCargo, {20, 52, 211, 143}},
    {kCargoSlotList, kCrewCargo, {260, 37, 460, 187}},
    {kSelectedSlotBracket, kCrewCargo, {242, 40, 255, 208}},
    {kCargoCatalogueEntry, kCrewCargo, {259, 200, 459, 212}},
    {kCabinAir, kCrewCargo, {156, 247, 197, 263}},
};

// In vessel coordinates, in metres: the eye is 0.776 behind the MFD plane at z = 6.676.
const VECTOR3 kPilotEye = {0, 1.0, 5.9};
// The cabin eye is 3.053 m aft of the pilot's and 0.261 m lower.
const VECTOR3 kCabinEye = {0, 0.739, 2.847};


// Navigation radio tuning buttons: receiver and channel step.
struct RadioButton {
    int area;
    // Counted from 0, as GetNavRecv and SetNavRecv expect.
    DWORD receiver;
    // In channels, not in MHz; a negative step tunes down.
    int step;
};
// Channels are 0.05 MHz apart, so 20 of them change the frequency by 1 MHz and a single one by the
// smallest step.
const RadioButton kRadioButtons[] = {
    {kNav0ChannelUp20, 0, 20}, {kNav0ChannelDown20, 0, -20}, {kNav0ChannelUp1, 0, 1}, {kNav0ChannelDown1, 0, -1},
    {kNav1ChannelUp20, 1, 20}, {kNav1ChannelDown20, 1, -20}, {kNav1ChannelUp1, 1, 1}, {kNav1ChannelDown1, 1, -1},
};

// The MFD and button offset of each button column.
struct MfdColumn {
    int area;
    // The offset is the number of the column's top button: 6 makes the third row of a right-hand
    // column button 6 + 2 = 8.
    int mfd, offset;
};
const MfdColumn kMfdColumns[] = {
    {kMfdLeftButtonsLeft, 0, 0},
    {kMfdLeftButtonsRight, 0, 6},
    {kMfdRightButtonsLeft, 1, 0},
    {kMfdRightButtonsRight, 1, 6},
};

// The buttons below each MFD: the MFD and the key, or power.
struct MfdButton {
    int area;
    int mfd;
    DWORD key;  // 0: power
};
// Zero can mark the power button because neither of the two keys sent here has that value.
const MfdButton kMfdButtons[] = {
    {kMfdLeftPower, 0, 0},
    {kMfdRightPower, 1, 0},
    {kMfdLeftSelect, 0, OAPI_KEY_F1},
    {kMfdRightSelect, 1, OAPI_KEY_F1},
    {kMfdLeftMenu, 0, OAPI_KEY_GRAVE},
    {kMfdRightMenu, 1, OAPI_KEY_GRAVE},
};

// TextOutA takes char text whatever the build's character set, and it needs the length because it
// does not stop at the terminating zero.
void Text(HDC hDC, int x, int y, const char* text) { TextOutA(hDC, x, y, text, static_cast<int>(strlen(text))); }

}  // namespace

SkivraCockpit::SkivraCockpit(Skivra& v) : SubsystemOf(v) {}

// Runs for each position that is entered, and the HUD and MFDs are registered anew each time. The
// shared set-up comes first and the switch then adds what differs; an unknown id gets the shared
// part only.
void SkivraCockpit::LoadVC(int id) {
    spaceplane::SetCockpitCamera(vessel, kPilotEye);

    // The first two numbers are the mesh's index on the vessel and the group within it, then come
    // the HUD's centre and size. The MFDs below use the same mesh 1, so a mesh added ahead of it
    // would shift all three displays.
    VCHUDSPEC hud = {1, 2, {0, 1.002, 6.597}, 0.239};
    oapiVCRegisterHUD(&hud);
    VCMFDSPEC leftMfd = {1, 0}, rightMfd = {1, 1};
    oapiVCRegisterMFD(0, &leftMfd);
    oapiVCRegisterMFD(1, &rightMfd);

    // The order must match PaintTarget, since the painted areas pick their texture by that index.
    const SURFHANDLE textures[2] = {oapiGetTextureHandle(vessel.vcMesh, SkivraVCGroups::kInstrumentTexture),
                                    oapiGetTextureHandle(vessel.vcMesh, SkivraVCGroups::kCrewCargoTexture)};

    switch (id) {
    case 0:
        spaceplane::SetCockpitEye(vessel, kPilotEye);
        // Neighbours are given as left, right, top and bottom, with -1 for none: looking down from
        // the pilot's position leads to the cabin.
        oapiVCSetNeighbours(-1, -1, -1, 1);
        RegisterPilotAreas(textures);
        break;
    case 1:
        // Comes after the pilot's eye was given above, so that the cabin's offset is the one that
        // holds.
        vessel.SetCameraOffset(kCabinEye);
        // Three leans, each a shift with a turn and a tilt: forward, left and right. The left lean
        // moves 0.3 m and turns 80 degrees; the right one moves 0.4 m and turns 90 the other way,
        // hence its negative sign.
        vessel.SetCameraMovement(_V(0.2, -0.05, 0.3), -10 * RAD, 10 * RAD, _V(-0.3, 0, 0), 80 * RAD, 0,
                                 _V(0.4, 0, 0), -90 * RAD, 0);
        // Mirrors the pilot's entry: position 0 is reached upwards.
        oapiVCSetNeighbours(-1, -1, 0, -1);
        break;
    default: break;
    }
}

void SkivraCockpit::RegisterPilotAreas(const SURFHANDLE (&textures)[2]) {
    spaceplane::RegisterClickAreas(kMfdAreas);
    spaceplane::RegisterClickAreas(kLeverAreas);
    spaceplane::RegisterButtonRows(kButtonRows);
    spaceplane::RegisterClickAreas(kRadioCrewCargoAreas);
    // The painted areas take no clicks. With the background on request, a painter must fetch it
    // itself with oapiBltPanelAreaBackground before it draws.
    spaceplane::RegisterPaintedAreas(kPaintedAreas, sizeof kPaintedAreas / sizeof kPaintedAreas[0], textures, 2,
                                     kRedrawAlways, PANEL_MOUSE_IGNORE, PANEL_MAP_BGONREQUEST);
}

// The id groups do not overlap, so the order of the tests does not affect the result. An id that
// matches none returns false and stays open to the other subsystems.
bool SkivraCockpit::VCMouseEvent(int id, int event, VECTOR3& p) {
    for (const MfdColumn& c : kMfdColumns)
        if (c.area == id) return spaceplane::PressMfdColumn(c.mfd, c.offset, p.y, event);
    for (const MfdButton& b : kMfdButtons) {
        if (b.area != id) continue;
        if (b.key)
            oapiSendMFDKey(b.mfd, b.key);
        else
            oapiToggleMFD_on(b.mfd);
        return true;
    }
    for (const RadioButton& r : kRadioButtons) {
        if (r.area == id) {
            // The sum is formed in signed int so that negative steps work: channel 30 with a step
            // of -20 gives 10. The range is not checked here.
            vessel.SetNavRecv(r.receiver, (DWORD)((int)vessel.GetNavRecv(r.receiver) + r.step));
            return true;
        }
    }
    // Relies on the ids running in the order of the host's mode numbers, which start at 1: id 19
    // gives 3, prograde. A second press switches the mode off again.
    if (id >= kNavModeFirst && id <= kNavModeLast) {
        vessel.ToggleNavmode(id - kNavModeFirst + 1);
        return true;
    }
    // HUD modes start at 0, so no 1 is added: id 26 gives 1, the orbit HUD. Pressing the same
    // button again keeps the mode, unlike the autopilot row.
    if (id >= kHudModeFirst && id <= kHudModeLast) {
        oapiSetHUDMode(id - kHudModeFirst);
        return true;
    }
    return false;
}

// The two radios' frequencies.
bool SkivraCockpit::VCRedrawEvent(int id, int, SURFHANDLE surf) {
    if (id != kNav0Frequency && id != kNav1Frequency) return false;
    oapiBltPanelAreaBackground(id, surf);
    // The test above has left two possible ids, so anything but the first radio's is the second's.
    DWORD receiver = id == kNav0Frequency ? 0 : 1;
    char text[32];
    // Two decimals are needed to show the 0.05 MHz channel spacing.
    spaceplane::FormatFixed(text, sizeof text, vessel.GetNavRecvFreq(receiver), 2);
    spaceplane::PanelText(surf, 40).Write(50, 0, text, SkivraInstruments::kTextGreen);
    return true;
}

// Takes the state from the vessel at each call and keeps none of its own, so it has to run
// regularly for the lights to stay true.
void SkivraCockpit::UpdateModeLights() {
    UpdateNavModeLights();
    const SkivraAnimationIds& a = vessel.anim;
    spaceplane::ShowHudMode(vessel, a.btnHudOff, a.btnHudOrbit, a.btnHudSurface, a.btnHudDocking);
}

// Horizon level with kill rotation lights both; else the first active mode
// in the order below lights its button.
void SkivraCockpit::UpdateNavModeLights() {
    const SkivraAnimationIds& a = vessel.anim;
    // The order is the priority: kill rotation comes last, so with prograde also active only the
    // prograde button lights.
    const struct {
        int mode;
        UINT light;
    } kOrder[6] = {{NAVMODE_HLEVEL, a.btnHLevel},        {NAVMODE_PROGRADE, a.btnPrograde},
                   {NAVMODE_RETROGRADE, a.btnRetrograde}, {NAVMODE_NORMAL, a.btnNormal},
                   {NAVMODE_ANTINORMAL, a.btnAntiNormal}, {NAVMODE_KILLROT, a.btnKillRot}};
    const UINT lights[6] = {a.btnKillRot, a.btnHLevel, a.btnPrograde, a.btnRetrograde, a.btnNormal, a.btnAntiNormal};
    // All six go dark first, since the code below only switches lights on; a mode that has ended
    // would otherwise stay lit.
    for (UINT light : lights) vessel.SetAnimation(light, 0);
    // Must precede the loop, which stops at its first match: it would find horizon level and leave
    // the kill rotation button dark.
    if (vessel.GetNavmodeState(NAVMODE_HLEVEL) && vessel.GetNavmodeState(NAVMODE_KILLROT)) {
        vessel.SetAnimation(a.btnKillRot, 1);
        vessel.SetAnimation(a.btnHLevel, 1);
        return;
    }
    for (const auto& m : kOrder) {
        if (vessel.GetNavmodeState(m.mode)) {
            vessel.SetAnimation(m.light, 1);
            return;
        }
    }
}

// The gear symbol, in the virtual cockpit the bay, attitude, engine and
// speed-brake lines, then the two timed message lines.
void SkivraCockpit::DrawHud(const HUDPAINTSPEC* hps, HDC hDC) {
    if (!hps) return;
    spaceplane::DrawGearSymbol(hDC, *hps, vessel.gear.Status(), oapiGetSimTime());

    // The status lines are left out in the other cockpit modes, whereas the gear symbol and the
    // messages are drawn in all of them.
    if (oapiCockpitMode() == COCKPIT_VIRTUAL) {
        // Each line has a fixed height above the HUD's lower edge (50, 37, 25 and 13 pixels), so
        // an absent line leaves a gap and the others do not move.
        if (vessel.bay.Open()) Text(hDC, 0, hps->H - 50, "BAY");
        switch (vessel.GetAttitudeMode()) {
        case RCS_NONE: Text(hDC, 0, hps->H - 37, "RCS OFF"); break;
        case RCS_ROT: Text(hDC, 0, hps->H - 37, "RCS ROT"); break;
        case RCS_LIN: Text(hDC, 0, hps->H - 37, "RCS LIN"); break;
        default: break;
        }
        EngineMode mode = vessel.engines.Mode();
        // Any mode other than OMS and off reads as MAIN, including one added later.
        Text(hDC, 0, hps->H - 25, mode == EngineMode::kOms ? "OMS" : (mode == EngineMode::kOff ? "ENGINE OFF" : "MAIN"));
        // A null text means there is nothing to show, and it must not reach Text, which takes the
        // string's length.
        if (const char* brake = spaceplane::SpeedBrakeText(vessel.surfaces.SpeedBrake())) Text(hDC, 0, hps->H - 13, brake);
    }

    // The division is done in integers before the multiplication: a height of 512 gives 8, so this
    // line is at y = 120 and the cargo line at 96, above it. The separate rows let both messages
    // show at once.
    spaceplane::DrawTimedMessage(hDC, 5, (hps->H / 60) * 15, vessel.crewMessage, vessel.crewMessageTimer);
    spaceplane::DrawTimedMessage(hDC, 5, (hps->H / 60) * 12, vessel.cargoMessage, vessel.cargoMessageTimer);
}
