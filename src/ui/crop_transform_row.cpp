/*
 * Builds, measures and draws the row of crop buttons and the transform card. The button list and
 * the card's width are worked out from the current settings on each call, and the same
 * measurements decide whether the card fits beside the buttons or drops below them. Drawing places
 * both pieces by hand and then reserves their combined area as one item. Presses are passed on to
 * the crop and transform functions of the application state.
 */
#include "ui/crop_transform_row.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app_state/crop_editing.h"
#include "app_state/main_app.h"
#include "app_state/transform_settings.h"
#include "ui/look/card.h"
#include "ui/look/setting_controls.h"
#include "ui/look/styled_button.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

constexpr float BUTTON_SPACING = 6.0f;
constexpr float CARD_SPACING = 6.0f;  // between the pieces of the transform card
constexpr float SEPARATOR_WIDTH = 1.0f;
constexpr float ANGLE_BOX_WIDTH = 38.0f;
const ImVec2 TRANSFORM_CARD_MARGIN(8.0f, 4.0f);

// A crop button: text size 12, corners of 10, #161821 with a hairline
// unless the button says otherwise.
ButtonLook crop_button_look(ImU32 text_colour, ImU32 fill = INACTIVE_FILL, ImU32 stroke = HAIRLINE) {
    return {.fill = fill, .stroke = stroke, .rounding = 10.0f, .text = {.size = 12.0f, .colour = text_colour}};
}

struct CropButton {
    std::string label;
    ButtonLook look;
    void (*action)(MainApp&);
};

// Both the width measurement and the drawing take their buttons from here, so the two agree on
// labels and looks. Editing is tested first: while it lasts, the same three buttons appear whether
// or not the crop is the whole frame.
std::vector<CropButton> crop_buttons(const MainApp& app) {
    const bool whole_frame = is_whole_frame(app.settings.crop);
    std::vector<CropButton> buttons;
    if (app.panels.crop.editing) {
        buttons.push_back({"\u2713 Apply Crop", crop_button_look(IM_COL32_WHITE, ACCENT_VIOLET, 0), apply_crop_edit});
        buttons.push_back({"\u2715 Cancel", crop_button_look(TEXT_SECONDARY), cancel_crop_edit});
        buttons.push_back({"\u21BA Reset Crop", crop_button_look(TEXT_PRIMARY), reset_crop});
    } else if (whole_frame) {
        buttons.push_back({"\u2702 Crop Video", crop_button_look(TEXT_PRIMARY), begin_crop_editing});
    } else {
        buttons.push_back({"\u2702 Edit Crop", crop_button_look(TEXT_PRIMARY, IM_COL32(124, 58, 237, 65), ACCENT_VIOLET),
                           begin_crop_editing});
        buttons.push_back({"\u21BA Reset Crop", crop_button_look(AMBER), reset_crop});
    }
    return buttons;
}

float crop_buttons_width(const MainApp& app) {
    if (!app.interface_settings.visible.crop_tool) return 0.0f;
    const auto buttons = crop_buttons(app);
    // Every branch of crop_buttons adds at least one button, so the unsigned subtraction cannot
    // wrap. Three buttons give two gaps, 12 points.
    float width = BUTTON_SPACING * static_cast<float>(buttons.size() - 1);
    for (const CropButton& button : buttons) width += styled_button_size(button.label, button.look).x;
    return width;
}

ButtonLook flip_look(bool on) {
    return {.fill = on ? ACCENT_VIOLET : 0,
            .rounding = 6.0f,
            .text = {.size = 11.5f, .colour = on ? IM_COL32_WHITE : TEXT_SECONDARY},
            .text_padding = 6.0f};
}

ButtonLook small_button_look() {
    return {.fill = INACTIVE_FILL, .stroke = HAIRLINE, .rounding = 6.0f,
            .text = {.size = 11.5f, .colour = TEXT_PRIMARY}, .text_padding = 6.0f};
}

constexpr TextStyle DEGREE_CAPTION{.size = 11.0f, .colour = TEXT_SECONDARY};

std::string quarter_turn_label(const MainApp& app) {
    // Adding 0.0f turns a negative zero into a plain zero, which would otherwise be printed as
    // "-0".
    return fmt::format("\u21BB {:.0f}\u00B0", app.settings.rotation + 0.0f);
}

// Must mirror draw_transform_card: a piece added, removed or relabelled there has to change here
// too, or the wrap decision and right alignment go wrong. The seven pieces have six gaps, so gaps
// and side margins add 36 + 16 = 52 points to the content. Measuring the flip buttons as off is
// enough, because on and off differ only in colour.
float transform_card_width(const MainApp& app) {
    const float content = styled_button_size("\u21C4 H", flip_look(false)).x +
                          styled_button_size("\u21C5 V", flip_look(false)).x + SEPARATOR_WIDTH +
                          styled_button_size(quarter_turn_label(app), small_button_look()).x +
                          styled_button_size("0\u00B0", small_button_look()).x +
                          text_size(DEGREE_CAPTION, "\u00B0").x + ANGLE_BOX_WIDTH;
    return content + 6.0f * CARD_SPACING + 2.0f * TRANSFORM_CARD_MARGIN.x;
}

