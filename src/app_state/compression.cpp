/*
 * Gathers the application's state into JobInputs and hands it to the job functions, which are
 * overloads of the same names taking the job state. start_batch comes back to start_compression
 * directly when the first item is already described on screen, and otherwise goes through
 * open_input with auto-start.
 */
#include "app_state/compression.h"

#include "app_state/crop_editing.h"
#include "app_state/file_intake.h"
#include "app_state/main_app.h"
#include "ffmpeg/probing/probe.h"
#include "job_control/batch_queue.h"
#include "job_control/start_compression.h"

namespace vantrel {

bool start_compression(MainApp& app) {
    PreviewControl* player = app.preview.player;
    if (app.tools.ffmpeg_path && app.input.media) {
        // Has to happen before the inputs are gathered: it moves the pending crop into
        // app.settings, so a crop still being edited counts for this job.
        apply_open_crop_edit(app);
        if (player) player->pause();
    }

    // The preview's duration is passed on only when a player exists and reports more than zero;
    // otherwise it is left unset, not zero.
    const JobInputs inputs{
        .ffmpeg_path = app.tools.ffmpeg_path,
        .media = app.input.media,
        .settings = app.settings,
        .visible = app.interface_settings.visible,
        .export_mode = app.interface_settings.export_mode,
        .preview_duration = player && app.preview.playback.duration > 0.0
                                ? std::optional(app.preview.playback.duration)
                                : std::nullopt,
        .hw_encoders = app.tools.hw_encoders,
    };
    return start_compression(app.job, inputs, compression_runner());
}

void start_batch(MainApp& app) {
    const auto first = start_batch(app.job);
    if (!first) return;
    // The described file on screen keeps the trim range and cuts it shows;
    // opening it again would throw them away.
    const bool first_on_screen = app.input.media && same_input_path(app.input.media->path, *first) && !app.input.probe_rx;
    if (first_on_screen)
        start_compression(app);
    else
        open_input(app, *first, true);
}

void clear_queue(MainApp& app) { clear_queue(app.job); }

std::optional<std::string> batch_file_label(const MainApp& app) { return batch_file_label(app.job); }

void cancel_compression(MainApp& app) { request_cancel(app.job); }

}  // namespace vantrel
