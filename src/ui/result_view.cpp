/*
 * Draws the column shown after a job: headline, size row, lines about the companion audio file
 * where they apply, the output's picture and two buttons. draw_result_view calls the parts from
 * top to bottom, and each moves the ImGui cursor on for the next. It reads app.job.result without
 * a check, so it may be called only while a result is present. A click on the picture toggles
 * playback; of the two buttons, one resets the app and the other hands the output path back to the
 * caller.
 */
#include "ui/result_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app_state/main_app.h"
#include "app_state/preview_sync.h"
#include "app_state/reset_to_start.h"
#include "ui/look/styled_button.h"
#include "ui/look/styled_text.h"
#include "ui/look/theme.h"
#include "ui/picture_frame.h"
#include "ui/preview_area.h"
#include "ui/result_figures.h"
#include "utf8_text.h"

namespace vantrel {

namespace {

constexpr float ROW_ITEM_SPACING = 8.0f;
constexpr ImU32 BADGE_FILL = IM_COL32(52, 211, 153, 45);
const ImVec2 BADGE_MARGIN(8.0f, 2.0f);

// Snaps to steps of 1/32: 10.02 becomes 10.03125.
float rounded_to_32nd(float points) { return std::round(points * 32.0f) / 32.0f; }

void indent_by(float points) {
    if (points > 0.0f) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + points);
}

// The input size struck through, an arrow, the output size and the badge,
// each centred on the row's middle line.
void draw_size_row(const JobResult& result) {
    const TextStyle input_style{.size = 14.0f, .colour = TEXT_SECONDARY};
    const TextStyle arrow_style{.size = 14.0f, .colour = TEXT_SECONDARY};
    const TextStyle output_style{.size = 14.5f, .colour = IM_COL32_WHITE, .weight = FontWeight::Bold};
    const TextStyle badge_style{.size = 12.0f, .colour = GREEN, .weight = FontWeight::Bold};
    const std::string input_text = format_file_size(result.input_size_bytes);
    const std::string output_text = format_file_size(result.output_size_bytes);
    const std::string badge_text = saving_badge_text(result);

    // Everything is measured before anything is drawn, because the middle line depends on the
    // tallest item of the row.
    const ImVec2 input_size = text_size(input_style, input_text);
    const ImVec2 arrow_size = text_size(arrow_style, "\u2192");
    const ImVec2 output_size = text_size(output_style, output_text);
    const ImVec2 badge_text_size = text_size(badge_style, badge_text);
    // A badge text of 60 by 12 gives a badge of 76 by 16.
    const ImVec2 badge_size(badge_text_size.x + 2.0f * BADGE_MARGIN.x, badge_text_size.y + 2.0f * BADGE_MARGIN.y);
    const float row_height = std::max({input_size.y, arrow_size.y, output_size.y, badge_size.y});

    // Centres a nominal row of 300 points, not the measured one: with 500 available the indent is
    // 100, and below 300 the row starts at the left edge.
    indent_by(rounded_to_32nd(std::max(ImGui::GetContentRegionAvail().x - 300.0f, 0.0f) * 0.5f));
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float middle = start.y + row_height * 0.5f;
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    // `x` is the left edge of the next item. Each item is drawn around x plus half its width, then
    // x moves past it and the spacing, so a new item must do the same to keep the rest from
    // overlapping.
    float x = start.x;

    draw_text_centred(draw_list, input_style, ImVec2(x + input_size.x * 0.5f, middle), input_text);
    draw_list->AddLine(ImVec2(x, middle), ImVec2(x + input_size.x, middle), input_style.colour, 1.0f);
    x += input_size.x + ROW_ITEM_SPACING;
    draw_text_centred(draw_list, arrow_style, ImVec2(x + arrow_size.x * 0.5f, middle), "\u2192");
    x += arrow_size.x + ROW_ITEM_SPACING;
    draw_text_centred(draw_list, output_style, ImVec2(x + output_size.x * 0.5f, middle), output_text);
    x += output_size.x + ROW_ITEM_SPACING;
    const ImVec2 badge_min(x, middle - badge_size.y * 0.5f);
    draw_list->AddRectFilled(badge_min, ImVec2(x + badge_size.x, badge_min.y + badge_size.y), BADGE_FILL, 12.0f);
    draw_text_centred(draw_list, badge_style, ImVec2(x + badge_size.x * 0.5f, middle), badge_text);
    x += badge_size.x;

    // The row was painted straight into the draw list, which leaves the cursor where it was. This
    // claims the row's real width and height so that the next line starts below it.
    ImGui::Dummy(ImVec2(x - start.x, row_height));
}

void draw_output_preview(MainApp& app) {
    const ImVec2 available = ImGui::GetContentRegionAvail();
    // Leaves 108 points below the picture, within limits: 400 available gives 292, 240 gives the
    // least height of 180 and 700 gives the greatest of 420.
    const float height = std::clamp(available.y - 108.0f, 180.0f, 420.0f);
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(available.x, height));
    // Built from the position saved before the Dummy, which has already moved the cursor below the
    // box.
    const ImRect box(top_left, ImVec2(top_left.x + available.x, top_left.y + height));
    const PlaybackStatus& playback = app.preview.playback;
    const ImRect picture = fit_picture(box, output_picture_aspect(playback.width, playback.height));
    if (draw_picture_frame(app, "vt_result_picture", picture, 14.0f)) toggle_playback(app);
}

