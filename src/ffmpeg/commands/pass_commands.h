// The FFmpeg runs of a job as argument lists with their status texts: exactly
// what the pipeline hands to the runner, and what a dry run shows. Pure.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ffmpeg/job/compression_job.h"
#include "ffmpeg/planning/gif_sizing.h"
#include "ffmpeg/planning/video_pass_plan.h"

namespace vantrel {

// One run of FFmpeg through the runner.
struct FfmpegRun {
    std::vector<std::string> args;  // without the runner's progress options
    std::string status;             // shown with every progress message
    double length_secs = 0.0;       // the output length progress is measured against

    bool operator==(const FfmpegRun&) const = default;
};

// Where a video run stands among the job's size passes.
struct SizePass {
    int number = 1;
    int count = 1;
    bool first = true;  // no earlier pass of the job has written the output
};

// The analysis run of a two-pass plan: no audio, to the null muxer, logs at `two_pass_prefix`.
FfmpegRun video_analysis_run(const CompressionJob& job, const VideoPassPlan& plan,
                             const std::filesystem::path& two_pass_prefix);

// The run that writes the video at `output`; a two-pass plan's reads the logs at `two_pass_prefix`.
FfmpegRun video_encoding_run(const CompressionJob& job, const VideoPassPlan& plan, const SizePass& pass,
                             bool audio_suppressed, const std::filesystem::path& output,
                             const std::filesystem::path& two_pass_prefix);

// The runs of one video size pass: for a two-pass plan the analysis run and
// the encoding run, else the single encoding run. Both runs of a two-pass
// encode make the frame rate constant, so they see the same frames even from
// a variable-rate input.
std::vector<FfmpegRun> video_pass_runs(const CompressionJob& job, const VideoPassPlan& plan, const SizePass& pass,
                                       bool audio_suppressed, const std::filesystem::path& output,
                                       const std::filesystem::path& two_pass_prefix);

// Pass `pass` of `passes` of a GIF output, with its palette made from the clip itself.
FfmpegRun gif_pass_run(const CompressionJob& job, const GifFrame& frame, int pass, int passes,
                       const std::filesystem::path& output);

// The job's audio as an MP3 at `output`.
FfmpegRun mp3_export_run(const CompressionJob& job, const std::filesystem::path& output);

}  // namespace vantrel
