/*
 * Draws one frame of the main window and returns what the user asked of the shell in it.
 * draw_main_window() opens a borderless window over the whole viewport and passes an empty
 * ViewRequests down through draw_layout(), which stacks the grid, the header and the banners and
 * gives the height left over to the two columns. The work column picks a single view from the
 * state in MainApp and stores a click on the drop zone or on the result view in the requests.
 * Other clicks handled here change MainApp directly, so the views drawn later in the same frame
 * already see them.
 */
#include "ui/main_window.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app_state/main_app.h"
#include "ui/column_layout.h"
#include "ui/drop_zone.h"
#include "ui/look/red_banner.h"
#include "ui/look/styled_button.h"
#include "ui/look/styled_text.h"
#include "ui/look/theme.h"
#include "ui/preview_view.h"
#include "ui/progress_view.h"
#include "ui/result_view.h"
#include "ui/settings_column.h"

namespace vantrel {

namespace {

constexpr float GRID_SPACING = 40.0f;
constexpr float LOGO_SIZE = 38.0f;
// Pushed as the work card's window padding: 24 points left and right, 20 above and below.
const ImVec2 WORK_CARD_MARGIN(24.0f, 20.0f);

// Faint lines every 40 points over the whole window, aligned to multiples of
// 40 so that they stay put when the window is resized.
void draw_background_grid() {
    const ImVec2 min = ImGui::GetWindowPos();
    const ImVec2 max(min.x + ImGui::GetWindowWidth(), min.y + ImGui::GetWindowHeight());
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    // With false the rectangle replaces the current clip instead of being cut by it, so the lines
    // also run through the window's padding.
    draw_list->PushClipRect(min, max, false);
    // Starts at the last multiple at or before the left edge: for min.x = 50 the first line is at
    // 40, outside the clip, and the first one seen is at 80.
    for (float x = std::floor(min.x / GRID_SPACING) * GRID_SPACING; x <= max.x; x += GRID_SPACING)
        draw_list->AddLine(ImVec2(x, min.y), ImVec2(x, max.y), white(6), 1.0f);
    for (float y = std::floor(min.y / GRID_SPACING) * GRID_SPACING; y <= max.y; y += GRID_SPACING)
        draw_list->AddLine(ImVec2(min.x, y), ImVec2(max.x, y), white(6), 1.0f);
    draw_list->PopClipRect();
}

// At the right end of the header: a newer version's badge, which opens the
// settings window with the update controls.
void draw_update_badge(MainApp& app, float row_right, float row_top, float row_height) {
    if (!app.updates.update_available) return;
    const ButtonLook look{
        .fill = BLUE,
        .rounding = 10.0f,
        .text = {.size = 11.5f, .colour = IM_COL32_WHITE},
    };
    // The toolkit takes the id from the part after ### alone, so the button keeps its identity
    // when the version in the label changes.
    const std::string label = fmt::format("\u2B06 Update v{}###vt_update_badge", app.updates.update_available->version);
    const ImVec2 size = styled_button_size(label, look);
    // The measured width is taken off the right end, so a longer version number grows to the left.
    ImGui::SetCursorScreenPos(ImVec2(row_right - size.x, row_top + (row_height - size.y) * 0.5f));
    if (styled_button(label, look)) app.view.settings_open = true;
}

// The logo (when there is one), the name and the update badge.
void draw_header(MainApp& app) {
    const TextStyle name{.size = 24.0f, .colour = TEXT_PRIMARY};
    const ImVec2 name_size = text_size(name, "Vantrel");
    // The taller of logo and name sets the row, and both are centred in it; without a logo the
    // name alone counts.
    const float row_height = std::max(app.logo_texture ? LOGO_SIZE : 0.0f, name_size.y);
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const float row_right = top_left.x + ImGui::GetContentRegionAvail().x;
    float x = top_left.x;
    if (const auto& logo = app.logo_texture) {
        // The longer side becomes 38 points and the other follows: a 512 x 256 logo is drawn 38 x
        // 19.
        const float scale = LOGO_SIZE / static_cast<float>(std::max(logo->width, logo->height));
        const ImVec2 logo_size(logo->width * scale, logo->height * scale);
        const ImVec2 logo_min(x, top_left.y + (row_height - logo_size.y) * 0.5f);
        ImGui::GetWindowDrawList()->AddImageRounded(reinterpret_cast<ImTextureID>(logo->id), logo_min,
                                                    ImVec2(logo_min.x + logo_size.x, logo_min.y + logo_size.y),
                                                    ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f), IM_COL32_WHITE, 10.0f);
        x += logo_size.x + 4.0f;
    }
    ImGui::SetCursorScreenPos(ImVec2(x, top_left.y + (row_height - name_size.y) * 0.5f));
    text_line(name, "Vantrel");
    draw_update_badge(app, row_right, top_left.y, row_height);
    // The name and the badge leave the cursor at different places, so it is put back at the left
    // edge under the row before the gap.
    ImGui::SetCursorScreenPos(ImVec2(top_left.x, top_left.y + row_height));
    vertical_gap(16.0f);
}

// Shows up to two banners, the preview warning above the job's error. Only the error can be
// dismissed here; the warning shows for as long as the preview state holds one.
void draw_banners(MainApp& app) {
    const float width = ImGui::GetContentRegionAvail().x;
    if (app.preview.preview_warning) {
        red_banner(fmt::format("Preview engine warning: {}", *app.preview.preview_warning), width);
        vertical_gap(8.0f);
    }
    if (app.job.error_message) {
        const ButtonLook dismiss_look{
            .fill = INACTIVE_FILL,
            .stroke = HAIRLINE,
            .rounding = 7.0f,
            .text = {.size = 12.0f, .colour = TEXT_PRIMARY},
        };
        const float spacing = 8.0f;
        const float dismiss_width = styled_button_size("\u2715", dismiss_look).x;
        // The banner leaves room for the dismiss button and the spacing beside it, and keeps at
        // least 1 point in a very narrow window.
        red_banner(*app.job.error_message, std::max(width - dismiss_width - spacing, 1.0f));
        ImGui::SameLine(0.0f, spacing);
        // Clears the message only after the banner has drawn it in this frame; from the next frame
        // on, the columns get the room back.
        if (styled_button("\u2715##vt_dismiss_error", dismiss_look)) app.job.error_message.reset();
        vertical_gap(8.0f);
    }
}

// Draws the card and exactly one view in it. `requests` is written only by the view that is shown.
void draw_work_column(MainApp& app, ImVec2 size, ViewRequests& requests) {
    ImGui::PushStyleColor(ImGuiCol_ChildBg, CARD_FILL);
    ImGui::PushStyleColor(ImGuiCol_Border, HAIRLINE);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 24.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, WORK_CARD_MARGIN);
    ImGui::BeginChild("vt_work_column", size, true,
                      ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoScrollbar |
                          ImGuiWindowFlags_NoScrollWithMouse);
    // BeginChild() has taken these styles by now. Popping them before the content keeps child
    // windows opened by the views from inheriting the card's padding, corners and colours.
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
    // The order decides: a running job hides an older result, and a result hides the loaded input.
    // The preview comes last because it dereferences the input's media, which the branch before it
    // has ruled out being empty.
    if (app.job.compressing)
        draw_progress_view(app);
    else if (app.job.result)
        requests.show_file = draw_result_view(app);
    else if (!app.input.media)
        requests.browse_files = draw_drop_zone(app.view.files_dragged_over);
    else
        draw_preview_view(app);
    ImGui::EndChild();
}

