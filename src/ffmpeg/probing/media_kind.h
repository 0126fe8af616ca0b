// What an input file is, decided from its name alone: the display name and
// whether the extension marks a still image or a GIF.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel {

// The last component as display text (invalid UTF-8 shown as U+FFFD), or
// "video" when the path has no last component.
std::string media_file_name(const std::filesystem::path& path);

// The part of the last component after its last dot, lower-cased. A name that
// starts with its only dot (".profile") and ".." have none.
std::optional<std::string> file_extension(const std::filesystem::path& path);

// png, jpg, jpeg, bmp or webp. A GIF is not a still image: it is probed like a video.
bool is_image_path(const std::filesystem::path& path);

bool is_gif_path(const std::filesystem::path& path);

}  // namespace vantrel
