// Host paths against a small installation tree with links in it (one to a
// folder inside, one out of the tree, one to itself, one dangling): each
// input line is resolved for reading and writing, read as lines and used as
// a directory listing pattern. Nothing resolved may leave the tree.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/host.h"

namespace {

std::string makeTree() {
    char tmpl[] = "/tmp/orlaq-paths-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) __builtin_trap();
    const std::string base = tmpl;
    const std::string root = base + "/root";
    for (const char* d : {"", "/Config", "/Config/Vessels", "/Scenarios", "/Scenarios/Orlaq", "/Meshes"})
        mkdir((root + d).c_str(), 0755);
    mkdir((base + "/outside").c_str(), 0755);
    auto write = [](const std::string& p, const char* text) {
        if (FILE* f = fopen(p.c_str(), "w")) {
            fputs(text, f);
            fclose(f);
        }
    };
    write(root + "/Config/Vessels/Skivra.cfg", "ClassName = Skivra\n");
    write(root + "/Config/Vessels/tarsel.CFG", "ClassName = Tarsel\n");
    write(root + "/Scenarios/Orlaq/Runway.scn", "BEGIN_SHIPS\nEND_SHIPS\n");
    write(base + "/outside/secret.txt", "secret\n");
    (void)!symlink((root + "/Config").c_str(), (root + "/Scenarios/Cfg").c_str());
    (void)!symlink((base + "/outside").c_str(), (root + "/Meshes/Away").c_str());
    (void)!symlink((root + "/Meshes/Loop").c_str(), (root + "/Meshes/Loop").c_str());
    (void)!symlink((root + "/nowhere").c_str(), (root + "/Meshes/Gone").c_str());
    char real[PATH_MAX];
    if (!realpath(root.c_str(), real)) __builtin_trap();
    return real;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string root = makeTree();
    static bool ready = [] {
        sim::resetWorld(root);
        return true;
    }();
    (void)ready;
    if (size > 4096) return 0;

    for (const std::string& line : sim::splitLines(reinterpret_cast<const char*>(data), size)) {
        for (bool forWrite : {false, true}) {
            std::string p = sim::resolvePath(line, forWrite);
            if (!p.empty() && p.compare(0, root.size() + 1, root + "/") != 0 && p != root) __builtin_trap();
        }
        std::vector<std::string> lines;
        sim::readLines(line, lines, 255);
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA(line.c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            for (int n = 0; n < 64 && FindNextFileA(h, &found); n++) {
            }
            FindClose(h);
        }
    }
    sim::world().reports.clear();
    return 0;
}
