#include "cli/opened_input.h"

#include <system_error>

#include <fmt/format.h>

#include "ffmpeg/probing/probe.h"
#include "job_control/probe_acceptance.h"

namespace vantrel {

std::filesystem::path absolute_path(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

MediaInfo describe_input(const std::filesystem::path& path, const std::optional<std::filesystem::path>& ffprobe) {
    MediaInfo provisional = provisional_media_info(path);
    if (provisional.is_image) return provisional;
    return probe_media(path, ffprobe, false).info;
}

std::expected<OpenedInput, std::string> open_input_file(std::string_view typed, const CompressionSettings& base,
                                                        std::span<const SettingsEdit> edits,
                                                        const std::optional<std::filesystem::path>& ffprobe) {
    const std::filesystem::path path = absolute_path(std::string(typed));
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::unexpected(fmt::format("no such file: {}", typed));

    OpenedInput opened{std::string(typed), {}, base, {}};
    std::optional<MediaInfo> media = provisional_media_info(path);
    // A still image's provisional description is final: the window starts no
    // probe for it, so no probe result is accepted either.
    if (!media->is_image) accept_probe_result(media, opened.settings, probe_media(path, ffprobe, false), false);
    opened.media = std::move(*media);

    if (auto applied = apply_settings_edits(opened.settings, opened.visible, edits); !applied) {
        return std::unexpected(applied.error());
    }
    return opened;
}

}  // namespace vantrel
