// Returning the preview player to neutral settings: after a new input is
// loaded, and before a finished job's output is shown.
#pragma once

namespace vantrel {

class PreviewPlayer;

// No A-B loop, crop, rotation, mirroring, picture change, speed change or
// pitch shift: what the output of neutral settings would look and sound like.
void reset_player_view(PreviewPlayer& player);

// reset_player_view, plus sound on at full volume: a newly opened input.
void reset_player_for_input(PreviewPlayer& player);

}  // namespace vantrel
