// The interface settings file ui_settings.json in the application data folder:
// which control groups the settings column shows, the export mode and the
// interface scale. Written whole whenever the user changes one of them, read
// once at start-up; an unreadable or invalid file gives the defaults.
#pragma once

#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "settings/compression_enums.h"

namespace vantrel {

// One flag per control group; true = shown, and its setting reaches the job.
struct VisibleSettings {
    bool format = true;
    bool video_codec = true;
    bool quality = true;
    bool fps = true;
    bool speed = true;
    bool hue = true;
    bool saturation = true;
    bool brightness = true;
    bool contrast = true;
    bool gamma = true;
    bool mute_audio = true;
    bool audio_codec = true;
    bool audio_bitrate = true;
    bool audio_channels = true;
    bool audio_volume = true;
    bool audio_pitch = true;
    bool manual_bitrate = true;
    bool trim_timeline = true;
    bool crop_tool = true;
    bool transform_tools = true;
    bool output_filename = true;

    bool operator==(const VisibleSettings&) const = default;
};

// A flag with its JSON key.
struct VisibleFlag {
    std::string_view key;
    bool VisibleSettings::*member;
};

// Every flag in file order, which is also the order of the settings column.
inline constexpr std::array<VisibleFlag, 21> VISIBLE_FLAGS = {{
    {"format", &VisibleSettings::format},
    {"videoCodec", &VisibleSettings::video_codec},
    {"quality", &VisibleSettings::quality},
    {"fps", &VisibleSettings::fps},
    {"speed", &VisibleSettings::speed},
    {"hue", &VisibleSettings::hue},
    {"saturation", &VisibleSettings::saturation},
    {"brightness", &VisibleSettings::brightness},
    {"contrast", &VisibleSettings::contrast},
    {"gamma", &VisibleSettings::gamma},
    {"muteAudio", &VisibleSettings::mute_audio},
    {"audioCodec", &VisibleSettings::audio_codec},
    {"audioBitrate", &VisibleSettings::audio_bitrate},
    {"audioChannels", &VisibleSettings::audio_channels},
    {"audioVolume", &VisibleSettings::audio_volume},
    {"audioPitch", &VisibleSettings::audio_pitch},
    {"manualBitrate", &VisibleSettings::manual_bitrate},
    {"trimTimeline", &VisibleSettings::trim_timeline},
    {"cropTool", &VisibleSettings::crop_tool},
    {"transformTools", &VisibleSettings::transform_tools},
    {"outputFilename", &VisibleSettings::output_filename},
}};

// The flag stored under the JSON key `key` (case-sensitive), or null.
bool* visible_flag_by_key(VisibleSettings& visible, std::string_view key);

// The export mode's stored string: "together", "separated", "both", "audio_only".
std::string_view export_mode_name(ExportMode mode);

// The mode stored under `name`; names are case-sensitive.
std::optional<ExportMode> export_mode_from_name(std::string_view name);

struct UiSettings {
    VisibleSettings visible;
    ExportMode export_mode = ExportMode::Together;
    float ui_scale = 1.0f;

    bool operator==(const UiSettings&) const = default;
};

inline constexpr float MIN_UI_SCALE = 0.85f;
inline constexpr float MAX_UI_SCALE = 1.5f;

// The scale the interface applies: the stored one limited to 0.85 to 1.5. A
// NaN, which no file can hold, gives 1.0.
float clamp_ui_scale(float scale);

// The file's text: two-space indentation, keys in file order, no final line
// break; the scale in its shortest round-trip form ("1.0", "1.15"), or null
// when it is not finite.
std::string ui_settings_to_json(float scale, const VisibleSettings& visible, ExportMode mode);

// Reads the file's text strictly: an object (unknown keys skipped, missing
// keys defaulted) or an array of up to three values in the order visible,
// exportMode, uiScale. Duplicate keys, wrong types, unknown export modes and
// trailing text are errors.
std::expected<UiSettings, std::string> parse_ui_settings(std::string_view text);

// Writes ui_settings.json in the application data folder, replacing it whole.
std::expected<void, std::string> save_ui_settings(float scale, const VisibleSettings& visible, ExportMode mode);

// Reads ui_settings.json from the application data folder; the defaults when
// it is missing, unreadable or invalid.
UiSettings load_ui_settings();

}  // namespace vantrel
