/*
 * Finds a picture's width and height without decoding its pixels. The extension picks the format,
 * then the file is opened and read either by libwebp from a prefix in memory or by stb through
 * callbacks on the open stream. For stb the signature is compared first and the stream rewound, so
 * that the library starts at byte 0. Failures at any step give an empty result.
 */
#include "ffmpeg/probing/image_header.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <string_view>
#include <vector>

#include <stb/stb_image.h>
#include <webp/decode.h>

#include "ffmpeg/probing/media_kind.h"

namespace vantrel {

namespace {

// WebP keeps its size in the first chunks, but an extended file may carry an
// ICC profile before the image data, so allow for a typical one.
constexpr std::size_t kWebpHeaderBytes = 64 * 1024;

enum class ImageFormat { Png, Jpeg, Bmp, Webp };

std::optional<ImageFormat> format_for(const std::filesystem::path& path) {
    const auto extension = file_extension(path);
    if (!extension) return std::nullopt;
    if (*extension == "png") return ImageFormat::Png;
    if (*extension == "jpg" || *extension == "jpeg") return ImageFormat::Jpeg;
    if (*extension == "bmp") return ImageFormat::Bmp;
    if (*extension == "webp") return ImageFormat::Webp;
    return std::nullopt;
}

// stb tries every format it knows; checking the signature first keeps the
// answer to the one format the extension names.
std::string_view signature_of(ImageFormat format) {
    using namespace std::string_view_literals;
    // WebP has no entry because read_image_size sends it to libwebp before any signature is asked
    // for.
    switch (format) {
        case ImageFormat::Png:
            return "\x89PNG\r\n\x1A\n"sv;
        case ImageFormat::Jpeg:
            return "\xFF\xD8"sv;
        case ImageFormat::Bmp:
            return "BM"sv;
        case ImageFormat::Webp:
            break;
    }
    return {};
}

std::vector<char> read_prefix(std::ifstream& in, std::size_t count) {
    std::vector<char> bytes(count);
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    // A file shorter than `count` is no error here: the buffer is cut to the bytes really read.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::optional<ImageSize> size_if_positive(int width, int height) {
    // The test must come before the casts, which would turn a negative side into a huge unsigned
    // one.
    if (width <= 0 || height <= 0) return std::nullopt;
    return ImageSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

std::optional<ImageSize> read_webp_size(std::ifstream& in) {
    const auto bytes = read_prefix(in, kWebpHeaderBytes);
    int width = 0;
    int height = 0;
    // The result is 0 when the prefix holds no valid WebP header, as with an empty file.
    if (!WebPGetInfo(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &width, &height)) {
        return std::nullopt;
    }
    return size_if_positive(width, height);
}

int stream_read(void* user, char* data, int size) {
    auto& in = *static_cast<std::ifstream*>(user);
    in.read(data, size);
    // stb expects the number of bytes delivered, which is less than `size` near the end of the
    // file.
    return static_cast<int>(in.gcount());
}

void stream_skip(void* user, int count) {
    auto& in = *static_cast<std::ifstream*>(user);
    // stb passes a negative count to step back over bytes it has read, so the seek is relative and
    // works both ways.
    in.seekg(count, std::ios::cur);
}

int stream_eof(void* user) {
    auto& in = *static_cast<std::ifstream*>(user);
    return in.peek() == std::ifstream::traits_type::eof() ? 1 : 0;
}

std::optional<ImageSize> read_stb_size(std::ifstream& in, ImageFormat format) {
    const std::string_view signature = signature_of(format);
    const auto prefix = read_prefix(in, signature.size());
    // The lengths are compared as well, so a file that ends within the signature is refused.
    if (!std::ranges::equal(prefix, signature)) return std::nullopt;
    in.clear();
    in.seekg(0);

    static constexpr stbi_io_callbacks kCallbacks = {stream_read, stream_skip, stream_eof};
    int width = 0;
    int height = 0;
    int channels = 0;
    // `&in` comes back as the `user` pointer of each callback, which casts it to std::ifstream*,
    // so the type passed here must stay the same.
    if (!stbi_info_from_callbacks(&kCallbacks, &in, &width, &height, &channels)) return std::nullopt;
    return size_if_positive(width, height);
}

}  // namespace

std::optional<ImageSize> read_image_size(const std::filesystem::path& path) {
    const auto format = format_for(path);
    if (!format) return std::nullopt;
    // Opening a FIFO or device would wait for a writer; only plain files have a header to read.
    std::error_code error;
    // The error_code overload returns false for a missing or unreachable path instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    if (*format == ImageFormat::Webp) return read_webp_size(in);
    return read_stb_size(in, *format);
}

}  // namespace vantrel
