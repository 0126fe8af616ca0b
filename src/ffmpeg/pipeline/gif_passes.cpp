/*
 * Encodes a GIF into one output path, measuring the file after a pass and deriving a new frame
 * from its size until the target is met or the passes run out.
 */
#include "ffmpeg/pipeline/gif_passes.h"

#include "ffmpeg/pipeline/output_size.h"
#include "ffmpeg/planning/gif_sizing.h"

namespace vantrel {

std::expected<void, JobStop> run_gif_passes(const CompressionJob& job, const PassRunner& runner,
                                            const std::filesystem::path& output) {
    const int passes = gif_pass_count(job);
    GifFrame frame = first_gif_frame(job);
    for (int pass = 1; pass <= passes; ++pass) {
        if (runner.cancelled()) return std::unexpected(JobCancelled{});
        if (auto ran = runner.run(gif_pass_run(job, frame, pass, passes, output)); !ran)
            return std::unexpected(runner.stop_after_failure(std::move(ran.error())));

        // The last pass is not measured, since no later pass could use the size.
        if (!job.target_mb || pass == passes) break;
        const double target_bytes = *job.target_mb * BYTES_PER_MEGABYTE;
        const double size = static_cast<double>(output_size_bytes(output));
        if (size <= target_bytes) break;
        // Starts from the frame just encoded, so the reductions build on each other.
        frame = next_gif_frame(frame, pass, target_bytes, size);
    }
    return {};
}

}  // namespace vantrel
