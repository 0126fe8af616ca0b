#include "ffmpeg/pipeline/ffmpeg_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "ffmpeg/pipeline/ffmpeg_failure.h"
#include "ffmpeg/tools/child_watchdog.h"
#include "ffmpeg/tools/tool_processes.h"
#include "platform/child_process.h"
#include "platform/pipe_line_reader.h"

namespace vantrel {
namespace {

constexpr std::string_view OUT_TIME_KEY = "out_time_us=";

std::string_view trim(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// What is kept of standard error: the tail for a bug report, the signs of
// the cause from every line.
struct StderrRecord {
    StderrTail tail;
    FailureSigns signs;
};

void read_stderr(PipeReader& pipe, StderrRecord& record) {
    PipeLineReader lines(pipe);
    while (auto line = lines.next_line()) {
        record.signs.add(*line);
        record.tail.add(std::move(*line));
    }
}

std::string exit_error(int exit_code, const StderrRecord& record, const std::vector<std::string>& args) {
    std::string text = fmt::format("FFmpeg exited with code {}\n{}", exit_code, record.tail.text());
    if (const auto& sign = record.signs.weightiest()) return failure_reason(*sign, args) + "\n" + text;
    return text;
}

}  // namespace

std::optional<std::int64_t> parse_out_time_us(std::string_view line) {
    if (!line.starts_with(OUT_TIME_KEY)) return std::nullopt;
    const auto value = trim(line.substr(OUT_TIME_KEY.size()));
    std::int64_t microseconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), microseconds);
    if (value.empty() || error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return microseconds;
}

float progress_fraction(std::int64_t out_time_us, double duration_secs) {
    // fmax also turns an unknown (NaN) duration into the floor.
    const double fraction = static_cast<double>(out_time_us) / 1'000'000.0 / std::fmax(duration_secs, 0.1);
    return static_cast<float>(std::clamp(fraction, 0.0, 0.99));
}

void StderrTail::add(std::string line) {
    if (lines_.size() == MAX_LINES) lines_.pop_front();
    lines_.push_back(std::move(line));
}

std::string StderrTail::text() const {
    std::string joined;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += lines_[i];
    }
    return joined;
}

std::expected<void, std::string> run_ffmpeg(const std::filesystem::path& ffmpeg_path,
                                            const std::vector<std::string>& args, double duration_secs,
                                            const CancelFlag& cancel_flag, const Sender<JobEvent>& events,
                                            const std::string& status_text) {
    std::vector<std::string> command{"-progress", "pipe:1", "-nostats"};
    command.insert(command.end(), args.begin(), args.end());

    auto child = spawn_hidden(ffmpeg_path, command);
    if (!child) return std::unexpected(fmt::format("Failed to start FFmpeg: {}", child.error()));
    if (!child->stdout_pipe().is_open()) return std::unexpected(std::string("No FFmpeg stdout"));

    // Ends FFmpeg once cancel is raised, even while it writes nothing and the
    // reading loop below waits for a line.
    StderrRecord stderr_record;
    std::optional<ChildWatchdog> watchdog;
    std::jthread stderr_reader;
    try {
        // The watchdog starts first: should the reader fail to start, the
        // watchdog stops as it goes out of scope, and the dropped child is
        // killed and reaped.
        watchdog.emplace(child->id(), RunLimits{.time_limit = std::nullopt, .cancel_flag = cancel_flag});
        stderr_reader = std::jthread(
            [&stderr_record, pipe = std::move(child->stderr_pipe())]() mutable { read_stderr(pipe, stderr_record); });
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
    watchdog->stop();
    stderr_reader.join();

    if (cancelled) return std::unexpected(std::string("Cancelled"));
    if (!exit_code) return std::unexpected(fmt::format("FFmpeg wait error: {}", exit_code.error()));
    // FFmpeg 5.1 ends with 0 when only the file's closing write found the disk full.
    const auto& sign = stderr_record.signs.weightiest();
    if (*exit_code != 0 || (sign && sign->cause == FailureCause::DiskFull))
        return std::unexpected(exit_error(*exit_code, stderr_record, args));
    return {};
}

}  // namespace vantrel
