/*
 * Checks that text files round-trip byte for byte and that failures come back as error values
 * naming the path. Each test works in its own temporary folder.
 */
#include "text_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vantrel {
namespace {

TEST(TextFile, WriteReplacesWholeAndReadGivesTheExactBytes) {
    test::TempDir dir;
    const auto file = dir / "data.json";
    ASSERT_TRUE(write_text_file(file, "a much longer first content\n").has_value());
    // The explicit length of 6 keeps the NUL and what follows it. These bytes are shorter than the
    // first content, so leftovers would show.
    const std::string bytes("{\r\n\0\xff}", 6);
    ASSERT_TRUE(write_text_file(file, bytes).has_value());
    EXPECT_EQ(read_text_file(file), bytes);

    // An empty file reads as an empty string, not as an error.
    ASSERT_TRUE(write_text_file(file, "").has_value());
    EXPECT_EQ(read_text_file(file), "");
}

TEST(TextFile, FailuresNameTheFile) {
    test::TempDir dir;
    const auto missing = dir / "missing.json";
    auto read_missing = read_text_file(missing);
    ASSERT_FALSE(read_missing.has_value());
    EXPECT_EQ(read_missing.error(), "cannot open " + missing.string() + ": No such file or directory");

    auto read_folder = read_text_file(dir.path());
    ASSERT_FALSE(read_folder.has_value());
    EXPECT_NE(read_folder.error().find(dir.path().string()), std::string::npos);

    auto write_folder = write_text_file(dir.path(), "x");
    ASSERT_FALSE(write_folder.has_value());
    EXPECT_NE(write_folder.error().find(dir.path().string()), std::string::npos);

    // Missing parent folders make the write fail; they are not created.
    auto write_below_missing = write_text_file(dir / "no" / "such" / "file", "x");
    ASSERT_FALSE(write_below_missing.has_value());
}

}  // namespace
}  // namespace vantrel
