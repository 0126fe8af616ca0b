/*
 * Finds the tools on disk and starts them with no standard input and both outputs piped.
 * run_hidden sees a child through to its end: a watchdog and two reader threads work beside it
 * while the calling thread waits for the exit, and their results are then put together.
 * spawn_hidden hands the running child to the caller instead.
 */
#include "ffmpeg/tools/tool_processes.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <system_error>
#include <thread>

#include "platform/system_queries.h"
#include "platform/pipe_reader.h"
#include "program_folders.h"

namespace vantrel {

// Each program folder is tried completely, first the plain file name and then the relative paths,
// before the next one. The system folders come last, so a copy that belongs to the program wins
// over an installed one.
std::optional<std::filesystem::path> locate_tool_from(const ToolCandidates& tool,
                                                      const std::filesystem::path& executable,
                                                      const std::vector<std::filesystem::path>& system_dirs) {
    for (const auto& base : program_folders(executable)) {
        if (auto path = base / tool.file_name; exists_on_disk(path)) return path;
        for (auto relative : tool.relative_paths)
            if (auto path = base / relative; exists_on_disk(path)) return path;
    }
    for (const auto& dir : system_dirs)
        if (auto path = dir / tool.file_name; exists_on_disk(path)) return path;
    return std::nullopt;
}

std::optional<std::filesystem::path> locate_tool(const ToolCandidates& tool) {
    auto executable = executable_path();
    if (!executable) return std::nullopt;
    return locate_tool_from(tool, *executable, system_program_dirs());
}

std::expected<HiddenRunOutput, std::string> run_hidden(const std::filesystem::path& program,
                                                       const std::vector<std::string>& args,
                                                       const RunLimits& limits) {
    auto child = spawn_child(program, args, {ChildInput::Null, ChildOutput::Pipe, ChildOutput::Pipe});
    if (!child) return std::unexpected(child.error());

    // Both pipes drain at once, so a child filling either never stalls. A
    // stopped child closes its ends, which ends both reads; the reads also end
    // once the child has gone and left nothing unread, even when something it
    // started holds its ends open (under wine, the desktop process the first
    // windowing call starts takes the caller's standard streams along).
    std::expected<std::string, std::string> stdout_bytes;
    std::expected<std::string, std::string> stderr_bytes;
    // Declared outside the try block, like the two results, so that it outlives the threads using
    // it even when an exception unwinds the block.
    std::atomic<bool> child_gone{false};
    try {
        ChildWatchdog watchdog(child->id(), limits);
        const auto read_pipe = [&child_gone, id = child->id()](PipeReader pipe,
                                                                std::expected<std::string, std::string>& bytes) {
            bytes = read_to_end_of_writer(pipe, child_gone);
            // Without a reader the child could block forever.
            if (!bytes) kill_child(id);
        };
        // Each reader takes over its pipe, while std::ref lets it write to the result out here, as
        // a thread otherwise copies its arguments.
        std::jthread stdout_reader(read_pipe, std::move(child->stdout_pipe()), std::ref(stdout_bytes));
        std::jthread stderr_reader(read_pipe, std::move(child->stderr_pipe()), std::ref(stderr_bytes));
        const auto exit_code = child->wait();
        // Has to be set before the joins: a reader whose pipe is still held open by something the
        // child started ends only once it sees this.
        child_gone = true;
        stdout_reader.join();
        stderr_reader.join();
        const WatchVerdict verdict = watchdog.stop();
        // Both readers have been joined, so their results can be read without a lock.
        if (!exit_code) return std::unexpected(exit_code.error());
        if (!stdout_bytes) return std::unexpected("reading standard output: " + stdout_bytes.error());
        if (!stderr_bytes) return std::unexpected("reading standard error: " + stderr_bytes.error());
        // A child ended by the watchdog is not an error here: the caller gets what was read and
        // has to look at the two flags as well as the exit code.
        return HiddenRunOutput{*exit_code, std::move(*stdout_bytes), std::move(*stderr_bytes),
                               verdict == WatchVerdict::TimedOut, verdict == WatchVerdict::Cancelled};
    } catch (const std::system_error& error) {
        return std::unexpected(std::string("cannot start a thread to watch the program: ") + error.what());
    }
}

std::expected<ChildProcess, std::string> spawn_hidden(const std::filesystem::path& program,
                                                      const std::vector<std::string>& args) {
    // No watchdog and no readers are attached, so the caller has to drain both pipes while the
    // child runs; a child blocks once a pipe is full.
    return spawn_child(program, args, {ChildInput::Null, ChildOutput::Pipe, ChildOutput::Pipe});
}

void force_stop(ProcessId id) { kill_child(id); }

}  // namespace vantrel
