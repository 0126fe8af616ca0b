// The right-hand card of the main window: its header with "⚙ Settings", the
// scrolling list of setting sections, and the action area at the bottom with
// the messages and the compress button.
#pragma once

#include <imgui.h>

namespace vantrel {

struct MainApp;

// Draws the column as a card of `size` at the cursor.
void draw_settings_column(MainApp& app, ImVec2 size);

}  // namespace vantrel
