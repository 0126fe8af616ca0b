/*
 * Stops playback, then empties the input, result, crop, trim, timeline and queue state in turn.
 */
#include "app_state/reset_to_start.h"

#include "app_state/main_app.h"
#include "app_state/timeline.h"
#include "job_control/batch_queue.h"
#include "settings/trim_and_cuts.h"

namespace vantrel {

void reset_to_start(MainApp& app) {
    if (app.preview.player) app.preview.player->stop();
    app.input.media.reset();
    app.input.probe_rx.reset();

    app.job.result.reset();
    app.job.error_message.reset();
    app.view.validation = ValidationState{};

    // Assigned directly, not through change_settings: stopping the player has already cleared its
    // crop.
    app.settings.crop = CropRect{};
    app.panels.crop = CropEditor{};
    clear_trim_range(app.settings);
    reset_timeline_view(app.timeline);

    clear_queue(app.job);
}

}  // namespace vantrel
