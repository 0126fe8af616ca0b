// One run of FFmpeg for a job: progress goes to the job's channel, a raised
// cancel flag stops the run, and a failure comes back with its cause in
// plain words and the end of FFmpeg's standard error. FFmpeg reports progress machine-readably
// ("-progress pipe:1"): one key=value pair per line, of which only the
// output time matters here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel.h"
#include "ffmpeg/pipeline/job_events.h"

namespace vantrel {

// The microseconds of an "out_time_us=N" line, with white space around N
// allowed. Any other key, and a value that is not a whole number (FFmpeg
// writes "N/A" before the first frame), gives nothing.
std::optional<std::int64_t> parse_out_time_us(std::string_view line);

// How far an output of `duration_secs` is at `out_time_us`: below 0.1 s the
// duration counts as 0.1 s, and the result stays within 0..0.99 so that only
// the job's own final message reaches 1.
float progress_fraction(std::int64_t out_time_us, double duration_secs);

// The last lines FFmpeg wrote to standard error, for its error report.
class StderrTail {
public:
    static constexpr std::size_t MAX_LINES = 12;

    // Keeps `line`, dropping the oldest once MAX_LINES are kept.
    void add(std::string line);

    // The kept lines in order, joined with "\n".
    std::string text() const;

private:
    std::deque<std::string> lines_;
};

// Runs `ffmpeg_path` with "-progress pipe:1 -nostats" followed by `args`,
// hidden, with standard input not connected, and blocks until it ends.
// Each "out_time_us" progress line becomes a JobProgress carrying
// `status_text` and the fraction of `duration_secs` reached (at most 0.99);
// a closed channel only drops the messages. When `cancel_flag` is raised the
// process is killed within about 50 ms, even while FFmpeg writes nothing,
// and the result is "Cancelled". Other failures: "Failed to start FFmpeg:
// {}", "No FFmpeg stdout", "FFmpeg wait error: {}" and "FFmpeg exited with
// code {}\n{}" with the last 12 lines of standard error. When standard error
// showed a cause a user can act on (failure_reason), that reason comes first,
// on a line of its own; a run that reported a full disk fails even when
// FFmpeg ended with 0. FFmpeg has always ended and been reaped when this
// returns.
std::expected<void, std::string> run_ffmpeg(const std::filesystem::path& ffmpeg_path,
                                            const std::vector<std::string>& args, double duration_secs,
                                            const CancelFlag& cancel_flag, const Sender<JobEvent>& events,
                                            const std::string& status_text);

}  // namespace vantrel