// The output file to show in its folder when "📂 Show File" was clicked.
std::optional<std::filesystem::path> draw_result_buttons(MainApp& app) {
    // Treats the two buttons as 350 wide: with 650 available they start 150 from the left.
    indent_by(std::max(ImGui::GetContentRegionAvail().x - 350.0f, 0.0f) * 0.5f);
    const ButtonLook show_look{
        .fill = INACTIVE_FILL,
        .stroke = HAIRLINE,
        .rounding = 24.0f,
        .text = {.size = 13.5f, .colour = TEXT_PRIMARY},
        .min_size = ImVec2(135.0f, 42.0f),
    };
    std::optional<std::filesystem::path> show_file;
    // The path is copied out before the second button is handled, as reset_to_start clears the
    // result it comes from.
    if (styled_button("\U0001F4C2 Show File", show_look)) show_file = app.job.result->output_path;

    ImGui::SameLine(0.0f, 10.0f);
    const ButtonLook another_look{
        .fill = ACCENT_VIOLET,
        .rounding = 24.0f,
        .text = {.size = 13.5f, .colour = IM_COL32_WHITE, .weight = FontWeight::Bold},
        .min_size = ImVec2(175.0f, 42.0f),
    };
    if (styled_button("Compress Another", another_look)) reset_to_start(app);
    return show_file;
}

}  // namespace

std::optional<std::filesystem::path> draw_result_view(MainApp& app) {
    // Refers into app.job.result, which a click on "Compress Another" clears. The buttons must
    // therefore stay the last step, and `result` must not be read after them.
    const JobResult& result = *app.job.result;
    vertical_gap(8.0f);
    centred_text_line({.size = 24.0f, .colour = GREEN, .weight = FontWeight::Bold},
                      "\u2713 Successfully Compressed!");
    vertical_gap(6.0f);
    draw_size_row(result);
    if (result.companion_audio_path) {
        vertical_gap(4.0f);
        centred_text_line({.size = 11.5f, .colour = SKY_BLUE},
                          fmt::format("+ Companion audio saved: {}", path_to_utf8(result.companion_audio_path->filename())));
    }
    if (const auto warning = companion_warning_text(result)) {
        vertical_gap(4.0f);
        const TextStyle style{.size = 11.5f, .colour = RED};
        const float width = ImGui::GetContentRegionAvail().x;
        // A warning that fits is centred on one line; a longer one is wrapped to the full width,
        // since its reason can have any length.
        if (text_size(style, *warning).x <= width)
            centred_text_line(style, *warning);
        else
            wrapped_text(style, *warning, width);
    }
    vertical_gap(12.0f);
    draw_output_preview(app);
    vertical_gap(14.0f);
    return draw_result_buttons(app);
}

}  // namespace vantrel
