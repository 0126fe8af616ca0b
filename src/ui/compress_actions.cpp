/*
 * Works out what the bottom of the settings column shows and draws it, turning button presses into
 * calls on the application state. The label, width and enabled flag and the message line come from
 * two functions that take plain values and draw nothing; draw_compress_actions feeds them from
 * `MainApp` and lays out the result from top to bottom.
 */
#include "ui/compress_actions.h"

#include <fmt/format.h>

#include <algorithm>

#include "app_state/compression.h"
#include "app_state/main_app.h"
#include "app_state/reset_to_start.h"
#include "ui/look/action_buttons.h"
#include "ui/look/styled_button.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

constexpr float BUTTON_HEIGHT = 42.0f;
constexpr float CANCEL_WIDTH = 66.0f;

}  // namespace

CompressButtonState compress_button_state(bool has_media, bool compressing, bool has_result, bool has_errors,
                                          float row_width) {
    const bool enabled = has_media && !compressing && !has_result && !has_errors;
    // Tested before `compressing`, so without a file this label wins even if a job is running.
    if (!has_media) return {"Select a Video to Compress", row_width, enabled, false};
    if (compressing) return {"Compressing...", row_width, enabled, false};
    // For a row of 300 this gives 226, which leaves 8 points between the button and the 66-point
    // "Cancel".
    return {"Compress Now", std::max(row_width - 74.0f, 160.0f), enabled, true};
}

std::optional<MessageLine> validation_message_line(const ValidationState& validation) {
    // Errors hide warnings, and `front()` is reached only on a list that is not empty.
    if (!validation.validation_errors.empty())
        return MessageLine{fmt::format("\u26A0 {}", validation.validation_errors.front()),
                           {.size = 11.0f, .colour = RED}};
    if (!validation.validation_warnings.empty())
        return MessageLine{fmt::format("\u26A0 {}", validation.validation_warnings.front()),
                           {.size = 10.5f, .colour = AMBER}};
    return std::nullopt;
}

void draw_compress_actions(MainApp& app) {
    const ValidationState& validation = app.view.validation;
    const float row_width = ImGui::GetContentRegionAvail().x;
    if (validation.planner_note) {
        vertical_gap(4.0f);
        wrapped_text({.size = 11.0f, .colour = SKY_BLUE}, *validation.planner_note, row_width);
    }
    if (const auto line = validation_message_line(validation)) {
        vertical_gap(4.0f);
        wrapped_text(line->style, line->text, row_width);
    }
    vertical_gap(8.0f);

    const CompressButtonState button =
        compress_button_state(app.input.media.has_value(), app.job.compressing, app.job.result.has_value(),
                              !validation.validation_errors.empty(), row_width);
    const ButtonLook compress_look = main_action_look(button.enabled, ImVec2(button.width, BUTTON_HEIGHT));
    // In ImGui the part after "###" alone makes the ID, so the button stays the same widget while
    // its label changes.
    if (styled_button(fmt::format("{}###vt_compress", button.label), compress_look, button.enabled))
        start_compression(app);
    // `button` was computed before the press was handled, so "Cancel" is still drawn in the frame
    // that starts a job.
    if (!button.with_cancel) return;

    ImGui::SameLine(0.0f, row_width - button.width - CANCEL_WIDTH);
    if (styled_button("Cancel##vt_reset", side_action_look(ImVec2(CANCEL_WIDTH, BUTTON_HEIGHT)))) reset_to_start(app);
}

}  // namespace vantrel
