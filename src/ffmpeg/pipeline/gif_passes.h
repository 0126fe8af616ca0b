// Making a GIF output: one pass, or with a size target up to five, each
// smaller than the last while the GIF stays above the target.
#pragma once

#include <expected>
#include <filesystem>

#include "ffmpeg/pipeline/pass_runner.h"
#include "ffmpeg/settings/compression_job.h"

namespace vantrel {

// Writes the GIF at `output`; an output still above the target after the last
// pass stays the result.
std::expected<void, JobStop> run_gif_passes(const CompressionJob& job, const PassRunner& runner,
                                            const std::filesystem::path& output);

}  // namespace vantrel
