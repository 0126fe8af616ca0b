/*
 * Takes the background threads' answers out of their channels and applies them to the application
 * on the calling thread. A channel with nothing to deliver is left for the next call. The probe
 * and the hardware detection answer once, after which their receivers are dropped; job messages
 * can open the next input or show a finished output.
 */
#include "app/worker_events.h"

#include <utility>

#include "app/compression_start.h"
#include "app/main_app.h"
#include "app/open_input.h"
#include "app/player_reset.h"
#include "job_control/job_events_reception.h"
#include "job_control/probe_acceptance.h"

namespace vantrel {

namespace {

void receive_probe_result(MainApp& app) {
    if (!app.probe_rx) return;
    auto result = app.probe_rx->try_receive();
    if (!result) return;
    // An empty probe_rx is what repaint_inputs reads as no probe running.
    app.probe_rx.reset();
    const auto acceptance = accept_probe_result(app.media, app.settings, std::move(*result), app.job.compressing);
    if (acceptance && acceptance->start_compression) start_compression(app);
}

void receive_hardware_encoders(MainApp& app) {
    if (!app.hw_probe_rx) return;
    const auto flags = app.hw_probe_rx->try_receive();
    if (!flags) return;
    app.hw_encoders = *flags;
    // Replaces the earlier value once, when the detection answers.
    app.settings.hardware_acceleration = any_h264_hardware(*flags);
    app.hw_probe_rx.reset();
}

void receive_job_messages(MainApp& app) {
    if (!app.job.job_rx) return;
    const JobEventsOutcome outcome = receive_job_events(app.job);
    // With auto_start set, a batch carries on by itself: a still image is compressed at once,
    // anything else after its probe.
    if (outcome.open_next) open_input(app, *outcome.open_next, true);
    if (outcome.show_result && app.player && app.job.result) {
        // A crop or speed set for the input would otherwise also act on the preview of the output.
        reset_player_view(*app.player);
        (void)app.player->load_file(app.job.result->output_path);
    }
}

}  // namespace

void receive_worker_events(MainApp& app) {
    receive_probe_result(app);
    receive_hardware_encoders(app);
    receive_job_messages(app);
}

}  // namespace vantrel
