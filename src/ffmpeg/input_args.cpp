/*
 * Builds the opening arguments of an FFmpeg command, with "-loop" or "-ss" ahead of "-i" because
 * they act on the input that follows.
 */
#include "ffmpeg/input_args.h"

#include <algorithm>

#include <fmt/format.h>

#include "ffmpeg/file_argument.h"
#include "ffmpeg/job_lengths.h"

namespace vantrel {

std::vector<std::string> input_args(const CompressionJob& job, double kept) {
    std::vector<std::string> args = {"-y", "-hide_banner"};
    const bool still = job.media.is_image;
    if (still) {
        args.insert(args.end(), {"-loop", "1"});
    } else if (job.start > 0.05) {
        args.insert(args.end(), {"-ss", fmt::format("{}", job.start)});
    }
    args.insert(args.end(), {"-i", file_argument(job.media.path)});
    if (still) {
        // A looped image has no end of its own, so a length is always given.
        args.insert(args.end(), {"-t", fmt::format("{}", image_loop_length(job))});
    } else if (job.end < job.media.duration_secs - 0.1) {
        // Very short trims get the floor: start 10, end 10.2 and kept 0.2 give 0.3.
        const double limit = std::max({kept, job.end - job.start, 0.3});
        args.insert(args.end(), {"-t", fmt::format("{}", limit)});
    }
    return args;
}

}  // namespace vantrel
