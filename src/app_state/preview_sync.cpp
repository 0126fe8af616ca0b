/*
 * Sends neutral settings to the player and brings its status back into MainApp. pump_player
 * refreshes `playback`, and fill_in_from_player completes the input's description from it, so the
 * pump has to run first for the values to be current.
 */
#include "app_state/preview_sync.h"

#include <optional>

#include "app_state/main_app.h"

namespace vantrel {

void reset_player_view(PreviewControl& player) {
    player.clear_ab_loop();
    player.set_crop(std::nullopt);
    player.set_rotation(0.0, false, false);
    player.set_picture(PreviewPicture{});
    player.set_speed(1.0);
    player.set_pitch(0);
}

void reset_player_for_input(PreviewControl& player) {
    reset_player_view(player);
    player.set_mute(false);
    player.set_volume(100.0);
}

void toggle_playback(MainApp& app) {
    if (app.preview.player) app.preview.player->toggle_pause();
}

void pump_player(MainApp& app) {
    if (app.preview.player) app.preview.playback = app.preview.player->drain_events();
}

void fill_in_from_player(MainApp& app) {
    if (!app.input.media) return;
    MediaInfo& media = *app.input.media;
    const PlaybackStatus& playback = app.preview.playback;
    // The negated comparison also catches a NaN duration. Once filled in, the duration is
    // positive, so later calls leave alone a trim_out that has been moved since.
    if (!media.is_image && !(media.duration_secs > 0.0) && playback.duration > 0.0) {
        media.duration_secs = playback.duration;
        app.settings.trim_out = playback.duration;
    }
    if (media.width == 0 && playback.width >= 1) {
        media.width = static_cast<std::uint32_t>(playback.width);
        media.height = static_cast<std::uint32_t>(playback.height);
    }
}

}  // namespace vantrel