// Refers to the last item submitted, so it has to be called directly after the button it
// describes. The "%s" keeps a percent sign in the text from being read as a format.
void tooltip(const char* text) {
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text);
}

void draw_transform_card(MainApp& app, float width) {
    const FramedBox card({.fill = SECTION_CARD_FILL, .stroke = HAIRLINE, .rounding = 12.0f, .margin = TRANSFORM_CARD_MARGIN},
                    width);
    const CompressionSettings& settings = app.settings;
    if (styled_button("\u21C4 H##vt_flip_h", flip_look(settings.flip_horizontal))) toggle_flip_horizontal(app);
    ImGui::SameLine(0.0f, CARD_SPACING);
    if (styled_button("\u21C5 V##vt_flip_v", flip_look(settings.flip_vertical))) toggle_flip_vertical(app);
    ImGui::SameLine(0.0f, CARD_SPACING);
    const ImVec2 separator = ImGui::GetCursorScreenPos();
    // The height of the flip button just drawn; read it before the Dummy below becomes the last
    // item.
    const float line_height = ImGui::GetItemRectSize().y;
    // The draw list only paints and does not move the cursor, so the Dummy after it takes up the
    // separator's place in the line. The half point centres the stroke in its 1-point width.
    ImGui::GetWindowDrawList()->AddLine(ImVec2(separator.x + 0.5f, separator.y + 3.0f),
                                        ImVec2(separator.x + 0.5f, separator.y + line_height - 3.0f), white(20), 1.0f);
    ImGui::Dummy(ImVec2(SEPARATOR_WIDTH, line_height));
    ImGui::SameLine(0.0f, CARD_SPACING);
    if (styled_button(quarter_turn_label(app) + "##vt_rotate", small_button_look())) rotate_quarter_turn(app);
    tooltip("Rotate 90\u00B0 CW");
    ImGui::SameLine(0.0f, CARD_SPACING);
    if (styled_button("0\u00B0##vt_rotation_reset", small_button_look())) reset_rotation(app);
    tooltip("Reset Rotation");
    ImGui::SameLine(0.0f, CARD_SPACING);
    // Lowers the caption to the text baseline of the framed box that follows it.
    ImGui::AlignTextToFramePadding();
    text_line(DEGREE_CAPTION, "\u00B0");
    ImGui::SameLine(0.0f, CARD_SPACING);
    if (text_box("##vt_rotation", app.panels.rotation_text, ANGLE_BOX_WIDTH)) rotation_text_edited(app);
}

}  // namespace

bool crop_transform_row_wraps(const MainApp& app, float width) {
    const VisibleSettings& visible = app.interface_settings.visible;
    // With one of the two pieces hidden there is nothing to share the line with, so the row never
    // wraps.
    if (!visible.crop_tool || !visible.transform_tools) return false;
    // An exact fit stays on one line: buttons of 200 and a card of 260 need 466, so they wrap at a
    // width of 465 but not at 466.
    return crop_buttons_width(app) + BUTTON_SPACING + transform_card_width(app) > width;
}

float crop_transform_row_wrap_height() {
    // The angle box, in the default font, is the card's tallest piece.
    return ImGui::GetFrameHeight() + 2.0f * TRANSFORM_CARD_MARGIN.y + BUTTON_SPACING;
}

void draw_crop_transform_row(MainApp& app) {
    const VisibleSettings& visible = app.interface_settings.visible;
    const float row_width = ImGui::GetContentRegionAvail().x;
    const ImVec2 row_top = ImGui::GetCursorScreenPos();
    float row_bottom = row_top.y;
    if (visible.crop_tool) {
        // The loop keeps to this list even when a press runs an action that changes which buttons
        // crop_buttons would return.
        const auto buttons = crop_buttons(app);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (i > 0) ImGui::SameLine(0.0f, BUTTON_SPACING);
            if (styled_button(buttons[i].label, buttons[i].look)) buttons[i].action(app);
            row_bottom = std::max(row_bottom, ImGui::GetItemRectMax().y);
        }
    }
    if (visible.transform_tools) {
        const float width = transform_card_width(app);
        const bool wraps = crop_transform_row_wraps(app, row_width);
        const float top = wraps ? row_bottom + BUTTON_SPACING : row_top.y;
        // Right-aligns the card: a row of 400 and a card of 250 start it 150 points in. A card
        // wider than the row starts at the left edge instead of before it.
        ImGui::SetCursorScreenPos(ImVec2(row_top.x + std::max(row_width - width, 0.0f), top));
        draw_transform_card(app, width);
        row_bottom = std::max(row_bottom, ImGui::GetItemRectMax().y);
    }
    // Back to the top left, so that one Dummy covers the buttons and the card, wrapped or not.
    // Without it, whatever follows would be placed after the last piece drawn instead of below the
    // taller one. With both pieces hidden its height is zero.
    ImGui::SetCursorScreenPos(row_top);
    ImGui::Dummy(ImVec2(row_width, row_bottom - row_top.y));
}

}  // namespace vantrel
