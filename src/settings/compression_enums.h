// The small choice lists of the compression settings, in the order the panels
// list them, with the label each shows and the value each stands for. The
// choices a job carries as they are come from the job (job_choices.h); the
// ones that only the form knows are here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ffmpeg/job/job_choices.h"

namespace vantrel {

enum class FpsPreset { Unchanged, Fps144, Fps120, Fps60, Fps30, Fps24, Fps15, Fps12, Fps8, Custom };

enum class SpeedPreset { X0_25, X0_5, X0_75, X1, X1_25, X1_5, X2, Custom };

// Unit of the length of a video made from a still image.
enum class LoopUnit { Seconds, Minutes, Hours };

// Only constrains the crop overlay; the job sees the resulting rectangle.
enum class CropAspect { Relative, Free, Ratio16x9, Ratio9x16, Ratio1x1, Ratio4x3 };

inline constexpr std::array<OutputFormat, 12> ALL_OUTPUT_FORMATS = {
    OutputFormat::Mp4, OutputFormat::WebM, OutputFormat::Mkv, OutputFormat::Gif,
    OutputFormat::Mov, OutputFormat::Avi,  OutputFormat::Flv, OutputFormat::Wmv,
    OutputFormat::M4v, OutputFormat::ThreeGp, OutputFormat::Ts, OutputFormat::Ogv};

inline constexpr std::array<VideoCodec, 9> ALL_VIDEO_CODECS = {
    VideoCodec::Auto, VideoCodec::H264,  VideoCodec::Hevc, VideoCodec::Av1, VideoCodec::Vp9,
    VideoCodec::Vp8,  VideoCodec::Mpeg4, VideoCodec::Wmv2, VideoCodec::Flv1};

inline constexpr std::array<ResolutionPreset, 12> ALL_RESOLUTION_PRESETS = {
    ResolutionPreset::Unchanged, ResolutionPreset::P4320, ResolutionPreset::P2160, ResolutionPreset::P1440,
    ResolutionPreset::P1080,     ResolutionPreset::P720,  ResolutionPreset::P480,  ResolutionPreset::P360,
    ResolutionPreset::P240,      ResolutionPreset::P144,  ResolutionPreset::Custom, ResolutionPreset::Scale};

inline constexpr std::array<FpsPreset, 10> ALL_FPS_PRESETS = {
    FpsPreset::Unchanged, FpsPreset::Fps144, FpsPreset::Fps120, FpsPreset::Fps60, FpsPreset::Fps30,
    FpsPreset::Fps24,     FpsPreset::Fps15,  FpsPreset::Fps12,  FpsPreset::Fps8,  FpsPreset::Custom};

inline constexpr std::array<SpeedPreset, 8> ALL_SPEED_PRESETS = {
    SpeedPreset::X0_25, SpeedPreset::X0_5, SpeedPreset::X0_75, SpeedPreset::X1,
    SpeedPreset::X1_25, SpeedPreset::X1_5, SpeedPreset::X2,    SpeedPreset::Custom};

inline constexpr std::array<AudioCodec, 6> ALL_AUDIO_CODECS = {
    AudioCodec::Auto, AudioCodec::Aac, AudioCodec::Mp3, AudioCodec::Opus, AudioCodec::Vorbis, AudioCodec::Flac};

inline constexpr std::array<AudioChannels, 2> ALL_AUDIO_CHANNELS = {AudioChannels::Stereo, AudioChannels::Mono};

inline constexpr std::array<VolumeMode, 2> ALL_VOLUME_MODES = {VolumeMode::Percent, VolumeMode::Decibel};

inline constexpr std::array<LoopUnit, 3> ALL_LOOP_UNITS = {LoopUnit::Seconds, LoopUnit::Minutes, LoopUnit::Hours};

inline constexpr std::array<ExportMode, 4> ALL_EXPORT_MODES = {ExportMode::Together, ExportMode::Separated,
                                                               ExportMode::Both, ExportMode::AudioOnly};

inline constexpr std::array<CropAspect, 6> ALL_CROP_ASPECTS = {
    CropAspect::Relative,  CropAspect::Free,     CropAspect::Ratio16x9,
    CropAspect::Ratio9x16, CropAspect::Ratio1x1, CropAspect::Ratio4x3};

// Every member of an enumeration in list order, for code that works on any of
// them (pickers, the command line).
template <class E>
constexpr std::span<const E> enum_members();
template <> constexpr std::span<const OutputFormat> enum_members<OutputFormat>() { return ALL_OUTPUT_FORMATS; }
template <> constexpr std::span<const VideoCodec> enum_members<VideoCodec>() { return ALL_VIDEO_CODECS; }
template <> constexpr std::span<const ResolutionPreset> enum_members<ResolutionPreset>() { return ALL_RESOLUTION_PRESETS; }
template <> constexpr std::span<const FpsPreset> enum_members<FpsPreset>() { return ALL_FPS_PRESETS; }
template <> constexpr std::span<const SpeedPreset> enum_members<SpeedPreset>() { return ALL_SPEED_PRESETS; }
template <> constexpr std::span<const AudioCodec> enum_members<AudioCodec>() { return ALL_AUDIO_CODECS; }
template <> constexpr std::span<const AudioChannels> enum_members<AudioChannels>() { return ALL_AUDIO_CHANNELS; }
template <> constexpr std::span<const VolumeMode> enum_members<VolumeMode>() { return ALL_VOLUME_MODES; }
template <> constexpr std::span<const LoopUnit> enum_members<LoopUnit>() { return ALL_LOOP_UNITS; }
template <> constexpr std::span<const ExportMode> enum_members<ExportMode>() { return ALL_EXPORT_MODES; }
template <> constexpr std::span<const CropAspect> enum_members<CropAspect>() { return ALL_CROP_ASPECTS; }

// The text each member shows in the panels, e.g. "MP4", "8K (4320p)", "1x (Normal)", "%".
std::string_view label(OutputFormat value);
std::string_view label(VideoCodec value);
std::string_view label(ResolutionPreset value);
std::string_view label(FpsPreset value);
std::string_view label(SpeedPreset value);
std::string_view label(AudioCodec value);
std::string_view label(AudioChannels value);
std::string_view label(VolumeMode value);
std::string_view label(LoopUnit value);
std::string_view label(ExportMode value);
std::string_view label(CropAspect value);

// The member's name in code, e.g. "Mp4", "P720", "X1_25".
std::string_view member_name(OutputFormat value);
std::string_view member_name(VideoCodec value);
std::string_view member_name(ResolutionPreset value);
std::string_view member_name(FpsPreset value);
std::string_view member_name(SpeedPreset value);
std::string_view member_name(AudioCodec value);
std::string_view member_name(AudioChannels value);
std::string_view member_name(VolumeMode value);
std::string_view member_name(LoopUnit value);
std::string_view member_name(ExportMode value);
std::string_view member_name(CropAspect value);

// Frames per second of presets Fps144..Fps8; none for Unchanged and Custom.
std::optional<std::uint32_t> fps_value(FpsPreset preset);

// Playback factor of presets X0_25..X2; none for Custom.
std::optional<double> speed_factor(SpeedPreset preset);

// Seconds per unit: 1, 60, 3600.
double seconds_per_unit(LoopUnit unit);

}  // namespace vantrel
