/*
 * Locates the shared input folder next to the source tree and tells whether it exists and whether
 * tests must have it.
 */
#include "tests/support/shared_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace orlaqtest {

std::string sharedFolder(const std::string& sub) {
    return (std::filesystem::path(ORLAQ_SOURCE_ROOT).parent_path() / "shared" / sub).lexically_normal().string();
}

bool sharedFolderExists(const std::string& sub) {
    std::error_code ec;
    // With the error code, a failed lookup counts as absent instead of throwing.
    return std::filesystem::is_directory(sharedFolder(sub), ec);
}

bool sharedRequired() {
    const char* v = std::getenv("ORLAQ_REQUIRE_SHARED");
    return v && *v && std::string(v) != "0";
}

}  // namespace orlaqtest
