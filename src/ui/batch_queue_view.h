// The batch queue under the preview while two or more files are queued: its
// header with "▶ Compress All" and "Clear", and every file with the state the
// last run gave it.
#pragma once

#include <imgui.h>

#include "app_state/main_app.h"

namespace vantrel {

// "○" grey, "⟳" sky blue, "✓" green, "✕" red.
ImU32 batch_state_colour(BatchState state);

// Draws the card at the cursor over the available width; its buttons act at once.
void draw_batch_queue(MainApp& app);

}  // namespace vantrel
