// Opening an input file as the window opens one: the provisional description,
// the probe for anything that is not a still image, and the acceptance of its
// result (whole duration as trim range, the mute default). The command line's
// own edits then apply on top.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cancel_flag.h"
#include "cli/settings_edits.h"
#include "ffmpeg/probing/media_info.h"
#include "settings/compression_settings.h"
#include "settings/ui_settings.h"

namespace vantrel {

struct OpenedInput {
    std::string label;  // the path as typed, for messages
    MediaInfo media;    // describes the absolute path
    CompressionSettings settings;
    VisibleSettings visible;
};

// The path made absolute, so that FFmpeg can never read a typed name such as
// "-clip.mp4" as an option; unchanged when the working folder is unknown.
std::filesystem::path absolute_path(const std::filesystem::path& path);

// Why the file at `path` (typed as `typed`) cannot be an input: "no such
// file: {}", "not a regular file: {}" for a folder, a named pipe or a device,
// which no tool is ever given, or "cannot open {}: {}" with the system's
// reason (a looping link, no permission, a file used as a folder).
std::optional<std::string> input_refusal(const std::filesystem::path& path, std::string_view typed);

// The input's description as the window holds it once described: final at
// once for a still image, otherwise ffprobe's (the default one when there is
// no ffprobe or it cannot read the file, or `cancel_flag` stops it).
MediaInfo describe_input(const std::filesystem::path& path, const std::optional<std::filesystem::path>& ffprobe,
                         const CancelFlag& cancel_flag);

// Describes the input, starts from `base` (the settings before any file was
// opened), accepts the description as the window accepts a probe result, then
// applies `edits`. Fails with input_refusal's text, or when an edit cannot
// apply.
std::expected<OpenedInput, std::string> open_input_file(std::string_view typed, const CompressionSettings& base,
                                                        std::span<const SettingsEdit> edits,
                                                        const std::optional<std::filesystem::path>& ffprobe,
                                                        const CancelFlag& cancel_flag);

}  // namespace vantrel
