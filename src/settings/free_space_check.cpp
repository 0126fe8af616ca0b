/*
 * Estimates how much a job will write and compares that with the free space on the output disk.
 * The estimate tries the size target first, then the manual bitrate, then the input's size, and
 * stops at the first that applies.
 */
#include "settings/free_space_check.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

#include "platform/system_queries.h"
#include "settings/settings_resolve.h"
#include "settings/trim_and_cuts.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

constexpr double BYTES_PER_MB = 1024.0 * 1024.0;
constexpr double TARGET_MARGIN = 1.1;

// The output folder is created when the job starts; until then its disk is
// the one of the nearest folder above it.
std::filesystem::path existing_folder(std::filesystem::path folder) {
    // The error_code overload makes a folder that cannot be queried count as missing instead of
    // throwing. has_relative_path ends the climb at a root, whose parent is itself.
    std::error_code error;
    while (!std::filesystem::is_directory(folder, error) && folder.has_relative_path()) folder = folder.parent_path();
    return folder;
}

}  // namespace

std::uint64_t expected_output_bytes(const CompressionSettings& settings, const VisibleSettings& visible,
                                    const MediaInfo& media) {
    // A 25 MB target gives 25 * 1.1 * 1048576 = 28835840 bytes.
    if (const auto target_mb = resolve_target_mb(settings, &media))
        return static_cast<std::uint64_t>(*target_mb * TARGET_MARGIN * BYTES_PER_MB);
    // A negative length must not reach the conversions to an unsigned integer below.
    const double kept = std::max(kept_length(settings), 0.0);
    if (const auto kbps = resolve_manual_bitrate(settings, visible)) {
        const double audio_kbps = settings.mute_audio ? 0.0 : settings.audio_bitrate_kbps.value_or(128);
        // kbps means 1000 bits: 1000 video plus 128 audio over 60 s is 1128 * 1000 / 8 * 60 =
        // 8460000 bytes.
        return static_cast<std::uint64_t>((*kbps + audio_kbps) * 1000.0 / 8.0 * kept);
    }
    // Keeping 30 s of 120 s counts a quarter of the input's size; an input without a duration
    // counts whole.
    const double share = media.duration_secs > 0.0 ? std::min(kept / media.duration_secs, 1.0) : 1.0;
    return static_cast<std::uint64_t>(static_cast<double>(media.size_bytes) * share);
}

std::optional<std::string> free_space_warning(const CompressionSettings& settings, const VisibleSettings& visible,
                                              const MediaInfo& media, const std::filesystem::path& output_folder) {
    const std::uint64_t needed = expected_output_bytes(settings, visible, media);
    const auto free = free_space_bytes(existing_folder(output_folder));
    if (!free || *free >= needed) return std::nullopt;
    return fmt::format("Only {:.1f} MB free in {}; this job may write about {:.1f} MB.",
                       static_cast<double>(*free) / BYTES_PER_MB, path_to_utf8(output_folder),
                       static_cast<double>(needed) / BYTES_PER_MB);
}

}  // namespace vantrel
