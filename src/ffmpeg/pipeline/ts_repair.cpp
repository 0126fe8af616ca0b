/*
 * Detects a transport stream whose probed bitrate is implausible for its size and copies its
 * streams into an MP4 without re-encoding. The check decides from probed values alone; the remux
 * blocks until FFmpeg ends.
 */
#include "ffmpeg/pipeline/ts_repair.h"

#include <system_error>

#include "ffmpeg/job/job_values.h"
#include "ffmpeg/pipeline/temporary_files.h"
#include "ffmpeg/probing/media_kind.h"
#include "ffmpeg/tools/file_argument.h"
#include "ffmpeg/tools/tool_processes.h"

namespace vantrel {
namespace {

constexpr double MAX_PLAUSIBLE_KBPS = 30.0;

}  // namespace

// A 2 MiB file probed as an hour long comes to about 4.7 kbps and qualifies.
bool needs_ts_repair(const MediaInfo& media) {
    return file_extension(media.path) == "ts" && static_cast<double>(media.size_bytes) > BYTES_PER_MEGABYTE &&
           media.bitrate_kbps < MAX_PLAUSIBLE_KBPS;
}

std::optional<std::filesystem::path> remux_ts_input(const std::filesystem::path& ffmpeg_path,
                                                    const std::filesystem::path& input,
                                                    const std::filesystem::path& folder, const CancelFlag& cancel_flag) {
    const auto copy = ts_repair_copy_path(folder);
    const auto run = run_hidden(
        ffmpeg_path, {"-y", "-i", file_argument(input), "-c", "copy", "-movflags", "+faststart", file_argument(copy)},
        {.time_limit = TS_REPAIR_TIME_LIMIT, .cancel_flag = cancel_flag});
    std::error_code error;
    if (run && run->exit_code == 0 && std::filesystem::exists(copy, error)) return copy;
    // FFmpeg may have written part of the copy before failing; the error code keeps a failed
    // removal from throwing.
    std::filesystem::remove(copy, error);
    return std::nullopt;
}

}  // namespace vantrel
