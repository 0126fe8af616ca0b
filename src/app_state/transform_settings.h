// The transform card's changes: mirroring, quarter turns, and any angle typed
// into the angle box. Each one is shown in the preview at once.
#pragma once

namespace vantrel {

struct MainApp;

// Whether `degrees`, rounded to whole degrees, is a quarter or three-quarter
// turn, which swaps the frame's width and height.
bool rotation_swaps_sides(float degrees);

void toggle_flip_horizontal(MainApp& app);
void toggle_flip_vertical(MainApp& app);

// "↻": a quarter turn clockwise, (rotation + 90) modulo 360 with the sign of
// a negative angle kept, written into the angle box without decimals.
void rotate_quarter_turn(MainApp& app);

// "0°": no rotation, and "0" in the angle box.
void reset_rotation(MainApp& app);

// The angle box's text changed: a finite number (trimmed, "," or "." as the
// decimal point) becomes the rotation; anything else changes nothing but the
// text.
void rotation_text_edited(MainApp& app);

}  // namespace vantrel
