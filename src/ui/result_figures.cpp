/*
 * Formats the numbers of a finished job for the result view: sizes, the saving and the warning
 * about a missing audio file.
 */
#include "ui/result_figures.h"

#include <fmt/format.h>

#include <algorithm>

#include "settings/compression_settings.h"

namespace vantrel {

std::string format_file_size(std::uint64_t bytes) {
    const double megabytes = static_cast<double>(bytes) / BYTES_PER_MEGABYTE;
    // The unit is chosen before rounding. 1536 MB reads "1.50 GB" and 512000 bytes read "500 KB".
    if (megabytes >= 1024.0) return fmt::format("{:.2f} GB", megabytes / 1024.0);
    if (megabytes >= 1.0) return fmt::format("{:.2f} MB", megabytes);
    return fmt::format("{:.0f} KB", static_cast<double>(bytes) / 1024.0);
}

double size_reduction_percent(std::uint64_t input_bytes, std::uint64_t output_bytes) {
    if (input_bytes == 0) return 0.0;
    const double ratio = static_cast<double>(output_bytes) / static_cast<double>(input_bytes);
    // An output a quarter of the input's size gives 75. The lower limit also keeps a second minus
    // sign out of the badge, which writes its own.
    return std::max(0.0, 100.0 - ratio * 100.0);
}

std::string saving_badge_text(const JobResult& result) {
    return fmt::format("-{:.1f}% \u00B7 {:.1f}s", size_reduction_percent(result.input_size_bytes, result.output_size_bytes),
                       result.encoding_seconds);
}

std::optional<std::string> companion_warning_text(const JobResult& result) {
    if (!result.companion_audio_error) return std::nullopt;
    const std::string& reason = *result.companion_audio_error;
    // Without a line break find returns npos, and substr then takes the whole reason.
    return fmt::format("\u26A0 {}: {}", COMPANION_AUDIO_MISSING, reason.substr(0, reason.find('\n')));
}

}  // namespace vantrel
