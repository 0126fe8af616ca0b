// The row under the preview: the crop buttons on the left and, at the right
// end, the transform card with the mirror toggles, the quarter turn, the
// rotation reset and the angle box.
#pragma once

namespace vantrel {

struct MainApp;

// Whether the transform card has to go on a line of its own under the crop
// buttons, the row being `width` points wide.
bool crop_transform_row_wraps(const MainApp& app, float width);

// The height the second line takes when the row wraps.
float crop_transform_row_wrap_height();

// Draws the row at the cursor: the crop buttons while `cropTool` is visible,
// the transform card while `transformTools` is.
void draw_crop_transform_row(MainApp& app);

}  // namespace vantrel
