// Running a child that must not hang its caller: the child is ended when it
// runs longer than allowed.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

struct TimeLimitedRunOutput {
    int exit_code = 0;  // 128 + the signal number when ended by a signal, as after a timeout
    std::string stdout_bytes;
    bool timed_out = false;
};

// Starts `program` hidden with `args`, standard input not connected and
// standard error discarded, reads standard output to the end and waits for
// the exit. A child still running after `limit` is force-stopped. Fails only
// when the process cannot be started or its output cannot be read.
std::expected<TimeLimitedRunOutput, std::string> run_with_time_limit(const std::filesystem::path& program,
                                                                     const std::vector<std::string>& args,
                                                                     std::chrono::milliseconds limit);

}  // namespace vantrel
