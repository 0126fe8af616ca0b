/*
 * Turns a typed path into an input with its description and settings. The path is made absolute,
 * refused if it cannot be an input, described, probed unless it is a still image, and only then
 * are the edits applied. The first failure ends the work with a text for the user.
 */
#include "cli/opened_input.h"

#include <system_error>

#include <fmt/format.h>

#include "ffmpeg/probing/input_errors.h"
#include "ffmpeg/probing/probe.h"
#include "job_control/probe_acceptance.h"
#include "utf8_text.h"

namespace vantrel {

std::filesystem::path absolute_path(const std::filesystem::path& path) {
    // With an error code given, a failed lookup is reported here instead of thrown as a filesystem
    // exception.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

std::optional<std::string> input_refusal(const std::filesystem::path& path, std::string_view typed) {
    const auto refusal = input_refusal_of(path);
    if (!refusal) return std::nullopt;
    switch (refusal->kind) {
        case InputRefusal::Kind::Missing: return fmt::format("no such file: {}", typed);
        case InputRefusal::Kind::NotRegular: return fmt::format("not a regular file: {}", typed);
        // Leaves the switch for the shared return below, the one text that also carries the
        // system's reason.
        case InputRefusal::Kind::Unopenable: break;
    }
    return fmt::format("cannot open {}: {}", typed, refusal->reason);
}

MediaInfo describe_input(const std::filesystem::path& path, const std::optional<std::filesystem::path>& ffprobe,
                         const CancelFlag& cancel_flag) {
    MediaInfo provisional = provisional_media_info(path);
    if (provisional.is_image) return provisional;
    return probe_media(path, ffprobe, false, cancel_flag).info;
}

std::expected<OpenedInput, std::string> open_input_file(std::string_view typed, const CompressionSettings& base,
                                                        std::span<const SettingsEdit> edits,
                                                        const std::optional<std::filesystem::path>& ffprobe,
                                                        const CancelFlag& cancel_flag) {
    const std::filesystem::path path = absolute_path(path_from_utf8(typed));
    // Comes before the probe, so ffprobe is not started on a refused path.
    if (auto refused = input_refusal(path, typed)) return std::unexpected(std::move(*refused));

    // Takes a copy of the base settings, so what the probe or the edits change for this input does
    // not reach the next one.
    OpenedInput opened{std::string(typed), {}, base, {}};
    std::optional<MediaInfo> media = provisional_media_info(path);
    // A still image's provisional description is final: the window starts no
    // probe for it, so no probe result is accepted either.
    if (!media->is_image)
        accept_probe_result(media, opened.settings, probe_media(path, ffprobe, false, cancel_flag), false);
    opened.media = std::move(*media);

    // Edits come after the probe result is accepted, so they have the last word over the defaults
    // it sets. If one fails, the partly edited input is dropped with the error.
    if (auto applied = apply_settings_edits(opened.settings, opened.visible, edits); !applied) {
        return std::unexpected(applied.error());
    }
    return opened;
}

}  // namespace vantrel
