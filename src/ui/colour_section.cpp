/*
 * Draws the colour controls each frame from app.settings, one block per visible setting inside a
 * shared card. Hue has three controls on the same field: the strip, the slider and the nudge
 * buttons. The strip also depends on state kept between frames in app.panels, namely the zoom and
 * an optional drag range. The other settings share draw_slider_row, which differs only in caption,
 * id, field and limits.
 */
#include "ui/colour_section.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app_state/colour_settings.h"
#include "app_state/main_app.h"
#include "app_state/settings_change.h"
#include "ui/look/card.h"
#include "ui/look/setting_controls.h"
#include "ui/look/styled_button.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

constexpr float STRIP_HEIGHT = 18.0f;
const ImVec2 MARKER_SIZE(5.0f, 22.0f);
const ImVec2 CAPTION_CELL(104.0f, 18.0f);  // the slider rows' captions
constexpr float ROW_GAP = 6.0f;
constexpr float ITEM_SPACING = 4.0f;

// Decides on the whole section, so that hiding all five settings doesn't leave a heading over an
// empty card.
bool any_colour_visible(const VisibleSettings& visible) {
    return visible.hue || visible.saturation || visible.brightness || visible.contrast || visible.gamma;
}

// The heading with "Reset" at its right end while a value is away from neutral.
void draw_heading(MainApp& app) {
    const char* title = "\U0001F3A8  Color & Visuals";
    const ImVec2 row_top = ImGui::GetCursorScreenPos();
    const float row_width = ImGui::GetContentRegionAvail().x;
    text_line(SECTION_HEADING_STYLE, title);
    if (colour_away_from_neutral(app.settings)) {
        const ButtonLook reset_look{.text = {.size = 11.0f, .colour = SKY_BLUE}, .text_padding = 2.0f};
        const ImVec2 size = styled_button_size("Reset", reset_look);
        const float title_height = text_size(SECTION_HEADING_STYLE, title).y;
        // "Reset" is drawn back up on the title's line, so the cursor is saved here and restored
        // afterwards; otherwise the rows below would start from the button.
        const ImVec2 after = ImGui::GetCursorScreenPos();
        ImGui::SetCursorScreenPos(
            ImVec2(row_top.x + row_width - size.x, row_top.y + (title_height - size.y) * 0.5f));
        if (styled_button("Reset##vt_colour_reset", reset_look)) reset_colour(app);
        ImGui::SetCursorScreenPos(after);
    }
    vertical_gap(SECTION_HEADING_GAP);
}

ButtonLook zoom_look(bool selected) {
    return {.fill = selected ? ACCENT_VIOLET : INACTIVE_FILL,
            .rounding = 5.0f,
            .text = {.size = 10.0f, .colour = selected ? IM_COL32_WHITE : TEXT_SECONDARY},
            .text_padding = 6.0f};
}

// "Hue: {}°" and the zoom buttons at the right end.
void draw_hue_heading(MainApp& app) {
    const float row_left = ImGui::GetCursorScreenPos().x;
    const float row_width = ImGui::GetContentRegionAvail().x;
    // Each button adds its width and a gap, and the surplus gap is taken off at the end: three
    // buttons of 20 give 3 * 24 - 4 = 68. Measuring with zoom_look(false) suits the selected one
    // too, as the two looks differ only in colours.
    float buttons_width = 0.0f;
    for (const float zoom : HUE_ZOOMS)
        buttons_width += styled_button_size(fmt::format("{}x", zoom), zoom_look(false)).x + ITEM_SPACING;
    buttons_width -= ITEM_SPACING;

    ImGui::AlignTextToFramePadding();
    text_line({.size = 11.5f, .colour = TEXT_PRIMARY}, fmt::format("Hue: {:.1f}\u00B0", app.settings.hue));
    ImGui::SameLine(0.0f, 0.0f);
    // Right-aligned, but never left of where the caption ends, so in a narrow column the buttons
    // follow the text instead of covering it.
    ImGui::SetCursorScreenPos(ImVec2(std::max(row_left + row_width - buttons_width, ImGui::GetCursorScreenPos().x),
                                     ImGui::GetCursorScreenPos().y));
    for (std::size_t i = 0; i < HUE_ZOOMS.size(); ++i) {
        const float zoom = HUE_ZOOMS[i];
        if (i > 0) ImGui::SameLine(0.0f, ITEM_SPACING);
        // A tolerance instead of float equality; zooms must lie more than 0.2 apart for at most
        // one to appear selected.
        const bool selected = std::abs(zoom - app.panels.hue_zoom) <= 0.1f;
        // The part after ## is the same for all of them; the number in front keeps the labels
        // distinct.
        if (styled_button(fmt::format("{}x##vt_hue_zoom", zoom), zoom_look(selected))) app.panels.hue_zoom = zoom;
    }
}

