// How long the running pass of a job still takes, judged from the pace it
// has kept so far. The command line's progress bar and the window's progress
// view show the same figure.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Seconds left for a pass that reached `fraction` after `elapsed_secs`, at the
// same pace; none until the pass has made enough headway to judge.
std::optional<double> estimate_seconds_left(float fraction, double elapsed_secs);

// "m:ss", or "h:mm:ss" from an hour on.
std::string clock_text(double seconds);

// Follows the progress messages of one job. Each pass counts from 0 again
// under a status of its own, so the pace is measured from the first message
// of the current status.
class PassTimeLeft {
public:
    using Clock = std::chrono::steady_clock;

    // A progress message arrived at `now`; the seconds left of its pass.
    std::optional<double> update(float fraction, std::string_view status, Clock::time_point now);

private:
    std::string status_;
    Clock::time_point started_{};
    bool started_once_ = false;
};

}  // namespace vantrel
