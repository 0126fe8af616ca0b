// The video section's rules: which pickers show, the codecs each format
// offers, the size target's unit switch, presets and custom value, the locked
// scale factor and the output name's extension.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ffmpeg/encoders/hardware_encoders.h"
#include "settings/compression_settings.h"
#include "settings/ui_settings.h"

namespace vantrel {

// The formats the format picker always lists, and those it adds while the
// extra formats are shown.
inline constexpr std::array<OutputFormat, 4> MAIN_OUTPUT_FORMATS = {OutputFormat::Mp4, OutputFormat::WebM,
                                                                   OutputFormat::Mkv, OutputFormat::Gif};
inline constexpr std::array<OutputFormat, 8> EXTRA_OUTPUT_FORMATS = {
    OutputFormat::Mov, OutputFormat::Avi,     OutputFormat::Flv, OutputFormat::Wmv,
    OutputFormat::M4v, OutputFormat::ThreeGp, OutputFormat::Ts,  OutputFormat::Ogv};

// The codecs offered for `format`, in list order; "Original / Auto" first.
std::span<const VideoCodec> codecs_for_format(OutputFormat format);

// A new format; a codec the format does not offer falls back to Auto.
void choose_output_format(CompressionSettings& settings, OutputFormat format);

enum class VideoPicker { Format, VideoCodec, Quality, FrameRate, PlaybackSpeed, ManualBitrate };

// The pickers shown, in order, each by its flag; no codec picker for GIF.
std::vector<VideoPicker> video_pickers_shown(const VisibleSettings& visible, OutputFormat format);

// The section shows while any of its pickers' flags is on.
bool video_section_shown(const VisibleSettings& visible);

// The first box of the scale row changed: while locked the second factor
// follows its text.
void scale_x_text_edited(CompressionSettings& settings);

// The four presets of the unit: no target first.
std::array<std::uint32_t, 4> target_presets(bool relative);

// "Just Convert" for no target, else the number and the unit ("25MB", "50%").
std::string target_preset_label(std::uint32_t preset, bool relative);

// The unit switch, on every click: a preset target moves to the unit's middle
// preset (25 MB or 50 %); no target and a custom target stay.
void choose_target_unit(CompressionSettings& settings, bool relative);

// The custom box while it has the keyboard or its text changed: a text that
// is not empty makes the custom value the target.
void custom_target_touched(CompressionSettings& settings);

// The output name's extension: "mp3" when only audio is exported, else the
// format's.
std::string_view output_extension(ExportMode mode, OutputFormat format);

// The hardware acceleration box's label, "Hardware Acceleration ({})" with the
// first H.264 hardware encoder found; none, which hides the box, without one.
std::optional<std::string> hardware_acceleration_choice(const HardwareEncoders& encoders);

// The H.264 hardware encoder a job uses while hardware acceleration is on:
// the first found of NVIDIA NVENC, AMD AMF and Intel QSV. None: the CPU encodes.
std::optional<std::string_view> hardware_encoder_in_use(bool hardware_acceleration, const HardwareEncoders& encoders);

}  // namespace vantrel
