// orlaq-sim: the headless runner (see README.md for its command line and
// script format). "orlaq-sim sweep ..." hands over to the sweep script the
// build puts beside it.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tools/runner.h"

#ifndef ORLAQ_PYTHON
#define ORLAQ_PYTHON "/usr/bin/python3"
#endif
#ifndef ORLAQ_SWEEP_SCRIPT
#define ORLAQ_SWEEP_SCRIPT "orlaq-sweep.py"
#endif

namespace {

int sweep(int argc, char** argv) {
    std::vector<std::string> words = {ORLAQ_PYTHON, ORLAQ_SWEEP_SCRIPT};
    words.insert(words.end(), argv + 2, argv + argc);
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(&w[0]);
    args.push_back(nullptr);
    execv(ORLAQ_PYTHON, args.data());
    std::cerr << "orlaq-sim: cannot start " << ORLAQ_PYTHON << ": " << strerror(errno) << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "sweep") return sweep(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    int rc = orlaq::runCommandLine(args, std::cout, std::cerr);
    // Destroys every vessel (ovcExit) and unloads the modules.
    if (rc != 2) sim::resetWorld(orlaq::runContext().root);
    return rc;
}