ImU32 band_colour(float angle) {
    float r = 0.0f, g = 0.0f, b = 0.0f;
    // ImGui takes the hue as a fraction of a turn. 120 degrees gives 1/3, which at this saturation
    // and value becomes about (36, 242, 36).
    ImGui::ColorConvertHSVtoRGB(angle / 360.0f, 0.85f, 0.95f, r, g, b);
    const auto channel = [](float value) { return static_cast<int>(std::clamp(value * 255.0f, 0.0f, 255.0f)); };
    return IM_COL32(channel(r), channel(g), channel(b), 255);
}

// The strip of hues around the current one; a press or drag sets the hue.
void draw_hue_strip(MainApp& app) {
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + width, min.y + STRIP_HEIGHT);
    // ImGui doesn't accept a zero-sized invisible button, so the width is at least 1; the same
    // floor keeps the division below from dividing by zero.
    ImGui::InvisibleButton("##vt_hue_strip", ImVec2(std::max(width, 1.0f), STRIP_HEIGHT));
    // The item stays active while the button is held, even with the mouse outside the strip, so
    // the fraction can go below 0 or above 1. With min.x 100 and width 200, a mouse at 150 gives
    // 0.25. The else branch runs on every frame without a press, not just on release.
    if (ImGui::IsItemActive())
        drag_hue_strip(app, (ImGui::GetIO().MousePos.x - min.x) / std::max(width, 1.0f));
    else
        end_hue_strip_drag(app);

    // A range held in hue_drag_range wins over one computed from the current hue. Recomputing it
    // during a drag would shift the hues under the mouse with each change.
    const HueStripRange range = app.panels.hue_drag_range.value_or(hue_strip_range(app.settings.hue, app.panels.hue_zoom));
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    const float band_width = width / HUE_STRIP_BANDS;
    for (int band = 0; band < HUE_STRIP_BANDS; ++band) {
        const float left = min.x + band * band_width;
        // Half a point wider, so that no seam shows between bands.
        draw_list->AddRectFilled(ImVec2(left, min.y), ImVec2(left + band_width + 0.5f, max.y),
                                 band_colour(hue_strip_band_angle(range, band)));
    }
    draw_list->AddRect(min, max, HAIRLINE, 4.0f, 0, 1.0f);
    // Drawn after the bands so that it lies on top; at 22 high it stands out 2 points above and
    // below the strip of 18.
    const float marker_x = min.x + hue_marker_fraction(range, app.settings.hue) * width;
    const float centre_y = (min.y + max.y) * 0.5f;
    draw_list->AddRectFilled(ImVec2(marker_x - MARKER_SIZE.x * 0.5f, centre_y - MARKER_SIZE.y * 0.5f),
                             ImVec2(marker_x + MARKER_SIZE.x * 0.5f, centre_y + MARKER_SIZE.y * 0.5f),
                             IM_COL32_WHITE, 2.0f);
}

ButtonLook nudge_look() {
    return {.fill = INACTIVE_FILL, .stroke = HAIRLINE, .rounding = 7.0f,
            .text = {.size = 11.0f, .colour = TEXT_PRIMARY}, .text_padding = 6.0f};
}

