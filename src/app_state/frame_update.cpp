/*
 * Advances the application state by one frame in a fixed sequence and works out when the next
 * timed repaint is due. Worker messages go in first, so the file intake, Space key and validation
 * that follow act on the job and input those messages leave. The repaint delay comes last because
 * it is read from the state the earlier steps changed. A separate entry point stops the job's work
 * on exit.
 */
#include "app_state/frame_update.h"

#include <cstdint>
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
#include "app_folders.h"
#include "job_control/start_compression.h"
#include "settings/free_space_check.h"

namespace vantrel {

namespace {

void handle_space_key(MainApp& app, const FrameInput& input) {
    if (!app.input.media || app.job.compressing || app.view.settings_open || !first_run_choice_made(app.consent) ||
        input.keyboard_focus_taken)
        return;
    if (input.space_presses > 0) toggle_playback(app);
}

// A disk short of room for the job comes first among the warnings. Its free
// space is looked at when the settings or the input change.
void refresh_validation(MainApp& app) {
    ValidationState& validation = app.view.validation;
    // Kept from before validate_settings runs: an equal value afterwards ends the function early,
    // so the disk is not queried on every frame.
    const std::uint64_t checked = validation.validation_fingerprint;
    validate_settings(validation, app.settings, app.interface_settings.visible, app.input.media);
    if (validation.validation_fingerprint == checked || !app.input.media || app.input.media->unreadable) return;
    if (auto warning = free_space_warning(app.settings, app.interface_settings.visible, *app.input.media,
                                          output_dir_location()))
        validation.validation_warnings.insert(validation.validation_warnings.begin(), std::move(*warning));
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
    follow_job_progress(app.job_time_left, app.job, PassTimeLeft::Clock::now());
    // When both lists hold usable files, the chosen ones are opened second and replace the dropped
    // ones as input and queue.
    take_files(app, std::move(input.dropped_paths));
    take_files(app, std::move(input.chosen_paths));
    app.view.files_dragged_over = input.files_dragged_over;
    pump_player(app);
    fill_in_from_player(app);
    handle_space_key(app, input);
    // Runs after file intake and the player's fill-ins, so the warnings belong to this frame's
    // input.
    refresh_validation(app);
    return timed_repaint(repaint_inputs(app));
}

void shut_down(MainApp& app) { stop_work_for_exit(app.job, EXIT_CLEAN_UP_WAIT); }

}  // namespace vantrel
