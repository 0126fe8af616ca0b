#include "ffmpeg/pipeline/encoding_passes.h"

#include <functional>

#include "ffmpeg/pipeline/reserved_output.h"
#include "ffmpeg/pipeline/temporary_files.h"
#include "ffmpeg/planning/gif_sizing.h"
#include "ffmpeg/planning/video_pass_plan.h"

namespace vantrel {
namespace {

using PlanFor = std::function<VideoPassPlan(bool audio_suppressed)>;

// Two plans whose runs see the same frames and differ at most in bitrates.
bool same_frames(const VideoPassPlan& a, const VideoPassPlan& b) {
    return a.encoder == b.encoder && a.reduction == b.reduction && a.two_pass == b.two_pass;
}

// The analysis run of a two-pass plan has no audio, so while the silence
// answer is pending the check starts beside it, planned as if the audio were
// kept, when either answer leaves its frames as they are; otherwise the pass
// waits for the answer.
VideoPassPlan analysis_plan(const PlanFor& plan_for, AudioSuppression& audio) {
    if (!audio.pending()) return plan_for(audio.suppressed());
    VideoPassPlan kept = plan_for(false);
    if (!kept.two_pass || !same_frames(kept, plan_for(true))) return plan_for(audio.suppressed());
    audio.start_beside();
    return kept;
}

// The runs of one size pass in order, the encoding run on the plan of the
// silence answer; two-pass logs are removed once the encoding run has ended
// or the analysis run has failed.
std::expected<void, std::string> run_size_pass(const CompressionJob& job, const PlanFor& plan_for,
                                               const SizePass& pass, AudioSuppression& audio,
                                               const std::filesystem::path& output,
                                               const std::filesystem::path& temp_folder, const PassRunner& runner) {
    const VideoPassPlan first = analysis_plan(plan_for, audio);
    const auto prefix = first.two_pass ? two_pass_log_prefix(temp_folder) : std::filesystem::path();
    std::expected<void, std::string> result;
    if (first.two_pass) result = runner.run(video_analysis_run(job, first, prefix));
    if (result) {
        const bool suppressed = audio.suppressed();
        result = runner.run(video_encoding_run(job, plan_for(suppressed), pass, suppressed, output, prefix));
    }
    if (first.two_pass) remove_two_pass_logs(prefix);
    return result;
}

}  // namespace

std::expected<void, JobStop> run_video_passes(const CompressionJob& job, const PassRunner& runner,
                                              const HardwareEncoders& flags, AudioSuppression& audio,
                                              const std::filesystem::path& output,
                                              const std::filesystem::path& temp_folder) {
    int passes = video_pass_count(job);
    double multiplier = 1.0;
    bool hardware = hardware_usable(job.hardware_acceleration, flags);
    bool output_written = false;

    for (int number = 1; number <= passes; ++number) {
        if (runner.cancelled()) return std::unexpected(JobCancelled{});
        const PlanFor plan_for = [&](bool audio_suppressed) {
            return plan_video_pass(job, flags, hardware, multiplier, audio_suppressed);
        };
        const SizePass pass{number, passes, !output_written};

        if (auto ran = run_size_pass(job, plan_for, pass, audio, output, temp_folder, runner); !ran) {
            if (runner.cancelled() || !select_encoder(job, flags, hardware).is_hardware)
                return std::unexpected(runner.stop_after_failure(std::move(ran.error())));
            // The failed run used up its pass; a failed last pass still gets its software run.
            runner.report(0.0f, std::string(GPU_FALLBACK_STATUS));
            hardware = false;
            if (number == passes) ++passes;
            continue;
        }
        output_written = true;

        if (!job.target_mb || number == passes) break;
        const double size = static_cast<double>(output_size_bytes(output));
        if (size <= *job.target_mb * BYTES_PER_MEGABYTE) break;
        multiplier = next_pass_multiplier(multiplier, *job.target_mb, size);
    }
    return {};
}

std::expected<void, JobStop> run_gif_passes(const CompressionJob& job, const PassRunner& runner,
                                            const std::filesystem::path& output) {
    const int passes = gif_pass_count(job);
    GifFrame frame = first_gif_frame(job);
    for (int pass = 1; pass <= passes; ++pass) {
        if (runner.cancelled()) return std::unexpected(JobCancelled{});
        if (auto ran = runner.run(gif_pass_run(job, frame, pass, passes, output)); !ran)
            return std::unexpected(runner.stop_after_failure(std::move(ran.error())));

        if (!job.target_mb || pass == passes) break;
        const double target_bytes = *job.target_mb * BYTES_PER_MEGABYTE;
        const double size = static_cast<double>(output_size_bytes(output));
        if (size <= target_bytes) break;
        // The next frame derives from the one just encoded, not from the first.
        frame = next_gif_frame(frame, pass, target_bytes, size);
    }
    return {};
}

}  // namespace vantrel
