/*
 * Checks the embedded icon and logo as files, by their header bytes and through stb_image, and
 * then the functions that decode them with a fallback. The icon is 256 pixels wide and the logo
 * 1024, so the width of a decoded image tells which of the two was used.
 */
#include "app/app_images.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace vantrel {
namespace {

// A view without a copy; the text must outlive the span.
std::span<const unsigned char> bytes_of(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

constexpr std::string_view NOT_AN_IMAGE = "this is not an image";

TEST(EmbeddedImages, IconIsAn8BitRgbNonInterlacedPng) {
    const auto png = embedded_icon_png();
    // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, so the fixed offsets read
    // below, up to 28, are in range.
    ASSERT_GT(png.size(), 33u);
    constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
    int width = 0, height = 0, components = 0;
    ASSERT_EQ(stbi_info_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &components), 1);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);
    EXPECT_EQ(components, 3);
    // IHDR: bit depth, colour type (2 = RGB), compression, filter, interlace.
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 2);
    EXPECT_EQ(png[28], 0);
}

TEST(EmbeddedImages, LogoIsABaselineJfifJpegWithThreeComponents) {
    const auto jpeg = embedded_logo_jpg();
    ASSERT_GT(jpeg.size(), 20u);
    // The start marker, the APP0 marker and the segment length take 2 bytes each, so the
    // identifier starts at offset 6.
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(jpeg.data()) + 6, 4), "JFIF");
    int width = 0, height = 0, components = 0;
    ASSERT_EQ(stbi_info_from_memory(jpeg.data(), static_cast<int>(jpeg.size()), &width, &height, &components), 1);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 1024);
    EXPECT_EQ(components, 3);
    bool baseline = false;
    bool progressive = false;
    // Looks for the frame header's marker: FF C0 is baseline, FF C2 progressive. Compressed image
    // data cannot imitate them, since JPEG writes a 00 after an FF byte there.
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF) continue;
        baseline = baseline || jpeg[i + 1] == 0xC0;
        progressive = progressive || jpeg[i + 1] == 0xC2;
    }
    EXPECT_TRUE(baseline);
    EXPECT_FALSE(progressive);
}

TEST(WindowIcon, ComesFromThePngAsRgba) {
    const auto icon = window_icon_image();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 256);
    EXPECT_EQ(icon->height, 256);
    // Four bytes per pixel although the PNG has three components, so index 3 below is the first
    // pixel's alpha.
    ASSERT_EQ(icon->pixels.size(), 256u * 256u * 4u);
    EXPECT_EQ(icon->pixels[3], 255);  // opaque alpha added
}

TEST(WindowIcon, FallsBackToTheJpegWhenThePngDoesNotDecode) {
    const auto icon = window_icon_image(bytes_of(NOT_AN_IMAGE), embedded_logo_jpg());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 1024);
    // An empty span has to fall through to the JPEG just as undecodable bytes do.
    const auto without_png = window_icon_image({}, embedded_logo_jpg());
    ASSERT_TRUE(without_png);
    EXPECT_EQ(without_png->width, 1024);
}

TEST(WindowIcon, IsNoneWhenNeitherImageDecodes) {
    // With both candidates useless the result must be empty, not an image without pixels.
    EXPECT_FALSE(window_icon_image(bytes_of(NOT_AN_IMAGE), bytes_of(NOT_AN_IMAGE)));
    // A PNG cut short after its header is not an image either.
    EXPECT_FALSE(window_icon_image(embedded_icon_png().first(60), embedded_logo_jpg().first(60)));
}

TEST(LogoImage, PrefersTheJpegThenThePng) {
    const auto logo = logo_image();
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->width, 1024);
    // The arguments are in order of preference, here the JPEG's place first, the reverse of
    // window_icon_image.
    const auto fallback = logo_image(bytes_of(NOT_AN_IMAGE), embedded_icon_png());
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->width, 256);
    EXPECT_FALSE(logo_image(bytes_of(NOT_AN_IMAGE), {}));
}

TEST(DecodeFirstImage, TakesTheFirstCandidateThatDecodes) {
    // The JPEG would decode as well; a width of 256 shows that the search stopped at the PNG
    // before it.
    const std::array candidates{bytes_of(NOT_AN_IMAGE), embedded_icon_png(), embedded_logo_jpg()};
    const auto image = decode_first_image(candidates);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 256);
}

}  // namespace
}  // namespace vantrel