// Inside the central frame: the grid, the header, the banners and the columns.
void draw_layout(MainApp& app, ViewRequests& requests) {
    // With no automatic spacing, gaps come from vertical_gap() and the explicit SameLine()
    // distances. This also holds inside both columns, until the pop at the end.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
    // Drawn first so that everything else lies over it.
    draw_background_grid();
    draw_header(app);
    draw_banners(app);

    // Measured after the header and the banners, so a banner shortens both columns instead of
    // pushing them out of the window.
    const ImVec2 available = ImGui::GetContentRegionAvail();
    const ColumnSplit split = column_split(available.x, available.y);
    draw_work_column(app, ImVec2(split.work_width, split.height), requests);
    ImGui::SameLine(0.0f, COLUMN_SPACING);
    draw_settings_column(app, ImVec2(split.settings_width, split.height));
    ImGui::PopStyleVar();
}

}  // namespace

ViewRequests draw_main_window(MainApp& app) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, PAGE_BACKGROUND);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(24.0f, 24.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    // As the window fills the viewport, NoBringToFrontOnFocus matters: without it a click on the
    // page would raise it over other windows.
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("vt_central", nullptr, flags);
    // The three variables and the colour were meant for Begin() alone; left pushed, they would
    // reach windows opened inside this one.
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
    ViewRequests requests;
    draw_layout(app, requests);
    ImGui::End();
    return requests;
}

}  // namespace vantrel
