// The look of the buttons that act on a whole compression: the main action
// ("Compress Now" and what stands in its place) and the one beside it.
#pragma once

#include <imgui.h>

#include "ui/look/styled_button.h"

namespace vantrel {

// The accent with white bold text at 14.5 while it can be pressed, else the
// inactive fill with grey text; corners of 14.
ButtonLook main_action_look(bool enabled, ImVec2 min_size);

// The inactive fill with a hairline and grey text at 12; corners of 14.
ButtonLook side_action_look(ImVec2 min_size);

}  // namespace vantrel
