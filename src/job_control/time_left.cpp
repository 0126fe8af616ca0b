/*
 * Extrapolates a pass's remaining time from its average pace and formats seconds as a clock.
 * PassTimeLeft holds the pass's start time and feeds the elapsed time to estimate_seconds_left.
 */
#include "job_control/time_left.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace vantrel {

namespace {

// Before this much of a pass is done, its start-up dominates the pace.
constexpr float MIN_FRACTION_FOR_ESTIMATE = 0.02f;

}  // namespace

std::optional<double> estimate_seconds_left(float fraction, double elapsed_secs) {
    // Written as a negated comparison so that a NaN fraction gives no estimate either.
    if (!(fraction >= MIN_FRACTION_FOR_ESTIMATE) || elapsed_secs <= 0.0) return std::nullopt;
    const double done = std::min(static_cast<double>(fraction), 1.0);
    // A quarter done after 30 s leaves 30 * 0.75 / 0.25 = 90 s.
    return elapsed_secs * (1.0 - done) / done;
}

std::string clock_text(double seconds) {
    // Rounded before splitting, so 59.6 becomes "1:00" and not "0:60".
    const auto total = static_cast<long long>(std::llround(std::max(seconds, 0.0)));
    const long long hours = total / 3600;
    const long long minutes = total / 60 % 60;
    const long long secs = total % 60;
    if (hours > 0) return fmt::format("{}:{:02}:{:02}", hours, minutes, secs);
    return fmt::format("{}:{:02}", minutes, secs);
}

std::optional<double> PassTimeLeft::update(float fraction, std::string_view status, Clock::time_point now) {
    // The flag covers a first status that is empty, which would equal the initial status_.
    if (!started_once_ || status != status_) {
        status_ = status;
        started_ = now;
        started_once_ = true;
    }
    return estimate_seconds_left(fraction, std::chrono::duration<double>(now - started_).count());
}

}  // namespace vantrel
