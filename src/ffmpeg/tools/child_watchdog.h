// Watching a running child from a thread of its own, so that a child that
// never answers cannot hang its caller: it is ended when the work it belongs
// to is cancelled or when it runs longer than allowed.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "cancel_flag.h"
#include "platform/child_process.h"

namespace vantrel {

struct RunLimits {
    std::optional<std::chrono::milliseconds> time_limit = std::nullopt;  // none: as long as it takes
    CancelFlag cancel_flag = nullptr;                                   // none: never cancelled
};

enum class WatchVerdict {
    Finished,   // ended on its own
    TimedOut,   // ended by the watchdog at the time limit
    Cancelled,  // ended by the watchdog on cancel
};

class ChildWatchdog {
public:
    // How often the cancel flag is looked at.
    static constexpr std::chrono::milliseconds CANCEL_POLL{50};

    // Starts watching `child`; throws std::system_error when the thread
    // cannot be started.
    ChildWatchdog(ProcessId child, RunLimits limits);
    ChildWatchdog(const ChildWatchdog&) = delete;
    ChildWatchdog& operator=(const ChildWatchdog&) = delete;

    // Ends the watch (call it once the child has been waited for) and tells
    // whether the watchdog ended the child.
    WatchVerdict stop();

private:
    std::atomic<WatchVerdict> verdict_{WatchVerdict::Finished};
    std::jthread thread_;
};

}  // namespace vantrel
