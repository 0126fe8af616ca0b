/*
 * Checks what is derived from the text of a path: its extension, whether it names a still image or
 * a GIF, and the name to show for it. None of the paths has to exist. One table drives the three
 * extension functions together, and media_file_name has tests of its own.
 */
#include "ffmpeg/probing/media_kind.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantrel {
namespace {

struct KindCase {
    std::string path;
    // Nullopt means the name has no extension, while an empty string means it ends in a dot.
    std::optional<std::string> extension;
    bool is_image;
    bool is_gif;
};

class MediaKindFromName : public testing::TestWithParam<KindCase> {};

TEST_P(MediaKindFromName, FollowsTheLowerCasedLastExtension) {
    const auto& c = GetParam();
    EXPECT_EQ(file_extension(c.path), c.extension) << c.path;
    EXPECT_EQ(is_image_path(c.path), c.is_image) << c.path;
    EXPECT_EQ(is_gif_path(c.path), c.is_gif) << c.path;
}

// A dot in a directory name does not count, but a trailing slash is ignored, so "/v/photos.png/"
// gives png. A leading dot starts no extension: ".mp4" has none, while "..png" is the stem "."
// followed by png. A GIF is not an image here.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaKindFromName,
    testing::Values(KindCase{"/v/clip.mp4", "mp4", false, false},
                    KindCase{"/v/photo.PNG", "png", true, false},
                    KindCase{"/v/photo.png", "png", true, false},
                    KindCase{"/v/photo.Jpg", "jpg", true, false},
                    KindCase{"/v/photo.jpeg", "jpeg", true, false},
                    KindCase{"/v/photo.bmp", "bmp", true, false},
                    KindCase{"/v/photo.WEBP", "webp", true, false},
                    KindCase{"/v/anim.GIF", "gif", false, true},
                    KindCase{"/v/archive.tar.gz", "gz", false, false},
                    KindCase{"/v/.mp4", std::nullopt, false, false},
                    KindCase{"/v/.profile", std::nullopt, false, false},
                    KindCase{"/v/..", std::nullopt, false, false},
                    KindCase{"/v/..png", "png", true, false},
                    KindCase{"/v/noext", std::nullopt, false, false},
                    KindCase{"/v/trailing.", "", false, false},
                    KindCase{"/v/png.dir/clip", std::nullopt, false, false},
                    KindCase{"/v/photos.png/", "png", true, false},
                    KindCase{"photo.tiff", "tiff", false, false},
                    KindCase{"/", std::nullopt, false, false}));

TEST(MediaFileName, IsTheLastComponentAsText) {
    EXPECT_EQ(media_file_name("/videos/My Clip.mp4"), "My Clip.mp4");
    EXPECT_EQ(media_file_name("relative/\xC3\xA9t\xC3\xA9.mov"), "\xC3\xA9t\xC3\xA9.mov");
    EXPECT_EQ(media_file_name("/videos/holiday/"), "holiday");
}

// The lone E9 byte becomes the three bytes of U+FFFD, so the result is valid text.
TEST(MediaFileName, ReplacesInvalidUtf8) {
    EXPECT_EQ(media_file_name("/videos/caf\xE9.mp4"), "caf\xEF\xBF\xBD.mp4");
}

TEST(MediaFileName, IsVideoWithoutALastComponent) {
    EXPECT_EQ(media_file_name(""), "video");
    EXPECT_EQ(media_file_name("/"), "video");
    EXPECT_EQ(media_file_name("/videos/.."), "video");
}

}  // namespace
}  // namespace vantrel
