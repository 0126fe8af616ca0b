/*
 * Draws the running job's column from top to bottom, reading progress, status and encoder from the
 * app state in each frame. The only thing it changes is the job, through the cancel button at the
 * end.
 */
#include "ui/progress_view.h"

#include "app_state/compression.h"
#include "app_state/job_time_left.h"
#include "app_state/main_app.h"
#include "ui/look/styled_button.h"
#include "ui/look/styled_text.h"
#include "ui/look/theme.h"
#include "ui/progress_figures.h"

namespace vantrel {

namespace {

// The ring's outer edge is 75 points from the centre, the radius of 70 plus half the stroke, so
// the box leaves 9 points free on each side.
constexpr float RING_BOX = 168.0f;
constexpr float RING_STROKE = 10.0f;
constexpr ImU32 CANCEL_RED = rgb(0xB91C1C);

void draw_ring(float progress) {
    centre_next_item(RING_BOX);
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(RING_BOX, RING_BOX));
    const ImVec2 centre(top_left.x + RING_BOX * 0.5f, top_left.y + RING_BOX * 0.5f);

    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    // The faint full ring goes first, so the arc of the same radius and stroke covers it.
    draw_list->AddCircle(centre, PROGRESS_RING_RADIUS, white(18), 96, RING_STROKE);
    const auto arc = progress_arc(centre, progress);
    if (!arc.empty())
        draw_list->AddPolyline(arc.data(), static_cast<int>(arc.size()), ACCENT_VIOLET, ImDrawFlags_None, RING_STROKE);
    draw_text_centred(draw_list, {.size = 34.0f, .colour = TEXT_PRIMARY}, centre, progress_percent_text(progress));
}

}  // namespace

void draw_progress_view(MainApp& app) {
    vertical_gap(progress_top_gap(ImGui::GetContentRegionAvail().y));
    draw_ring(app.job.progress);

    // The time left sits in the gap under the ring, so nothing below moves
    // when it appears.
    const TextStyle time_left_style{.size = 11.5f, .colour = TEXT_SECONDARY};
    // Measured on a fixed character, so the height is the same whether or not there is a time to
    // show.
    const float time_left_height = text_size(time_left_style, "0").y;
    vertical_gap(4.0f);
    centred_text_line(time_left_style, time_left_text(app.job_time_left).value_or(""));
    vertical_gap(20.0f - 4.0f - time_left_height);
    centred_text_line({.size = 15.0f, .colour = TEXT_PRIMARY, .weight = FontWeight::Bold}, app.job.status_text);
    if (const auto batch_label = batch_file_label(app))
        centred_text_line({.size = 12.0f, .colour = AMBER}, *batch_label);

    vertical_gap(6.0f);
    centred_text_line({.size = 12.0f, .colour = SKY_BLUE},
                      encoder_line(app.settings.hardware_acceleration, app.tools.hw_encoders));

    vertical_gap(22.0f);
    const ButtonLook cancel_look{.fill = CANCEL_RED,
                                 .rounding = 12.0f,
                                 .text = {.colour = IM_COL32_WHITE},
                                 .min_size = ImVec2(170.0f, 42.0f)};
    // Centring needs the width before the button is drawn, so it is measured with the same label
    // and look.
    centre_next_item(styled_button_size("Cancel Compression", cancel_look).x);
    if (styled_button("Cancel Compression", cancel_look)) cancel_compression(app);
}

}  // namespace vantrel