void nudge_hue_by(MainApp& app, float degrees) {
    edit_settings(app, [&](CompressionSettings& edited) { nudge_hue(edited, degrees); });
}

// "-1°", the hue slider and "+1°".
void draw_hue_nudges(MainApp& app) {
    // Needed before the slider is drawn, to leave room for "+1°": with 300 left after "-1°", a
    // button of 30 and the gap of 4 leave 266.
    const float plus_width = styled_button_size("+1\u00B0", nudge_look()).x;
    if (styled_button("-1\u00B0##vt_hue_down", nudge_look())) nudge_hue_by(app, -1.0f);
    ImGui::SameLine(0.0f, ITEM_SPACING);
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - plus_width - ITEM_SPACING, 40.0f));
    float hue = app.settings.hue;
    const char* format = "%.1f\u00B0";
    const bool changed = ImGui::SliderFloat("##vt_hue", &hue, -180.0f, 180.0f, format, ImGuiSliderFlags_AlwaysClamp);
    slider_value_over_grab(format, hue);
    if (changed) set_setting(app, &CompressionSettings::hue, hue);
    ImGui::SameLine(0.0f, ITEM_SPACING);
    if (styled_button("+1\u00B0##vt_hue_up", nudge_look())) nudge_hue_by(app, 1.0f);
}

// A caption cell and a slider on the setting `field` across the rest of the row.
void draw_slider_row(MainApp& app, const char* caption, const char* id, float CompressionSettings::*field, float min,
                     float max) {
    // The row's start is kept so that each slider begins 104 points from it, whatever the length
    // of its caption.
    const ImVec2 row = ImGui::GetCursorScreenPos();
    ImGui::AlignTextToFramePadding();
    text_line({.size = 11.0f, .colour = TEXT_SECONDARY}, caption);
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::SetCursorScreenPos(ImVec2(row.x + CAPTION_CELL.x, row.y));
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x, 40.0f));
    // The member pointer selects the setting, so the same field is read here and written back
    // below.
    float value = app.settings.*field;
    const char* format = "%.0f%%";
    const bool changed = ImGui::SliderFloat(id, &value, min, max, format, ImGuiSliderFlags_AlwaysClamp);
    slider_value_over_grab(format, value);
    if (changed) set_setting(app, field, value);
}

}  // namespace

bool draw_colour_section(MainApp& app) {
    const VisibleSettings& visible = app.interface_settings.visible;
    if (!any_colour_visible(visible)) return false;
    draw_heading(app);
    // Created after the heading, which stays outside the card, and alive until the function
    // returns.
    const FramedBox card(section_card_look());
    // The gap goes before each block except the first one shown: with hue hidden, saturation
    // starts at the top of the card without one.
    bool first_row = true;
    auto gap = [&] {
        if (!first_row) vertical_gap(ROW_GAP);
        first_row = false;
    };
    if (visible.hue) {
        gap();
        draw_hue_heading(app);
        vertical_gap(4.0f);
        draw_hue_strip(app);
        vertical_gap(4.0f);
        draw_hue_nudges(app);
    }
    if (visible.saturation) {
        gap();
        draw_slider_row(app, "Saturation", "##vt_saturation", &CompressionSettings::saturation, 0.0f, 500.0f);
    }
    if (visible.brightness) {
        gap();
        // The only one of these four sliders whose range goes below zero.
        draw_slider_row(app, "Brightness", "##vt_brightness", &CompressionSettings::brightness, -100.0f, 100.0f);
    }
    if (visible.contrast) {
        gap();
        draw_slider_row(app, "Contrast", "##vt_contrast", &CompressionSettings::contrast, 0.0f, 300.0f);
    }
    if (visible.gamma) {
        gap();
        draw_slider_row(app, "Gamma", "##vt_gamma", &CompressionSettings::gamma, 10.0f, 500.0f);
    }
    return true;
}

}  // namespace vantrel
