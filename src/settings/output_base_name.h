// The name of the output file without its extension.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "settings/compression_settings.h"
#include "settings/ui_settings.h"

namespace vantrel {

// The input's file name without its last extension, as display text; a name
// whose only dot leads keeps it whole. None when the path names no file (a
// root, "..", an empty path).
std::optional<std::string> file_stem_text(const std::filesystem::path& input);

// The trimmed custom name when that control is shown and the name is not
// empty; otherwise "{stem} (1)" from the input's file name, or
// "compressed (1)" when the input has no stem.
std::string output_base_name(const CompressionSettings& settings, const VisibleSettings& visible,
                             const std::filesystem::path& input);

}  // namespace vantrel
