// The runner's camera view: in the simulator a vessel in view has a visual,
// and its module hears of it through clbkVisualCreated. The runner's view
// takes in every vessel of the scenario, so each one gets its visual when it
// first appears — after loading, or after the step that created it.
#include "sim/host.h"
#include "tools/runner.h"

namespace orlaq {
namespace {

void showEveryVessel(std::ostream&) {
    sim::World& w = sim::world();
    // createVisual calls into modules, which may create vessels: walk by index.
    for (size_t i = 0; i < w.vessels.size(); ++i) {
        sim::Vessel* v = w.vessels[i].get();
        if (v && !v->deleted && !sim::visualOf(v)) sim::createVisual(v);
    }
}

FrameHookRegistrar regVisuals(showEveryVessel);

}  // namespace
}  // namespace orlaq
