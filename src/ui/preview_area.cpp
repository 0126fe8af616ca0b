/*
 * Pure geometry for placing a picture: how high the preview may be, which aspect the picture has,
 * and where it fits in a box. The caller feeds either aspect function's result to fit_picture(),
 * which divides by it and so relies on their clamp to 0.2..5.
 */
#include "ui/preview_area.h"

#include <algorithm>

#include "app_state/transform_settings.h"

namespace vantrel {

namespace {

constexpr float MINIMUM_ASPECT = 0.2f;
constexpr float MAXIMUM_ASPECT = 5.0f;
constexpr float PICTURE_INSET = 4.0f;

}  // namespace

// For a video with a batch queue and 700 points available, 212 + 72 = 284 are reserved and 416
// remain. When little room is left, the minimum of 180 still holds and the rows below may not fit.
float preview_height(const PreviewRoom& room, float available_height) {
    float reserved = room.crop_editing ? 244.0f : 212.0f;
    if (room.batch_queue) reserved += 72.0f;
    if (!room.timeline) reserved -= 110.0f;
    reserved += room.wrapped_rows_height;
    return std::clamp(available_height - reserved, 180.0f, 450.0f);
}

float picture_aspect(const PictureSource& source) {
    float width = static_cast<float>(std::max<std::uint32_t>(source.width, 1));
    float height = static_cast<float>(std::max<std::uint32_t>(source.height, 1));
    if (!source.crop_editing) {
        // The lower bound keeps both sides above zero for the division below, even with an empty
        // crop.
        width *= std::max(source.crop.w, static_cast<float>(MIN_CROP_SIZE));
        height *= std::max(source.crop.h, static_cast<float>(MIN_CROP_SIZE));
    }
    // The crop is applied before the turn: 1920 x 1080 uncropped gives 1.78, and a quarter turn
    // makes it 0.56.
    const float aspect = rotation_swaps_sides(source.rotation) ? height / width : width / height;
    return std::clamp(aspect, MINIMUM_ASPECT, MAXIMUM_ASPECT);
}

float output_picture_aspect(std::int64_t width, std::int64_t height) {
    if (width < 1 || height < 1) return 16.0f / 9.0f;
    return std::clamp(static_cast<float>(width) / static_cast<float>(height), MINIMUM_ASPECT, MAXIMUM_ASPECT);
}

ImRect fit_picture(const ImRect& box, float aspect) {
    const float inner_width = std::max(box.GetWidth() - 2.0f * PICTURE_INSET, 1.0f);
    const float inner_height = std::max(box.GetHeight() - 2.0f * PICTURE_INSET, 1.0f);
    float width = inner_width;
    float height = width / aspect;
    // Fits by width first, then by height if that is too tall: a 408 x 208 box at aspect 1 gives
    // 400 x 400, cut to 200 x 200.
    if (height > inner_height) {
        height = inner_height;
        width = height * aspect;
    }
    const ImVec2 centre = box.GetCenter();
    return ImRect(ImVec2(centre.x - width * 0.5f, centre.y - height * 0.5f),
                  ImVec2(centre.x + width * 0.5f, centre.y + height * 0.5f));
}

}  // namespace vantrel
