/*
 * Checks two helpers that look at paths as lists of components: one picks the last real name, the
 * other compares two paths. The paths are plain text examples, and no test creates the files they
 * name.
 */
#include "path_components.h"

#include <gtest/gtest.h>

#include <optional>

namespace vantrel {
namespace {

TEST(LastNameComponent, IsTheLastNameIgnoringTrailingSeparatorsAndDots) {
    EXPECT_EQ(last_name_component("/videos/clip.mp4"), std::filesystem::path("clip.mp4"));
    EXPECT_EQ(last_name_component("clip.mp4"), std::filesystem::path("clip.mp4"));
    EXPECT_EQ(last_name_component("/videos/holiday/"), std::filesystem::path("holiday"));
    EXPECT_EQ(last_name_component("/videos/holiday/."), std::filesystem::path("holiday"));
    EXPECT_EQ(last_name_component("/videos/.profile"), std::filesystem::path(".profile"));
}

// A caller has to handle nullopt: "." and ".." stand for folders without naming them, so
// "/videos/.." yields nothing and not "videos".
TEST(LastNameComponent, IsMissingForRootsParentsAndEmptyPaths) {
    EXPECT_EQ(last_name_component(""), std::nullopt);
    EXPECT_EQ(last_name_component("/"), std::nullopt);
    EXPECT_EQ(last_name_component("."), std::nullopt);
    EXPECT_EQ(last_name_component(".."), std::nullopt);
    EXPECT_EQ(last_name_component("/videos/.."), std::nullopt);
}

// Doubled separators and "." vanish, but ".." is not resolved: if /videos were a symbolic link,
// "/videos/../clip.mp4" could be another file than "/clip.mp4". Letter case and the leading root
// count as well.
TEST(SameComponents, IgnoresRepeatedAndTrailingSeparatorsButNotNames) {
    EXPECT_TRUE(same_components("/videos/clip.mp4", "/videos/clip.mp4"));
    EXPECT_TRUE(same_components("/videos//clip.mp4", "/videos/clip.mp4"));
    EXPECT_TRUE(same_components("/videos/./clip.mp4", "/videos/clip.mp4"));
    EXPECT_TRUE(same_components("/videos/", "/videos"));
    EXPECT_FALSE(same_components("/videos/clip.mp4", "/videos/Clip.mp4"));
    EXPECT_FALSE(same_components("/videos/clip.mp4", "videos/clip.mp4"));
    EXPECT_FALSE(same_components("/videos/../clip.mp4", "/clip.mp4"));
    EXPECT_FALSE(same_components("/videos/a.mp4", "/videos/a.mp4/b"));
}

}  // namespace
}  // namespace vantrel
