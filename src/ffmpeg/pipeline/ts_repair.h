// MPEG-TS inputs with broken timestamps (typically cut-out broadcast
// recordings) probe with an absurdly low overall bitrate and confuse seeking
// and size planning; a plain remux into MP4 gives them sane timestamps.
#pragma once

#include <filesystem>
#include <optional>

#include "ffmpeg/probing/media_info.h"

namespace vantrel {

// A ".ts" input (any case) above 1 MiB whose probed bitrate is below 30 kbps.
bool needs_ts_repair(const MediaInfo& media);

// Remuxes the input into a fresh temporary MP4 and waits; the copy's path
// when FFmpeg succeeded and wrote it, else none (and nothing is left behind).
// The caller deletes the copy when the job ends.
std::optional<std::filesystem::path> remux_ts_input(const std::filesystem::path& ffmpeg_path,
                                                    const std::filesystem::path& input);

}  // namespace vantrel
