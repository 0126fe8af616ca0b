/*
 * Turns job events into console output. In JSON mode an event becomes one line on standard output;
 * otherwise progress redraws a bar in place on standard error and an ending is written as text.
 * start_job stores the label and restarts the time estimate, so it has to run before a job's
 * events reach show. The flag bar_shown_ links drawing and clearing: it tells show whether a bar
 * must be erased before the ending is written.
 */
#include "cli/progress_display.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include <fmt/format.h>

#include "cli/guarded_output.h"
#include "cli/json_output.h"
#include "settings/compression_settings.h"
#include "utf8_text.h"

namespace vantrel {

namespace {

constexpr int BAR_WIDTH = 24;

// Erases the rest of the terminal line.
constexpr std::string_view CLEAR_TO_END = "\x1b[K";

void print_json_line(const Json& document) { write_out(stdout, json_text(document, false) + "\n"); }

}  // namespace

std::string progress_bar_line(std::string_view label, float fraction, std::string_view status,
                              std::optional<double> seconds_left) {
    // NaN and infinity count as 0, since rounding them to an integer has no defined result. The
    // clamp keeps `filled` within 0 to BAR_WIDTH; a larger value would make the count of dots
    // negative, which turns into a huge string length.
    const double done = std::isfinite(fraction) ? std::clamp(static_cast<double>(fraction), 0.0, 1.0) : 0.0;
    // With a fraction of 0.35, 0.35 * 24 = 8.4 rounds to 8 "#" and leaves 16 ".".
    const int filled = static_cast<int>(std::lround(done * BAR_WIDTH));
    const std::string left = seconds_left ? clock_text(*seconds_left) : std::string("--:--");
    return fmt::format("{} [{}{}] {:3}% {} {} left", label, std::string(filled, '#'),
                       std::string(BAR_WIDTH - filled, '.'), std::lround(done * 100.0), status, left);
}

std::string done_text(std::string_view label, const JobResult& result) {
    const double input_mb = static_cast<double>(result.input_size_bytes) / BYTES_PER_MEGABYTE;
    const double output_mb = static_cast<double>(result.output_size_bytes) / BYTES_PER_MEGABYTE;
    std::string change;
    // An empty input has no ratio, so the size change is left out. From 12 MB to 3 MB the ratio is
    // 0.25, giving "75% smaller"; equal sizes give "0% smaller".
    if (result.input_size_bytes > 0) {
        const double ratio = static_cast<double>(result.output_size_bytes) / static_cast<double>(result.input_size_bytes);
        change = ratio <= 1.0 ? fmt::format(", {:.0f}% smaller", (1.0 - ratio) * 100.0)
                              : fmt::format(", {:.0f}% larger", (ratio - 1.0) * 100.0);
    }
    std::string text = fmt::format("{}: done -> {} ({:.1f} MB -> {:.1f} MB{}, {:.1f} s)", label,
                                   path_to_utf8(result.output_path), input_mb, output_mb, change,
                                   result.encoding_seconds);
    if (result.companion_audio_path) {
        text += fmt::format("\n{}: audio -> {}", label, path_to_utf8(*result.companion_audio_path));
    }
    return text;
}

ProgressDisplay::ProgressDisplay(bool json, bool terminal) : json_(json), terminal_(terminal) {}

void ProgressDisplay::start_job(std::string label) {
    label_ = std::move(label);
    time_left_ = {};
}

void ProgressDisplay::show(const JobEvent& event) {
    if (json_) {
        print_json_line(job_event_json(event));
        return;
    }
    if (const auto* progress = std::get_if<JobProgress>(&event)) {
        draw_bar(*progress);
        return;
    }
    // The bar has no line break after it, so an ending written without this would start on the
    // bar's line.
    clear_bar();
    if (const auto* done = std::get_if<JobDone>(&event)) {
        write_out(stdout, done_text(label_, done->result) + "\n");
        if (const auto& missing = done->result.companion_audio_error)
            write_out(stderr, fmt::format("{}: warning: {}: {}\n", label_, COMPANION_AUDIO_MISSING, *missing));
    } else if (const auto* failed = std::get_if<JobFailed>(&event)) {
        write_out(stderr, fmt::format("{}: failed: {}\n", label_, failed->error));
    } else {
        write_out(stderr, fmt::format("{}: cancelled\n", label_));
    }
}

void ProgressDisplay::draw_bar(const JobProgress& progress) {
    if (!terminal_) return;
    const auto seconds_left = time_left_.update(progress.fraction, progress.status, PassTimeLeft::Clock::now());
    // "\r" goes back to the start of the line, and the erase after the text removes what a longer
    // previous bar left behind.
    write_out(stderr, fmt::format("\r{}{}", progress_bar_line(label_, progress.fraction, progress.status, seconds_left),
                                  CLEAR_TO_END));
    bar_shown_ = true;
}

void ProgressDisplay::clear_bar() {
    // Without a drawn bar nothing is written, which keeps control codes out of a redirected
    // standard error.
    if (!bar_shown_) return;
    write_out(stderr, fmt::format("\r{}", CLEAR_TO_END));
    bar_shown_ = false;
}

}  // namespace vantrel
