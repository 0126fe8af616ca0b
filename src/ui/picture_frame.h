// A picture of the preview player in a rectangle of the work column: black
// behind it, the player's current frame, and a hairline around it.
#pragma once

#include <imgui_internal.h>

namespace vantrel {

struct MainApp;

// Draws the frame of `picture` (the black backing grown by 1 point with
// corners of `backing_rounding`) and the video when a player exists; true in
// the frame the picture is clicked. `id` tells pictures apart. The picture
// must lie in room already laid out; the cursor stays where it is, and the
// picture's button stays the last item for callers that follow the pointer
// on it. Controls drawn over the picture afterwards take the pointer first.
bool draw_picture_frame(MainApp& app, const char* id, const ImRect& picture, float backing_rounding);

}  // namespace vantrel
