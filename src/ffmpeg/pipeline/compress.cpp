#include "ffmpeg/pipeline/compress.h"

#include <chrono>
#include <expected>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "ffmpeg/commands/pass_commands.h"
#include "ffmpeg/pipeline/encoding_passes.h"
#include "ffmpeg/pipeline/output_path.h"
#include "ffmpeg/pipeline/pass_runner.h"
#include "ffmpeg/pipeline/reserved_output.h"
#include "ffmpeg/pipeline/silence_check.h"
#include "ffmpeg/pipeline/ts_repair.h"
#include "ffmpeg/planning/audio_routing.h"
#include "ffmpeg/planning/video_pass_plan.h"
#include "ffmpeg/probing/file_stamp.h"
#include "ffmpeg/probing/input_errors.h"
#include "ffmpeg/probing/probe.h"
#include "ffmpeg/tools/plain_input_name.h"
#include "ffmpeg/tools/private_temp_folder.h"
#include "ffmpeg/tools/tool_processes.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Moves whichever ending the stop holds into a JobEvent, so each alternative of JobStop must
// convert to one. The parameter is taken by value because encode passes a const error, which can
// only be copied.
JobEvent to_event(JobStop stop) {
    return std::visit([](auto&& ending) -> JobEvent { return std::move(ending); }, std::move(stop));
}

// The separate MP3 beside the video, or why there is none.
struct CompanionAudio {
    // Both fields are empty when the job asks for no separate MP3; export_companion_audio sets
    // exactly one of them.
    std::optional<fs::path> path;
    std::optional<std::string> error;
};

// Call it after finish(), since the size is read from the final path. The input size comes from
// the probed media and stays that of the original, as run_job replaces only the path. The 0.0f is
// a placeholder for the seconds, which compress() fills in.
JobDone finished(const CompressionJob& job, const fs::path& output, CompanionAudio companion = {}) {
    return JobDone{{output, std::move(companion.path), job.media.size_bytes, output_size_bytes(output), 0.0f,
                    std::move(companion.error)}};
}

// Only the MP3, in place of a video.
JobEvent export_audio_only(const CompressionJob& job, const PassRunner& runner, ReservedOutput& output) {
    if (auto ran = runner.run(mp3_export_run(job, output.writing_path())); !ran)
        return to_event(runner.stop_after_failure(std::move(ran.error())));
    // Placing the file is not an FFmpeg run, so a failure here becomes JobFailed directly, without
    // asking the runner how the job stopped.
    if (auto placed = output.finish(); !placed) return JobFailed{std::move(placed.error())};
    return finished(job, output.final_path());
}

// It never fails the job, which says instead why the MP3 is missing.
CompanionAudio export_companion_audio(const CompressionJob& job, const PassRunner& runner, const fs::path& folder,
                                      const PrivateTempFolder& temp) {
    // The MP3 gets a reservation of its own, so a failure here leaves the reservation of the video
    // untouched.
    auto companion = ReservedOutput::reserve(folder, companion_audio_base(job.output_base_name), "mp3", temp);
    if (!companion) return {std::nullopt, std::move(companion.error())};
    if (auto ran = runner.run(mp3_export_run(job, companion->writing_path())); !ran)
        return {std::nullopt, std::move(ran.error())};
    if (auto placed = companion->finish(); !placed) return {std::nullopt, std::move(placed.error())};
    return {companion->final_path(), std::nullopt};
}

JobEvent encode(const CompressionJob& job, const PassRunner& runner, const HardwareEncoders& flags,
                ReservedOutput& output, const fs::path& folder, const PrivateTempFolder& temp) {
    if (job.export_mode == ExportMode::AudioOnly) return export_audio_only(job, runner, output);

    AudioSuppression audio(job, runner);
    // A target that fits with the audio kept fits without it too.
    auto infeasible = check_job_target(job, audio.known_or_kept());
    if (infeasible && audio.pending()) infeasible = check_job_target(job, audio.suppressed());
    if (infeasible) return JobFailed{std::move(*infeasible)};

    const auto encoded = job.output_format == OutputFormat::Gif
                             ? run_gif_passes(job, runner, output.writing_path())
                             : run_video_passes(job, runner, flags, audio, output.writing_path(), temp.path());
    if (!encoded) return to_event(encoded.error());

    // The video takes its name last, so that a run killed during the MP3
    // export leaves no output that was never reported.
    CompanionAudio companion;
    if (exports_companion_audio(job)) companion = export_companion_audio(job, runner, folder, temp);
    if (auto placed = output.finish(); !placed) return JobFailed{std::move(placed.error())};
    return finished(job, output.final_path(), std::move(companion));
}

// What can fail before the first FFmpeg run is checked first, in this order:
// the input, the FFmpeg, the output folder, the temporary folder, the output's name.
JobEvent run_job(const CompressionJob& described_job, const PassRunner& runner, const HardwareEncoders& flags,
                 const fs::path& output_folder) {
    if (auto unusable = input_file_error(described_job.media.path)) return JobFailed{std::move(*unusable)};
    CompressionJob job = described_job;
    // The description the window or the command line already has stands
    // while the file is the one it described; one written since is described again.
    if (file_changed_since(job.media.path, job.media.stamp))
        job.media = probe_media(job.media.path, locate_tool(FFPROBE_TOOL), false, runner.cancel_flag()).info;
    if (runner.cancelled()) return JobCancelled{};
    if (job.media.unreadable) return JobFailed{unreadable_media_message(job.media)};
    if (auto too_old = unsupported_ffmpeg(runner.dialect())) return JobFailed{std::move(*too_old)};
    std::error_code error;
    fs::create_directories(output_folder, error);
    if (error)
        return JobFailed{fmt::format("Cannot create the output folder {}: {}", path_to_utf8(output_folder),
                                     error.message())};
    auto temp = PrivateTempFolder::create();
    if (!temp) return JobFailed{std::move(temp.error())};
    const std::string_view output_extension =
        job.export_mode == ExportMode::AudioOnly ? std::string_view("mp3") : extension(job.output_format);
    auto output = ReservedOutput::reserve(output_folder, job.output_base_name, output_extension, *temp);
    if (!output) return JobFailed{std::move(output.error())};

    CompressionJob work = job;
    auto input = plain_input_name(job.media.path, temp->path());
    if (!input) return JobFailed{fmt::format("Cannot prepare the input for FFmpeg: {}", input.error())};
    work.media.path = std::move(*input);
    if (needs_ts_repair(job.media)) {
        runner.report(0.02f, "Fixing TS timestamps...");
        // The copy lives in the temporary folder and goes with it.
        if (auto copy = remux_ts_input(runner.ffmpeg_path(), work.media.path, temp->path(), runner.cancel_flag()))
            work.media.path = std::move(*copy);
    }
    return encode(work, runner, flags, *output, output_folder, *temp);
}

}  // namespace

void compress(const CompressionJob& job, const fs::path& ffmpeg_path, const HardwareEncoders& flags,
              const CancelFlag& cancel_flag, const Sender<JobEvent>& events, const fs::path& output_folder) {
    const auto started = Clock::now();
    const PassRunner runner(ffmpeg_path, ffmpeg_dialect(ffmpeg_path, cancel_flag), cancel_flag, events);
    JobEvent ending = run_job(job, runner, flags, output_folder);
    if (auto* done = std::get_if<JobDone>(&ending))
        done->result.encoding_seconds = std::chrono::duration<float>(Clock::now() - started).count();
    events.send(std::move(ending));
}

}  // namespace vantrel
