/*
 * Compares the settings before and after an edit and calls the preview for the groups that differ.
 * edit_settings works on a copy and hands it to change_settings, which stores it before any
 * preview call, because those calls read app.settings.
 */
#include "app_state/settings_change.h"

#include <utility>

#include "app_state/main_app.h"
#include "app_state/settings_preview.h"
#include "app_state/timeline.h"

namespace vantrel {

namespace {

bool colour_differs(const CompressionSettings& a, const CompressionSettings& b) {
    return a.hue != b.hue || a.saturation != b.saturation || a.brightness != b.brightness ||
           a.contrast != b.contrast || a.gamma != b.gamma;
}

bool transform_differs(const CompressionSettings& a, const CompressionSettings& b) {
    return a.rotation != b.rotation || a.flip_horizontal != b.flip_horizontal || a.flip_vertical != b.flip_vertical;
}

bool speed_differs(const CompressionSettings& a, const CompressionSettings& b) {
    // Newly typed text counts as a change even while speed itself stays the same.
    return a.speed != b.speed || a.custom_speed_text != b.custom_speed_text;
}

}  // namespace

void change_settings(MainApp& app, CompressionSettings changed) {
    // Writing back an equal value ends here, without any call to the player.
    if (changed == app.settings) return;
    const CompressionSettings before = std::exchange(app.settings, std::move(changed));
    const CompressionSettings& now = app.settings;
    if (colour_differs(before, now)) show_colour_in_preview(app);
    if (transform_differs(before, now)) show_transform_in_preview(app);
    if (before.crop != now.crop) show_crop_in_preview(app);
    if (speed_differs(before, now)) show_speed_in_preview(app);
    if (before.pitch_semitones != now.pitch_semitones) show_pitch_in_preview(app);
    // Compared like the rest, so a preview mute set with the speaker button survives unrelated
    // edits.
    if (before.mute_audio != now.mute_audio) take_output_mute(app);
}

void edit_settings(MainApp& app, const std::function<void(CompressionSettings&)>& edit) {
    CompressionSettings changed = app.settings;
    edit(changed);
    change_settings(app, std::move(changed));
}

}  // namespace vantrel
