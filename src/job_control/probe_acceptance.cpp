/*
 * Checks that a probe result still belongs to the loaded input, then applies it to the settings
 * and the description.
 */
#include "job_control/probe_acceptance.h"

#include <utility>

namespace vantrel {

namespace {

// Below these the user has not touched the range yet.
constexpr double UNSET_TRIM_IN = 0.01;
constexpr double UNSET_TRIM_OUT = 0.1;

}  // namespace

bool is_current_probe_result(const std::optional<MediaInfo>& media, const ProbeResult& result) {
    return media && same_input_path(media->path, result.path);
}

std::optional<ProbeAcceptance> accept_probe_result(std::optional<MediaInfo>& media, CompressionSettings& settings,
                                                   ProbeResult result, bool compressing) {
    if (!is_current_probe_result(media, result)) return std::nullopt;

    ProbeAcceptance acceptance;
    const MediaInfo& info = result.info;
    // With a range of 0 to 0 and a duration of 12.5 the range becomes 0 to 12.5; a range of 0 to 5
    // is kept with its cuts.
    if (settings.trim_in <= UNSET_TRIM_IN && settings.trim_out <= UNSET_TRIM_OUT && info.duration_secs > 0.0) {
        settings.trim_in = 0.0;
        settings.trim_out = info.duration_secs;
        settings.cuts.clear();
        acceptance.trim_range_reset = true;
    }
    // Set on every accepted result, even when the trim range is kept.
    settings.mute_audio = info.is_image || info.is_gif || !info.has_audio;
    acceptance.start_compression = result.auto_start && !compressing;
    // Must come last, because `info` refers to the object moved from here.
    media = std::move(result.info);
    return acceptance;
}

}  // namespace vantrel
