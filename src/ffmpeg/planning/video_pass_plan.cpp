#include "ffmpeg/planning/video_pass_plan.h"

#include "ffmpeg/planning/job_lengths.h"
#include "ffmpeg/planning/output_dimensions.h"

namespace vantrel {
namespace {

// Beyond half an hour the analysis run costs more than the better fit gains.
constexpr double MAX_TWO_PASS_SECONDS = 1800.0;

// Every choice but Unchanged counts as the user's own, so the planner may not scale the picture
// further.
bool resolution_locked(const CompressionJob& job) { return job.resolution != ResolutionPreset::Unchanged; }

// libvpx's single pass lands anywhere from three quarters of a bitrate to a
// few per cent over it on ordinary footage, so a target is often filled
// badly or encoded again; after its own analysis pass, a twentieth of an
// encode, the second pass lands within a few per cent.
bool encodes_in_two_passes(const EncoderChoice& encoder) {
    if (encoder.is_hardware) return false;
    return encoder.name == "libx264" || encoder.name == "libx265" || encoder.name == "libvpx-vp9" ||
           encoder.name == "libvpx";
}

TargetedOutput targeted_output(const CompressionJob& job, double target_mb, double seconds, bool audio_suppressed) {
    return {.target_mb = target_mb,
            .duration_secs = seconds,
            .fps = planned_fps(job),
            .extension = extension(job.output_format),
            .has_audio = job.media.has_audio,
            .audio_suppressed = audio_suppressed};
}

}  // namespace

int video_pass_count(const CompressionJob& job) { return job.target_mb ? 3 : 1; }

double planned_fps(const CompressionJob& job) {
    return job.fps ? static_cast<double>(*job.fps) : job.media.fps;
}

VideoPassPlan plan_video_pass(const CompressionJob& job, const HardwareEncoders& flags, bool hardware_is_usable,
                              double size_multiplier, bool audio_suppressed) {
    VideoPassPlan plan;
    plan.encoder = select_encoder(job, flags, hardware_is_usable);
    if (!job.target_mb) return plan;

    const double length = output_length(job);
    plan.bitrates = plan_bitrates(targeted_output(job, *job.target_mb * size_multiplier, length, audio_suppressed),
                                  {.source_kbps = job.media.bitrate_kbps,
                                   .audio_kbps = job.audio_bitrate_kbps,
                                   .manual_kbps = job.manual_bitrate_kbps});
    plan.reduction = reduce_for_budget(plan.bitrates->video_kbps, job.media.width, job.media.height, job.media.fps,
                                       resolution_locked(job), job.fps.has_value());
    plan.two_pass = encodes_in_two_passes(plan.encoder) && length <= MAX_TWO_PASS_SECONDS;
    return plan;
}

std::optional<std::string> check_job_target(const CompressionJob& job, double output_seconds, bool audio_suppressed) {
    if (!job.target_mb) return std::nullopt;
    const FrameSize size = output_dimensions(job);
    return check_target_feasible(targeted_output(job, *job.target_mb, output_seconds, audio_suppressed),
                                 {.width = size.width,
                                  .height = size.height,
                                  .resolution_locked = resolution_locked(job),
                                  .fps_locked = job.fps.has_value()});
}

std::optional<std::string> check_job_target(const CompressionJob& job, bool audio_suppressed) {
    return check_job_target(job, output_length(job), audio_suppressed);
}

}  // namespace vantrel
