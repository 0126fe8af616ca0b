// Reading FFmpeg's machine-readable progress ("-progress pipe:1"): one
// key=value pair per line, of which only the output time matters to us.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel {

// The microseconds of an "out_time_us=N" line, with white space around N
// allowed. Any other key, and a value that is not a whole number (FFmpeg
// writes "N/A" before the first frame), gives nothing.
std::optional<std::int64_t> parse_out_time_us(std::string_view line);

// How far an output of `duration_secs` is at `out_time_us`: below 0.1 s the
// duration counts as 0.1 s, and the result stays within 0..0.99 so that only
// the job's own final message reaches 1.
float progress_fraction(std::int64_t out_time_us, double duration_secs);

}  // namespace vantrel
