// The stand-in host's side of the loader check: makes one vessel of a class
// in the stand-in world, as the loader does under Wine (ovcInit,
// clbkSetClassCaps, clbkSetStateEx, clbkPostCreation, then STEPS steps of
// 0.1 s) in the loader's neutral flight state, and writes the calls the stand-in recorded in its call log, one a
// line ("op<TAB>args"), to OUTFILE. The vessel is then removed.
//
//   orlaq-standin-calls CLASS NAME STEPS OUTFILE
//
// The installation tree is $ORLAQ_ROOT, else the build's. Exit status 0 on
// success, 1 on bad arguments or when the vessel cannot be made.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/host.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: orlaq-standin-calls CLASS NAME STEPS OUTFILE\n");
        return 1;
    }
    char* end = nullptr;
    long steps = std::strtol(argv[3], &end, 10);
    if (end == argv[3] || *end || steps < 0 || steps > 100000) {
        std::fprintf(stderr, "orlaq-standin-calls: STEPS must be a number from 0 to 100000\n");
        return 1;
    }
    const char* root = std::getenv("ORLAQ_ROOT");
    sim::resetWorld(root ? root : "");
    sim::setCallLog(1000000);
    sim::Vessel* v = sim::createVessel(argv[2], argv[1], nullptr, nullptr);
    if (!v) {
        std::fprintf(stderr, "orlaq-standin-calls: no vessel of class %s\n", argv[1]);
        return 1;
    }
    // The loader answers every flight quantity neutrally (zero), and its
    // vessel's attitude and control-surface modes and the HUD are off: the
    // stand-in's vessel is given the same flight state, so that what a
    // module does with it can be compared.
    for (int q = (int)sim::FlightQty::Altitude; q <= (int)sim::FlightQty::COGElev; q++)
        sim::pin(v, (sim::FlightQty)q, 0);
    v->attitudeMode = RCS_NONE;
    v->adCtrlMode = 0;
    sim::world().hudMode = HUD_NONE;
    sim::postCreate(v);
    for (long i = 0; i < steps; i++) sim::step(0.1);
    std::FILE* out = std::fopen(argv[4], "w");
    if (!out) {
        std::fprintf(stderr, "orlaq-standin-calls: cannot write %s\n", argv[4]);
        return 1;
    }
    for (const sim::Call& c : v->calls) std::fprintf(out, "%s\t%s\n", c.op.c_str(), c.args.c_str());
    bool ok = std::fclose(out) == 0;
    sim::resetWorld(root ? root : "");
    return ok ? 0 : 1;
}
