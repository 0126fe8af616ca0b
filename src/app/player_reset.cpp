/*
 * Puts the preview player back to neutral in two degrees: the view reset leaves mute and volume as
 * they are, and the reset for a new input adds them.
 */
#include "app/player_reset.h"

#include <optional>

#include "mpv/preview_player.h"

namespace vantrel {

void reset_player_view(PreviewPlayer& player) {
    player.clear_ab_loop();
    player.set_crop(std::nullopt);
    player.set_rotation(0.0, false, false);
    player.set_picture(PreviewPicture{});
    player.set_speed(1.0);
    player.set_pitch(0);
}

void reset_player_for_input(PreviewPlayer& player) {
    reset_player_view(player);
    player.set_mute(false);
    player.set_volume(100.0);
}

}  // namespace vantrel
