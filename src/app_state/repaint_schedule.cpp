/*
 * Chooses the delay until the next repaint from the activity flags, testing background work before
 * playback so that progress keeps the faster pace.
 */
#include "app_state/repaint_schedule.h"

namespace vantrel {

std::optional<std::chrono::milliseconds> timed_repaint(const RepaintInputs& inputs) {
    if (inputs.job_running || inputs.probe_running || inputs.update_work_running) return WORK_REPAINT_PERIOD;
    const bool playing = inputs.player_exists && !inputs.player_paused;
    if (playing && (inputs.file_loaded || inputs.result_shown)) return PLAYBACK_REPAINT_PERIOD;
    return std::nullopt;
}

}  // namespace vantrel
