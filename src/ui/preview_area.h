// Where the loaded file's picture goes in the work column: the preview's
// height, the aspect of the picture as the output will have it, and the
// picture rectangle fitted into the preview. The result view frames the
// output the same way.
#pragma once

#include <cstdint>

#include <imgui_internal.h>

#include "settings/compression_settings.h"

namespace vantrel {

// What, below the preview, takes room from it.
struct PreviewRoom {
    bool crop_editing = false;  // the crop editor's preset row shows
    bool batch_queue = false;   // the queue holds two or more files
    bool timeline = false;      // the timeline shows (not for a still image)
    float wrapped_rows_height = 0.0f;  // rows that need a second line on a narrow column
};

// The column height left for the preview, after the rows below it: 212
// points reserved (244 while editing a crop), 72 more with a batch queue,
// 110 fewer without a timeline, more for wrapped rows; clamped to 180..450.
float preview_height(const PreviewRoom& room, float available_height);

// The input as the preview shows it.
struct PictureSource {
    std::uint32_t width = 0;   // the input's frame, at least 1 each
    std::uint32_t height = 0;
    CropRect crop{};           // fractions of the frame, at least 0.05 each
    bool crop_editing = false; // the whole frame shows while the crop is edited
    float rotation = 0.0f;     // degrees; whole quarter turns swap the sides
};

// Width over height of the picture, within 0.2..5.
float picture_aspect(const PictureSource& source);

// The result view's aspect: the played file's width over height, 16:9 while
// either is unknown (below 1), within 0.2..5.
float output_picture_aspect(std::int64_t width, std::int64_t height);

// The largest rectangle of `aspect` centred in `box` shrunk by 4 points on
// each side (leaving at least 1 point each way).
ImRect fit_picture(const ImRect& box, float aspect);

}  // namespace vantrel
