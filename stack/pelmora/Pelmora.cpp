// The Pelmora module: entry points, the vessel's construction and its shell
// animations. The transform descriptions are made once for the module and
// shared by every vessel.
// The simulator's SDK defines the module's build-date export (ModuleDate)
// in the one source of the module that defines ORBITER_MODULE first.
#define ORBITER_MODULE
#include "stack/pelmora/Pelmora.h"
#include "stack/pelmora/PelmoraMeshGroups.h"

#include <new>

namespace {

UINT groupShellFore[] = {PelmoraGroups::kForeShell};
UINT groupShellAft[] = {PelmoraGroups::kAftShell};
UINT groupSlide1[] = {PelmoraGroups::kSlide1};
UINT groupSlide2[] = {PelmoraGroups::kSlide2};
UINT groupSlide3[] = {PelmoraGroups::kSlide3};
UINT groupSlide4[] = {PelmoraGroups::kSlide4};

constexpr UINT kShellMesh = 0;         // the module's one mesh
constexpr double kClosedState = 0;  // the animations' initial state: shells closed
constexpr double kOpenState = 1;

// The shells part along the axis over the first three quarters of the
// motion, then four groups slide sideways in 0.15 m steps.
constexpr double kShellsParted = 0.75;
MGROUP_TRANSLATE shellFore(kShellMesh, groupShellFore, 1, _V(0, 0, 0.25));
MGROUP_TRANSLATE shellAft(kShellMesh, groupShellAft, 1, _V(0, 0, -0.25));
MGROUP_TRANSLATE slide1(kShellMesh, groupSlide1, 1, _V(-0.15, 0, 0));
MGROUP_TRANSLATE slide2(kShellMesh, groupSlide2, 1, _V(-0.3, 0, 0));
MGROUP_TRANSLATE slide3(kShellMesh, groupSlide3, 1, _V(-0.45, 0, 0));
MGROUP_TRANSLATE slide4(kShellMesh, groupSlide4, 1, _V(-0.6, 0, 0));

struct ShellAnimation {
    UINT Pelmora::*id;
    double state0, state1;
    MGROUP_TRANSLATE* trans;
};

}  // namespace

Pelmora::Pelmora(OBJHANDLE hVessel, int flightmodel)
    : VESSEL2(hVessel, flightmodel),
      shells(kShellRate, spaceplane::kStoppedAt0, 0),
      lastDockStatus(spaceplane::kStoppedAt0),
      parentAttachment(nullptr),
      rcsThrusters(),
      rcsGroupList(),
      animShellFore(0),
      animShellAft(0),
      animSlide1(0),
      animSlide2(0),
      animSlide3(0),
      animSlide4(0) {
    DefineAnimations();
}

void Pelmora::DefineAnimations() {
    const ShellAnimation anims[] = {
        {&Pelmora::animShellFore, kClosedState, kShellsParted, &shellFore},
        {&Pelmora::animShellAft, kClosedState, kShellsParted, &shellAft},
        {&Pelmora::animSlide1, kShellsParted, kOpenState, &slide1},
        {&Pelmora::animSlide2, kShellsParted, kOpenState, &slide2},
        {&Pelmora::animSlide3, kShellsParted, kOpenState, &slide3},
        {&Pelmora::animSlide4, kShellsParted, kOpenState, &slide4},
    };
    for (const ShellAnimation& a : anims) {
        this->*a.id = CreateAnimation(kClosedState);
        AddAnimationComponent(this->*a.id, a.state0, a.state1, a.trans);
    }
}

void Pelmora::SetShellAnimations(double state) {
    const UINT ids[] = {animShellFore, animShellAft, animSlide1, animSlide2, animSlide3, animSlide4};
    for (UINT id : ids) SetAnimation(id, state);
}

DLLCLBK VESSEL* ovcInit(OBJHANDLE hvessel, int flightmodel) {
    return new (std::nothrow) Pelmora(hvessel, flightmodel);
}

DLLCLBK void ovcExit(VESSEL* vessel) {
    if (!vessel) return;
    delete static_cast<Pelmora*>(vessel);
}
