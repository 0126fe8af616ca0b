/*
 * Edits the crop as a rectangle in fractions of the picture, so 0 to 1 spans each side whatever
 * the pixel size. While the editor is open, changes go to a pending copy; applying moves it into
 * the settings and cancelling overwrites it from them. A drag keeps its starting rectangle and
 * pointer, and each later pointer position is turned into a fresh rectangle from those. A locked
 * aspect is first converted into a ratio of fractions, which the dragging and fitting code shares.
 */
#include "app_state/crop_editing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app_state/main_app.h"
#include "app_state/settings_preview.h"

namespace vantrel {

namespace {

// At least 1, so that dividing a pointer distance by the size of an empty picture stays defined.
float picture_width(const Rect& picture) { return std::max(picture.max_x - picture.min_x, 1.0f); }
float picture_height(const Rect& picture) { return std::max(picture.max_y - picture.min_y, 1.0f); }

// Width for a ratio-locked corner drag: what the pointer asks for, at least
// `min_width`, at most `max_width`.
float locked_width(float max_width, float asked, float min_width) { return std::min(max_width, std::max(min_width, asked)); }

// The corner opposite the handle stays put. `a` is width over height in fractions, and the larger
// of the horizontal and vertical requests sets the width. From {0.1, 0.1, 0.4, 0.4} with a = 1,
// BottomRight moved by 0.1 and 0.2 asks for max(0.5, 0.6), giving {0.1, 0.1, 0.6, 0.6}.
CropRect dragged_with_ratio(CropHandle handle, const CropRect& r, float dx, float dy, float a) {
    // The smallest width at which neither side falls below the minimum: with a = 2 the width must
    // be twice the minimum for the height w / a to reach it.
    const float m = std::max(a * MIN_DRAGGED_CROP_SIDE, MIN_DRAGGED_CROP_SIDE);
    switch (handle) {
        case CropHandle::TopLeft: {
            const float right = r.x + r.w;
            const float bottom = r.y + r.h;
            // `bottom * a` is the width at which the height would reach the picture's top edge.
            // The room available wins over the minimum width.
            const float w = locked_width(std::min(right, bottom * a), std::max(r.w - dx, (r.h - dy) * a), m);
            return {right - w, bottom - w / a, w, w / a};
        }
        case CropHandle::TopRight: {
            const float bottom = r.y + r.h;
            const float w = locked_width(std::min(1.0f - r.x, bottom * a), std::max(r.w + dx, (r.h - dy) * a), m);
            return {r.x, bottom - w / a, w, w / a};
        }
        case CropHandle::BottomLeft: {
            const float right = r.x + r.w;
            const float w = locked_width(std::min(right, (1.0f - r.y) * a), std::max(r.w - dx, (r.h + dy) * a), m);
            return {right - w, r.y, w, w / a};
        }
        case CropHandle::BottomRight: {
            const float w =
                locked_width(std::min(1.0f - r.x, (1.0f - r.y) * a), std::max(r.w + dx, (r.h + dy) * a), m);
            return {r.x, r.y, w, w / a};
        }
        default:
            return r;
    }
}

// Each side follows the pointer on its own, and the opposite corner stays put. With x = 0.2 and w
// = 0.5, TopLeft moved by −0.3 stops at the edge: left is 0 and the width 0.7.
CropRect dragged_free(CropHandle handle, const CropRect& r, float dx, float dy) {
    constexpr float m = MIN_DRAGGED_CROP_SIDE;
    switch (handle) {
        case CropHandle::TopLeft: {
            const float right = r.x + r.w;
            const float bottom = r.y + r.h;
            const float left = std::min(right - m, std::max(r.x + dx, 0.0f));
            const float top = std::min(bottom - m, std::max(r.y + dy, 0.0f));
            return {left, top, right - left, bottom - top};
        }
        case CropHandle::TopRight: {
            const float bottom = r.y + r.h;
            const float top = std::min(bottom - m, std::max(r.y + dy, 0.0f));
            return {r.x, top, std::min(1.0f - r.x, std::max(m, r.w + dx)), bottom - top};
        }
        case CropHandle::BottomLeft: {
            const float right = r.x + r.w;
            const float left = std::min(right - m, std::max(r.x + dx, 0.0f));
            return {left, r.y, right - left, std::min(1.0f - r.y, std::max(m, r.h + dy))};
        }
        case CropHandle::BottomRight:
            return {r.x, r.y, std::min(1.0f - r.x, std::max(m, r.w + dx)), std::min(1.0f - r.y, std::max(m, r.h + dy))};
        default:
            return r;
    }
}

// Callers make the pending and the stored crop equal first, so both agree once the editor is
// closed.
void end_editing(MainApp& app) {
    app.panels.crop.editing = false;
    app.panels.crop.drag = {};
    show_crop_in_preview(app);
}

}  // namespace

// Converts an aspect in pixels to one in fractions by dividing out the source's own shape. For 1:1
// on 1920×1080 that is 1 / 1.778 = 0.5625: a full-height crop takes 0.5625 of the width, 1080
// pixels. A zero side counts as 1, and Free has no ratio.
std::optional<float> crop_ratio_in_fractions(CropAspect aspect, std::uint32_t width, std::uint32_t height) {
    const float source = static_cast<float>(std::max<std::uint32_t>(width, 1)) /
                         static_cast<float>(std::max<std::uint32_t>(height, 1));
    float target = 1.0f;
    switch (aspect) {
        case CropAspect::Free: return std::nullopt;
        // Divided by the source below, this gives 1 for ordinary shapes: equal fractions of width
        // and height.
        case CropAspect::Relative: target = std::max(source, 0.1f); break;
        case CropAspect::Ratio16x9: target = 16.0f / 9.0f; break;
        case CropAspect::Ratio9x16: target = 9.0f / 16.0f; break;
        case CropAspect::Ratio1x1: target = 1.0f; break;
        case CropAspect::Ratio4x3: target = 4.0f / 3.0f; break;
    }
    return target / source;
}

// Keeps the width and derives the height, unless that exceeds the picture; then the height is 1
// and the width follows. The full rectangle at ratio 0.5625 would need a height of 1.78, so it
// becomes 0.5625 wide, 1 high, with x = 0.21875.
CropRect fit_to_ratio(const CropRect& rect, float ratio) {
    float w = rect.w;
    float h = rect.w / ratio;
    if (h > 1.0f) {
        w = std::min(ratio, 1.0f);
        h = 1.0f;
    }
    // The centre stays where it was, except where the new size would stick out of the picture.
    const float x = std::clamp(rect.x + rect.w / 2.0f - w / 2.0f, 0.0f, 1.0f - w);
    const float y = std::clamp(rect.y + rect.h / 2.0f - h / 2.0f, 0.0f, 1.0f - h);
    return {x, y, w, h};
}

FrameSize cropped_frame_size(std::uint32_t width, std::uint32_t height, const CropRect& crop) {
    const auto side = [](std::uint32_t size, float fraction) {
        const double pixels = std::trunc(static_cast<double>(std::max<std::uint32_t>(size, 2)) * fraction);
        // Converting a negative double to an unsigned integer is undefined, hence the floor at
        // zero first.
        const auto whole = static_cast<std::uint32_t>(std::max(pixels, 0.0));
        // Clearing the lowest bit rounds down to an even size, never below 2: 1920 × 0.333
        // truncates to 639 and gives 638.
        return std::max<std::uint32_t>(whole & ~1u, 2);
    };
    return {side(width, crop.w), side(height, crop.h)};
}

CropHandle crop_handle_at(const CropRect& rect, const Rect& picture, float x, float y) {
    const float width = picture_width(picture);
    const float height = picture_height(picture);
    const float left = picture.min_x + rect.x * width;
    const float top = picture.min_y + rect.y * height;
    const float right = left + rect.w * width;
    const float bottom = top + rect.h * height;
    struct Corner {
        float x, y;
        CropHandle handle;
    };
    const std::array<Corner, 4> corners = {{{left, top, CropHandle::TopLeft},
                                            {right, top, CropHandle::TopRight},
                                            {left, bottom, CropHandle::BottomLeft},
                                            {right, bottom, CropHandle::BottomRight}}};
    // Corners go before the inside test, as their grab circles overlap it; they also reach outside
    // the rectangle. Where circles overlap on a small crop, the first in the list wins.
    for (const Corner& corner : corners)
        if (std::hypot(x - corner.x, y - corner.y) < CORNER_GRAB_DISTANCE) return corner.handle;
    if (x >= left && x <= right && y >= top && y <= bottom) return CropHandle::Move;
    return CropHandle::None;
}

CropRect dragged_crop(CropHandle handle, const CropRect& start, float dx, float dy, std::optional<float> ratio) {
    // Moving keeps the size, so the ratio plays no part; the position stops where the rectangle
    // meets the picture's edge.
    if (handle == CropHandle::Move)
        return {std::min(1.0f - start.w, std::max(start.x + dx, 0.0f)),
                std::min(1.0f - start.h, std::max(start.y + dy, 0.0f)), start.w, start.h};
    return ratio ? dragged_with_ratio(handle, start, dx, dy, *ratio) : dragged_free(handle, start, dx, dy);
}

// Starts from the stored crop, which stays unchanged until the edit is applied.
void begin_crop_editing(MainApp& app) {
    CropEditor& editor = app.panels.crop;
    editor.pending = app.settings.crop;
    editor.editing = true;
    show_crop_in_preview(app);
}

void apply_crop_edit(MainApp& app) {
    app.settings.crop = app.panels.crop.pending;
    end_editing(app);
}

void cancel_crop_edit(MainApp& app) {
    app.panels.crop.pending = app.settings.crop;
    end_editing(app);
}

// Does nothing with the editor closed, so start_compression can call it without checking.
void apply_open_crop_edit(MainApp& app) {
    if (app.panels.crop.editing) apply_crop_edit(app);
}

// Takes effect at once, without applying. An open editor stays open, and the chosen aspect is
// kept.
void reset_crop(MainApp& app) {
    app.settings.crop = CropRect{};
    app.panels.crop.pending = CropRect{};
    app.panels.crop.drag = {};
    show_crop_in_preview(app);
}

void fit_crop_to_aspect(MainApp& app, CropAspect aspect) {
    // Stored even without an input; only the fitting needs the picture's size.
    app.settings.crop_aspect = aspect;
    const auto& media = app.input.media;
    if (!media) return;
    if (const auto ratio = crop_ratio_in_fractions(aspect, media->width, media->height))
        app.panels.crop.pending = fit_to_ratio(app.panels.crop.pending, *ratio);
}

void choose_crop_aspect(MainApp& app, CropAspect aspect) {
    if (aspect == CropAspect::Free)
        app.settings.crop_aspect = CropAspect::Free;
    else
        fit_crop_to_aspect(app, aspect);
}

// Any locked aspect unlocks to Free, and locking again gives Relative, not the aspect chosen
// before.
void toggle_crop_lock(MainApp& app) {
    if (app.settings.crop_aspect == CropAspect::Free)
        fit_crop_to_aspect(app, CropAspect::Relative);
    else
        app.settings.crop_aspect = CropAspect::Free;
}

bool start_crop_drag(MainApp& app, const Rect& picture, float x, float y) {
    CropEditor& editor = app.panels.crop;
    const CropHandle handle = crop_handle_at(editor.pending, picture, x, y);
    if (handle == CropHandle::None) return false;
    // The rectangle as it is now becomes the base for the whole drag.
    editor.drag = {handle, x, y, editor.pending};
    return true;
}

void continue_crop_drag(MainApp& app, const Rect& picture, float x, float y) {
    CropEditor& editor = app.panels.crop;
    const CropDrag& drag = editor.drag;
    if (drag.handle == CropHandle::None) return;
    // Measured from where the drag began, not from the last call, so overshoot past an edge does
    // not add up and moving back retraces the path. On a picture 800 wide, 80 to the right is 0.1.
    const float dx = (x - drag.pointer_x) / picture_width(picture);
    const float dy = (y - drag.pointer_y) / picture_height(picture);
    const auto& media = app.input.media;
    // Without an input the zero sizes make the source count as square.
    const auto ratio = crop_ratio_in_fractions(app.settings.crop_aspect, media ? media->width : 0,
                                               media ? media->height : 0);
    editor.pending = dragged_crop(drag.handle, drag.start, dx, dy, ratio);
}

void end_crop_drag(MainApp& app) { app.panels.crop.drag = {}; }

FrameSize shown_cropped_size(const MainApp& app) {
    const auto& media = app.input.media;
    if (!media) return {};
    // During editing the pending rectangle is measured, so the size follows the drag before
    // anything is applied.
    const CropRect crop = app.panels.crop.editing ? app.panels.crop.pending : shown_crop(app);
    return cropped_frame_size(media->width, media->height, crop);
}

bool picture_tools_shown(const MainApp& app) {
    const auto& media = app.input.media;
    if (!media) return false;
    // While the probe runs the size may still be missing, so the tools show without waiting for
    // it; afterwards anything but a still image needs both sides above zero.
    if (app.input.probe_rx) return true;
    return media->is_image || (media->width > 0 && media->height > 0);
}

}  // namespace vantrel
