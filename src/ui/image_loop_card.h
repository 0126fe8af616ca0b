// The image loop card at the top of the settings column while a still image
// is loaded: how long the video or GIF made from it runs.
#pragma once

namespace vantrel {

struct MainApp;

// Draws the card at the cursor for a still image; true when it was drawn.
bool draw_image_loop_card(MainApp& app);

}  // namespace vantrel
