/*
 * Runs one frame of the application state in a fixed order: worker results, new files, the player,
 * the Space key, validation, and last the choice of the next repaint. Later steps rely on what
 * earlier ones changed, so reordering them would let a step act on the previous frame's state.
 */
#include "app_state/frame_update.h"

#include <utility>

#include "app_state/compression.h"
#include "app_state/consent.h"
#include "app_state/file_intake.h"
#include "app_state/job_time_left.h"
#include "app_state/main_app.h"
#include "app_state/preview_sync.h"
#include "app_state/repaint_schedule.h"
#include "app_state/updates.h"
#include "app_state/worker_events.h"
#include "job_control/start_compression.h"

namespace vantrel {

namespace {

void handle_space_key(MainApp& app, const FrameInput& input) {
    if (!app.input.media || app.job.compressing || app.view.settings_open || !first_run_choice_made(app.consent) ||
        input.keyboard_focus_taken)
        return;
    if (input.space_presses > 0) toggle_playback(app);
}

void refresh_validation(MainApp& app) {
    validate_settings(app.view.validation, app.settings, app.interface_settings.visible, app.input.media);
}

RepaintInputs repaint_inputs(const MainApp& app) {
    return {
        .job_running = app.job.compressing,
        .probe_running = app.input.probe_rx.has_value(),
        .update_work_running = update_work_running(app.updates),
        .file_loaded = app.input.media.has_value(),
        .result_shown = app.job.result.has_value(),
        .player_exists = app.preview.player != nullptr,
        .player_paused = app.preview.playback.paused,
    };
}

}  // namespace

std::optional<std::chrono::milliseconds> update_app_state(MainApp& app, FrameInput input) {
    receive_worker_events(app);
    // Follows the worker events so that the time left is computed from the job state they have
    // just updated.
    follow_job_progress(app.job_time_left, app.job, PassTimeLeft::Clock::now());
    take_files(app, std::move(input.dropped_paths));
    // Taken second, so if both lists hold usable files, the chosen ones replace the dropped ones.
    take_files(app, std::move(input.chosen_paths));
    app.view.files_dragged_over = input.files_dragged_over;
    pump_player(app);
    fill_in_from_player(app);
    handle_space_key(app, input);
    refresh_validation(app);
    // Read last, so that a probe or job started during this frame already counts.
    return timed_repaint(repaint_inputs(app));
}

void shut_down(MainApp& app) { stop_work_for_exit(app.job, EXIT_CLEAN_UP_WAIT); }

}  // namespace vantrel
