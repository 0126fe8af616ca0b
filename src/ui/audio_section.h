// The "🔊  Audio Settings" section of the settings column: mute and the
// automatic muting of silent tracks, codec, bitrate, channels, volume and
// pitch.
#pragma once

namespace vantrel {

struct MainApp;

// Draws the section at the cursor when it applies (not for a still image or
// GIF output); true when it was drawn.
bool draw_audio_section(MainApp& app);

}  // namespace vantrel
