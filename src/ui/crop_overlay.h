// The crop editor over the preview picture: the rectangle being edited with
// its thirds, corner handles and size, the frame outside it darkened, and the
// pointer dragging a corner or the whole rectangle.
#pragma once

#include <imgui_internal.h>

namespace vantrel {

struct MainApp;

// Takes the pointer on the picture: call right after the picture's frame was
// drawn, while its button is the last item. A press starts a drag on a corner
// or inside the rectangle, moving the pointer drags, releasing it ends.
void handle_crop_overlay_input(MainApp& app, const ImRect& picture);

// Draws the overlay over `picture`.
void draw_crop_overlay(const MainApp& app, const ImRect& picture);

}  // namespace vantrel
