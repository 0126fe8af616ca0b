// The "🎬  Video Settings" section of the settings column: format, codec,
// quality, frame rate, playback speed and manual bitrate, two pickers to a
// row, and the hardware acceleration check box.
#pragma once

namespace vantrel {

struct MainApp;

// Draws the section at the cursor when any of its pickers is visible; true
// when it was drawn.
bool draw_video_section(MainApp& app);

}  // namespace vantrel
