/*
 * Holds the choices behind the video section as plain functions over the settings, the visibility
 * flags and the detected encoders, with no state of their own. The codec tables drive both what a
 * format offers and whether a chosen codec survives a change of format. The size target is one
 * number in which two reserved values, NO_SIZE_TARGET and CUSTOM_SIZE_TARGET, stand beside the
 * presets, so code that reads or replaces it has to tell these apart first.
 */
#include "app_state/video_settings.h"

#include <algorithm>

#include <fmt/format.h>

#include "ffmpeg/encoders/encoder_selection.h"

namespace vantrel {

namespace {

using enum VideoCodec;

// Each table starts with Auto, the value choose_output_format falls back to, so the fallback is
// itself on offer for every format.
constexpr std::array<VideoCodec, 4> MP4_LIKE_CODECS = {Auto, H264, Hevc, Av1};
constexpr std::array<VideoCodec, 4> WEBM_CODECS = {Auto, Vp9, Vp8, Av1};
constexpr std::array<VideoCodec, 6> MKV_CODECS = {Auto, H264, Hevc, Av1, Vp9, Vp8};
constexpr std::array<VideoCodec, 1> GIF_CODECS = {Auto};
constexpr std::array<VideoCodec, 3> AVI_LIKE_CODECS = {Auto, H264, Mpeg4};
constexpr std::array<VideoCodec, 3> FLV_CODECS = {Auto, H264, Flv1};
constexpr std::array<VideoCodec, 2> WMV_CODECS = {Auto, Wmv2};
constexpr std::array<VideoCodec, 2> OGV_CODECS = {Auto, Vp8};

}  // namespace

// The span points into the constant tables above, which live as long as the program, so callers
// may keep it.
std::span<const VideoCodec> codecs_for_format(OutputFormat format) {
    switch (format) {
        case OutputFormat::Mp4:
        case OutputFormat::Mov:
        case OutputFormat::M4v:
        case OutputFormat::Ts: return MP4_LIKE_CODECS;
        case OutputFormat::WebM: return WEBM_CODECS;
        case OutputFormat::Mkv: return MKV_CODECS;
        case OutputFormat::Gif: return GIF_CODECS;
        case OutputFormat::Avi:
        case OutputFormat::ThreeGp: return AVI_LIKE_CODECS;
        case OutputFormat::Flv: return FLV_CODECS;
        case OutputFormat::Wmv: return WMV_CODECS;
        case OutputFormat::Ogv: return OGV_CODECS;
    }
    // Reached only by a value outside the cases above; it then gets the shortest list, Auto alone.
    return GIF_CODECS;
}

void choose_output_format(CompressionSettings& settings, OutputFormat format) {
    settings.output_format = format;
    const auto offered = codecs_for_format(format);
    // With Vp9 chosen, going from Mkv to WebM keeps it, while going to Mp4 resets it to Auto
    // because MP4_LIKE_CODECS lacks it.
    if (std::ranges::find(offered, settings.video_codec) == offered.end()) settings.video_codec = Auto;
}

std::vector<VideoPicker> video_pickers_shown(const VisibleSettings& visible, OutputFormat format) {
    std::vector<VideoPicker> pickers;
    if (visible.format) pickers.push_back(VideoPicker::Format);
    if (visible.video_codec && format != OutputFormat::Gif) pickers.push_back(VideoPicker::VideoCodec);
    if (visible.quality) pickers.push_back(VideoPicker::Quality);
    if (visible.fps) pickers.push_back(VideoPicker::FrameRate);
    if (visible.speed) pickers.push_back(VideoPicker::PlaybackSpeed);
    if (visible.manual_bitrate) pickers.push_back(VideoPicker::ManualBitrate);
    return pickers;
}

bool video_section_shown(const VisibleSettings& visible) {
    return visible.format || visible.video_codec || visible.quality || visible.fps || visible.speed ||
           visible.manual_bitrate;
}

// The copy goes one way and only at an edit of the first box; turning the lock on does not by
// itself align the two texts.
void scale_x_text_edited(CompressionSettings& settings) {
    if (settings.scale_locked) settings.scale_y_text = settings.scale_x_text;
}

std::array<std::uint32_t, 4> target_presets(bool relative) {
    const auto& values = relative ? TARGET_PRESETS_PERCENT : TARGET_PRESETS_MB;
    return {NO_SIZE_TARGET, values[0], values[1], values[2]};
}

std::string target_preset_label(std::uint32_t preset, bool relative) {
    // Tested before formatting, since the reserved value would otherwise appear as a number with a
    // unit.
    if (preset == NO_SIZE_TARGET) return "Just Convert";
    return fmt::format("{}{}", preset, relative ? "%" : "MB");
}

void choose_target_unit(CompressionSettings& settings, bool relative) {
    settings.target_relative = relative;
    // The old number means nothing in the new unit, so it is replaced, not converted: 25 MB
    // becomes 50 %, and switching back gives 25 again. The two reserved values carry no unit and
    // must not be overwritten.
    if (settings.target_size != NO_SIZE_TARGET && settings.target_size != CUSTOM_SIZE_TARGET)
        settings.target_size = relative ? 50 : 25;
}

void custom_target_touched(CompressionSettings& settings) {
    // Merely focusing an empty box therefore keeps the preset that was chosen.
    if (!settings.custom_target_text.empty()) settings.target_size = CUSTOM_SIZE_TARGET;
}

std::string_view output_extension(ExportMode mode, OutputFormat format) {
    return mode == ExportMode::AudioOnly ? "mp3" : extension(format);
}

std::optional<std::string> hardware_acceleration_choice(const HardwareEncoders& encoders) {
    if (!any_h264_hardware(encoders)) return std::nullopt;
    return hardware_acceleration_label(encoders);
}

std::optional<std::string_view> hardware_encoder_in_use(bool hardware_acceleration, const HardwareEncoders& encoders) {
    if (!hardware_acceleration) return std::nullopt;
    return h264_hardware_name(encoders);
}

}  // namespace vantrel
