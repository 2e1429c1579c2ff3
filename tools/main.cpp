// orlaq-sim: the headless runner (see README.md for its command line and
// script format).
#include <iostream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tools/runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int rc = orlaq::runCommandLine(args, std::cout, std::cerr);
    // Destroys every vessel (ovcExit) and unloads the modules.
    if (rc != 2) sim::resetWorld(orlaq::runContext().root);
    return rc;
}
