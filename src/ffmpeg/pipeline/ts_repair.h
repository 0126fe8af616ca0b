// MPEG-TS inputs with broken timestamps (typically cut-out broadcast
// recordings) probe with an absurdly low overall bitrate and confuse seeking
// and size planning; a plain remux into MP4 gives them sane timestamps.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "cancel_flag.h"
#include "ffmpeg/probing/media_info.h"

namespace vantrel {

// A ".ts" input (any case) above 1 MiB whose probed bitrate is below 30 kbps.
bool needs_ts_repair(const MediaInfo& media);

// How long the remux may take; it copies the whole input.
inline constexpr std::chrono::minutes TS_REPAIR_TIME_LIMIT{30};

// Remuxes the input into a fresh MP4 in `folder` (the job's temporary folder)
// and waits; the copy's path when FFmpeg succeeded and wrote it, else none
// (and nothing is left behind). The remux is stopped at the time limit and on
// cancel. The caller deletes the copy when the job ends.
std::optional<std::filesystem::path> remux_ts_input(const std::filesystem::path& ffmpeg_path,
                                                    const std::filesystem::path& input,
                                                    const std::filesystem::path& folder, const CancelFlag& cancel_flag);

}  // namespace vantrel
