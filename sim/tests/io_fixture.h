// A throw-away installation root for the file, mesh and scenario tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tests/support/shared_folder.h"
#include "tests/support/temp_folder.h"

namespace iotest {

// A throw-away root: a fresh temporary folder, removed with the object.
class TempRoot {
public:
    TempRoot() : folder_("orlaq-io") {}
    const std::string& dir() const { return folder_.path(); }
    // Writes a file under the root, making its folders.
    std::string write(const std::string& rel, const std::string& text) const { return folder_.write(rel, text); }
    std::string path(const std::string& rel) const { return folder_.file(rel); }

private:
    TempFolder folder_;
};

// Real inputs from the simulator's distribution, beside the repository
// (tests reading them start with ORLAQ_NEED_SHARED("reference")).
inline std::string referenceDir() { return orlaqtest::sharedFolder("reference"); }


// The lines of a text, split at LF.
inline std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
    return lines;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reports whose text contains the given words.
inline int countReports(const std::string& words) {
    int n = 0;
    for (const sim::Report& r : sim::world().reports)
        if (r.text.find(words) != std::string::npos) n++;
    return n;
}

inline std::string allReports() {
    std::string s;
    for (const sim::Report& r : sim::world().reports) s += r.file + ":" + std::to_string(r.line) + ": " + r.text + "\n";
    return s;
}

}  // namespace iotest
