/*
 * Lists the FFmpeg runs of a job's first pass by calling the planning functions the real job uses,
 * without starting a process. Audio-only and GIF jobs return early with a single run and no
 * encoder or plan; video jobs go on to the size plan and perhaps the companion MP3. A change to
 * the order or the arguments in encode or the size passes has to be repeated here, or the two
 * drift apart.
 */
#include "ffmpeg/pipeline/first_pass_commands.h"

#include "ffmpeg/pipeline/output_path.h"
#include "ffmpeg/pipeline/temporary_files.h"
#include "ffmpeg/planning/audio_routing.h"
#include "ffmpeg/planning/video_pass_plan.h"
#include "ffmpeg/tools/private_temp_folder.h"

namespace vantrel {

std::expected<FirstPassCommands, std::string> first_pass_commands(const CompressionJob& job,
                                                                  const HardwareEncoders& flags,
                                                                  const std::filesystem::path& output_folder) {
    FirstPassCommands commands;
    if (job.export_mode == ExportMode::AudioOnly) {
        commands.output = output_path(output_folder, job.output_base_name, "mp3");
        commands.runs.push_back(mp3_export_run(job, commands.output));
        return commands;
    }

    const bool audio_suppressed = audio_suppressed_regardless_of_silence(job);
    if (auto infeasible = check_job_target(job, audio_suppressed)) return std::unexpected(std::move(*infeasible));

    commands.output = output_path(output_folder, job.output_base_name, extension(job.output_format));
    if (job.output_format == OutputFormat::Gif) {
        commands.runs.push_back(gif_pass_run(job, first_gif_frame(job), 1, gif_pass_count(job), commands.output));
        return commands;
    }

    // The multiplier 1.0 and the hardware choice are the values run_video_passes starts with.
    const VideoPassPlan plan =
        plan_video_pass(job, flags, hardware_usable(job.hardware_acceleration, flags), 1.0, audio_suppressed);
    commands.encoder = plan.encoder;
    commands.bitrates = plan.bitrates;
    commands.reduction = plan.reduction;
    const SizePass first_pass{1, video_pass_count(job), true};
    // A dry run makes no private folder, so the log prefix in the printed commands lies in the
    // system's temporary folder.
    const auto prefix = plan.two_pass ? two_pass_log_prefix(system_temp_folder()) : std::filesystem::path();
    commands.runs = video_pass_runs(job, plan, first_pass, audio_suppressed, commands.output, prefix);

    if (exports_companion_audio(job)) {
        commands.runs.push_back(mp3_export_run(job, companion_audio_path(output_folder, job.output_base_name)));
    }
    return commands;
}

}  // namespace vantrel
