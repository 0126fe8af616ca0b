/*
 * Runs FFmpeg's volumedetect filter over a job's kept range and turns the reported peak into a yes
 * or no on dropping the audio. The check runs either inside the call that asks for the answer or
 * ahead of it on one worker thread. The worker publishes its result under the mutex and signals
 * the condition variable, while the asking thread waits and passes on a cancel. The PassRunner is
 * held by reference and must outlive the object.
 */
#include "ffmpeg/pipeline/silence_check.h"

#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "ffmpeg/planning/audio_routing.h"
#include "ffmpeg/tools/child_watchdog.h"
#include "ffmpeg/tools/file_argument.h"
#include "ffmpeg/tools/tool_processes.h"
#include "number_parse.h"
#include "platform/system_queries.h"

namespace vantrel {
namespace {

constexpr std::string_view MAX_VOLUME_KEY = "max_volume:";
constexpr std::string_view WHITE_SPACE = " \t\r\n\f\v";
constexpr double SILENCE_DB = -60.0;

}  // namespace

std::optional<double> max_volume_db(std::string_view volumedetect_stderr) {
    std::string_view rest = volumedetect_stderr;
    while (!rest.empty()) {
        const auto line_end = rest.find('\n');
        const std::string_view line = rest.substr(0, line_end);
        rest = line_end == std::string_view::npos ? std::string_view() : rest.substr(line_end + 1);

        const auto key = line.find(MAX_VOLUME_KEY);
        if (key == std::string_view::npos) continue;
        std::string_view value = line.substr(key + MAX_VOLUME_KEY.size());
        const auto start = value.find_first_not_of(WHITE_SPACE);
        if (start == std::string_view::npos) continue;
        // For "max_volume: -91.0 dB" the value is cut to "-91.0"; a line whose number does not
        // parse is passed over and the search goes on.
        value = value.substr(start);
        value = value.substr(0, value.find_first_of(WHITE_SPACE));
        if (const auto db = parse_decimal(value)) return db;
    }
    return std::nullopt;
}

bool audio_is_silent(const std::filesystem::path& ffmpeg_path, const std::filesystem::path& input, double start,
                     double end, const CancelFlag& cancel_flag) {
    std::vector<std::string> args{"-hide_banner"};
    // With -ss before -i the input itself is seeked, so -t has to carry a length, not an end time:
    // 5 to 20 gives -ss 5 and -t 15.
    if (start > 0.0) args.insert(args.end(), {"-ss", fmt::format("{}", start)});
    args.insert(args.end(), {"-i", file_argument(input)});
    if (end > start) args.insert(args.end(), {"-t", fmt::format("{}", end - start)});
    args.insert(args.end(), {"-af", "volumedetect", "-vn", "-f", "null", NULL_DEVICE});
    const auto run = run_hidden(ffmpeg_path, args, {.time_limit = SILENCE_CHECK_TIME_LIMIT, .cancel_flag = cancel_flag});
    if (!run || run->timed_out || run->cancelled) return false;
    const auto peak = max_volume_db(run->stderr_bytes);
    return peak && *peak < SILENCE_DB;
}

AudioSuppression::AudioSuppression(const CompressionJob& job, const PassRunner& runner)
    : runner_(runner),
      input_(job.media.path),
      start_(job.start),
      end_(job.end),
      pending_(wants_silence_check(job)),
      suppressed_(audio_suppressed_regardless_of_silence(job)) {}

AudioSuppression::~AudioSuppression() {
    // Destroying a joinable std::thread ends the program, and the worker uses this object's
    // members, so it is stopped and joined first.
    if (!thread_.joinable()) return;
    stop_->store(true);
    thread_.join();
}

void AudioSuppression::start_beside() {
    if (!pending_ || thread_.joinable()) return;
    try {
        thread_ = std::thread([this] {
            const bool silent = audio_is_silent(runner_.ffmpeg_path(), input_, start_, end_, stop_);
            // Both fields are written under one lock, so a waiter that sees measured_ set also
            // sees the result.
            const std::lock_guard lock(mutex_);
            suppressed_ = silent;
            measured_ = true;
            answered_.notify_all();
        });
    } catch (const std::system_error&) {
        // The check then runs when its answer is asked for.
    }
}

bool AudioSuppression::suppressed() {
    if (!pending_) return suppressed_;
    pending_ = false;
    if (!thread_.joinable()) {
        runner_.report(0.02f, std::string(SILENCE_CHECK_STATUS));
        suppressed_ = audio_is_silent(runner_.ffmpeg_path(), input_, start_, end_, runner_.cancel_flag());
        return suppressed_;
    }
    std::unique_lock lock(mutex_);
    if (!measured_) {
        // Reporting happens without the lock, so that the worker can publish meanwhile; the wait
        // below tests measured_ again and misses nothing.
        lock.unlock();
        runner_.report(0.02f, std::string(SILENCE_CHECK_STATUS));
        lock.lock();
    }
    // The check has its own stop flag, so that a job ending early can end it;
    // the job's cancel reaches it from here while the job waits.
    while (!answered_.wait_for(lock, ChildWatchdog::CANCEL_POLL, [this] { return measured_; }))
        if (runner_.cancelled()) stop_->store(true);
    lock.unlock();
    // The result is already in, so this returns promptly and leaves the destructor nothing to
    // join.
    thread_.join();
    return suppressed_;
}

}  // namespace vantrel
