#include "ffmpeg/output_base_name.h"

#include <fmt/format.h>

#include "ffmpeg/settings_text.h"
#include "path_components.h"
#include "utf8_text.h"

namespace vantrel {

namespace {

// The file name without its last extension; a name whose only dot leads keeps
// it whole. None when the path names no file (a root, "..", empty).
std::optional<std::string> file_stem(const std::filesystem::path& input) {
    const auto name = last_name_component(input);
    if (!name) return std::nullopt;
    const auto& bytes = name->native();
    const auto dot = bytes.rfind('.');
    if (dot == bytes.npos || dot == 0) return path_to_utf8(*name);
    return path_to_utf8(std::filesystem::path(bytes.substr(0, dot)));
}

}  // namespace

std::string output_base_name(const CompressionSettings& settings, const VisibleSettings& visible,
                             const std::filesystem::path& input) {
    if (visible.output_filename) {
        const std::string_view custom = trim_white_space(settings.output_name_text);
        if (!custom.empty()) return std::string(custom);
    }
    return fmt::format("{} (1)", file_stem(input).value_or("compressed"));
}

}  // namespace vantrel
