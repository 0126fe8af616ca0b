// The per-frame exchange with the preview player: its events in, its status
// out, and what it learnt about the input that the probe did not say.
#pragma once

namespace vantrel {

struct MainApp;

// Drains the player's events and copies its status into `playback`; the
// status stays empty without a player.
void pump_player(MainApp& app);

// While an input is described: a duration the probe lacked (not for a still
// image) goes into the description and the trim range's end; a picture size
// it lacked goes into the description.
void fill_in_from_player(MainApp& app);

}  // namespace vantrel
