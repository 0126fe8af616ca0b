/*
 * Checks that read_image_size gives the pixel size of real PNG, JPEG, BMP and WebP files and
 * nullopt for the rest. Pictures are generated into a temporary directory that belongs to the
 * fixture, so no test sees another's files. The successful cases are one parameterised test over
 * names and sizes. The failing ones use a wrong extension, damaged or missing content, or a name
 * outside the still image set.
 */
#include "ffmpeg/probing/image_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

using test::make_image;
using test::TempDir;
using test::write_file;

// Binary mode keeps the bytes as stored, so an offset in the string is an offset in the file. A
// file that cannot be opened gives an empty string.
std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ImageCase {
    const char* name;
    int width;
    int height;
};

class RealImageHeader : public testing::TestWithParam<ImageCase> {
protected:
    TempDir dir;
};

TEST_P(RealImageHeader, GivesThePictureSize) {
    const auto path = make_image(dir.path(), GetParam().name, GetParam().width, GetParam().height);
    const auto size = read_image_size(path);
    ASSERT_TRUE(size.has_value()) << path;
    EXPECT_EQ(size->width, static_cast<std::uint32_t>(GetParam().width));
    EXPECT_EQ(size->height, static_cast<std::uint32_t>(GetParam().height));
}

// Distinct odd sizes catch swapped or rounded dimensions.
INSTANTIATE_TEST_SUITE_P(Formats, RealImageHeader,
                         testing::Values(ImageCase{"still.png", 33, 17}, ImageCase{"still.jpg", 41, 23},
                                         ImageCase{"still.jpeg", 19, 29}, ImageCase{"still.bmp", 29, 13},
                                         ImageCase{"still.webp", 37, 19}, ImageCase{"UPPER.PNG", 45, 21}),
                         [](const testing::TestParamInfo<ImageCase>& info) {
                             // Test names may not contain dots, so "still.png" becomes
                             // "still_png".
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

class ImageHeaderFailure : public testing::Test {
protected:
    TempDir dir;
};

// Every source is a complete picture, so nullopt shows that the extension, not the content, picks
// the decoder. Guessing the format from the first bytes would make these cases return a size.
TEST_F(ImageHeaderFailure, OnlyTheDecoderTheExtensionNamesIsTried) {
    const auto png = make_image(dir.path(), "real.png", 33, 17);
    const auto jpeg = make_image(dir.path(), "real.jpg", 41, 23);
    const auto webp = make_image(dir.path(), "real.webp", 37, 19);
    std::filesystem::copy_file(png, dir / "png inside.jpg");
    std::filesystem::copy_file(jpeg, dir / "jpeg inside.png");
    std::filesystem::copy_file(webp, dir / "webp inside.bmp");
    std::filesystem::copy_file(png, dir / "png inside.webp");

    EXPECT_EQ(read_image_size(dir / "png inside.jpg"), std::nullopt);
    EXPECT_EQ(read_image_size(dir / "jpeg inside.png"), std::nullopt);
    EXPECT_EQ(read_image_size(dir / "webp inside.bmp"), std::nullopt);
    EXPECT_EQ(read_image_size(dir / "png inside.webp"), std::nullopt);
}

TEST_F(ImageHeaderFailure, BrokenOrMissingFilesGiveNothing) {
    write_file(dir / "text.png", "not a picture at all, just some words");
    write_file(dir / "empty.webp", "");
    write_file(dir / "empty.jpg", "");
    // The signature takes 8 bytes, then chunk length, chunk type and width take 4 each, so a cut
    // at 20 keeps the width and loses the height.
    const auto png = read_bytes(make_image(dir.path(), "whole.png", 33, 17));
    write_file(dir / "cut.png", png.substr(0, 20));  // signature and half of the header chunk
    std::filesystem::create_directory(dir / "folder.bmp");

    for (const char* name : {"text.png", "empty.webp", "empty.jpg", "cut.png", "folder.bmp", "missing.png"}) {
        EXPECT_EQ(read_image_size(dir / name), std::nullopt) << name;
    }
}

// Both files hold real picture data, so the refusal follows from the name. This matches
// is_image_path, which is false for gif and mp4.
TEST_F(ImageHeaderFailure, NamesThatAreNotStillImagesAreNotRead) {
    const auto gif = test::make_gif(dir.path(), "anim.gif", 80, 60);
    const auto png = make_image(dir.path(), "real.png", 33, 17);
    std::filesystem::copy_file(png, dir / "picture.mp4");
    EXPECT_EQ(read_image_size(gif), std::nullopt);
    EXPECT_EQ(read_image_size(dir / "picture.mp4"), std::nullopt);
}

}  // namespace
}  // namespace vantrel
