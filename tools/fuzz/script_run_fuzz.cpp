// Fuzz target: any text as a runner script, played by the runner on the
// bundled runway scenario for two simulated seconds, HUD drawn each frame:
// every command a script can give runs, and none may crash the run; the
// scenario saved at the end holds no number that is not finite, nor did
// the save meet one.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "sim/host.h"
#include "tools/runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/orlaq-script-fuzz-XXXXXX";
        if (!mkdtemp(tmpl)) __builtin_trap();
        return std::string(tmpl);
    }();
    if (size > 16 * 1024) return 0;
    const std::string script = dir + "/script.txt";
    FILE* f = fopen(script.c_str(), "wb");
    if (!f) __builtin_trap();
    fwrite(data, 1, size, f);
    fclose(f);
    remove((dir + "/saved.scn").c_str());
    std::ostringstream out, err;
    int rc = orlaq::runCommandLine({"run", "Orlaq\\SkivraRunway", "--root", ORLAQ_ROOT, "--dt", "0.1", "--until", "2",
                                    "--script", script, "--out", dir, "--save", dir + "/saved.scn"},
                                   out, err);
    if (rc != 0 && rc != 1 && rc != 3) __builtin_trap();  // a good command line is never refused
    if (sim::fileHasNonFinite(dir + "/saved.scn") || sim::saveMetNonFinite()) __builtin_trap();
    return 0;
}
