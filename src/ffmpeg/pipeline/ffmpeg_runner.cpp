#include "ffmpeg/pipeline/ffmpeg_runner.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "ffmpeg/pipeline/ffmpeg_progress.h"
#include "ffmpeg/pipeline/stderr_tail.h"
#include "ffmpeg/tools/tool_processes.h"
#include "platform/child_process.h"
#include "platform/pipe_line_reader.h"

namespace vantrel {
namespace {

constexpr std::chrono::milliseconds WATCHDOG_PERIOD{50};

// Ends the process once cancel is raised, even while FFmpeg writes nothing
// and the reading loop is stuck waiting for a line. Ends itself when the run
// asks it to stop.
void watch_for_cancel(const std::stop_token& finished, const CancelFlag& cancel_flag, ProcessId id) {
    std::mutex mutex;
    std::condition_variable_any only_stop_wakes;
    std::unique_lock lock(mutex);
    while (!finished.stop_requested()) {
        if (cancel_requested(cancel_flag)) {
            force_stop(id);
            return;
        }
        only_stop_wakes.wait_for(lock, finished, WATCHDOG_PERIOD, [] { return false; });
    }
}

std::string read_stderr_tail(PipeReader& pipe) {
    PipeLineReader lines(pipe);
    StderrTail tail;
    while (auto line = lines.next_line()) tail.add(std::move(*line));
    return tail.text();
}

}  // namespace

std::expected<void, std::string> run_ffmpeg(const std::filesystem::path& ffmpeg_path,
                                            const std::vector<std::string>& args, double duration_secs,
                                            const CancelFlag& cancel_flag, const Sender<JobEvent>& events,
                                            const std::string& status_text) {
    std::vector<std::string> command{"-progress", "pipe:1", "-nostats"};
    command.insert(command.end(), args.begin(), args.end());

    auto child = spawn_hidden(ffmpeg_path, command);
    if (!child) return std::unexpected(fmt::format("Failed to start FFmpeg: {}", child.error()));
    if (!child->stdout_pipe().is_open()) return std::unexpected(std::string("No FFmpeg stdout"));

    std::string stderr_text;
    std::jthread watchdog;
    std::jthread stderr_reader;
    try {
        // The watchdog starts first: should the reader fail to start, the
        // watchdog stops as it goes out of scope, and the dropped child is
        // killed and reaped.
        watchdog = std::jthread(watch_for_cancel, cancel_flag, child->id());
        stderr_reader = std::jthread(
            [&stderr_text, pipe = std::move(child->stderr_pipe())]() mutable { stderr_text = read_stderr_tail(pipe); });
    } catch (const std::system_error& error) {
        return std::unexpected(fmt::format("Failed to start FFmpeg: {}", error.what()));
    }

    PipeLineReader stdout_lines(child->stdout_pipe());
    while (auto line = stdout_lines.next_line()) {
        if (cancel_requested(cancel_flag)) break;
        if (auto out_time_us = parse_out_time_us(*line))
            events.send(JobProgress{progress_fraction(*out_time_us, duration_secs), status_text});
    }
    // Should reading have failed, FFmpeg must not stall on a full pipe.
    child->stdout_pipe().close();

    // Raised while FFmpeg was silent, the watchdog has already killed it and
    // the loop merely saw the end of its output.
    const bool cancelled = cancel_requested(cancel_flag);
    if (cancelled) force_stop(child->id());
    auto exit_code = child->wait();
    watchdog.request_stop();
    watchdog.join();
    stderr_reader.join();

    if (cancelled) return std::unexpected(std::string("Cancelled"));
    if (!exit_code) return std::unexpected(fmt::format("FFmpeg wait error: {}", exit_code.error()));
    if (*exit_code != 0) return std::unexpected(fmt::format("FFmpeg exited with code {}\n{}", *exit_code, stderr_text));
    return {};
}

}  // namespace vantrel
