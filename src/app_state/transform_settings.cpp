/*
 * Changes the rotation and mirror settings, each through set_setting with a pointer to the member.
 * The two rotation buttons store the angle first and then rewrite the angle box from it, while
 * typing goes the other way, from box to setting, and leaves the text as typed.
 */
#include "app_state/transform_settings.h"

#include <cmath>

#include <fmt/format.h>

#include "app_state/main_app.h"
#include "app_state/settings_change.h"
#include "settings/settings_text.h"

namespace vantrel {

namespace {

// The angle box shows a rotation set by a button without decimals.
void show_rotation_in_box(MainApp& app) { app.panels.rotation_text = fmt::format("{:.0f}", app.settings.rotation); }

}  // namespace

bool rotation_swaps_sides(float degrees) {
    // % keeps the sign of a negative angle, so 360 is added before the second %: -90 gives -90,
    // then 270, and counts as swapping sides.
    const long turn = ((std::lround(degrees) % 360) + 360) % 360;
    return turn == 90 || turn == 270;
}

void toggle_flip_horizontal(MainApp& app) {
    set_setting(app, &CompressionSettings::flip_horizontal, !app.settings.flip_horizontal);
}

void toggle_flip_vertical(MainApp& app) {
    set_setting(app, &CompressionSettings::flip_vertical, !app.settings.flip_vertical);
}

void rotate_quarter_turn(MainApp& app) {
    // + 0: a whole turn back reads "0", not "-0".
    set_setting(app, &CompressionSettings::rotation, std::fmod(app.settings.rotation + 90.0f, 360.0f) + 0.0f);
    show_rotation_in_box(app);
}

void reset_rotation(MainApp& app) {
    set_setting(app, &CompressionSettings::rotation, 0.0f);
    show_rotation_in_box(app);
}

void rotation_text_edited(MainApp& app) {
    const auto angle = read_decimal_f32_text(app.panels.rotation_text);
    // Unparsed text, as while a number is half typed, keeps the last rotation.
    if (!angle || !std::isfinite(*angle)) return;
    set_setting(app, &CompressionSettings::rotation, *angle);
}

}  // namespace vantrel
