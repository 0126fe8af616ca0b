/*
 * Changes the flip and rotation settings and pushes each accepted change to the preview through
 * show_transform_in_preview. The two rotation buttons also rewrite the angle box, while typing
 * goes the other way, from the box to the setting.
 */
#include "app_state/transform_settings.h"

#include <cmath>

#include <fmt/format.h>

#include "app_state/main_app.h"
#include "app_state/settings_preview.h"
#include "ffmpeg/settings/settings_text.h"

namespace vantrel {

namespace {

// The angle box shows a rotation set by a button without decimals.
void show_rotation_in_box(MainApp& app) { app.panels.rotation_text = fmt::format("{:.0f}", app.settings.rotation); }

}  // namespace

bool rotation_swaps_sides(float degrees) {
    // The remainder keeps the sign of a negative angle, so 360 is added and reduced again: -90
    // gives 270, and 89.6 rounds to 90.
    const long turn = ((std::lround(degrees) % 360) + 360) % 360;
    return turn == 90 || turn == 270;
}

void toggle_flip_horizontal(MainApp& app) {
    app.settings.flip_horizontal = !app.settings.flip_horizontal;
    show_transform_in_preview(app);
}

void toggle_flip_vertical(MainApp& app) {
    app.settings.flip_vertical = !app.settings.flip_vertical;
    show_transform_in_preview(app);
}

void rotate_quarter_turn(MainApp& app) {
    float& rotation = app.settings.rotation;
    // For example, -450 + 90 is -360, whose remainder is -0.
    rotation = std::fmod(rotation + 90.0f, 360.0f) + 0.0f;  // + 0: a whole turn back reads "0", not "-0"
    show_rotation_in_box(app);
    show_transform_in_preview(app);
}

void reset_rotation(MainApp& app) {
    app.settings.rotation = 0.0f;
    show_rotation_in_box(app);
    show_transform_in_preview(app);
}

void rotation_text_edited(MainApp& app) {
    const auto angle = read_decimal_f32_text(app.panels.rotation_text);
    // The typed text is left as it is, and a half-typed number keeps the last rotation.
    if (!angle || !std::isfinite(*angle)) return;
    app.settings.rotation = *angle;
    show_transform_in_preview(app);
}

}  // namespace vantrel
