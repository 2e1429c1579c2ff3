// The main of every test program. Tests write only in trees of their own:
// before any test runs, the build's installation tree ($ORLAQ_ROOT) and the
// tree of test-only modules and classes are copied into a fresh temporary
// folder, and $ORLAQ_ROOT names that copy for the whole process (the host,
// the runner and the fixtures all take their root from it). The copy goes
// with the process. Listing the tests needs no tree.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Copies the files of from into to, folders made as needed, files already
// there replaced. False, with the reason, when a file cannot be copied.
bool CopyTree(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<TempFolder> tree;
    const char* installed = std::getenv("ORLAQ_ROOT");
    if (!GTEST_FLAG_GET(list_tests) && installed && *installed) {
        tree.reset(new TempFolder("orlaq-root"));
        std::string error;
        if (tree->path().empty()) error = "cannot make a temporary folder";
        if (error.empty()) CopyTree(installed, tree->path(), error);
#ifdef ORLAQ_TEST_TREE
        if (error.empty() && fs::is_directory(ORLAQ_TEST_TREE)) CopyTree(ORLAQ_TEST_TREE, tree->path(), error);
#endif
        if (!error.empty()) {
            std::fprintf(stderr, "tests: %s\n", error.c_str());
            return 1;
        }
        setenv("ORLAQ_ROOT", tree->path().c_str(), 1);
    }
    return RUN_ALL_TESTS();
}
