// The figures of the main window's two columns: how the width is shared
// between the work column and the settings column, how tall the settings
// column's scroll area may be above its action area, and the size of the
// settings window beside that column.
#pragma once

#include <imgui.h>

namespace vantrel {

inline constexpr float COLUMN_SPACING = 20.0f;
inline constexpr float MINIMUM_COLUMN_HEIGHT = 420.0f;

struct ColumnSplit {
    float work_width = 0.0f;
    float settings_width = 0.0f;
    float height = 0.0f;  // both columns
};

// For the width and height left below the header and banners: the settings
// column takes 0.44 of the width within 300..380, the work column the rest
// after the spacing but at least 260; a narrow window overflows rather than
// shrinking them further. Both are at least 420 tall.
ColumnSplit column_split(float available_width, float available_height);

// The height the action area at the bottom of the settings column keeps
// free: more when a message line shows an error or a warning.
float action_area_reserved_height(bool has_errors, bool has_warnings);

// The scroll area's height limit: the column minus the header and the
// reserved action area, never below 120.
float settings_scroll_height(float column_height, float reserved_height);

// For a screen of `screen` points: with the settings column C = 0.44 × width
// clamped to 300..380, width − C − 56 clamped to 340..600 by height − 64
// clamped to 360..620.
ImVec2 settings_window_size(ImVec2 screen);

}  // namespace vantrel
