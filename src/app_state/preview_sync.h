// The exchange between the application state and the preview player: what the
// player is told (neutral settings for a new input or a finished job's output,
// pause), and what it tells back each frame.
#pragma once

namespace vantrel {

struct MainApp;
class PreviewControl;

// No A-B loop, crop, rotation, mirroring, picture change, speed change or
// pitch shift: what the output of neutral settings would look and sound like.
void reset_player_view(PreviewControl& player);

// reset_player_view, plus sound on at full volume: a newly opened input.
void reset_player_for_input(PreviewControl& player);

// Pauses a playing preview and resumes a paused one; nothing without a player.
void toggle_playback(MainApp& app);

// Drains the player's events and copies its status into `playback`; the
// status stays empty without a player.
void pump_player(MainApp& app);

// While an input is described: a duration the probe lacked (not for a still
// image) goes into the description and the trim range's end; a picture size
// it lacked goes into the description.
void fill_in_from_player(MainApp& app);

}  // namespace vantrel
