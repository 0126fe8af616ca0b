/*
 * Builds the compression job from the user's settings, the probed media and the flags that say
 * which controls are visible. A setting whose control is hidden is mostly not copied, so the job
 * keeps its own default and a stale value has no effect. Values that need more than a copy come
 * from the resolve functions. `build_job_for_input` works out the output name first and then hands
 * over to `build_job`.
 */
#include "settings/build_job.h"

#include <algorithm>

#include "settings/output_base_name.h"
#include "settings/settings_resolve.h"

namespace vantrel {

namespace {

constexpr double MIN_DURATION = 0.5;
constexpr double MIN_TRIM_LENGTH = 0.1;  // a shorter trim range means "up to the end"

// The input's length: the longer of the probe's and the preview's idea of it.
double input_duration(const MediaInfo& media, std::optional<double> preview_duration) {
    const double duration =
        preview_duration ? std::max(media.duration_secs, *preview_duration) : media.duration_secs;
    // The floor keeps the length above zero when nothing is known: a probed 0 without a preview
    // gives 0.5 seconds.
    return std::max(duration, MIN_DURATION);
}

}  // namespace

CompressionJob build_job(const CompressionSettings& settings, const VisibleSettings& visible, ExportMode export_mode,
                         const MediaInfo& media, const std::string& base_name,
                         std::optional<double> preview_duration) {
    CompressionJob job;
    // Neither the target size nor the loop length depends on `visible`; the frame rate, bitrate
    // and speed resolvers receive it and can take hidden controls into account.
    job.target_mb = resolve_target_mb(settings, &media);
    job.media = media;
    job.output_base_name = base_name;
    job.fps = resolve_fps(settings, visible);
    job.manual_bitrate_kbps = resolve_manual_bitrate(settings, visible);
    job.loop_seconds = resolve_loop_seconds(settings);
    job.speed = resolve_speed(settings, visible);

    const double duration = input_duration(media, preview_duration);
    // Without the timeline, cuts and start keep the job's defaults and the end is the input's
    // whole length, whatever trim is still stored in the settings.
    if (visible.trim_timeline) {
        job.cuts = settings.cuts;
        job.start = settings.trim_in;
        // With trim_in at 10, a trim_out of 20 is kept as the end, while 10.05 is not above 10.1
        // and gives the input's length instead. A trim_out of 0 gives the same result.
        job.end = settings.trim_in + MIN_TRIM_LENGTH < settings.trim_out ? settings.trim_out : duration;
    } else {
        job.end = duration;
    }

    if (visible.format) job.output_format = settings.output_format;
    if (visible.video_codec) job.video_codec = settings.video_codec;
    if (visible.quality) job.resolution = settings.resolution;
    // This and the next line test the job's resolution, not the setting's, so they have to come
    // after the copy above. A Custom or Scale choice behind a hidden quality control therefore
    // does not bring its size or factor into the job.
    if (job.resolution == ResolutionPreset::Custom) job.custom_size = resolve_custom_size(settings);
    if (job.resolution == ResolutionPreset::Scale) job.scale = resolve_scale(settings);

    if (visible.hue) job.hue = settings.hue;
    if (visible.saturation) job.saturation = settings.saturation;
    if (visible.brightness) job.brightness = settings.brightness;
    if (visible.contrast) job.contrast = settings.contrast;
    if (visible.gamma) job.gamma = settings.gamma;
    if (visible.crop_tool) job.crop = settings.crop;
    if (visible.transform_tools) {
        job.rotation = settings.rotation;
        job.flip_horizontal = settings.flip_horizontal;
        job.flip_vertical = settings.flip_vertical;
    }

    // One flag governs both ways of muting, so they are taken over or left out together.
    if (visible.mute_audio) {
        job.mute_audio = settings.mute_audio;
        job.auto_mute_silence = settings.auto_mute_silence;
    }
    if (visible.audio_codec) job.audio_codec = settings.audio_codec;
    if (visible.audio_bitrate) job.audio_bitrate_kbps = settings.audio_bitrate_kbps;
    if (visible.audio_channels) job.audio_channels = settings.audio_channels;
    // The mode travels with both the percent and the decibel value, so the job holds the number
    // for whichever unit the mode selects.
    if (visible.audio_volume) {
        job.volume_mode = settings.volume_mode;
        job.volume_percent = settings.volume_percent;
        job.volume_db = settings.volume_db;
    }
    if (visible.audio_pitch) job.pitch_semitones = settings.pitch_semitones;

    // Hardware acceleration and the export mode apply regardless of which controls are visible.
    job.hardware_acceleration = settings.hardware_acceleration;
    job.export_mode = export_mode;
    return job;
}

CompressionJob build_job_for_input(const CompressionSettings& settings, const VisibleSettings& visible,
                                   ExportMode export_mode, const MediaInfo& media,
                                   std::optional<double> preview_duration) {
    // The name is derived from the media's own path, so `media.path` has to be filled in before
    // this call.
    const std::string base_name = output_base_name(settings, visible, media.path);
    return build_job(settings, visible, export_mode, media, base_name, preview_duration);
}

}  // namespace vantrel
