/*
 * Playback stops, when there is a player, before the media is dropped; then the last outcome,
 * validation, crop, trim range and queue are cleared.
 */
#include "ui/reset_to_start.h"

#include "app/main_app.h"
#include "job_control/batch_queue.h"

namespace vantrel {

void reset_to_start(MainApp& app) {
    if (app.player) app.player->stop();
    app.media.reset();
    app.probe_rx.reset();

    app.job.result.reset();
    app.job.error_message.reset();
    app.main_window.validation = ValidationState{};

    app.settings.crop = CropRect{};
    clear_trim_range(app.settings);

    clear_queue(app.job);
}

}  // namespace vantrel
