// A throw-away installation root for the file, mesh and scenario tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/host.h"

namespace iotest {

class TempRoot {
public:
    TempRoot() {
        char tmpl[] = "/tmp/orlaq-io-XXXXXX";
        const char* d = mkdtemp(tmpl);
        if (d) dir_ = d;
    }
    ~TempRoot() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    const std::string& dir() const { return dir_; }
    // Writes a file under the root, making its folders.
    std::string write(const std::string& rel, const std::string& text) const {
        std::filesystem::path p = std::filesystem::path(dir_) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string path(const std::string& rel) const { return (std::filesystem::path(dir_) / rel).string(); }

private:
    std::string dir_;
};

// The repository's folder (this file is sim/tests/io_fixture.h in it).
inline std::string repoDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}
// Real inputs from the simulator's distribution, beside the repository.
inline std::string referenceDir() { return repoDir() + "/../shared/reference"; }

// A test that reads them is skipped when the folder is absent, or fails
// when ORLAQ_REQUIRE_SHARED is set (as in CI).
#define IOTEST_NEED_REFERENCE()                                                                   \
    do {                                                                                          \
        if (!std::filesystem::is_directory(iotest::referenceDir())) {                             \
            const char* req = std::getenv("ORLAQ_REQUIRE_SHARED");                                \
            if (req && *req && std::string(req) != "0")                                           \
                FAIL() << "needs ../shared/reference beside the repository, which is absent";     \
            GTEST_SKIP() << "needs ../shared/reference beside the repository, which is absent";   \
        }                                                                                         \
    } while (0)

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
