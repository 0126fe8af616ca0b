/*
 * Copies the preview player's status into the application and completes the input's description
 * from it. fill_in_from_player reads what pump_player stored, so it runs second.
 */
#include "app/player_pump.h"

#include "app/main_app.h"

namespace vantrel {

void pump_player(MainApp& app) {
    if (app.player) app.playback = app.player->drain_events();
}

void fill_in_from_player(MainApp& app) {
    if (!app.media) return;
    MediaInfo& media = *app.media;
    // The negated comparison also treats NaN as a missing duration. Once filled in, the condition
    // fails, so a trim end changed later is not overwritten.
    if (!media.is_image && !(media.duration_secs > 0.0) && app.playback.duration > 0.0) {
        media.duration_secs = app.playback.duration;
        app.settings.trim_out = app.playback.duration;
    }
    if (media.width == 0 && app.playback.width >= 1) {
        media.width = static_cast<std::uint32_t>(app.playback.width);
        media.height = static_cast<std::uint32_t>(app.playback.height);
    }
}

}  // namespace vantrel
