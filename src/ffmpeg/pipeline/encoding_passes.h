// Encoding the output in size passes. A video gets one pass, or with a size
// target up to three, each planned on a smaller budget while the output stays
// above the target; a failing hardware encoder gives way to the software one.
// A GIF gets one pass, or with a size target up to five, each smaller than the
// last while the GIF stays above the target.
#pragma once

#include <expected>
#include <filesystem>
#include <string_view>

#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/job/compression_job.h"
#include "ffmpeg/pipeline/pass_runner.h"
#include "ffmpeg/pipeline/silence_check.h"

namespace vantrel {

inline constexpr std::string_view GPU_FALLBACK_STATUS = "GPU encoder failed — switching to CPU...";

// Writes the video at `output`; an output still above the target after the
// last pass stays the result. `audio` says whether the output gets no audio;
// its answer is waited for only where a run needs it. Two-pass logs go to
// `temp_folder`.
std::expected<void, JobStop> run_video_passes(const CompressionJob& job, const PassRunner& runner,
                                              const HardwareEncoders& flags, AudioSuppression& audio,
                                              const std::filesystem::path& output,
                                              const std::filesystem::path& temp_folder);

// Writes the GIF at `output`; an output still above the target after the last
// pass stays the result.
std::expected<void, JobStop> run_gif_passes(const CompressionJob& job, const PassRunner& runner,
                                            const std::filesystem::path& output);

}  // namespace vantrel
