// What each size pass of a video output encodes with: the encoder, and with a
// size target the bitrates and the resolution or frame rate given up to meet
// it.
#pragma once

#include <optional>
#include <string>

#include "ffmpeg/encoders/encoder_selection.h"
#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/job/compression_job.h"
#include "ffmpeg/planning/bitrate_plan.h"

namespace vantrel {

struct VideoPassPlan {
    EncoderChoice encoder;
    std::optional<BitratePlan> bitrates;        // with a size target
    std::optional<QualityReduction> reduction;  // with a size target
    // software x264, x265, VP9 or VP8 with a size target, output up to 30 minutes
    bool two_pass = false;

    bool operator==(const VideoPassPlan&) const = default;
};

// Size passes a video output gets: 3 with a size target, else 1.
int video_pass_count(const CompressionJob& job);

// The frame rate planning counts with: the job's, else the probed one.
double planned_fps(const CompressionJob& job);

// The plan of one size pass, planned on the job's target times
// `size_multiplier`. `audio_suppressed` says the output gets no audio track.
VideoPassPlan plan_video_pass(const CompressionJob& job, const HardwareEncoders& flags, bool hardware_is_usable,
                              double size_multiplier, bool audio_suppressed);

// Refuses, before any encoding, a size target that the job's locked
// resolution or frame rate cannot reach over `output_seconds` of output;
// none without a target or when the target can be met.
std::optional<std::string> check_job_target(const CompressionJob& job, double output_seconds, bool audio_suppressed);

// The same over the job's own output length.
std::optional<std::string> check_job_target(const CompressionJob& job, bool audio_suppressed);

}  // namespace vantrel
