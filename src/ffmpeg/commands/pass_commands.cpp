/*
 * Builds complete argument lists in the order FFmpeg needs: input, filters and encoder, rate
 * control, audio, output last. Both runs of a two-pass plan begin with the same shared start, so
 * they filter the picture alike and use the same encoder. The analysis run has to finish before
 * the encoding run, which reads the statistics logged under the same prefix. No process is started
 * here; each result pairs its arguments with a status text and the output length used for
 * progress.
 */
#include "ffmpeg/commands/pass_commands.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "ffmpeg/commands/audio_encoding.h"
#include "ffmpeg/commands/encoder_threads.h"
#include "ffmpeg/commands/input_args.h"
#include "ffmpeg/commands/rate_control.h"
#include "ffmpeg/commands/video_filters.h"
#include "ffmpeg/planning/job_lengths.h"
#include "ffmpeg/tools/file_argument.h"
#include "platform/system_queries.h"

namespace vantrel {
namespace {

// Split gives palettegen one copy of the frames and paletteuse the other, so one run does both
// without a palette file. The palette comes out only after the last frame, so the second copy is
// buffered until then and memory use grows with clip length and frame size.
constexpr const char* GIF_PALETTE =
    "split[s0][s1];[s0]palettegen=max_colors=128:stats_mode=diff[p];[s1][p]paletteuse=dither=bayer";

void append(std::vector<std::string>& args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
}

// Size and frame rate are settled separately, and in both the job's own setting beats the plan's
// reduction: a job at 30 fps with a reduction to 24 gets "fps=30". While a flag stays false, the
// zero beside it is ignored by the filter builder.
std::vector<std::string> video_filters(const CompressionJob& job, const VideoPassPlan& plan) {
    bool scale = false;
    std::uint32_t side = 0;
    if (const auto preset_side = short_side(job.resolution)) {
        scale = true;
        side = *preset_side;
    } else if (plan.reduction && plan.reduction->scale) {
        scale = true;
        side = plan.reduction->short_side;
    }

    bool set_fps = false;
    std::uint32_t fps = 0;
    if (job.fps) {
        set_fps = true;
        fps = *job.fps;
    } else if (plan.reduction && plan.reduction->limit_fps) {
        set_fps = true;
        fps = plan.reduction->fps;
    }
    return build_video_filters(job, scale, side, set_fps, fps, false);
}

// input, "-vf", "-c:v", "-pix_fmt" and VP9's row threading: how every video run starts.
std::vector<std::string> video_run_start(const CompressionJob& job, const VideoPassPlan& plan) {
    std::vector<std::string> args = input_args(job, kept_length(job));
    append(args, {"-vf", fmt::format("{}", fmt::join(video_filters(job, plan), ",")), "-c:v", plan.encoder.name,
                  "-pix_fmt", "yuv420p"});
    append(args, encoder_thread_args(plan.encoder.name));
    return args;
}

// A planned bitrate wins over a manual one: with 800 planned and 2000 set by hand, the run is
// given 800.
RateControlMode rate_control_mode(const CompressionJob& job, const VideoPassPlan& plan) {
    if (plan.bitrates) return TargetPlanRate{plan.bitrates->video_kbps};
    if (job.manual_bitrate_kbps) return ManualBitrateRate{*job.manual_bitrate_kbps};
    return QualityRate{};
}

// The muxer for these containers writes its index after the media data; moving it to the front
// lets playback begin before the whole file has arrived.
bool moves_index_to_front(OutputFormat format) {
    return format == OutputFormat::Mp4 || format == OutputFormat::Mov || format == OutputFormat::M4v;
}

// The null muxer passes timestamps through while most containers make the
// rate constant; a second pass must see the frames its first pass saw.
const std::vector<std::string> CONSTANT_FRAME_RATE = {"-fps_mode", "cfr"};

// The first encode of a two-pass plan is "2/2" because its analysis run has already shown "1/2".
// Later size passes show their own position instead, such as "Adjusting size pass 2/3
// (libx264)...".
std::string encoding_status(const VideoPassPlan& plan, const SizePass& pass) {
    const std::string& encoder = plan.encoder.name;
    if (plan.two_pass) {
        if (pass.first) return fmt::format("Pass 2/2 encoding ({})...", encoder);
        return fmt::format("Adjusting size pass {}/{} ({})...", pass.number, pass.count, encoder);
    }
    if (pass.first) return fmt::format("Encoding ({})...", encoder);
    return fmt::format("Adjusting size (pass {}/{}, {})...", pass.number, pass.count, encoder);
}

}  // namespace

FfmpegRun video_analysis_run(const CompressionJob& job, const VideoPassPlan& plan, const std::filesystem::path& prefix) {
    std::vector<std::string> args = video_run_start(job, plan);
    append(args, analysis_rate_args(plan.encoder.name, plan.bitrates ? plan.bitrates->video_kbps : 0));
    append(args, two_pass_encoder_args(plan.encoder.name));
    append(args, {"-pass", "1", "-passlogfile", file_argument(prefix), "-an"});
    append(args, CONSTANT_FRAME_RATE);
    // The encoded frames are discarded; what this run leaves behind is the statistics log.
    append(args, {"-f", "null", NULL_DEVICE});
    return {std::move(args), fmt::format("Pass 1/2 analyzing ({})...", plan.encoder.name), output_length(job)};
}

FfmpegRun video_encoding_run(const CompressionJob& job, const VideoPassPlan& plan, const SizePass& pass,
                             bool audio_suppressed, const std::filesystem::path& output,
                             const std::filesystem::path& prefix) {
    std::vector<std::string> args = video_run_start(job, plan);
    // This must be the prefix the analysis run was given, or the encoder finds no statistics to
    // read.
    if (plan.two_pass) append(args, {"-pass", "2", "-passlogfile", file_argument(prefix)});
    append(args, rate_control_args(plan.encoder, rate_control_mode(job, plan)));
    if (plan.two_pass) append(args, two_pass_encoder_args(plan.encoder.name));
    // Audio is dropped either at the caller's request or because the plan's bitrates leave it out;
    // a plan without bitrates has no say.
    const bool audio_off = audio_suppressed || (plan.bitrates && plan.bitrates->no_audio);
    append(args, audio_encoder_args(job, plan.bitrates, audio_off));
    if (moves_index_to_front(job.output_format)) append(args, {"-movflags", "+faststart"});
    if (plan.two_pass) append(args, CONSTANT_FRAME_RATE);
    // FFmpeg applies output options to the file name that follows them, so the path has to stay
    // last.
    args.push_back(file_argument(output));
    return {std::move(args), encoding_status(plan, pass), output_length(job)};
}

std::vector<FfmpegRun> video_pass_runs(const CompressionJob& job, const VideoPassPlan& plan, const SizePass& pass,
                                       bool audio_suppressed, const std::filesystem::path& output,
                                       const std::filesystem::path& two_pass_prefix) {
    std::vector<FfmpegRun> runs;
    // Analysis is repeated on each call, so the log matches the bitrate and frame size of the plan
    // being encoded.
    if (plan.two_pass) runs.push_back(video_analysis_run(job, plan, two_pass_prefix));
    runs.push_back(video_encoding_run(job, plan, pass, audio_suppressed, output, two_pass_prefix));
    return runs;
}

FfmpegRun gif_pass_run(const CompressionJob& job, const GifFrame& frame, int pass, int passes,
                       const std::filesystem::path& output) {
    // The GIF frame supplies both side and rate, so the job's own fps is not consulted; a custom
    // size or scale factor in the job still replaces the side.
    std::vector<std::string> filters = build_video_filters(job, true, frame.short_side, true, frame.fps, true);
    // Added last, so the palette is computed from the final size, rate and colours.
    filters.emplace_back(GIF_PALETTE);
    std::vector<std::string> args = input_args(job, kept_length(job));
    append(args, {"-vf", fmt::format("{}", fmt::join(filters, ",")), file_argument(output)});
    std::string status =
        pass == 1 ? std::string("Encoding GIF palette...") : fmt::format("Optimizing GIF size (pass {}/{})...", pass, passes);
    return {std::move(args), std::move(status), output_length(job)};
}

FfmpegRun mp3_export_run(const CompressionJob& job, const std::filesystem::path& output) {
    return {mp3_export_args(job, output), std::string(MP3_EXPORT_STATUS), output_length(job)};
}

}  // namespace vantrel
