/*
 * Draws the settings window and its scrolling cards, and passes each choice on to the interface
 * options in the frame it is made. draw_settings_window sets up the window and settings_contents
 * stacks the cards, each measured and framed by framed_box. Things the window cannot do itself,
 * opening a web page or acting on updates, leave through the ViewRequests. Several rows place
 * their items by hand with screen positions, and then submit an empty item so that the layout
 * continues below them.
 */
#include "ui/settings_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app_state/interface_options.h"
#include "app_state/main_app.h"
#include "ui/column_layout.h"
#include "ui/look/framed_box.h"
#include "ui/look/styled_button.h"
#include "ui/look/styled_text.h"
#include "ui/look/theme.h"
#include "ui/main_window.h"
#include "ui/privacy_section.h"
#include "ui/updates_section.h"

namespace vantrel {

namespace {

constexpr ImU32 WINDOW_FILL = rgb(0x0F1016);
constexpr float WINDOW_MARGIN = 20.0f;
constexpr float CARD_GAP = 12.0f;
constexpr float EXPORT_LIST_WIDTH = 230.0f;
constexpr float SCALE_FIELD_WIDTH = 90.0f;
constexpr TextStyle SECTION_HEADING{.size = 13.0f, .colour = TEXT_PRIMARY, .weight = FontWeight::Bold};
constexpr TextStyle SECTION_DESCRIPTION{.size = 11.0f, .colour = TEXT_SECONDARY};
constexpr TextStyle GROUP_HEADING{.size = 11.0f, .colour = ACCENT_VIOLET, .weight = FontWeight::Bold};
// The theme's outline of buttons at rest.
constexpr ImU32 WIDGET_OUTLINE = white(20);

const BoxLook SECTION_CARD{
    .fill = rgb(0x14161E),
    .stroke = HAIRLINE,
    .rounding = 12.0f,
    .margin = ImVec2(12.0f, 12.0f),
};

// Selection changes only colours, not font size or weight. visibility_presets_row relies on this
// when it measures one unselected button for the height of all.
ButtonLook choice_look(bool selected, ImU32 selected_outline, ImU32 outline) {
    return {
        .fill = selected ? ACCENT_VIOLET : rgb(0x1A1C26),
        .stroke = selected ? selected_outline : outline,
        .rounding = 7.0f,
        .text = {.size = 11.0f, .colour = selected ? IM_COL32_WHITE : TEXT_SECONDARY, .weight = FontWeight::Bold},
    };
}

// Keeps the next item on the current row when it still fits before
// `row_right`; otherwise it starts a new row.
void same_row_if_fits(float item_width, float row_right, bool first) {
    // The first item has no row to continue; SameLine would put it beside whatever was drawn
    // before.
    if (first) return;
    ImGui::SameLine();
    // SameLine moves the cursor to where the item would start, so the test uses its real position.
    // With the cursor at 440, a 70 wide item and a right edge of 500, it would end at 510 and goes
    // to a new row.
    if (ImGui::GetCursorScreenPos().x + item_width > row_right) ImGui::NewLine();
}

// A heading with its description on the left, and `right` (of `right_size`)
// at the right end of the row, centred vertically.
template <typename DrawRight>
void heading_row(std::string_view heading, std::string_view description, float width, ImVec2 right_size,
                 DrawRight&& right) {
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    // The group makes heading and description one item, whose size is read right after EndGroup.
    ImGui::BeginGroup();
    text_line(SECTION_HEADING, heading);
    // Leaves 8 points between the text and the right-hand part, and keeps the wrap width positive
    // in a very narrow card.
    wrapped_text(SECTION_DESCRIPTION, description, std::max(width - right_size.x - 8.0f, 1.0f));
    ImGui::EndGroup();
    const float left_height = ImGui::GetItemRectSize().y;
    const float row_height = std::max(left_height, right_size.y);
    // With 40 points of text on the left and a 20 high control, the control starts 10 points down.
    // `right` must draw within `right_size`, as its real size is not measured.
    ImGui::SetCursorScreenPos(
        ImVec2(top_left.x + width - right_size.x, top_left.y + (row_height - right_size.y) * 0.5f));
    right();
    ImGui::SetCursorScreenPos(ImVec2(top_left.x, top_left.y + row_height));
    // Moving the cursor alone does not extend the parent's contents in ImGui; the empty item
    // registers the row's full width and end.
    ImGui::Dummy(ImVec2(width, 0.0f));
}

void interface_size_card(InterfaceSettings& settings, float inner_width) {
    const ScaleReadout readout = scale_readout(settings);
    // Amber marks a scale that is chosen but not yet applied.
    const TextStyle readout_style{
        .size = 12.0f, .colour = readout.pending ? AMBER : SKY_BLUE, .weight = FontWeight::Bold};
    heading_row("Aa  Text & Interface Size", "Scale fonts and controls for comfortable reading on any display.",
                inner_width, text_size(readout_style, readout.text), [&] { text_line(readout_style, readout.text); });

    vertical_gap(8.0f);
    const float row_right = ImGui::GetCursorScreenPos().x + inner_width;
    bool first = true;
    for (const ScalePreset& preset : SCALE_PRESETS) {
        const ButtonLook look =
            choice_look(scale_preset_selected(settings.ui_scale, preset.scale), ACCENT_VIOLET, HAIRLINE);
        same_row_if_fits(styled_button_size(preset.label, look).x, row_right, first);
        first = false;
        if (styled_button(preset.label, look)) choose_scale(settings, preset.scale);
    }

    vertical_gap(6.0f);
    const ScopedFont font(DEFAULT_FONT_SIZE);
    if (ImGui::Button("-5%")) step_scale(settings, -1);
    ImGui::SameLine();
    // Rounded, not cut off, so a float just below a whole percent does not show one percent too
    // little.
    int percent = static_cast<int>(std::lround(settings.ui_scale_pending * 100.0f));
    ImGui::SetNextItemWidth(SCALE_FIELD_WIDTH);
    // While dragged or typed into only the shown value moves; the layout
    // rescales once the field is let go.
    if (ImGui::DragInt("##vt_scale_percent", &percent, 0.5f, 85, 150, "%d%%"))
        set_pending_scale_percent(settings, static_cast<float>(percent));
    // Refers to the last item submitted, so it must stay directly after the drag field and before
    // the next button.
    if (ImGui::IsItemDeactivatedAfterEdit()) apply_pending_scale(settings);
    ImGui::SameLine();
    if (ImGui::Button("+5%")) step_scale(settings, 1);
}

void export_mode_card(InterfaceSettings& settings, float inner_width) {
    // Set before the list is measured, because GetFrameHeight depends on the current font and
    // heading_row centres the list by that height.
    const ScopedFont font(DEFAULT_FONT_SIZE);
    const ImVec2 list_size(EXPORT_LIST_WIDTH, ImGui::GetFrameHeight());
    heading_row("\U0001F50A  Export Mode", "Controls how video and audio tracks are saved when exporting.", inner_width,
                list_size, [&] {
                    // Applies to the next item only, so it is set here, after heading_row has
                    // drawn its texts.
                    ImGui::SetNextItemWidth(EXPORT_LIST_WIDTH);
                    const std::string current(export_mode_label(settings.export_mode));
                    // A closed list returns from the lambda only, and heading_row still finishes
                    // the row. EndCombo may be called only when BeginCombo returned true.
                    if (!ImGui::BeginCombo("##vt_export_mode", current.c_str())) return;
                    for (const ExportMode mode : ALL_EXPORT_MODES) {
                        const std::string label(export_mode_label(mode));
                        if (ImGui::Selectable(label.c_str(), mode == settings.export_mode))
                            choose_export_mode(settings, mode);
                    }
                    ImGui::EndCombo();
                });
}

// "Visible Compression Controls" with the presets at the right end, right to
// left: "Everything" rightmost.
void visibility_presets_row(MainApp& app, float width) {
    const InterfaceSettings& settings = app.interface_settings;
    const TextStyle heading{.size = 14.0f, .colour = TEXT_PRIMARY, .weight = FontWeight::Bold};
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const ImVec2 heading_size = text_size(heading, "Visible Compression Controls");
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const auto& presets = visibility_presets();
    const float button_height = styled_button_size("Simple", choice_look(false, WIDGET_OUTLINE, WIDGET_OUTLINE)).y;
    const float row_height = std::max(heading_size.y, button_height);

    ImGui::SetCursorScreenPos(ImVec2(top_left.x, top_left.y + (row_height - heading_size.y) * 0.5f));
    text_line(heading, "Visible Compression Controls");
    // `right` walks leftwards from the row's end. In a row 600 wide with buttons of 80 and 60 and
    // a spacing of 8, the first starts at 520 and the second at 600 - 80 - 8 - 60 = 452.
    float right = top_left.x + width;
    for (const VisibilityPreset& preset : presets) {
        // A preset is highlighted by comparing flags, not by remembering a click, so changing a
        // single box below can clear the highlight.
        const ButtonLook look = choice_look(settings.visible == preset.flags, WIDGET_OUTLINE, WIDGET_OUTLINE);
        const float button_width = styled_button_size(preset.label, look).x;
        right -= button_width;
        ImGui::SetCursorScreenPos(ImVec2(right, top_left.y + (row_height - button_height) * 0.5f));
        if (styled_button(preset.label, look)) choose_visibility_preset(app, preset.flags);
        right -= spacing;
    }
    ImGui::SetCursorScreenPos(ImVec2(top_left.x, top_left.y + row_height));
    ImGui::Dummy(ImVec2(width, 0.0f));
}

// One card of check boxes; each change is saved.
void visibility_card(std::string_view group, MainApp& app, float width) {
    framed_box(SECTION_CARD, width, [&](float) {
        text_line(GROUP_HEADING, group);
        const ScopedFont font(12.5f);
        for (const VisibilityBox& box : VISIBILITY_BOXES) {
            // The cards share one table and each picks its own rows, in table order.
            if (box.group != group) continue;
            const std::string label(box.label);
            // The check box edits a copy; the state changes through show_control_group, which is
            // told the flag by its member pointer.
            bool shown = app.interface_settings.visible.*box.flag;
            if (ImGui::Checkbox(label.c_str(), &shown)) show_control_group(app, box.flag, shown);
        }
    });
}

// Two equal columns of two cards each.
void visibility_columns(MainApp& app, float width) {
    const float spacing = 8.0f;
    const float column_width = (width - spacing) * 0.5f;
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    // These names must match the groups in VISIBILITY_BOXES exactly: a box whose group is not
    // listed here would not be drawn.
    const std::string_view columns[2][2] = {{"VIDEO CONTROLS", "AUDIO CONTROLS"},
                                            {"COLOR & VISUALS", "ADVANCED & TOOLS"}};
    float bottom = top_left.y;
    for (int column = 0; column < 2; ++column) {
        // For a width of 608 each column is 300 wide and the second starts at 308. Both start at
        // the same height, whatever the first one took.
        ImGui::SetCursorScreenPos(ImVec2(top_left.x + column * (column_width + spacing), top_left.y));
        ImGui::BeginGroup();
        visibility_card(columns[column][0], app, column_width);
        vertical_gap(8.0f);
        visibility_card(columns[column][1], app, column_width);
        ImGui::EndGroup();
        // Keeps the lower end of the two columns, so what follows clears the longer one.
        bottom = std::max(bottom, ImGui::GetItemRectMax().y);
    }
    ImGui::SetCursorScreenPos(ImVec2(top_left.x, bottom));
    ImGui::Dummy(ImVec2(width, 0.0f));
}

void settings_contents(MainApp& app, float height, ViewRequests& requests) {
    // The scroll area is 68 points shorter than the window but at least 240: a window of 700 gives
    // 632, one of 300 gives 240.
    ImGui::BeginChild("vt_options_scroll", ImVec2(0.0f, std::max(height - 68.0f, 240.0f)));
    // Measured inside the child, so the cards get the width that is left beside a scroll bar.
    const float width = ImGui::GetContentRegionAvail().x;
    InterfaceSettings& settings = app.interface_settings;

    framed_box(SECTION_CARD, width, [&](float inner) { interface_size_card(settings, inner); });
    vertical_gap(CARD_GAP);
    framed_box(SECTION_CARD, width, [&](float inner) { export_mode_card(settings, inner); });
    vertical_gap(CARD_GAP);
    framed_box(SECTION_CARD, width, [&](float inner) {
        // Written only when a link was clicked, so a page requested earlier in the frame is kept.
        // The updates request below is assigned every time the contents are drawn.
        if (auto page = draw_privacy_section(app.consent.privacy, inner)) requests.web_page = std::move(page);
    });
    vertical_gap(CARD_GAP);
    framed_box(SECTION_CARD, width,
               [&](float inner) { requests.settings_action = draw_updates_section(app.updates, inner); });
    vertical_gap(14.0f);
    visibility_presets_row(app, width);
    vertical_gap(8.0f);
    visibility_columns(app, width);
    ImGui::EndChild();
}

}  // namespace

std::string_view export_mode_label(ExportMode mode) {
    switch (mode) {
        case ExportMode::Together: return "Together (Normal)";
        case ExportMode::Separated: return "Separated (Video & Audio File)";
        case ExportMode::Both: return "Both (Video + Audio File)";
        case ExportMode::AudioOnly: return "Only Audio (MP3)";
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn when a new mode lacks a label.
    return "";
}

void draw_settings_window(MainApp& app, ViewRequests& requests) {
    if (!app.view.settings_open) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 size = settings_window_size(viewport->Size);
    // The pivot puts the middle of the window's left edge at this point, so the window is centred
    // whatever its height: in a viewport 800 high, a window of 600 runs from 100 to 700.
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + 24.0f, viewport->Pos.y + viewport->Size.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.0f, 0.5f));
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, WINDOW_FILL);
    ImGui::PushStyleColor(ImGuiCol_Border, HAIRLINE);
    ImGui::PushStyleColor(ImGuiCol_TitleBg, WINDOW_FILL);
    ImGui::PushStyleColor(ImGuiCol_TitleBgActive, WINDOW_FILL);
    ImGui::PushStyleColor(ImGuiCol_Text, TEXT_PRIMARY);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 20.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(WINDOW_MARGIN, WINDOW_MARGIN));
    // ImGui takes the window's identity from the part after "###", so the title can change freely.
    // The close button clears settings_open, and the next frame returns at the top.
    const bool shown = ImGui::Begin("Settings & Interface Options###vt_settings_modal", &app.view.settings_open,
                                    ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    // The styles are needed only by Begin and are removed before the contents, so padding and
    // rounding do not carry over into the cards. The counts must match the pushes above.
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(5);
    if (shown) settings_contents(app, size.y, requests);
    // End is due after every Begin, even when Begin returned false and the contents were skipped.
    ImGui::End();
}

}  // namespace vantrel
