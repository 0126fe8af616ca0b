// Finding ffmpeg and ffprobe, and starting child processes hidden: arguments as
// separate strings, never through a shell.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// Everything a finished child wrote, with its exit status. A child ended by a
// signal reports 128 + the signal number, as shells do.
struct HiddenRunOutput {
    int exit_code = 0;
    std::string stdout_bytes;
    std::string stderr_bytes;
};

// Starts `program` with `args`, standard input not connected, reads standard
// output and standard error to the end concurrently and waits for the exit.
// Fails only when the process cannot be started or its pipes cannot be read.
std::expected<HiddenRunOutput, std::string> run_hidden(const std::filesystem::path& program,
                                                       const std::vector<std::string>& args);

}  // namespace vantrel
