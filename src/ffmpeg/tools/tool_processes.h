// Finding ffmpeg and ffprobe, and starting child processes hidden: arguments as
// separate strings, never through a shell.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ffmpeg/tools/child_watchdog.h"
#include "platform/child_process.h"
#include "platform/system_queries.h"

namespace vantrel {

// Everything a finished child wrote, with its exit status. A child ended by a
// signal reports 128 + the signal number, as shells do.
struct HiddenRunOutput {
    int exit_code = 0;
    std::string stdout_bytes;
    std::string stderr_bytes;
    bool timed_out = false;  // ended at the time limit
    bool cancelled = false;  // ended because the cancel flag was raised
};

// Starts `program` with `args`, standard input not connected, reads standard
// output and standard error to the end concurrently and waits for the exit.
// The child is force-stopped when it runs past the time limit or the cancel
// flag is raised, and the output says so. Fails only when the process cannot
// be started or its pipes cannot be read.
std::expected<HiddenRunOutput, std::string> run_hidden(const std::filesystem::path& program,
                                                       const std::vector<std::string>& args,
                                                       const RunLimits& limits = {});

// Starts `program` with `args` and returns at once. Standard output and
// standard error are pipes for the caller to read; standard input is not
// connected, so FFmpeg never takes keystrokes from a terminal or stops on
// one. The caller waits for the child through the ChildProcess.
std::expected<ChildProcess, std::string> spawn_hidden(const std::filesystem::path& program,
                                                      const std::vector<std::string>& args);

// Ends a child started by spawn_hidden or run_hidden at once and reports
// nothing. It does not reap: the thread that waits on the ChildProcess does.
// An id that is not one of our unreaped children is left alone.
void force_stop(ProcessId id);

// Looks for `tool` beside `executable`: in its folder, then, when that
// folder's parent is named "target" (any ASCII case), in the folder above
// "target"; in each, the bare name and then the relative paths. Then the bare
// name in each of `system_dirs`. The first path that exists wins (a directory
// counts too) and is returned as joined, not normalised. PATH and the current
// folder are never searched.
std::optional<std::filesystem::path> locate_tool_from(const ToolCandidates& tool,
                                                      const std::filesystem::path& executable,
                                                      const std::vector<std::filesystem::path>& system_dirs);

// locate_tool_from with the running executable and the platform's system
// program folders; empty when the executable's path is unknown.
std::optional<std::filesystem::path> locate_tool(const ToolCandidates& tool);

}  // namespace vantrel
