/*
 * Translates the current settings into player calls, replacing the value of a hidden control with
 * its default. Each show function reads app.settings afresh and does nothing without a player, so
 * it has to run after the settings are stored. The crop takes the longest path: shown_crop picks
 * the relative rectangle, and preview_crop turns it into pixels or into no crop.
 */
#include "app_state/settings_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app_state/main_app.h"
#include "settings/settings_resolve.h"

namespace vantrel {

namespace {

// A relative extent in source pixels: `fraction` of the size (taken as 2
// for tiny pictures), kept between 16 and the picture's size.
std::int64_t extent_px(double fraction, std::int64_t size) {
    const std::int64_t base = size < 3 ? 2 : size;
    // Half of 1920 gives 960, while 0.001 of it rounds to 2 and is raised to 16. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    return std::clamp<std::int64_t>(std::llround(fraction * static_cast<double>(base)), 16,
                                    std::max<std::int64_t>(size, 16));
}

// A relative offset in source pixels that keeps `extent` inside the picture.
std::int64_t offset_px(double fraction, std::int64_t size, std::int64_t extent) {
    const std::int64_t base = size < 3 ? 2 : size;
    const std::int64_t offset = std::llround(fraction * static_cast<double>(base));
    // At 0.9 of 1920 with an extent of 480, the offset 1728 is pulled back to 1440. The outer max
    // turns a negative difference into 0 when the extent exceeds the size.
    return std::max<std::int64_t>(std::min(offset, size - extent), 0);
}

// What the job takes of a setting: the neutral value while its control is hidden.
template <class Value>
Value shown_or_neutral(const CompressionSettings& settings, bool shown, Value CompressionSettings::*field) {
    // The neutral values are the defaults of CompressionSettings, so changing a default there also
    // changes what a hidden control sends.
    static const CompressionSettings neutral;
    return shown ? settings.*field : neutral.*field;
}

}  // namespace

std::optional<CropPixels> preview_crop(const CropRect& crop, bool editor_open, const std::optional<MediaInfo>& media) {
    // The test for a missing description must precede the reads of its width and height below.
    if (editor_open || is_whole_frame(crop) || !media) return std::nullopt;
    // Before the probe has told the frame size there is nothing to measure the crop against.
    if (media->width == 0 || media->height == 0) return std::nullopt;
    const std::int64_t width = media->width;
    const std::int64_t height = media->height;
    // The extents come first because the offsets are limited by them. With x 0.25 and w 0.5 on a
    // width of 1920, the extent is 960 and the offset 480.
    const std::int64_t width_px = extent_px(crop.w, width);
    const std::int64_t height_px = extent_px(crop.h, height);
    return CropPixels{static_cast<std::int32_t>(width_px), static_cast<std::int32_t>(height_px),
                      static_cast<std::int32_t>(offset_px(crop.x, width, width_px)),
                      static_cast<std::int32_t>(offset_px(crop.y, height, height_px))};
}

float shown_rotation(const MainApp& app) {
    return shown_or_neutral(app.settings, app.interface_settings.visible.transform_tools, &CompressionSettings::rotation);
}

CropRect shown_crop(const MainApp& app) {
    return shown_or_neutral(app.settings, app.interface_settings.visible.crop_tool, &CompressionSettings::crop);
}

void show_colour_in_preview(MainApp& app) {
    const CompressionSettings& s = app.settings;
    const VisibleSettings& shown = app.interface_settings.visible;
    // Each value follows its own visibility flag, so hiding the hue leaves the other four as set.
    if (PreviewControl* player = app.preview.player)
        player->set_picture({shown_or_neutral(s, shown.hue, &CompressionSettings::hue),
                             shown_or_neutral(s, shown.saturation, &CompressionSettings::saturation),
                             shown_or_neutral(s, shown.brightness, &CompressionSettings::brightness),
                             shown_or_neutral(s, shown.contrast, &CompressionSettings::contrast),
                             shown_or_neutral(s, shown.gamma, &CompressionSettings::gamma)});
}

void show_transform_in_preview(MainApp& app) {
    const CompressionSettings& s = app.settings;
    // One flag covers the rotation and both flips, so hiding the tools neutralises them together.
    const bool shown = app.interface_settings.visible.transform_tools;
    if (PreviewControl* player = app.preview.player)
        player->set_rotation(shown_rotation(app), shown_or_neutral(s, shown, &CompressionSettings::flip_horizontal),
                             shown_or_neutral(s, shown, &CompressionSettings::flip_vertical));
}

void show_crop_in_preview(MainApp& app) {
    // An empty result is passed on too, which is how an open editor removes a crop applied
    // earlier.
    if (PreviewControl* player = app.preview.player)
        player->set_crop(preview_crop(shown_crop(app), app.panels.crop.editing, app.input.media));
}

void show_speed_in_preview(MainApp& app) {
    // resolve_speed receives the visibility flags itself, so shown_or_neutral is not needed here.
    if (PreviewControl* player = app.preview.player)
        player->set_speed(resolve_speed(app.settings, app.interface_settings.visible));
}

void show_pitch_in_preview(MainApp& app) {
    if (PreviewControl* player = app.preview.player)
        player->set_pitch(shown_or_neutral(app.settings, app.interface_settings.visible.audio_pitch,
                                           &CompressionSettings::pitch_semitones));
}

void show_settings_in_preview(MainApp& app) {
    show_colour_in_preview(app);
    show_transform_in_preview(app);
    show_crop_in_preview(app);
    show_speed_in_preview(app);
    show_pitch_in_preview(app);
}

}  // namespace vantrel
