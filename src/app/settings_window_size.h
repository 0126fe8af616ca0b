// The size of the settings window: it sits beside the settings column and
// leaves a margin above and below.
#pragma once

#include <imgui.h>

namespace vantrel {

// For a screen of `screen` points: with the settings column C = 0.44 × width
// clamped to 300..380, width − C − 56 clamped to 340..600 by height − 64
// clamped to 360..620.
ImVec2 settings_window_size(ImVec2 screen);

}  // namespace vantrel
