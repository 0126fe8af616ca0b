/*
 * Both kind checks compare the result of file_extension, so they share its rules on dots and
 * letter case; a path without a last component is neither a still image nor a GIF.
 */
#include "ffmpeg/probing/media_kind.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "path_components.h"
#include "utf8_text.h"

namespace vantrel {

namespace {

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string media_file_name(const std::filesystem::path& path) {
    const auto name = last_name_component(path);
    return name ? path_to_utf8(*name) : std::string("video");
}

std::optional<std::string> file_extension(const std::filesystem::path& path) {
    const auto name = last_name_component(path);
    if (!name) return std::nullopt;
    const std::string text = path_to_utf8(*name);
    const auto dot = text.rfind('.');
    // "a.tar.GZ" gives "gz". A name that ends in its dot, such as "clip.", gives an empty
    // extension rather than none, and that matches no kind.
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    std::string extension = text.substr(dot + 1);
    std::ranges::transform(extension, extension.begin(), ascii_lower);
    return extension;
}

bool is_image_path(const std::filesystem::path& path) {
    static constexpr std::array<std::string_view, 5> kImageExtensions = {"png", "jpg", "jpeg", "bmp", "webp"};
    const auto extension = file_extension(path);
    return extension && std::ranges::find(kImageExtensions, *extension) != kImageExtensions.end();
}

bool is_gif_path(const std::filesystem::path& path) {
    return file_extension(path) == "gif";
}

}  // namespace vantrel
