/*
 * Checks that executable_path gives an absolute path to an existing regular file, whose name must
 * equal VANTREL_TEST_PROGRAM.
 */
#include "platform/system_queries.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ExecutablePath, IsThisTestProgram) {
    auto path = executable_path();
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->is_absolute()) << *path;
    EXPECT_TRUE(std::filesystem::is_regular_file(*path)) << *path;
    EXPECT_EQ(path->filename(), VANTREL_TEST_PROGRAM);
}

}  // namespace
}  // namespace vantrel
