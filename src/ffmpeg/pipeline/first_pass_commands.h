// What a job would run first, without running anything: the output name, the
// encoder and size plan of the first size pass, and its FFmpeg runs followed
// by the companion MP3 export. For dry runs; assumes no TS repair and a
// track that is not silent.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ffmpeg/commands/pass_commands.h"
#include "ffmpeg/encoders/encoder_selection.h"
#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/job/compression_job.h"
#include "ffmpeg/planning/bitrate_plan.h"

namespace vantrel {

struct FirstPassCommands {
    std::filesystem::path output;
    std::optional<EncoderChoice> encoder;       // none for GIF and audio-only jobs
    std::optional<BitratePlan> bitrates;        // with a size target, for video outputs
    std::optional<QualityReduction> reduction;  // with a size target, for video outputs
    // In order: the analysis and encoding runs of a two-pass encode (or the
    // one encoding run, GIF pass or MP3 export), then the companion MP3.
    std::vector<FfmpegRun> runs;
};

// Fails with the job's text when its size target cannot be met. Names the
// output as the job would, against what `output_folder` holds now; creates nothing.
std::expected<FirstPassCommands, std::string> first_pass_commands(const CompressionJob& job,
                                                                  const HardwareEncoders& flags,
                                                                  const std::filesystem::path& output_folder);

}  // namespace vantrel
