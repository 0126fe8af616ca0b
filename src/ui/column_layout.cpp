/*
 * Computes column and window sizes from the space available, holding each to fixed limits so that
 * very small or large windows still get workable values.
 */
#include "ui/column_layout.h"

#include <algorithm>

namespace vantrel {

namespace {

// Follows the width between about 682 and 864: 800 gives 352.
float settings_column_width(float available_width) { return std::clamp(0.44f * available_width, 300.0f, 380.0f); }

}  // namespace

ColumnSplit column_split(float available_width, float available_height) {
    const float settings_width = settings_column_width(available_width);
    // The minimums win over the fit: at 500 wide, the columns take 300 and 260 and overflow.
    return {
        .work_width = std::max(available_width - settings_width - COLUMN_SPACING, 260.0f),
        .settings_width = settings_width,
        .height = std::max(available_height, MINIMUM_COLUMN_HEIGHT),
    };
}

float action_area_reserved_height(bool has_errors, bool has_warnings) {
    if (has_errors) return 250.0f;
    if (has_warnings) return 240.0f;
    return 206.0f;
}

float settings_scroll_height(float column_height, float reserved_height) {
    return std::max(column_height - 56.0f - reserved_height, 120.0f);
}

ImVec2 settings_window_size(ImVec2 screen) {
    // A screen 1000 wide leaves 1000 - 380 - 56 = 564.
    return ImVec2(std::clamp(screen.x - settings_column_width(screen.x) - 56.0f, 340.0f, 600.0f),
                  std::clamp(screen.y - 64.0f, 360.0f, 620.0f));
}

}  // namespace vantrel
