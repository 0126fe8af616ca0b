/*
 * Changes the stored interface choices and writes them out after each change that counts as final.
 * Scale changes meet in choose_scale and visibility changes in choose_visibility_preset, which
 * also refreshes the preview. A scale being dragged lives only in the pending value until it is
 * applied.
 */
#include "app_state/interface_options.h"

#include <fmt/format.h>

#include <cmath>

#include "app_state/main_app.h"
#include "app_state/settings_preview.h"

namespace vantrel {

namespace {

constexpr float SCALE_STEP = 0.05f;

// Rounds to nearest, since a float just under a whole percent would lose one in a plain cast.
int whole_percent(float scale) { return static_cast<int>(std::lround(scale * 100.0f)); }

// Flags not listed keep their VisibleSettings default, the same value "Everything" uses.
VisibleSettings with_flags_off(std::initializer_list<bool VisibleSettings::*> hidden) {
    VisibleSettings flags;
    for (bool VisibleSettings::*member : hidden) flags.*member = false;
    return flags;
}

}  // namespace

bool scale_preset_selected(float ui_scale, float preset) { return std::abs(ui_scale - preset) < 0.02f; }

// Both values move together, so the readout does not go on showing a pending size.
void choose_scale(InterfaceSettings& settings, float scale) {
    settings.ui_scale = scale;
    settings.ui_scale_pending = scale;
    save_interface_settings(settings);
}

void step_scale(InterfaceSettings& settings, int direction) {
    const float moved = clamp_ui_scale(settings.ui_scale + static_cast<float>(direction) * SCALE_STEP);
    // Snaps an off-grid scale back to twentieths: 0.92 stepped up gives 0.97, then 19.4 rounds to
    // 19, so 0.95. The limits 0.85 and 1.5 are twentieths themselves, so rounding does not leave
    // the range.
    choose_scale(settings, std::round(moved * 20.0f) / 20.0f);
}

void set_pending_scale_percent(InterfaceSettings& settings, float percent) {
    settings.ui_scale_pending = clamp_ui_scale(percent / 100.0f);
}

void apply_pending_scale(InterfaceSettings& settings) {
    choose_scale(settings, clamp_ui_scale(settings.ui_scale_pending));
}

ScaleReadout scale_readout(const InterfaceSettings& settings) {
    // Half a percent of slack: pending 1.02 against 1.0 reads "102% (release)", while 1.004 still
    // reads "100%".
    if (std::abs(settings.ui_scale_pending - settings.ui_scale) > 0.005f)
        return {fmt::format("{}% (release)", whole_percent(settings.ui_scale_pending)), true};
    return {fmt::format("{}%", whole_percent(settings.ui_scale)), false};
}

void choose_export_mode(InterfaceSettings& settings, ExportMode mode) {
    if (settings.export_mode == mode) return;
    settings.export_mode = mode;
    save_interface_settings(settings);
}

const std::array<VisibilityPreset, 3>& visibility_presets() {
    using V = VisibleSettings;
    static const std::array<VisibilityPreset, 3> presets = {{
        {"Everything", VisibleSettings{}},
        {"Standard", with_flags_off({&V::video_codec, &V::contrast, &V::gamma, &V::audio_codec, &V::audio_bitrate,
                                     &V::audio_channels, &V::manual_bitrate})},
        {"Simple", with_flags_off({&V::video_codec, &V::fps, &V::speed, &V::brightness, &V::contrast, &V::gamma,
                                   &V::audio_codec, &V::audio_bitrate, &V::audio_channels, &V::manual_bitrate,
                                   &V::crop_tool, &V::transform_tools, &V::output_filename})},
    }};
    return presets;
}

// The flags are stored first because both the save and the preview refresh read them from `app`.
void choose_visibility_preset(MainApp& app, const VisibleSettings& flags) {
    app.interface_settings.visible = flags;
    save_interface_settings(app.interface_settings);
    show_settings_in_preview(app);
}

void show_control_group(MainApp& app, bool VisibleSettings::*group, bool shown) {
    VisibleSettings flags = app.interface_settings.visible;
    flags.*group = shown;
    choose_visibility_preset(app, flags);
}

// Passes ui_scale, not the pending value, so a save during a drag keeps the applied size.
void save_interface_settings(const InterfaceSettings& settings) {
    (void)save_ui_settings(settings.ui_scale, settings.visible, settings.export_mode);
}

}  // namespace vantrel
