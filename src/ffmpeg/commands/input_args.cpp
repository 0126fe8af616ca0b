/*
 * Builds the start of a command line; the seek, span and loop options must stand before -i,
 * because FFmpeg applies options to the file that follows them.
 */
#include "ffmpeg/commands/input_args.h"

#include <algorithm>

#include <fmt/format.h>

#include "ffmpeg/planning/job_lengths.h"
#include "ffmpeg/tools/file_argument.h"

namespace vantrel {

std::vector<std::string> input_args(const CompressionJob& job, double kept) {
    std::vector<std::string> args = {"-y", "-hide_banner"};
    if (job.media.is_image) {
        args.insert(args.end(), {"-loop", "1", "-t", fmt::format("{}", image_loop_length(job))});
    } else {
        if (job.start > 0.05) args.insert(args.end(), {"-ss", fmt::format("{}", job.start)});
        // An end within 0.1 s of the duration sets no limit, so the input is read to its end.
        if (job.end < job.media.duration_secs - 0.1) {
            // Trimming 10 to 20 with 6 s kept still reads 10 s, because the cut filters need the
            // removed parts to pass through.
            args.insert(args.end(), {"-t", fmt::format("{}", std::max({kept, job.end - job.start, 0.3}))});
        }
    }
    args.insert(args.end(), {"-i", file_argument(job.media.path)});
    return args;
}

}  // namespace vantrel
