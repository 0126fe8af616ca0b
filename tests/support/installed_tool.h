// For tests that need something scripts/deps.sh installs (an X server, zenity,
// the bus tools). On a developer's machine without it they skip with the
// reason; where the whole set is expected (scripts/test.sh sets
// VANTREL_REQUIRE_INSTALLED_TOOLS=1) its absence fails the test instead, so a
// broken install cannot pass as a run of skipped tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace vantrel::test {

inline bool installed_tools_required() {
    const char* value = std::getenv("VANTREL_REQUIRE_INSTALLED_TOOLS");
    return value != nullptr && std::string_view(value) == "1";
}

}  // namespace vantrel::test

// Ends the current test when `available` is false: a skip with the reason, or
// a failure when the installed tools are required. Use in a test body or SetUp.
#define SKIP_UNLESS_INSTALLED(available, reason)                                           \
    do {                                                                                    \
        if (!(available)) {                                                                 \
            if (::vantrel::test::installed_tools_required()) FAIL() << "missing: " << reason; \
            GTEST_SKIP() << "missing: " << reason;                                          \
        }                                                                                   \
    } while (false)
