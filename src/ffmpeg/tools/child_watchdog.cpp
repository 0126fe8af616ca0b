/*
 * Watches one child from a background thread that looks at the cancel flag and the clock in turn.
 * The first of the two to apply sets the verdict and ends the child. stop() joins that thread
 * before it reads the verdict.
 */
#include "ffmpeg/tools/child_watchdog.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stop_token>

#include "ffmpeg/tools/tool_processes.h"

namespace vantrel {

ChildWatchdog::ChildWatchdog(ProcessId child, RunLimits limits) {
    thread_ = std::jthread([this, child, limits = std::move(limits)](std::stop_token finished) {
        using Clock = std::chrono::steady_clock;
        // Without a time limit the deadline never comes.
        const auto deadline =
            limits.time_limit ? Clock::now() + *limits.time_limit : Clock::time_point::max();
        std::mutex mutex;
        std::condition_variable_any only_stop_wakes;
        std::unique_lock lock(mutex);
        while (!finished.stop_requested()) {
            if (cancel_requested(limits.cancel_flag)) {
                verdict_ = WatchVerdict::Cancelled;
                force_stop(child);
                return;
            }
            const auto now = Clock::now();
            if (now >= deadline) {
                verdict_ = WatchVerdict::TimedOut;
                force_stop(child);
                return;
            }
            // The predicate never holds, so this returns only at a stop request, the next poll or
            // the deadline; with 120 ms left the looks come after about 50, 100 and 120 ms.
            only_stop_wakes.wait_until(lock, finished, std::min(now + CANCEL_POLL, deadline), [] { return false; });
        }
    });
}

WatchVerdict ChildWatchdog::stop() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    return verdict_;
}

}  // namespace vantrel
