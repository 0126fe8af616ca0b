/*
 * Draws the updates card from an UpdateState that it only reads, and returns what the user clicked
 * as a SettingsAction for the caller to carry out. The heading row carries at most one button,
 * chosen by the state. The release line, the progress bar and the status text follow below it,
 * each only when the state calls for it.
 */
#include "ui/updates_section.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "ui/look/styled_button.h"
#include "ui/look/styled_text.h"
#include "ui/look/theme.h"
#include "updater/app_version.h"

namespace vantrel {

namespace {

constexpr TextStyle HEADING{.size = 13.0f, .colour = TEXT_PRIMARY, .weight = FontWeight::Bold};

ButtonLook action_look(ImU32 fill) {
    return {.fill = fill,
            .rounding = 8.0f,
            .text = {.size = DEFAULT_FONT_SIZE, .colour = IM_COL32_WHITE, .weight = FontWeight::Bold}};
}

// The button at the right end of the heading row, by the update state.
SettingsAction draw_update_button(const UpdateState& updates, float row_right, float row_top, float row_height) {
    const auto place = [&](ImVec2 size) {
        ImGui::SetCursorScreenPos(ImVec2(row_right - size.x, row_top + (row_height - size.y) * 0.5f));
    };
    // The order of the tests matters: an installer wins even while update_available is still set.
    // Otherwise no known update offers the check, a known one the download, and a running download
    // leaves the row without a button.
    if (updates.update_installer) {
        const ButtonLook look = action_look(GREEN);
        place(styled_button_size("Restart & Install", look));
        if (styled_button("Restart & Install", look)) return InstallUpdate{*updates.update_installer};
    } else if (!updates.update_available) {
        // The font has to be set before measuring, so that CalcTextSize and the button agree.
        // ImGui's button adds its padding on both sides: a label of 110 by 14 with padding 4 by 3
        // takes 118 by 20.
        const ScopedFont font(DEFAULT_FONT_SIZE);
        const ImVec2 label = ImGui::CalcTextSize("Check for Updates");
        const ImVec2 padding = ImGui::GetStyle().FramePadding;
        place(ImVec2(label.x + 2.0f * padding.x, label.y + 2.0f * padding.y));
        if (ImGui::Button("Check for Updates")) return CheckForUpdates{};
    } else if (!updates.update_downloading) {
        const ButtonLook look = action_look(ACCENT_VIOLET);
        const std::string label = fmt::format("Download v{}", updates.update_available->version);
        place(styled_button_size(label, look));
        if (styled_button(label, look)) return DownloadUpdate{*updates.update_available};
    }
    // Reached when nothing was clicked or no button was shown.
    return std::monostate{};
}

}  // namespace

SettingsAction draw_updates_section(const UpdateState& updates, float width) {
    const std::string heading = fmt::format("\u2B06  App Updates (v{})", APP_VERSION);
    const ImVec2 heading_size = text_size(HEADING, heading);
    const ImVec2 row = ImGui::GetCursorScreenPos();
    // Room for the tallest of the buttons, so the row keeps its height.
    const float row_height =
        std::max(heading_size.y, styled_button_size("Restart & Install", action_look(GREEN)).y);

    ImGui::SetCursorScreenPos(ImVec2(row.x, row.y + (row_height - heading_size.y) * 0.5f));
    text_line(HEADING, heading);
    const SettingsAction action = draw_update_button(updates, row.x + width, row.y, row_height);
    // The button was placed by hand, so the cursor is set below the row whether or not one was
    // drawn.
    ImGui::SetCursorScreenPos(ImVec2(row.x, row.y + row_height));
    ImGui::Dummy(ImVec2(width, 0.0f));

    if (updates.update_available && updates.update_available->release_date) {
        vertical_gap(4.0f);
        text_line({.size = 11.0f, .colour = TEXT_SECONDARY},
                  fmt::format("Release v{} \u00B7 {}", updates.update_available->version,
                              *updates.update_available->release_date));
    }
    if (updates.update_downloading) {
        vertical_gap(6.0f);
        // ImGui fills progress bars with this colour; the push needs its matching pop, or later
        // widgets would inherit it.
        ImGui::PushStyleColor(ImGuiCol_PlotHistogram, ACCENT_VIOLET);
        ImGui::ProgressBar(std::clamp(updates.update_progress, 0.0f, 1.0f), ImVec2(width, 0.0f), "");
        ImGui::PopStyleColor();
    }
    if (updates.update_status) {
        vertical_gap(4.0f);
        wrapped_text({.size = 11.5f, .colour = SKY_BLUE}, *updates.update_status, width);
    }
    // Returned only now, so the rest of the card is still drawn in the frame of a click.
    return action;
}

}  // namespace vantrel
