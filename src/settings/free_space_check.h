// Whether the output folder's disk clearly lacks room for what a job will
// write: a warning, not an error, as the estimate can be wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "ffmpeg/probing/media_info.h"
#include "settings/compression_settings.h"
#include "settings/ui_settings.h"

namespace vantrel {

// About how many bytes the job writes: the size target with a tenth more for
// the passes that come out above it; without a target, the manual bitrate
// over the kept length, or else the input's own size for the share of its
// length that is kept.
std::uint64_t expected_output_bytes(const CompressionSettings& settings, const VisibleSettings& visible,
                                    const MediaInfo& media);

// "Only {} MB free in {folder}; this job may write about {} MB." when the
// disk that holds `output_folder` (or the nearest folder above it that exists)
// has less free space than expected_output_bytes; none otherwise, and none
// when the system cannot tell.
std::optional<std::string> free_space_warning(const CompressionSettings& settings, const VisibleSettings& visible,
                                              const MediaInfo& media, const std::filesystem::path& output_folder);

}  // namespace vantrel
