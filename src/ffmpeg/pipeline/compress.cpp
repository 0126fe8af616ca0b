#include "ffmpeg/pipeline/compress.h"

#include <chrono>
#include <expected>
#include <optional>
#include <system_error>

#include "ffmpeg/commands/pass_commands.h"
#include "ffmpeg/pipeline/encoding_passes.h"
#include "ffmpeg/pipeline/output_path.h"
#include "ffmpeg/pipeline/pass_runner.h"
#include "ffmpeg/pipeline/pending_output.h"
#include "ffmpeg/pipeline/silence_check.h"
#include "ffmpeg/pipeline/ts_repair.h"
#include "ffmpeg/planning/audio_routing.h"
#include "ffmpeg/planning/video_pass_plan.h"

namespace vantrel {
namespace {

using Clock = std::chrono::steady_clock;

JobEvent to_event(JobStop stop) {
    return std::visit([](auto&& ending) -> JobEvent { return std::move(ending); }, std::move(stop));
}

JobResult finished(const CompressionJob& job, const std::filesystem::path& output,
                   std::optional<std::filesystem::path> companion) {
    return {output, std::move(companion), job.media.size_bytes, output_size_bytes(output), 0.0f};
}

// Only the MP3, in place of a video.
JobEvent export_audio_only(const CompressionJob& job, const PassRunner& runner,
                           const std::filesystem::path& folder) {
    PendingOutput output(output_path(folder, job.output_base_name, "mp3"));
    if (auto ran = runner.run(mp3_export_run(job, output.path())); !ran)
        return to_event(runner.stop_after_failure(std::move(ran.error())));
    output.keep();
    return JobDone{finished(job, output.path(), std::nullopt)};
}

// The separate MP3 beside the video; it never fails the job.
std::optional<std::filesystem::path> export_companion_audio(const CompressionJob& job, const PassRunner& runner,
                                                            const std::filesystem::path& folder) {
    PendingOutput companion(companion_audio_path(folder, job.output_base_name));
    if (!runner.run(mp3_export_run(job, companion.path()))) return std::nullopt;
    companion.keep();
    return companion.path();
}

JobEvent encode(const CompressionJob& job, const PassRunner& runner, const HardwareEncoders& flags,
                const std::filesystem::path& folder) {
    if (job.export_mode == ExportMode::AudioOnly) return export_audio_only(job, runner, folder);

    bool audio_suppressed = audio_suppressed_regardless_of_silence(job);
    if (wants_silence_check(job)) {
        runner.report(0.02f, "Checking audio track for silence...");
        audio_suppressed = audio_is_silent(runner.ffmpeg_path(), job.media.path);
    }
    if (auto infeasible = check_job_target(job, audio_suppressed)) return JobFailed{std::move(*infeasible)};

    PendingOutput output(output_path(folder, job.output_base_name, extension(job.output_format)));
    const auto encoded = job.output_format == OutputFormat::Gif
                             ? run_gif_passes(job, runner, output.path())
                             : run_video_passes(job, runner, flags, audio_suppressed, output.path());
    if (!encoded) return to_event(encoded.error());
    output.keep();

    std::optional<std::filesystem::path> companion;
    if (exports_companion_audio(job)) companion = export_companion_audio(job, runner, folder);
    return JobDone{finished(job, output.path(), std::move(companion))};
}

}  // namespace

void compress(const CompressionJob& job, const std::filesystem::path& ffmpeg_path, const HardwareEncoders& flags,
              const CancelFlag& cancel_flag, const Sender<JobEvent>& events,
              const std::filesystem::path& output_folder) {
    const auto started = Clock::now();
    std::error_code error;
    std::filesystem::create_directories(output_folder, error);
    const PassRunner runner(ffmpeg_path, cancel_flag, events);

    CompressionJob work = job;
    std::optional<std::filesystem::path> repaired_copy;
    if (needs_ts_repair(job.media)) {
        runner.report(0.02f, "Fixing TS timestamps...");
        repaired_copy = remux_ts_input(ffmpeg_path, job.media.path);
        if (repaired_copy) work.media.path = *repaired_copy;
    }

    JobEvent ending = encode(work, runner, flags, output_folder);
    if (repaired_copy) std::filesystem::remove(*repaired_copy, error);

    if (auto* done = std::get_if<JobDone>(&ending))
        done->result.encoding_seconds = std::chrono::duration<float>(Clock::now() - started).count();
    events.send(std::move(ending));
}

}  // namespace vantrel
