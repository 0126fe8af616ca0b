/*
 * Gives an input whose path contains a pattern character a plainly named symbolic link inside the
 * given folder; other inputs are returned as they are.
 */
#include "ffmpeg/tools/plain_input_name.h"

#include <string_view>
#include <system_error>

namespace vantrel {
namespace {

bool holds_pattern_character(const std::filesystem::path& path) {
    return path.native().find_first_of(std::filesystem::path("%*?[{").native()) != std::filesystem::path::string_type::npos;
}

std::filesystem::path absolute_or_unchanged(const std::filesystem::path& path) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

}  // namespace

bool path_reads_as_pattern(const std::filesystem::path& path) {
    // The absolute form is tested because a parent folder's name can hold such a character too.
    return holds_pattern_character(absolute_or_unchanged(path));
}

std::expected<std::filesystem::path, std::string> plain_input_name(const std::filesystem::path& input,
                                                                   const std::filesystem::path& folder) {
    if (!path_reads_as_pattern(input)) return input;
    const auto extension = input.extension();
    auto link = folder / "input";
    // An extension with a pattern character would spoil the link's name, so it is left off.
    if (!holds_pattern_character(extension)) link += extension;
    std::error_code error;
    // The target must be absolute, as a relative one would be resolved from the link's folder. An
    // existing link of the same name makes this fail, and the error is returned.
    std::filesystem::create_symlink(absolute_or_unchanged(input), link, error);
    if (error) return std::unexpected(error.message());
    return link;
}

}  // namespace vantrel
