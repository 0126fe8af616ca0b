// Editing the crop on the preview: the editing mode with the rectangle being
// edited, the aspect locks that shape it, and dragging its corners or the
// whole rectangle with the pointer. The committed crop is the settings' crop;
// the job only ever sees that.
#pragma once

#include <cstdint>
#include <optional>

#include "settings/compression_settings.h"

namespace vantrel {

struct MainApp;
struct Rect;

// What a drag on the crop overlay holds: a corner, or the whole rectangle.
enum class CropHandle { None, Move, TopLeft, TopRight, BottomLeft, BottomRight };

struct CropDrag {
    CropHandle handle = CropHandle::None;
    float pointer_x = 0.0f;  // where the drag began, in points
    float pointer_y = 0.0f;
    CropRect start;          // the rectangle being edited when it began
};

struct CropEditor {
    bool editing = false;  // the overlay is on the preview
    CropRect pending;      // becomes the settings' crop on "✓ Apply Crop"
    CropDrag drag;
};

// Neither side of a dragged rectangle gets below this share of the frame.
inline constexpr float MIN_DRAGGED_CROP_SIDE = 0.08f;
// A press closer than this to a corner (in points) takes that corner.
inline constexpr float CORNER_GRAB_DISTANCE = 18.0f;

// The width-to-height ratio `aspect` asks for, in fractions of a frame of
// `width` × `height` (each taken as at least 1): 1 keeps the frame's own
// proportions. "Relative" treats frames narrower than 1:10 as 1:10. None for
// "Free".
std::optional<float> crop_ratio_in_fractions(CropAspect aspect, std::uint32_t width, std::uint32_t height);

// `rect` reshaped to `ratio` (fractions): its width kept where the height
// fits, else the full height; centred where it was, inside the frame.
CropRect fit_to_ratio(const CropRect& rect, float ratio);

// The frame a crop leaves of a `width` × `height` source, as the overlay and
// the bar over the preview show it: each side (of at least 2) times its
// fraction, truncated, made even and at least 2.
FrameSize cropped_frame_size(std::uint32_t width, std::uint32_t height, const CropRect& crop);

// The handle a press at (x, y) takes on `rect` drawn over `picture`: the
// first corner (top-left, top-right, bottom-left, bottom-right) nearer than
// 18 points, else the whole rectangle when the press is inside it, else none.
CropHandle crop_handle_at(const CropRect& rect, const Rect& picture, float x, float y);

// `start` dragged by `handle` with the pointer moved (dx, dy) in fractions of
// the frame, kept inside the frame and at least 0.08 on each side; with a
// `ratio` (fractions) the rectangle keeps it and the corner opposite the
// handle stays put.
CropRect dragged_crop(CropHandle handle, const CropRect& start, float dx, float dy, std::optional<float> ratio);

// "✂ Crop Video" or "✂ Edit Crop": the applied crop is taken up for editing
// and the preview shows the whole frame under the overlay.
void begin_crop_editing(MainApp& app);
// "✓ Apply Crop": the edited rectangle becomes the crop.
void apply_crop_edit(MainApp& app);
// "✕ Cancel": the edit is dropped.
void cancel_crop_edit(MainApp& app);
// The applied crop, when one is being edited (a job that starts meanwhile).
void apply_open_crop_edit(MainApp& app);
// "↺ Reset Crop": both rectangles become the whole frame; editing goes on if
// it was on.
void reset_crop(MainApp& app);
// Sets the aspect lock and, with a file loaded and unless it is "Free",
// reshapes the edited rectangle to it.
void fit_crop_to_aspect(MainApp& app, CropAspect aspect);
// The aspect buttons: "Free" only unlocks; the others fit the rectangle.
void choose_crop_aspect(MainApp& app, CropAspect aspect);
// The lock on the bar over the preview: locked becomes "Free", free becomes
// "Relative" (and fits).
void toggle_crop_lock(MainApp& app);

// A press on the overlay over `picture`; false when it takes no handle.
bool start_crop_drag(MainApp& app, const Rect& picture, float x, float y);
// The pointer of a drag in progress is at (x, y).
void continue_crop_drag(MainApp& app, const Rect& picture, float x, float y);
void end_crop_drag(MainApp& app);

// The cropped frame size of the loaded input: of the edited rectangle while
// editing, else of the crop the job takes (shown_crop); zeros without an input.
FrameSize shown_cropped_size(const MainApp& app);

// The crop and transform tools and the frame-size bar over the picture show
// for an input with a picture, or one still being described; a file with
// sound only has nothing for them to work on.
bool picture_tools_shown(const MainApp& app);

}  // namespace vantrel
