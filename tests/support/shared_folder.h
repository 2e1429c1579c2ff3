// Inputs from the simulator's distribution live in ../shared beside the
// repository, which a clone of the repository alone does not have. A test
// that needs them starts with ORLAQ_NEED_SHARED("reference"): without the
// folder it is skipped with a message naming it, or fails when
// ORLAQ_REQUIRE_SHARED=1 (as CI sets it).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace orlaqtest {

// The path of ../shared/<sub> beside the repository, whether or not it exists.
std::string sharedFolder(const std::string& sub);
bool sharedFolderExists(const std::string& sub);
// True when ORLAQ_REQUIRE_SHARED is set to anything but "" or "0".
bool sharedRequired();

}  // namespace orlaqtest

#define ORLAQ_NEED_SHARED(sub)                                                                            \
    do {                                                                                                   \
        if (!::orlaqtest::sharedFolderExists(sub)) {                                                       \
            const std::string orlaqMissing_ = "needs the folder ../shared/" + std::string(sub) +           \
                                              " beside the repository (" +                                 \
                                              ::orlaqtest::sharedFolder(sub) + "), which is absent";        \
            if (::orlaqtest::sharedRequired()) FAIL() << orlaqMissing_ << " (ORLAQ_REQUIRE_SHARED is set)"; \
            GTEST_SKIP() << orlaqMissing_;                                                                 \
        }                                                                                                  \
    } while (0)
