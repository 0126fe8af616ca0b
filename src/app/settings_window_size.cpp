/*
 * Derives the settings window's size from the screen size alone; on a very small screen the lower
 * limits win, even beyond the screen's edges.
 */
#include "app/settings_window_size.h"

#include <algorithm>

namespace vantrel {

ImVec2 settings_window_size(ImVec2 screen) {
    // A screen of 800 × 600 gives a column of 352 and a window of 392 × 536.
    const float settings_column = std::clamp(0.44f * screen.x, 300.0f, 380.0f);
    return ImVec2(std::clamp(screen.x - settings_column - 56.0f, 340.0f, 600.0f),
                  std::clamp(screen.y - 64.0f, 360.0f, 620.0f));
}

}  // namespace vantrel
