/*
 * Draws the settings card as an outer child window with three stacked areas: the header, the
 * scrolling sections and the action area. draw_settings_column carries `y`, a screen coordinate,
 * down the card and places each area at it, so the list gets what the header and the reserved
 * action area leave. Style values are pushed just before a child window begins and popped right
 * after, which keeps them from reaching the windows inside it. The header's button sets the flag
 * that opens the settings window; the other controls change the app through the section functions.
 */
#include "ui/settings_column.h"

#include <algorithm>

#include "app_state/main_app.h"
#include "ui/audio_section.h"
#include "ui/colour_section.h"
#include "ui/column_layout.h"
#include "ui/compress_actions.h"
#include "ui/image_loop_card.h"
#include "ui/look/styled_button.h"
#include "ui/look/styled_text.h"
#include "ui/look/theme.h"
#include "ui/target_block.h"
#include "ui/video_section.h"

namespace vantrel {

namespace {

constexpr float CARD_ROUNDING = 24.0f;
constexpr ImU32 HEADER_FILL = IM_COL32(11, 12, 16, 120);
constexpr ImU32 ACTION_AREA_FILL = rgb(0x0B0C11);
const ImVec2 HEADER_MARGIN(20.0f, 14.0f);
const ImVec2 SCROLL_MARGIN(20.0f, 14.0f);
const ImVec2 ACTION_MARGIN(20.0f, 12.0f);

// Transparent child windows that only give their contents a margin.
constexpr ImGuiWindowFlags PLAIN_AREA = ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoScrollbar |
                                        ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBackground;

// The half point puts a line of thickness 1 exactly between y and y + 1, which is why callers move
// on by 1 after drawing it.
void draw_hairline(float y, float left, float right) {
    ImGui::GetWindowDrawList()->AddLine(ImVec2(left, y + 0.5f), ImVec2(right, y + 0.5f), HAIRLINE, 1.0f);
}

// The title and "⚙ Settings", on a faint band across the card's top.
float draw_header(MainApp& app, ImVec2 top_left, float width) {
    const TextStyle title{.size = 16.5f, .colour = TEXT_PRIMARY};
    const ButtonLook settings_look{
        .fill = INACTIVE_FILL,
        .stroke = HAIRLINE,
        .rounding = 10.0f,
        .text = {.size = 12.0f, .colour = TEXT_PRIMARY},
    };
    const char* settings_label = "\u2699 Settings";
    // Title and button are measured first so that both can be centred on the taller one. A row 30
    // high makes a header of 58 with its margins.
    const ImVec2 title_size = text_size(title, "Compression Settings");
    const ImVec2 button_size = styled_button_size(settings_label, settings_look);
    const float row_height = std::max(title_size.y, button_size.y);
    const float height = row_height + 2.0f * HEADER_MARGIN.y;

    // Inside the card's outline, so the band follows its rounded corners.
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(top_left.x + 1.0f, top_left.y + 1.0f),
                                              ImVec2(top_left.x + width - 1.0f, top_left.y + height), HEADER_FILL,
                                              CARD_ROUNDING - 1.0f, ImDrawFlags_RoundCornersTop);
    const float row_top = top_left.y + HEADER_MARGIN.y;
    ImGui::SetCursorScreenPos(ImVec2(top_left.x + HEADER_MARGIN.x, row_top + (row_height - title_size.y) * 0.5f));
    text_line(title, "Compression Settings");
    ImGui::SetCursorScreenPos(ImVec2(top_left.x + width - HEADER_MARGIN.x - button_size.x,
                                     row_top + (row_height - button_size.y) * 0.5f));
    if (styled_button(settings_label, settings_look)) app.view.settings_open = true;
    // The cursor was moved by hand to the title and the button, so the caller continues from this
    // height and not from the cursor.
    return height;
}

// Each section that shows is followed by a gap of 14: the image loop card
// (still images only), video, colour and audio.
void draw_setting_sections(MainApp& app) {
    // The braced list compiles only while the functions share one type, so a new section needs the
    // same parameter and return type as these. The order here is the order on screen.
    for (const auto draw_section : {draw_image_loop_card, draw_video_section, draw_colour_section, draw_audio_section})
        if (draw_section(app)) vertical_gap(14.0f);
}

}  // namespace

void draw_settings_column(MainApp& app, ImVec2 size) {
    ImGui::PushStyleColor(ImGuiCol_ChildBg, CARD_FILL);
    ImGui::PushStyleColor(ImGuiCol_Border, HAIRLINE);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, CARD_ROUNDING);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::BeginChild("vt_settings_column", size, true, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    // BeginChild has taken the values by now. Left in place, the zero padding and the card's
    // rounding would pass on to the child windows below. The counts must match the pushes above.
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);

    // The outer window's own corner, which all positions below are counted from.
    const ImVec2 top_left = ImGui::GetWindowPos();
    const float left = top_left.x;
    const float right = top_left.x + size.x;
    const float header_height = draw_header(app, top_left, size.x);
    float y = top_left.y + header_height;
    draw_hairline(y, left, right);
    y += 1.0f;

    const ValidationState& validation = app.view.validation;
    // Depends on whether there are errors or warnings, so the split between list and action area
    // can move when messages come or go.
    const float reserved = action_area_reserved_height(!validation.validation_errors.empty(),
                                                       !validation.validation_warnings.empty());
    // The second limit is the room left under the header, less 1 for the next hairline: a card 600
    // high with a header of 58 leaves 600 - 59 - 1 = 540. It keeps the list from running past the
    // card when the reserve is small.
    const float scroll_height =
        std::min(settings_scroll_height(size.y, reserved), std::max(top_left.y + size.y - y - 1.0f, 0.0f));

    ImGui::SetCursorScreenPos(ImVec2(left, y));
    // ImGui ignores the padding of a child window without a border unless AlwaysUseWindowPadding
    // is set, so this margin needs that flag.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, SCROLL_MARGIN);
    ImGui::BeginChild("vt_settings_scroll", ImVec2(size.x, scroll_height), false,
                      ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoBackground);
    ImGui::PopStyleVar();
    draw_setting_sections(app);
    ImGui::EndChild();
    y += scroll_height;
    draw_hairline(y, left, right);
    y += 1.0f;

    const ImVec2 action_min(left, y);
    const ImVec2 action_max(right, top_left.y + size.y);
    // On a card too short to leave room here, neither the target block nor the compress actions
    // are drawn.
    if (action_max.y > action_min.y) {
        // Inset by 1 at the sides and the bottom, with a radius smaller by 1, so the card's
        // outline stays visible around the fill.
        ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(action_min.x + 1.0f, action_min.y),
                                                  ImVec2(action_max.x - 1.0f, action_max.y - 1.0f),
                                                  ACTION_AREA_FILL, CARD_ROUNDING - 1.0f,
                                                  ImDrawFlags_RoundCornersBottom);
        ImGui::SetCursorScreenPos(action_min);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ACTION_MARGIN);
        ImGui::BeginChild("vt_action_area", ImVec2(size.x, action_max.y - action_min.y), false, PLAIN_AREA);
        ImGui::PopStyleVar();
        draw_target_block(app);
        draw_compress_actions(app);
        ImGui::EndChild();
    }
    // ImGui wants EndChild for every BeginChild, whatever that returned.
    ImGui::EndChild();
}

}  // namespace vantrel
