/*
 * Takes files from intake through probing to a compression job, one polled frame at a time.
 * Opening a file fills media with a provisional description and, unless it is an image, leaves a
 * receiver in probe_rx_. Later calls to frame() pick up the probe result and the job's events, so
 * a test has to keep running frames for anything to advance. The two run_until functions do that
 * in a loop with a time limit.
 */
#include "support/window_stand_in.h"

#include <gtest/gtest.h>

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "job_control/batch_queue.h"
#include "job_control/probe_acceptance.h"
#include "support/media_generator.h"

namespace vantrel::test {

namespace {

using namespace std::chrono_literals;

constexpr auto FRAME_INTERVAL = 2ms;
constexpr auto PATIENCE = 60s;

}  // namespace

WindowStandIn::WindowStandIn(JobRunner runner)
    : ffmpeg_path(system_ffmpeg()), ffprobe_path(system_ffprobe()), runner_(std::move(runner)) {}

void WindowStandIn::open_files(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::filesystem::path> kept;
    for (const auto& path : paths) {
        std::error_code error;
        if (std::filesystem::exists(path, error)) kept.push_back(path);
    }
    if (kept.empty()) return;
    queue_intake(job, kept);
    open_input(kept.front(), false);
}

void WindowStandIn::open_input(const std::filesystem::path& path, bool auto_start) {
    media = provisional_media_info(path);
    if (media->is_image) {
        // An image is not probed, and dropping the receiver keeps a result for the previously
        // opened file from being applied to this one.
        probe_rx_.reset();
        if (auto_start) compress_now();
        return;
    }
    probe_rx_.emplace(start_probe(path, ffprobe_path, auto_start));
}

bool WindowStandIn::compress_now() {
    return start_compression(job,
                             JobInputs{.ffmpeg_path = ffmpeg_path,
                                       .media = media,
                                       .settings = settings,
                                       .visible = visible,
                                       .export_mode = export_mode,
                                       .preview_duration = std::nullopt,
                                       .hw_encoders = hw_encoders},
                             runner_);
}

void WindowStandIn::receive_probe() {
    if (!probe_rx_) return;
    std::optional<ProbeResult> result = probe_rx_->try_receive();
    if (!result) return;
    // The receiver gives one result and is then dropped, so later frames skip this step until
    // another file is opened.
    probe_rx_.reset();
    const auto accepted = accept_probe_result(media, settings, std::move(*result), job.compressing);
    if (accepted && accepted->start_compression) compress_now();
}

JobEventsOutcome WindowStandIn::frame() {
    receive_probe();
    // Job events come after the probe. A file opened by the batch advance below therefore has its
    // probe result looked at in the next frame at the earliest.
    JobEventsOutcome outcome = receive_job_events(job);
    if (outcome.open_next) open_input(*outcome.open_next, true);
    return outcome;
}

namespace {

template <typename Done>
bool run_frames(WindowStandIn& window, Done done) {
    const auto give_up = std::chrono::steady_clock::now() + PATIENCE;
    // The limit is tested between frames, so a frame that blocks is not cut short.
    while (std::chrono::steady_clock::now() < give_up) {
        if (done(window.frame())) return true;
        std::this_thread::sleep_for(FRAME_INTERVAL);
    }
    return false;
}

}  // namespace

JobEventsOutcome WindowStandIn::run_until_job_ends() {
    JobEventsOutcome ended;
    const bool found = run_frames(*this, [&](JobEventsOutcome outcome) {
        if (!outcome.ending) return false;
        ended = std::move(outcome);
        return true;
    });
    // ADD_FAILURE does not stop the test; the caller goes on with a default outcome.
    if (!found) ADD_FAILURE() << "no job ended within a minute";
    return ended;
}

bool WindowStandIn::run_until(const std::function<bool()>& condition) {
    return run_frames(*this, [&](const JobEventsOutcome&) { return condition(); });
}

}  // namespace vantrel::test
