// The bottom of the settings column: the planner note and the first
// validation message, then "Compress Now" (or what stands in its place) and
// "Cancel".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_validation.h"
#include "ui/look/styled_text.h"

namespace vantrel {

struct MainApp;

// The compress button for the current state.
struct CompressButtonState {
    std::string_view label;
    float width = 0.0f;
    bool enabled = false;
    bool with_cancel = false;  // "Cancel" follows it in the row
};

// No file: "Select a Video to Compress" over the whole row; a job running:
// "Compressing..." over the whole row; otherwise "Compress Now", the row
// less 74 (at least 160), beside "Cancel". Enabled only with a file, no job,
// no result shown and no validation error.
CompressButtonState compress_button_state(bool has_media, bool compressing, bool has_result, bool has_errors,
                                          float row_width);

struct MessageLine {
    std::string text;
    TextStyle style;
};

// The first error in red, else the first warning in amber, each after "⚠ ".
std::optional<MessageLine> validation_message_line(const ValidationState& validation);

// Draws the note, the message line and the button row at the cursor.
void draw_compress_actions(MainApp& app);

}  // namespace vantrel
