/*
 * Picks the output's base name, preferring the typed name and otherwise building one from the
 * input's file name.
 */
#include "settings/output_base_name.h"

#include <fmt/format.h>

#include "path_components.h"
#include "settings/settings_text.h"
#include "utf8_text.h"

namespace vantrel {

std::optional<std::string> file_stem_text(const std::filesystem::path& input) {
    const auto name = last_name_component(input);
    if (!name) return std::nullopt;
    const auto& bytes = name->native();
    const auto dot = bytes.rfind('.');
    // Position 0 is a leading dot, so ".env" stays whole, while "clip.tar.gz" loses just its last
    // extension and becomes "clip.tar".
    if (dot == bytes.npos || dot == 0) return path_to_utf8(*name);
    return path_to_utf8(std::filesystem::path(bytes.substr(0, dot)));
}

std::string output_base_name(const CompressionSettings& settings, const VisibleSettings& visible,
                             const std::filesystem::path& input) {
    if (visible.output_filename) {
        const std::string_view custom = trim_white_space(settings.output_name_text);
        if (!custom.empty()) return std::string(custom);
    }
    return fmt::format("{} (1)", file_stem_text(input).value_or("compressed"));
}

}  // namespace vantrel
