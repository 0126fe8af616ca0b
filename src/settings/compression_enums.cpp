/*
 * Looks up the display text and code name of a settings choice, and the number behind a frame
 * rate, speed or time unit preset. Each enumeration has one constant table here, and its label and
 * member_name overloads both go through text_of, which uses the enumerator's underlying value as
 * the row index. Table rows must therefore stay in the order in which the enumerators are
 * declared. The returned views point at string literals, so they stay valid for the whole run.
 */
#include "settings/compression_enums.h"

namespace vantrel {

namespace {

// One table row. enum_from_text accepts either text as input, so changing a name or a label also
// changes what can be typed for that choice.
struct MemberText {
    std::string_view name;
    std::string_view label;
};

// "3GP" contains letters, so enum_from_text does not take it for a list position and finds ThreeGp
// by its label.
constexpr std::array<MemberText, 12> OUTPUT_FORMAT_TEXTS = {{
    {"Mp4", "MP4"}, {"WebM", "WebM"}, {"Mkv", "MKV"}, {"Gif", "GIF"}, {"Mov", "MOV"}, {"Avi", "AVI"},
    {"Flv", "FLV"}, {"Wmv", "WMV"}, {"M4v", "M4V"}, {"ThreeGp", "3GP"}, {"Ts", "TS"}, {"Ogv", "OGV"},
}};

// Texts are matched whole: "hevc" finds Hevc by name and "hevc (h.265)" finds it by label, but
// "h.265" alone finds nothing.
constexpr std::array<MemberText, 9> VIDEO_CODEC_TEXTS = {{
    {"Auto", "Original / Auto"}, {"H264", "AVC (H.264)"}, {"Hevc", "HEVC (H.265)"}, {"Av1", "AV1"},
    {"Vp9", "VP9"}, {"Vp8", "VP8"}, {"Mpeg4", "MPEG-4"}, {"Wmv2", "WMV2"}, {"Flv1", "FLV1"},
}};

constexpr std::array<MemberText, 12> RESOLUTION_PRESET_TEXTS = {{
    {"Unchanged", "Original / Auto"}, {"P4320", "8K (4320p)"}, {"P2160", "4K (2160p)"}, {"P1440", "1440p (2K)"},
    {"P1080", "1080p"}, {"P720", "720p"}, {"P480", "480p"}, {"P360", "360p"}, {"P240", "240p"}, {"P144", "144p"},
    {"Custom", "Custom (W×H)"}, {"Scale", "Scale Multiplier"},
}};

// enum_from_text reads a bare number as a list position, so "60" lies past these 10 rows and gives
// none, while "60 FPS" or "Fps60" finds the preset.
constexpr std::array<MemberText, 10> FPS_PRESET_TEXTS = {{
    {"Unchanged", "Original / Auto"}, {"Fps144", "144 FPS"}, {"Fps120", "120 FPS"}, {"Fps60", "60 FPS"},
    {"Fps30", "30 FPS"}, {"Fps24", "24 FPS"}, {"Fps15", "15 FPS"}, {"Fps12", "12 FPS"}, {"Fps8", "8 FPS"},
    {"Custom", "Custom FPS"},
}};

// As a bare number is a position, "2" selects X0_75, the row at index 2, whereas "2x" or "X2"
// selects double speed.
constexpr std::array<MemberText, 8> SPEED_PRESET_TEXTS = {{
    {"X0_25", "0.25x"}, {"X0_5", "0.5x"}, {"X0_75", "0.75x"}, {"X1", "1x (Normal)"},
    {"X1_25", "1.25x"}, {"X1_5", "1.5x"}, {"X2", "2x"}, {"Custom", "Custom"},
}};

constexpr std::array<MemberText, 6> AUDIO_CODEC_TEXTS = {{
    {"Auto", "Original / Auto"}, {"Aac", "AAC"}, {"Mp3", "MP3"}, {"Opus", "Opus"}, {"Vorbis", "Vorbis"},
    {"Flac", "FLAC"},
}};

constexpr std::array<MemberText, 2> AUDIO_CHANNELS_TEXTS = {{{"Stereo", "Stereo"}, {"Mono", "Mono"}}};

constexpr std::array<MemberText, 2> VOLUME_MODE_TEXTS = {{{"Percent", "%"}, {"Decibel", "dB"}}};

constexpr std::array<MemberText, 3> LOOP_UNIT_TEXTS = {{
    {"Seconds", "Seconds (s)"}, {"Minutes", "Minutes (m)"}, {"Hours", "Hours (h)"},
}};

constexpr std::array<MemberText, 4> EXPORT_MODE_TEXTS = {{
    {"Together", "Together (Normal)"}, {"Separated", "Separated (Video & Audio File)"},
    {"Both", "Both (Video + Audio File)"}, {"AudioOnly", "Only Audio (MP3)"},
}};

constexpr std::array<MemberText, 6> CROP_ASPECT_TEXTS = {{
    {"Relative", "Relative"}, {"Free", "Free"}, {"Ratio16x9", "16:9"}, {"Ratio9x16", "9:16"},
    {"Ratio1x1", "1:1"}, {"Ratio4x3", "4:3"},
}};

// Tables are indexed by the member's position, which is its underlying value.
template <class E, std::size_t N>
constexpr MemberText text_of(const std::array<MemberText, N>& table, E value) {
    // Compares sizes only and cannot notice swapped rows: a new choice has to go at the same
    // position in the enumeration, its ALL_ list and its text table.
    static_assert(N == enum_members<E>().size());
    // FpsPreset::Fps30 has the value 4 and so reads row 4, "30 FPS". A negative value would wrap
    // to a huge index and fail the range check below, giving two empty views instead of a read
    // outside the table.
    const auto index = static_cast<std::size_t>(value);
    return index < N ? table[index] : MemberText{};
}

}  // namespace

std::string_view label(OutputFormat value) { return text_of(OUTPUT_FORMAT_TEXTS, value).label; }
std::string_view label(VideoCodec value) { return text_of(VIDEO_CODEC_TEXTS, value).label; }
std::string_view label(ResolutionPreset value) { return text_of(RESOLUTION_PRESET_TEXTS, value).label; }
std::string_view label(FpsPreset value) { return text_of(FPS_PRESET_TEXTS, value).label; }
std::string_view label(SpeedPreset value) { return text_of(SPEED_PRESET_TEXTS, value).label; }
std::string_view label(AudioCodec value) { return text_of(AUDIO_CODEC_TEXTS, value).label; }
std::string_view label(AudioChannels value) { return text_of(AUDIO_CHANNELS_TEXTS, value).label; }
std::string_view label(VolumeMode value) { return text_of(VOLUME_MODE_TEXTS, value).label; }
std::string_view label(LoopUnit value) { return text_of(LOOP_UNIT_TEXTS, value).label; }
std::string_view label(ExportMode value) { return text_of(EXPORT_MODE_TEXTS, value).label; }
std::string_view label(CropAspect value) { return text_of(CROP_ASPECT_TEXTS, value).label; }

std::string_view member_name(OutputFormat value) { return text_of(OUTPUT_FORMAT_TEXTS, value).name; }
std::string_view member_name(VideoCodec value) { return text_of(VIDEO_CODEC_TEXTS, value).name; }
std::string_view member_name(ResolutionPreset value) { return text_of(RESOLUTION_PRESET_TEXTS, value).name; }
std::string_view member_name(FpsPreset value) { return text_of(FPS_PRESET_TEXTS, value).name; }
std::string_view member_name(SpeedPreset value) { return text_of(SPEED_PRESET_TEXTS, value).name; }
std::string_view member_name(AudioCodec value) { return text_of(AUDIO_CODEC_TEXTS, value).name; }
std::string_view member_name(AudioChannels value) { return text_of(AUDIO_CHANNELS_TEXTS, value).name; }
std::string_view member_name(VolumeMode value) { return text_of(VOLUME_MODE_TEXTS, value).name; }
std::string_view member_name(LoopUnit value) { return text_of(LOOP_UNIT_TEXTS, value).name; }
std::string_view member_name(ExportMode value) { return text_of(EXPORT_MODE_TEXTS, value).name; }
std::string_view member_name(CropAspect value) { return text_of(CROP_ASPECT_TEXTS, value).name; }

// The numbers are spelled out because an enumerator's own value is its list position: Fps144 is 1,
// not 144.
std::optional<std::uint32_t> fps_value(FpsPreset preset) {
    switch (preset) {
        case FpsPreset::Fps144: return 144;
        case FpsPreset::Fps120: return 120;
        case FpsPreset::Fps60: return 60;
        case FpsPreset::Fps30: return 30;
        case FpsPreset::Fps24: return 24;
        case FpsPreset::Fps15: return 15;
        case FpsPreset::Fps12: return 12;
        case FpsPreset::Fps8: return 8;
        case FpsPreset::Unchanged:
        case FpsPreset::Custom: break;
    }
    // None means two different things to a caller: Unchanged keeps the source rate, while Custom
    // needs the typed text. resolve_fps handles Custom before it calls this function.
    return std::nullopt;
}

std::optional<double> speed_factor(SpeedPreset preset) {
    switch (preset) {
        case SpeedPreset::X0_25: return 0.25;
        case SpeedPreset::X0_5: return 0.5;
        case SpeedPreset::X0_75: return 0.75;
        case SpeedPreset::X1: return 1.0;
        case SpeedPreset::X1_25: return 1.25;
        case SpeedPreset::X1_5: return 1.5;
        case SpeedPreset::X2: return 2.0;
        case SpeedPreset::Custom: break;
    }
    // Custom has no factor of its own; resolve_speed reads the typed text for it instead of
    // calling this function.
    return std::nullopt;
}

double seconds_per_unit(LoopUnit unit) {
    switch (unit) {
        case LoopUnit::Seconds: return 1.0;
        case LoopUnit::Minutes: return 60.0;
        case LoopUnit::Hours: return 3600.0;
    }
    // Reached only by a value outside the enumeration, which then counts as seconds.
    return 1.0;
}

}  // namespace vantrel
