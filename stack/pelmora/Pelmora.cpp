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

// The shells part along the axis over the first three quarters of the
// motion, then four groups slide sideways in 0.15 m steps.
MGROUP_TRANSLATE shellFore(0, groupShellFore, 1, _V(0, 0, 0.25));
MGROUP_TRANSLATE shellAft(0, groupShellAft, 1, _V(0, 0, -0.25));
MGROUP_TRANSLATE slide1(0, groupSlide1, 1, _V(-0.15, 0, 0));
MGROUP_TRANSLATE slide2(0, groupSlide2, 1, _V(-0.3, 0, 0));
MGROUP_TRANSLATE slide3(0, groupSlide3, 1, _V(-0.45, 0, 0));
MGROUP_TRANSLATE slide4(0, groupSlide4, 1, _V(-0.6, 0, 0));

struct ShellAnimation {
    UINT Pelmora::*id;
    double state0, state1;
    MGROUP_TRANSLATE* trans;
};

}  // namespace

Pelmora::Pelmora(OBJHANDLE hVessel, int flightmodel)
    : VESSEL2(hVessel, flightmodel),
      shellStatus(0),
      lastDockStatus(0),
      shellProc(0),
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
        {&Pelmora::animShellFore, 0, 0.75, &shellFore}, {&Pelmora::animShellAft, 0, 0.75, &shellAft},
        {&Pelmora::animSlide1, 0.75, 1, &slide1},       {&Pelmora::animSlide2, 0.75, 1, &slide2},
        {&Pelmora::animSlide3, 0.75, 1, &slide3},       {&Pelmora::animSlide4, 0.75, 1, &slide4},
    };
    for (const ShellAnimation& a : anims) {
        this->*a.id = CreateAnimation(0);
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
