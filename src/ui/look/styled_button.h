// Buttons drawn with the colours, outline, corners and text the views give
// them, rather than the theme's.
#pragma once

#include <string_view>

#include <imgui.h>

#include "ui/look/styled_text.h"

namespace vantrel {

struct ButtonLook {
    ImU32 fill = 0;
    ImU32 stroke = 0;  // 0: no outline
    float rounding = 0.0f;
    TextStyle text;
    ImVec2 min_size{};  // the button grows to its text and padding when that is larger
    float text_padding = 12.0f;  // between each side and the text
};

// Widens a colour towards white, for the pointer's hover and press.
ImU32 lightened(ImU32 colour, float amount);

// The size styled_button() gives the button.
ImVec2 styled_button_size(std::string_view label, const ButtonLook& look);

// A button at the cursor; true in the frame it is clicked. A disabled button
// keeps the look it is given (no dimming) and never reports a click. The
// label may carry "##id" to tell equal labels apart.
bool styled_button(std::string_view label, const ButtonLook& look, bool enabled = true);

}  // namespace vantrel
