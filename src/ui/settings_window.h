// The settings window "Settings & Interface Options", over the left part of
// the main window while it is open: the interface size, the export mode, the
// privacy and update cards, and which compression controls the settings
// column shows. Every change takes effect at once and is saved.
#pragma once

#include <array>
#include <string_view>

#include "settings/ui_settings.h"

namespace vantrel {

struct MainApp;
struct ViewRequests;

// A visibility check box: the card it stands in, its label and the flag it
// edits.
struct VisibilityBox {
    std::string_view group;
    std::string_view label;
    bool VisibleSettings::*flag;
};

// Every check box in display order, card by card: the left column holds
// "VIDEO CONTROLS" and "AUDIO CONTROLS", the right column "COLOR & VISUALS"
// and "ADVANCED & TOOLS".
inline constexpr std::array<VisibilityBox, 21> VISIBILITY_BOXES = {{
    {"VIDEO CONTROLS", "Output Format (MP4, WebM, GIF...)", &VisibleSettings::format},
    {"VIDEO CONTROLS", "Video Codec (H.264, H.265, AV1)", &VisibleSettings::video_codec},
    {"VIDEO CONTROLS", "Quality & Resolution", &VisibleSettings::quality},
    {"VIDEO CONTROLS", "Frame Rate (FPS)", &VisibleSettings::fps},
    {"VIDEO CONTROLS", "Playback Speed", &VisibleSettings::speed},
    {"AUDIO CONTROLS", "Mute & Auto-Mute Silence", &VisibleSettings::mute_audio},
    {"AUDIO CONTROLS", "Volume / Loudness", &VisibleSettings::audio_volume},
    {"AUDIO CONTROLS", "Pitch Shift", &VisibleSettings::audio_pitch},
    {"AUDIO CONTROLS", "Audio Codec", &VisibleSettings::audio_codec},
    {"AUDIO CONTROLS", "Audio Bitrate", &VisibleSettings::audio_bitrate},
    {"AUDIO CONTROLS", "Audio Channels (Stereo/Mono)", &VisibleSettings::audio_channels},
    {"COLOR & VISUALS", "Hue Shift", &VisibleSettings::hue},
    {"COLOR & VISUALS", "Saturation", &VisibleSettings::saturation},
    {"COLOR & VISUALS", "Brightness", &VisibleSettings::brightness},
    {"COLOR & VISUALS", "Contrast", &VisibleSettings::contrast},
    {"COLOR & VISUALS", "Gamma", &VisibleSettings::gamma},
    {"ADVANCED & TOOLS", "Trim & Multi-Cut Timeline", &VisibleSettings::trim_timeline},
    {"ADVANCED & TOOLS", "Video Crop Tool", &VisibleSettings::crop_tool},
    {"ADVANCED & TOOLS", "Rotate & Mirror Controls", &VisibleSettings::transform_tools},
    {"ADVANCED & TOOLS", "Custom Output Filename", &VisibleSettings::output_filename},
    {"ADVANCED & TOOLS", "Manual Video Bitrate", &VisibleSettings::manual_bitrate},
}};

// The export mode's label in the drop-down list.
std::string_view export_mode_label(ExportMode mode);

// Draws the window while it is open, anchored 24 points from the left edge
// and centred vertically, sized by settings_window_size; its close button
// closes it. A clicked link's page and the updates card's request go to
// `requests`.
void draw_settings_window(MainApp& app, ViewRequests& requests);

}  // namespace vantrel
