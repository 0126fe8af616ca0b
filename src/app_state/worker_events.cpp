/*
 * Moves the results of background work into the app's state, one receiver after another, without
 * waiting. The probe and hardware receivers give one answer and are then dropped, while update and
 * job messages can keep coming over many frames. A probe result or a job's end can set off the
 * next step, such as starting a compression or opening the next file.
 */
#include "app_state/worker_events.h"

#include <utility>

#include "app_state/compression.h"
#include "app_state/file_intake.h"
#include "app_state/main_app.h"
#include "app_state/preview_sync.h"
#include "app_state/settings_preview.h"
#include "app_state/timeline.h"
#include "app_state/updates.h"
#include "ffmpeg/probing/input_errors.h"
#include "job_control/job_events_reception.h"
#include "job_control/probe_acceptance.h"
#include "privacy/reports.h"

namespace vantrel {

namespace {

void receive_probe_result(MainApp& app) {
    if (!app.input.probe_rx) return;
    auto result = app.input.probe_rx->try_receive();
    if (!result) return;
    app.input.probe_rx.reset();
    const auto acceptance =
        accept_probe_result(app.input.media, app.settings, std::move(*result), app.job.compressing);
    // A result that is not accepted leaves the banner, timeline, mute and crop preview alone.
    if (!acceptance) return;
    if (app.input.media->unreadable) app.job.error_message = unreadable_media_message(*app.input.media);
    if (acceptance->trim_range_reset) reset_timeline_view(app.timeline);
    take_output_mute(app);
    // Only now is the frame size known that the crop is measured against.
    show_crop_in_preview(app);
    // Comes last, so the job starts with the mute and crop steps above already done.
    if (acceptance->start_compression) start_compression(app);
}

void receive_hardware_encoders(MainApp& app) {
    ToolsState& tools = app.tools;
    if (!tools.hw_probe_rx) return;
    const auto flags = tools.hw_probe_rx->try_receive();
    if (!flags) return;
    tools.hw_encoders = *flags;
    app.settings.hardware_acceleration = any_h264_hardware(*flags);
    // With the receiver gone, later frames return early and do not overwrite a hardware
    // acceleration choice made since.
    tools.hw_probe_rx.reset();
}

void receive_job_messages(MainApp& app) {
    if (!app.job.job_rx) return;
    const JobEventsOutcome outcome = receive_job_events(app.job);
    if (outcome.done_result) send_statistics_report(app.consent.privacy);
    if (outcome.open_next) open_input(app, *outcome.open_next, true);
    PreviewControl* player = app.preview.player;
    // Without a player the result stays in the job and nothing is loaded.
    if (outcome.show_result && player && app.job.result) {
        reset_player_view(*player);
        (void)player->load_file(app.job.result->output_path);
    }
}

}  // namespace

void receive_worker_events(MainApp& app) {
    receive_probe_result(app);
    receive_hardware_encoders(app);
    receive_update_events(app.updates, app.view.settings_open);
    receive_job_messages(app);
}

}  // namespace vantrel
