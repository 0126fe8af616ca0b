/*
 * Lays out a heading row with a unit switch at its right end, a row of preset buttons and a text
 * box, all drawn from the settings as they stand in that frame. Clicks and typed text reach the
 * settings through edit_settings or set_setting. The heading row is placed by absolute cursor
 * positions and then reserved as one block, so that the parts below it follow ordinary layout.
 */
#include "ui/target_block.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "app_state/main_app.h"
#include "app_state/settings_change.h"
#include "app_state/video_settings.h"
#include "ui/look/setting_controls.h"
#include "ui/look/styled_button.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

constexpr ImU32 SWITCH_FILL = INACTIVE_FILL;
constexpr float SWITCH_MARGIN = 3.0f;  // inside the switch's box, and between its buttons
constexpr float PRESET_SPACING = 5.0f;
constexpr float PRESET_HEIGHT = 32.0f;

// "MB" and "%" in a box at the right end of the heading row.
void draw_unit_switch(MainApp& app, float row_right, float row_top, float row_height) {
    const CompressionSettings& settings = app.settings;
    const ButtonLook mb = switch_button_look(!settings.target_relative);
    const ButtonLook percent = switch_button_look(settings.target_relative);
    const ImVec2 mb_size = styled_button_size("MB", mb);
    const ImVec2 percent_size = styled_button_size("%", percent);
    // Three margins across (before "MB", between the buttons, after "%") and two down. Buttons 30
    // and 24 points wide give a box of 30 + 24 + 9 = 63.
    const ImVec2 box_size(mb_size.x + percent_size.x + 3.0f * SWITCH_MARGIN,
                          std::max(mb_size.y, percent_size.y) + 2.0f * SWITCH_MARGIN);
    const ImVec2 box_min(row_right - box_size.x, row_top + (row_height - box_size.y) * 0.5f);
    ImGui::GetWindowDrawList()->AddRectFilled(box_min, ImVec2(box_min.x + box_size.x, box_min.y + box_size.y),
                                              SWITCH_FILL, 8.0f);
    ImGui::SetCursorScreenPos(ImVec2(box_min.x + SWITCH_MARGIN, box_min.y + SWITCH_MARGIN));
    // Stays empty on a frame without a click, so the settings are edited only after a press.
    std::optional<bool> relative;
    if (styled_button("MB##vt_target_mb", mb)) relative = false;
    ImGui::SameLine(0.0f, SWITCH_MARGIN);
    if (styled_button("%##vt_target_percent", percent)) relative = true;
    if (relative) edit_settings(app, [&](CompressionSettings& edited) { choose_target_unit(edited, *relative); });
}

void draw_presets(MainApp& app, float row_width) {
    const CompressionSettings& settings = app.settings;
    // Four buttons share the row with three gaps: a row of 335 gives (335 - 15) / 4 = 80 each.
    // Below 223 points the floor of 52 holds and the buttons run past the row's end.
    const float width = std::max((row_width - 3.0f * PRESET_SPACING) / 4.0f, 52.0f);
    const auto presets = target_presets(settings.target_relative);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const bool selected = presets[i] == settings.target_size;
        const ButtonLook look{
            .fill = selected ? IM_COL32(124, 58, 237, 70) : INACTIVE_FILL,
            .stroke = selected ? ACCENT_VIOLET : HAIRLINE,
            .rounding = 8.0f,
            .text = {.size = 12.0f, .colour = selected ? IM_COL32_WHITE : TEXT_SECONDARY},
            .min_size = ImVec2(width, PRESET_HEIGHT),
            .text_padding = 4.0f,  // "Just Convert" fits the narrowest preset
        };
        if (i > 0) ImGui::SameLine(0.0f, PRESET_SPACING);
        const std::string text = target_preset_label(presets[i], settings.target_relative);
        if (styled_button(fmt::format("{}##vt_target_preset_{}", text, i), look))
            set_setting(app, &CompressionSettings::target_size, presets[i]);
    }
}

}  // namespace

void draw_target_block(MainApp& app) {
    const CompressionSettings& settings = app.settings;
    const float row_width = ImGui::GetContentRegionAvail().x;

    const ImVec2 row_top = ImGui::GetCursorScreenPos();
    const TextStyle title{.size = 13.0f, .colour = IM_COL32_WHITE, .weight = FontWeight::Bold};
    // The switch's box is a button plus a margin above and below: a title of 16 and a button of 22
    // make a row of max(16, 28) = 28.
    const float row_height = std::max(text_size(title, "Target Compression").y,
                                      styled_button_size("MB", switch_button_look(true)).y + 2.0f * SWITCH_MARGIN);
    ImGui::SetCursorScreenPos(ImVec2(row_top.x, row_top.y + (row_height - text_size(title, "T").y) * 0.5f));
    text_line(title, "Target Compression");
    draw_unit_switch(app, row_top.x + row_width, row_top.y, row_height);
    // The title and the switch leave the cursor at places of their own. One item of the full row
    // size, submitted from the row's corner, makes the layout continue below the row.
    ImGui::SetCursorScreenPos(row_top);
    ImGui::Dummy(ImVec2(row_width, row_height));

    vertical_gap(7.0f);
    draw_presets(app, row_width);

    vertical_gap(6.0f);
    const std::string hint = fmt::format("Custom Size ({})", settings.target_relative ? "%" : "MB");
    std::string custom = settings.custom_target_text;
    const bool changed = text_box("##vt_custom_target", custom, row_width, hint.c_str());
    // Clicking into the box counts as touching the custom value, even before a key is pressed, and
    // the edit repeats on each frame the box stays active. IsItemActive asks about the last item,
    // so nothing may be drawn between the box and this test.
    if (changed || ImGui::IsItemActive()) {
        edit_settings(app, [&](CompressionSettings& edited) {
            edited.custom_target_text = std::move(custom);
            custom_target_touched(edited);
        });
    }
}

}  // namespace vantrel
