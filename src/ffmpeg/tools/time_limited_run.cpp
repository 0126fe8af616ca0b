/*
 * Runs a child and collects its standard output while a second thread counts down the time limit.
 * The caller's thread reads to the end of the pipe and then waits for the exit; if the limit
 * passes first, the watchdog force-stops the child, which also ends the read.
 */
#include "ffmpeg/tools/time_limited_run.h"

#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>

#include "ffmpeg/tools/tool_processes.h"
#include "platform/child_process.h"
#include "platform/pipe_reader.h"

namespace vantrel {

std::expected<TimeLimitedRunOutput, std::string> run_with_time_limit(const std::filesystem::path& program,
                                                                     const std::vector<std::string>& args,
                                                                     std::chrono::milliseconds limit) {
    auto child = spawn_child(program, args, {ChildInput::Null, ChildOutput::Pipe, ChildOutput::Null});
    if (!child) return std::unexpected(child.error());

    bool timed_out = false;
    std::expected<std::string, std::string> stdout_bytes;
    try {
        std::mutex mutex;
        std::condition_variable_any never_notified;
        std::jthread watchdog([&, id = child->id()](std::stop_token finished) {
            std::unique_lock lock(mutex);
            // The predicate stays false, so the wait ends only at the limit or on the stop
            // request.
            never_notified.wait_for(lock, finished, limit, [] { return false; });
            if (finished.stop_requested()) return;
            timed_out = true;
            force_stop(id);
        });
        // A stopped child closes its end of the pipe, which ends this read.
        stdout_bytes = read_to_end(child->stdout_pipe());
        if (!stdout_bytes) force_stop(child->id());
        auto exit_code = child->wait();
        // Requested only after the exit, so a child that closes its output but keeps running still
        // meets the limit. The join also completes a write to `timed_out` before it is read below.
        watchdog.request_stop();
        watchdog.join();
        if (!exit_code) return std::unexpected(exit_code.error());
        if (!stdout_bytes) return std::unexpected("reading standard output: " + stdout_bytes.error());
        return TimeLimitedRunOutput{*exit_code, std::move(*stdout_bytes), timed_out};
    } catch (const std::system_error& error) {
        return std::unexpected(std::string("cannot start a thread to watch the program: ") + error.what());
    }
}

}  // namespace vantrel
