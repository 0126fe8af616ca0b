/*
 * Draws the queue card: draw_header puts the title and both buttons on one line, then draw_items
 * lets the file names flow beneath it. Both work in absolute screen positions between a left and a
 * right edge that draw_batch_queue computes before the box opens, and both leave the cursor below
 * what they drew.
 */
#include "ui/batch_queue_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "app_state/compression.h"
#include "app_state/main_app.h"
#include "ui/look/framed_box.h"
#include "ui/look/styled_button.h"
#include "ui/look/styled_text.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

constexpr float ITEM_SPACING = 14.0f;
constexpr float LINE_SPACING = 3.0f;

const BoxLook CARD{
    .fill = SECTION_CARD_FILL,
    .stroke = HAIRLINE,
    .rounding = 12.0f,
    .margin = ImVec2(12.0f, 8.0f),
};

// The title, and at the right end "▶ Compress All" then "Clear".
void draw_header(MainApp& app, float left, float right) {
    const TextStyle title{.size = 12.0f, .colour = TEXT_PRIMARY, .weight = FontWeight::Bold};
    const ButtonLook compress_all_look{
        .fill = ACCENT_VIOLET,
        .rounding = 7.0f,
        .text = {.size = 11.5f, .colour = IM_COL32_WHITE, .weight = FontWeight::Bold},
    };
    const ButtonLook clear_look{
        .fill = INACTIVE_FILL,
        .stroke = HAIRLINE,
        .rounding = 7.0f,
        .text = {.size = 11.0f, .colour = TEXT_SECONDARY},
    };
    const std::string text = fmt::format("\U0001F4DA Batch Queue ({} files)", app.job.queue.size());
    const ImVec2 title_size = text_size(title, text);
    const ImVec2 compress_size = styled_button_size("\u25B6 Compress All", compress_all_look);
    const ImVec2 clear_size = styled_button_size("Clear", clear_look);
    // The tallest piece sets the row height and each piece is centred in it: in a row of 24, a
    // title 14 high starts 5 lower.
    const float height = std::max({title_size.y, compress_size.y, clear_size.y});
    const float top = ImGui::GetCursorScreenPos().y;

    ImGui::SetCursorScreenPos(ImVec2(left, top + (height - title_size.y) * 0.5f));
    text_line(title, text);
    // Laid out from the right edge leftwards: with right at 400, "Clear" 40 wide and "Compress
    // All" 90 wide, they start at 360 and 264.
    const float clear_x = right - clear_size.x;
    const float compress_x = clear_x - 6.0f - compress_size.x;
    ImGui::SetCursorScreenPos(ImVec2(compress_x, top + (height - compress_size.y) * 0.5f));
    // Pressed while a job runs it does nothing.
    if (styled_button("\u25B6 Compress All", compress_all_look) && !app.job.compressing) start_batch(app);
    ImGui::SetCursorScreenPos(ImVec2(clear_x, top + (height - clear_size.y) * 0.5f));
    // draw_items runs later and reads the queue as this press left it, while the title keeps the
    // count taken before.
    if (styled_button("Clear##vt_clear_queue", clear_look)) clear_queue(app);
    ImGui::SetCursorScreenPos(ImVec2(left, top + height));
    // Moving the cursor alone doesn't extend the content in ImGui; the empty item makes the full
    // row height count.
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

// "icon name" per file in its state's colour, flowing onto further lines.
void draw_items(const std::vector<BatchItem>& queue, float left, float right) {
    float x = left;
    float y = ImGui::GetCursorScreenPos().y;
    float line_height = 0.0f;
    for (const BatchItem& item : queue) {
        const TextStyle style{.size = 11.0f, .colour = batch_state_colour(item.status.state)};
        const std::string text = fmt::format("{} {}", batch_state_glyph(item.status.state), item.name);
        const ImVec2 size = text_size(style, text);
        // With right at 200, an item 60 wide at x 150 would end at 210 and wraps. The x > left
        // test keeps a name wider than the whole row from leaving an empty line; it runs past the
        // edge instead.
        if (x > left && x + size.x > right) {
            x = left;
            y += line_height + LINE_SPACING;
        }
        ImGui::SetCursorScreenPos(ImVec2(x, y));
        text_line(style, text);
        x += size.x + ITEM_SPACING;
        // Not reset on a wrap: the tallest item so far sets the step for the lines after it.
        line_height = std::max(line_height, size.y);
    }
    ImGui::SetCursorScreenPos(ImVec2(left, y + line_height));
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

}  // namespace

ImU32 batch_state_colour(BatchState state) {
    switch (state) {
        case BatchState::Pending: return TEXT_SECONDARY;
        case BatchState::Processing: return SKY_BLUE;
        case BatchState::Done: return GREEN;
        case BatchState::Failed: return RED;
    }
    // Reached only by a value that is none of the four; without a default label the compiler can
    // warn about a state added later.
    return TEXT_SECONDARY;
}

void draw_batch_queue(MainApp& app) {
    const float width = ImGui::GetContentRegionAvail().x;
    // Taken before framed_box moves the cursor: at x 100 with a width of 400, the edges are 112
    // and 488.
    const float left = ImGui::GetCursorScreenPos().x + CARD.margin.x;
    const float right = ImGui::GetCursorScreenPos().x + width - CARD.margin.x;
    framed_box(CARD, width, [&](float) {
        draw_header(app, left, right);
        vertical_gap(6.0f);
        draw_items(app.job.queue, left, right);
    });
}

}  // namespace vantrel
