// What the preview shows of the settings: the calls that bring the player in
// line with the colour, rotation, mirroring, crop, speed and pitch the user
// chose. Each is made after the change that needs it and only while a player
// exists; the output itself is made by FFmpeg from the same settings. A value
// whose control is hidden reaches the player as the job takes it: neutral.
#pragma once

#include <optional>

#include "app_state/preview_control.h"
#include "ffmpeg/probing/media_info.h"
#include "settings/compression_settings.h"

namespace vantrel {

struct MainApp;

// The crop the preview applies for the relative `crop`: none while the crop
// editor is open (the whole frame shows under it), for the whole frame, and
// while the input's size is unknown; otherwise the rectangle in source pixels,
// each extent at least 16 and the offsets keeping it inside the frame.
std::optional<CropPixels> preview_crop(const CropRect& crop, bool editor_open, const std::optional<MediaInfo>& media);

// The rotation and the crop the job takes, which the preview, its frame and
// its size badge show: neutral while their tools are hidden.
float shown_rotation(const MainApp& app);
CropRect shown_crop(const MainApp& app);

// The five colour settings.
void show_colour_in_preview(MainApp& app);
// The rotation and both mirror flags.
void show_transform_in_preview(MainApp& app);
// The applied crop, or none while it is being edited.
void show_crop_in_preview(MainApp& app);
// The effective playback speed (1 while the speed control is hidden).
void show_speed_in_preview(MainApp& app);
void show_pitch_in_preview(MainApp& app);

// All of the above: a player just reset to neutral for a new input shows
// what the current settings will make of it.
void show_settings_in_preview(MainApp& app);

}  // namespace vantrel
